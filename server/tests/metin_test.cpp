/*
 * Feeds fixed inputs to the text functions of metin.hpp and compares the results: name and chat
 * cleaning, character counts, Turkish lower case, the forms of codes and keys, and JSON nesting
 * depth. The tests share no state, so their order does not matter. A small UTF-8 encoder supplies
 * the invisible characters, which could not be told apart if typed into the source.
 */
#include "metin.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zirpa {
namespace {

// Picks the sequence length from the size of the code point, then puts six bits in each
// continuation byte: 0x200B becomes E2 80 8B. It does not check its input, so surrogates would be
// encoded too.
std::string utf8(char32_t c) {
  std::string t;
  if (c < 0x80) {
    t += static_cast<char>(c);
  } else if (c < 0x800) {
    t += static_cast<char>(0xC0 | (c >> 6));
    t += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    t += static_cast<char>(0xE0 | (c >> 12));
    t += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    t += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    t += static_cast<char>(0xF0 | (c >> 18));
    t += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    t += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    t += static_cast<char>(0x80 | (c & 0x3F));
  }
  return t;
}

// The limit is 16 characters, not bytes, counted after the leading spaces are gone: "İğneada Şile
// Kıy" is 16 letters and spaces but more bytes. The emoji literal is split because "\x80b" would
// be read as one hex escape.
TEST(Metin, AdOyununKurallariylaTemizlenir) {
  const struct {
    const char* ham;
    const char* beklenen;
  } durumlar[] = {
      {"Kahraman123", "Kahraman123"},
      {"<b>Ali</b>", "bAlib"},
      {"  Ayşe Nur  ", "Ayşe Nur"},
      {"ÇĞİÖŞÜçğıöşü_-09", "ÇĞİÖŞÜçğıöşü_-09"},
      {"Abcdefghijklmnopqrstu", "Abcdefghijklmnop"},
      {"a\xF0\x9F\x98\x80"
       "b",
       "ab"},         // emoji dropped
      {"é ñ ß", ""},  // letters outside the set
      {"\"x\\y';--", "xy--"},
      {"   ", ""},
      {"ab\xC3", "ab"},  // broken UTF-8 byte dropped
      {"  İğneada Şile Kıyısı", "İğneada Şile Kıy"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(adTemizle(d.ham), d.beklenen) << d.ham;
}

TEST(Metin, UnicodeunGorunmezKarakterleriSohbettenAtilir) {
  // Ranges no hand-written list had: each alone is an empty message, and between letters it goes.
  const char32_t gorunmezler[] = {0x17B4,  0x17B5,  0x180B,  0x180C,  0x180D,  0x180E,  0x180F,  0x2065,
                                  0x1BCA0, 0x1BCA3, 0x1D173, 0x1D17A, 0x13430, 0x13438, 0x0600,  0x0605,
                                  0x00AD,  0x200B,  0x2060,  0xFEFF,  0x202E,  0x2066,  0xE0001, 0x061C};
  for (const char32_t c : gorunmezler) {
    const std::string t = utf8(c);
    EXPECT_FALSE(gorunurVar(sohbetTemizle(t))) << std::hex << static_cast<unsigned>(c);
    EXPECT_EQ(sohbetTemizle("a" + t + "b"), "ab") << std::hex << static_cast<unsigned>(c);
  }
  // Joiners, selectors and tags of emoji stay; on their own they show nothing.
  for (const std::string kalan :
       {"👨‍👩‍👧", "❤️", "🏴\U000E0067\U000E0062\U000E0065\U000E006E\U000E0067\U000E007F",
        "क्‍ष"})
    EXPECT_EQ(sohbetTemizle(kalan), kalan);
  // Asserts only that nothing visible remains, not whether the character itself was kept.
  for (const char32_t c : {0x200D, 0xFE0F, 0x3164, 0x2800, 0x3000})
    EXPECT_FALSE(gorunurVar(sohbetTemizle(utf8(c)))) << std::hex << static_cast<unsigned>(c);
}

// npos marks malformed input, which keeps it apart from the valid count 0 of an empty string.
TEST(Metin, KarakterSayisiKodNoktasiSayarBozukUtf8Reddeder) {
  EXPECT_EQ(karakterSayisi(""), 0u);
  EXPECT_EQ(karakterSayisi("abc"), 3u);
  EXPECT_EQ(karakterSayisi("şğü"), 3u);
  EXPECT_EQ(karakterSayisi("\xF0\x9F\x98\x80"), 1u);
  EXPECT_EQ(karakterSayisi("\xC3"), std::string::npos);
  EXPECT_EQ(karakterSayisi("\xC0\xAF"), std::string::npos);      // overlong
  EXPECT_EQ(karakterSayisi("\xED\xA0\x80"), std::string::npos);  // surrogate
}

TEST(Metin, TurkceKucukHarf) {
  EXPECT_EQ(turkceKucuk("IŞIK"), "ışık");
  EXPECT_EQ(turkceKucuk("İSTANBUL"), "istanbul");
  EXPECT_EQ(turkceKucuk("ÇĞÖÜ Abc"), "çğöü abc");
  EXPECT_EQ(turkceKucuk("ışık"), "ışık");
}

TEST(Metin, KodVeAnahtarBicimi) {
  for (const char* iyi : {"K7F3QZ2", "KAAAAAA", "K000000", "KIOIOIO"}) EXPECT_TRUE(kodGecerli(iyi)) << iyi;
  // The last entry has the right length of seven bytes, so it must fail on its non-ASCII byte.
  for (const char* kotu :
       {"", "K", "k7F3QZ2", "K7f3QZ2", "K7F3QZ", "K7F3QZ22", "X7F3QZ2", "K7F3-Z2", "K7F3QZ\xC4"})
    EXPECT_FALSE(kodGecerli(kotu)) << kotu;
  const std::string anahtar(48, 'a');
  EXPECT_TRUE(anahtarGecerli(anahtar));
  EXPECT_TRUE(anahtarGecerli("0123456789abcdef0123456789abcdef0123456789abcdef"));
  EXPECT_FALSE(anahtarGecerli(std::string(47, 'a')));
  EXPECT_FALSE(anahtarGecerli(std::string(49, 'a')));
  EXPECT_FALSE(anahtarGecerli(std::string(48, 'A')));
  EXPECT_FALSE(anahtarGecerli(std::string(47, 'a') + "g"));
}

TEST(Metin, DerinlikSiniriDizgileriSaymaz) {
  const auto ic = [](int n) { return std::string(n, '[') + std::string(n, ']'); };
  EXPECT_FALSE(cokDerin(ic(32), 32));
  EXPECT_TRUE(cokDerin(ic(33), 32));
  // Unclosed brackets count as well.
  EXPECT_TRUE(cokDerin(std::string(100000, '['), 32));
  EXPECT_FALSE(cokDerin("{\"a\":\"" + std::string(100, '[') + "\"}", 32));
  EXPECT_FALSE(cokDerin("{\"a\":\"\\\"" + std::string(100, '{') + "\"}", 32));
  // Here the backslash is itself escaped, so the next quote ends the string and the 40 braces
  // count.
  EXPECT_TRUE(cokDerin("{\"a\":\"\\\\\"" + std::string(40, '{'), 32));
}

}  // namespace
}  // namespace zirpa
