#include "metin.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zirpa {
namespace {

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
  EXPECT_TRUE(cokDerin(std::string(100000, '['), 32));
  EXPECT_FALSE(cokDerin("{\"a\":\"" + std::string(100, '[') + "\"}", 32));
  EXPECT_FALSE(cokDerin("{\"a\":\"\\\"" + std::string(100, '{') + "\"}", 32));
  EXPECT_TRUE(cokDerin("{\"a\":\"\\\\\"" + std::string(40, '{'), 32));
}

}  // namespace
}  // namespace zirpa
