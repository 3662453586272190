#include "baslatici.h"

namespace zirpa {

namespace {

constexpr const char* kKlasorAdi = "Zirpa";
constexpr const char* kSayfaAdi = "zirpa.html";
constexpr const char* kProfilAdi = "profil";

#ifdef __APPLE__
constexpr const char* kPosixYedek = "open";
#else
constexpr const char* kPosixYedek = "xdg-open";
#endif

// Set and not empty.
std::optional<std::string> doluDeger(const Platform& p, const std::string& ad) {
  auto d = p.ortam(ad);
  if (!d || d->empty()) return std::nullopt;
  return d;
}

bool mutlakMi(const std::string& yol, Kural k) {
  if (k == Kural::posix) return !yol.empty() && yol[0] == '/';
  auto ayirac = [](char c) { return c == '\\' || c == '/'; };
  if (yol.size() >= 3 && yol[1] == ':' && ayirac(yol[2])) return true;  // C:\...
  return yol.size() >= 2 && ayirac(yol[0]) && ayirac(yol[1]);           // \\server\share
}

}  // namespace

std::string yolBirlestir(char ayirici, const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  bool sondaVar = a.back() == ayirici || (ayirici == '\\' && a.back() == '/');
  return sondaVar ? a + b : a + ayirici + b;
}

std::string kurulumKlasoru(const Platform& p, Kural k) {
  std::string kok;
  if (k == Kural::windows) {
    if (auto yerel = doluDeger(p, "LOCALAPPDATA")) kok = *yerel;
  } else {
    // Relative values are invalid for these variables and are ignored.
    if (auto veri = doluDeger(p, "XDG_DATA_HOME"); veri && mutlakMi(*veri, k)) {
      kok = *veri;
    } else if (auto ev = doluDeger(p, "HOME"); ev && mutlakMi(*ev, k)) {
      kok = yolBirlestir(p.ayirici, yolBirlestir(p.ayirici, *ev, ".local"), "share");
    }
  }
  if (kok.empty()) kok = p.geciciKlasor();
  return yolBirlestir(p.ayirici, kok, kKlasorAdi);
}

std::string sayfaAdresi(const std::string& sayfaDosyasi, Kural k) {
  // Only what would end the path or start an escape is encoded; spaces and non-ASCII letters
  // go in as they are, which browsers take in a file URL.
  std::string adres = k == Kural::posix ? "file://" : "file:///";
  for (char c : sayfaDosyasi) {
    if (c == '#') {
      adres += "%23";
    } else if (c == '%') {
      adres += "%25";
    } else if (c == '?') {
      adres += "%3F";
    } else if (c == '\\' && k == Kural::windows) {
      adres += '/';
    } else {
      adres += c;
    }
  }
  return adres;
}

std::vector<std::string> tarayiciArgumanlari(const std::string& adres, const std::string& profil) {
  return {"--app=" + adres, "--start-fullscreen", "--user-data-dir=" + profil, "--no-first-run",
          "--autoplay-policy=no-user-gesture-required"};
}

std::vector<std::string> tarayiciAdaylari(const Platform& p, Kural k) {
  std::vector<std::string> adaylar;
  if (k == Kural::posix) {
    for (const char* ad :
         {"microsoft-edge", "google-chrome", "google-chrome-stable", "chromium", "chromium-browser"}) {
      if (auto yol = p.programAra(ad)) adaylar.push_back(*yol);
    }
    return adaylar;
  }
  const auto pf86 = doluDeger(p, "ProgramFiles(x86)");
  const auto pf = doluDeger(p, "ProgramFiles");
  const auto yerel = doluDeger(p, "LOCALAPPDATA");
  const std::string edge = "Microsoft\\Edge\\Application\\msedge.exe";
  const std::string chrome = "Google\\Chrome\\Application\\chrome.exe";
  const std::pair<const std::optional<std::string>*, const std::string*> tablo[] = {
      {&pf86, &edge}, {&pf, &edge}, {&pf, &chrome}, {&pf86, &chrome}, {&yerel, &chrome},
  };
  for (const auto& [kok, alt] : tablo) {
    // A relative base would be looked up in the current folder: leave it out like an unset one.
    if (*kok && mutlakMi(**kok, k)) adaylar.push_back(yolBirlestir(p.ayirici, **kok, *alt));
  }
  return adaylar;
}

std::optional<Komut> yedekKomut(const Platform& p, Kural k, const std::string& adres) {
  if (k == Kural::posix) {
    auto yol = p.programAra(kPosixYedek);
    if (!yol) return std::nullopt;
    return Komut{*yol, {adres}};
  }
  auto yol = p.programAra("rundll32");
  if (!yol) return std::nullopt;
  return Komut{*yol, {"url.dll,FileProtocolHandler", adres}};
}

bool sayfaYaz(const Platform& p, const std::string& sayfaDosyasi, const unsigned char* veri,
              std::size_t boy) {
  const std::string gecici = sayfaDosyasi + "." + std::to_string(p.islemNo()) + ".yeni";
  if (p.dosyaYaz(gecici, veri, boy) && p.uzerineTasi(gecici, sayfaDosyasi)) return true;
  p.dosyaSil(gecici);
  return false;
}

int calistir(const Platform& p, Kural k, const unsigned char* sayfa, std::size_t boy) {
  const std::string klasor = kurulumKlasoru(p, k);
  p.klasorOlustur(klasor);  // a failure shows up as a failed write, which is ignored too
  const std::string sayfaDosyasi = yolBirlestir(p.ayirici, klasor, kSayfaAdi);
  sayfaYaz(p, sayfaDosyasi, sayfa, boy);

  const std::string adres = sayfaAdresi(sayfaDosyasi, k);
  const auto argumanlar = tarayiciArgumanlari(adres, yolBirlestir(p.ayirici, klasor, kProfilAdi));
  for (const auto& aday : tarayiciAdaylari(p, k)) {
    if (!p.durum(aday)) continue;
    if (p.gizliBaslat(aday, argumanlar)) return 0;
  }
  if (auto yedek = yedekKomut(p, k, adres)) p.gizliBaslat(yedek->program, yedek->argumanlar);
  return 0;
}

std::string komutSatiri(const std::string& program, const std::vector<std::string>& argumanlar) {
  // The program name is read up to the closing quote with no escapes; a path cannot hold a quote.
  std::string satir = "\"" + program + "\"";
  for (const auto& a : argumanlar) {
    satir += ' ';
    if (!a.empty() && a.find_first_of(" \t\n\v\"") == std::string::npos) {
      satir += a;
      continue;
    }
    satir += '"';
    std::size_t egikler = 0;
    for (char c : a) {
      if (c == '\\') {
        ++egikler;
        continue;
      }
      // Backslashes are literal unless they come before a quote; then each must be doubled.
      satir.append(c == '"' ? egikler * 2 + 1 : egikler, '\\');
      egikler = 0;
      satir += c;
    }
    satir.append(egikler * 2, '\\');  // before the closing quote
    satir += '"';
  }
  return satir;
}

}  // namespace zirpa
