// Presence in this process's memory: one server holds every session.
#pragma once

#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "depolar.hpp"

namespace zirpa {

// Token bucket: `jeton` tokens, refilled over time up to the burst.
struct Kova {
  double jeton = 0;
  Ms son = 0;
  double saniyeBasina = 0, patlama = 0;  // its rate, to know when it is full again
};

// Takes one token; a bucket refills at `saniyeBasina` up to `patlama`.
bool kovaAl(Kova& k, double saniyeBasina, double patlama, Ms simdi);

struct BellekVarlik : Varlik {
  struct BellekOturum {
    Oturum o;
    std::string kayit;               // this player's entry of `o`, JSON, made when the state arrives
    std::size_t konumNo = SIZE_MAX;  // index in `konumlar` once a state arrived
    std::deque<std::string> kuyruk[3];
  };
  struct BellekKisi {
    std::string ad;
    std::set<std::string> arkadaslar;
    std::vector<KodAd> gelen;
    std::vector<std::string> oturumlar;  // session ids
  };
  // A compact copy of each reported position, so the nearest players are found without walking sessions.
  struct Konum {
    double p[3];
    BellekOturum* oturum;
  };

  std::unordered_map<std::string, BellekOturum> oturumlar;  // nodes never move, so pointers stay valid
  std::vector<Konum> konumlar;
  std::unordered_map<std::string, BellekKisi> kisiler;
  std::unordered_map<std::string, Kova> kovalar[3];  // by address (joins) or code
  Ms enErkenSon = 0;  // no session was heard from before this, so none expires earlier

  bool kovaAl(KovaTuru tur, const std::string& anahtar, double saniyeBasina, double patlama,
              Ms simdi) override;
  std::size_t oturumSayisi(Ms simdi) override;
  void temizle(Ms simdi) override;
  void suphur(Ms simdi) override;
  std::optional<Oturum> oturum(const std::string& id) override;
  void dokun(const Oturum& o, Ms simdi) override;
  void oturumSil(const std::string& id) override;
  void oturumEkle(const Oturum& o, const Kisi& kisi) override;
  std::optional<Kisi> kisi(const std::string& kod) override;
  bool arkadasMi(const std::string& kod, const std::string& diger) override;
  void arkadasIsle(const std::string& a, const std::string& b) override;
  bool arkadasBitir(const std::string& a, const std::string& b) override;
  void gelenEkle(const std::string& kod, const KodAd& gonderen) override;
  void gelenSil(const std::string& kod, const std::string& gonderen) override;
  void kodaGonder(const std::string& kod, Kuyruk k, const std::string& kayit) override;
  std::optional<Hal> gorunenHal(const std::string& kod, Ms simdi) override;
  std::vector<KodAd> cevrimici() override;
  DurumParcalari durum(const Oturum& o, const Hal* yeni, const std::string& kayit, Ms simdi) override;
};

}  // namespace zirpa
