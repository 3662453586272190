/*
 * Hashes, draws random hex and compares through libcrypto; a failed hash or draw gives nullopt, so
 * no caller can go on with a partial result.
 */
#include "sifre.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

namespace zirpa {

std::optional<Ozet> sha256(std::string_view veri) {
  Ozet ozet{};
  unsigned int uzunluk = 0;
  if (EVP_Digest(veri.data(), veri.size(), ozet.data(), &uzunluk, EVP_sha256(), nullptr) != 1 ||
      uzunluk != ozet.size())
    return std::nullopt;
  return ozet;
}

std::optional<std::string> rastgeleHex(std::size_t bayt) {
  std::vector<unsigned char> ham(bayt);
  if (RAND_bytes(ham.data(), static_cast<int>(ham.size())) != 1) return std::nullopt;
  static constexpr char HANE[] = "0123456789abcdef";
  std::string cikti;
  cikti.reserve(bayt * 2);
  for (const unsigned char b : ham) {
    // High half first: 0xA7 becomes "a7".
    cikti += HANE[b >> 4];
    cikti += HANE[b & 0x0F];
  }
  return cikti;
}

bool sabitEsit(std::string_view a, std::string_view b) {
  // CRYPTO_memcmp reads one length from both sides, so unequal sizes must leave here.
  if (a.size() != b.size()) return false;
  return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace zirpa
