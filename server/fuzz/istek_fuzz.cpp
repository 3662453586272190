// Fuzz target for the request handler. The first bytes pick the operation (from the server's own
// table), the clock step and the peer; the rest is the body. "@I", "@G" and "@K" in the body become
// the id, secret and code of a session that joined earlier, so the fuzzer reaches the authenticated
// paths. Every reply must be a JSON object with a known status; a server fault (500) or a sanitizer
// report ends the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cekirdek.hpp"
#include "depo.hpp"

namespace {

using namespace zirpa;

struct Durum {
  SqliteHesaplar depo;
  Sunucu sunucu;
  Ms saat = 0;
  std::vector<std::string> idler, gizliler, kodlar;
};

Durum& durum() {
  static Durum* d = [] {
    auto* yeni = new Durum;
    if (!depoAc(yeni->depo.d, ":memory:")) std::abort();
    yeni->sunucu.hesap = &yeni->depo;
    yeni->sunucu.ayar.azamiOyuncu = 48;
    yeni->sunucu.gunluk = [](const std::string& satir) {
      std::fprintf(stderr, "server fault: %s\n", satir.c_str());
      std::abort();
    };
    return yeni;
  }();
  return *d;
}

void degistir(std::string& metin, const char* ne, const std::string& ile) {
  for (std::size_t i = 0; (i = metin.find(ne, i)) != std::string::npos; i += ile.size())
    metin.replace(i, 2, ile);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* veri, std::size_t boyut) {
  if (boyut < 4) return 0;
  Durum& d = durum();
  const Islem& islem = ISLEMLER[veri[0] % ISLEMLER.size()];
  d.saat += static_cast<Ms>(veri[1]) * 100;
  const std::string adres = "10.0.0." + std::to_string(veri[2] % 4);
  std::string govde(reinterpret_cast<const char*>(veri + 4), boyut - 4);
  if (!d.idler.empty()) {
    const std::size_t i = veri[3] % d.idler.size();
    degistir(govde, "@I", d.idler[i]);
    degistir(govde, "@G", d.gizliler[i]);
    degistir(govde, "@K", d.kodlar[i]);
  }

  const Yanit y = yanitla(d.sunucu, islem.ad, govde, adres, d.saat);
  static const int BILINEN[] = {200, 400, 403, 404, 409, 413, 429, 503};
  bool bilinen = false;
  for (const int b : BILINEN) bilinen |= y.durum == b;
  if (!bilinen) {
    std::fprintf(stderr, "unexpected status %d: %s\n", y.durum, y.govde.c_str());
    std::abort();
  }
  const auto j = nlohmann::json::parse(y.govde, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    std::fprintf(stderr, "reply is not a JSON object: %s\n", y.govde.c_str());
    std::abort();
  }
  if (!islem.oturumla && y.durum == 200) {
    const auto g = nlohmann::json::parse(govde);
    d.idler.push_back(j.at("id").get<std::string>());
    d.gizliler.push_back(j.at("gizli").get<std::string>());
    d.kodlar.push_back(g.at("kod").get<std::string>());
    if (d.idler.size() > 64) {
      d.idler.erase(d.idler.begin());
      d.gizliler.erase(d.gizliler.begin());
      d.kodlar.erase(d.kodlar.begin());
    }
  }
  return 0;
}
