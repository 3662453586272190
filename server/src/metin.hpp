// Text rules shared by the server: UTF-8, player names, codes, search folding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zirpa {

// Longest player name, in characters.
constexpr std::size_t AD_UZUNLUK = 16;

// Number of code points in valid UTF-8; npos when the text is not valid UTF-8.
std::size_t karakterSayisi(std::string_view metin);

// The name as the game cleans it: only digits, A-Z, a-z, the Turkish letters, space, "_" and "-";
// spaces trimmed at both ends; the first 16 characters. Empty when nothing is left.
std::string adTemizle(std::string_view ham);

// Lower case with Turkish rules (I -> ı, İ -> i); other characters stay as they are.
std::string turkceKucuk(std::string_view metin);

// A chat text as it is relayed: control characters, noncharacters and what Unicode calls format
// characters or default-ignorable (bidirectional controls, zero-width space, soft hyphen, ...) go;
// tabs and line breaks become spaces. Letters of every script, emoji with their joiners, variation
// selectors and tags stay. The text must be valid UTF-8.
std::string sohbetTemizle(std::string_view metin);

// Whether the text has a character that shows: not a space of any kind, nor an invisible joiner,
// selector or filler.
bool gorunurVar(std::string_view metin);

// Spaces, tabs and line breaks cut from both ends.
std::string_view kirp(std::string_view metin);

// "K" followed by six characters of 0-9 and A-Z.
bool kodGecerli(std::string_view kod);

// 48 lowercase hexadecimal digits.
bool anahtarGecerli(std::string_view anahtar);

// True when arrays and objects in the JSON text nest deeper than the limit.
// Brackets inside strings do not count.
bool cokDerin(std::string_view json, int sinir);

}  // namespace zirpa
