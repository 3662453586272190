// Hashing, random tokens and constant-time comparison (OpenSSL libcrypto).
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zirpa {

using Ozet = std::array<unsigned char, 32>;

// SHA-256 of the bytes; nullopt if the library fails.
std::optional<Ozet> sha256(std::string_view veri);

// `bayt` bytes from the cryptographic source as lowercase hex; nullopt when the source fails.
std::optional<std::string> rastgeleHex(std::size_t bayt);

// Equal texts; the time taken depends only on the lengths, never on where the texts differ.
bool sabitEsit(std::string_view a, std::string_view b);

}  // namespace zirpa
