/*
 * Keeps the live sessions, the people behind them, their positions and the rate-limit buckets in
 * memory. A session is found by id and a person by code; a person's entry is created with the
 * first session and dropped with the last, so oturumEkle and oturumSil must keep both maps in
 * step. Positions sit in a separate dense array linked both ways with the sessions, which durum
 * scans for the nearest players. Events wait in per-session queues, filled by kodaGonder and
 * emptied by durum. No lock is taken here, so calls on one object must not overlap.
 */
#include "bellek.hpp"

#include <algorithm>

namespace zirpa {

namespace {

void gelendenSil(std::vector<KodAd>& gelen, const std::string& kod) {
  gelen.erase(std::remove_if(gelen.begin(), gelen.end(), [&](const KodAd& g) { return g.kod == kod; }),
              gelen.end());
}

bool sessiz(const BellekVarlik& v, const Oturum& o, Ms simdi) { return simdi - o.son >= v.ayar.sessizlik; }

// A bucket that has filled up again is the same as a new one.
bool dolu(const Kova& k, Ms simdi) {
  // With 1 token left, 2 a second and a limit of 5, the bucket is full after 2000 ms: 1 + 2000 * 2
  // / 1000 = 5.
  return k.jeton + static_cast<double>(simdi - k.son) * k.saniyeBasina / 1000.0 >= k.patlama;
}

}  // namespace

bool kovaAl(Kova& k, double saniyeBasina, double patlama, Ms simdi) {
  // A clock that stands still or steps back adds nothing; without the test a step back would take
  // tokens away. Fractions are kept, so 100 ms at 2 a second adds 0.2 even when the call is then
  // refused.
  if (simdi > k.son) {
    k.jeton = std::min(patlama, k.jeton + static_cast<double>(simdi - k.son) * saniyeBasina / 1000.0);
    k.son = simdi;
  }
  if (k.jeton < 1) return false;
  k.jeton -= 1;
  return true;
}

bool BellekVarlik::kovaAl(KovaTuru tur, const std::string& anahtar, double saniyeBasina, double patlama,
                          Ms simdi) {
  // try_emplace leaves an existing bucket as it is, while a new one starts full, so the first
  // calls up to the limit pass at once.
  auto& k = kovalar[static_cast<int>(tur)]
                .try_emplace(anahtar, Kova{patlama, simdi, saniyeBasina, patlama})
                .first->second;
  return zirpa::kovaAl(k, saniyeBasina, patlama, simdi);
}

std::size_t BellekVarlik::oturumSayisi(Ms) { return oturumlar.size(); }

void BellekVarlik::suphur(Ms simdi) {
  // enErkenSon holds the oldest activity seen by the last sweep. dokun can only raise a session's
  // time, so the full scan can wait until that oldest one could have gone silent: with 5000 and a
  // limit of 10000, until 15000.
  if (!oturumlar.empty() && simdi - enErkenSon >= ayar.sessizlik) temizle(simdi);
}

void BellekVarlik::temizle(Ms simdi) {
  enErkenSon = simdi;
  for (auto it = oturumlar.begin(); it != oturumlar.end();) {
    // The successor is taken first because oturumSil invalidates the current iterator.
    auto sonraki = std::next(it);
    if (sessiz(*this, it->second.o, simdi))
      oturumSil(it->first);
    else
      enErkenSon = std::min(enErkenSon, it->second.o.son);
    it = sonraki;
  }
  // Join buckets go once full; a code's buckets also wait until the code has no session.
  for (int t = 0; t < 3; ++t) {
    auto& harita = kovalar[t];
    for (auto it = harita.begin(); it != harita.end();) {
      const bool sil =
          dolu(it->second, simdi) && (t == static_cast<int>(KovaTuru::katil) || !kisiler.count(it->first));
      it = sil ? harita.erase(it) : std::next(it);
    }
  }
}

std::optional<Oturum> BellekVarlik::oturum(const std::string& id) {
  const auto it = oturumlar.find(id);
  if (it == oturumlar.end()) return std::nullopt;
  // Hands out a copy; changing it does not touch the stored session.
  return it->second.o;
}

void BellekVarlik::dokun(const Oturum& o, Ms simdi) {
  const auto it = oturumlar.find(o.id);
  // The max keeps a call with an older clock from moving the activity back.
  if (it != oturumlar.end()) it->second.o.son = std::max(it->second.o.son, simdi);
}

// temizle passes the key stored in the map itself, so the entry is erased last and id must not be
// read after that.
void BellekVarlik::oturumSil(const std::string& id) {
  const auto it = oturumlar.find(id);
  if (it == oturumlar.end()) return;
  // Fills the gap with the last entry and corrects that session's index, so the array stays dense
  // without shifting. Removing slot 1 of 4 moves slot 3 there. SIZE_MAX marks a session that has
  // no position yet.
  if (const std::size_t no = it->second.konumNo; no != SIZE_MAX) {
    konumlar[no] = konumlar.back();
    konumlar[no].oturum->konumNo = no;
    konumlar.pop_back();
  }
  const auto k = kisiler.find(it->second.o.kod);
  if (k != kisiler.end()) {
    auto& ids = k->second.oturumlar;
    ids.erase(std::remove(ids.begin(), ids.end(), it->first), ids.end());
    if (ids.empty()) kisiler.erase(k);
  }
  oturumlar.erase(it);
}

void BellekVarlik::oturumEkle(const Oturum& o, const Kisi& yeni) {
  if (oturumlar.empty()) enErkenSon = o.son;
  auto& kisi = kisiler[o.kod];
  // Only a person's first session loads the lists. Later ones keep those in memory, which may have
  // changed since, but still replace the name.
  if (kisi.oturumlar.empty()) {
    kisi.arkadaslar = std::set<std::string>(yeni.arkadaslar.begin(), yeni.arkadaslar.end());
    kisi.gelen = yeni.gelen;
  }
  kisi.ad = o.ad;
  kisi.oturumlar.push_back(o.id);
  oturumlar[o.id].o = o;
}

std::optional<Kisi> BellekVarlik::kisi(const std::string& kod) {
  const auto it = kisiler.find(kod);
  if (it == kisiler.end()) return std::nullopt;
  return Kisi{it->second.ad, {it->second.arkadaslar.begin(), it->second.arkadaslar.end()}, it->second.gelen};
}

bool BellekVarlik::arkadasMi(const std::string& kod, const std::string& diger) {
  const auto it = kisiler.find(kod);
  return it != kisiler.end() && it->second.arkadaslar.count(diger);
}

void BellekVarlik::arkadasIsle(const std::string& a, const std::string& b) {
  // Runs once for each side; a person without a session has no entry here and is skipped.
  for (const auto& [ben, o] : {std::pair{a, b}, std::pair{b, a}}) {
    const auto k = kisiler.find(ben);
    if (k == kisiler.end()) continue;
    k->second.arkadaslar.insert(o);
    gelendenSil(k->second.gelen, o);
  }
}

bool BellekVarlik::arkadasBitir(const std::string& a, const std::string& b) {
  bool vardi = false;
  for (const auto& [ben, diger] : {std::pair{a, b}, std::pair{b, a}}) {
    const auto k = kisiler.find(ben);
    if (k == kisiler.end()) continue;
    // The erase stands left of the ||, so it runs for the second side even when the first already
    // had the friend.
    vardi = k->second.arkadaslar.erase(diger) > 0 || vardi;
    gelendenSil(k->second.gelen, diger);
  }
  return vardi;
}

void BellekVarlik::gelenEkle(const std::string& kod, const KodAd& gonderen) {
  const auto k = kisiler.find(kod);
  if (k != kisiler.end()) k->second.gelen.push_back(gonderen);
}

void BellekVarlik::gelenSil(const std::string& kod, const std::string& gonderen) {
  const auto k = kisiler.find(kod);
  if (k != kisiler.end()) gelendenSil(k->second.gelen, gonderen);
}

void BellekVarlik::kodaGonder(const std::string& kod, Kuyruk kuyruk, const std::string& kayit) {
  const auto k = kisiler.find(kod);
  if (k == kisiler.end()) return;
  for (const auto& id : k->second.oturumlar) {
    const auto o = oturumlar.find(id);
    if (o == oturumlar.end()) continue;
    // Each session of the person gets its own copy, so one reading its queue takes nothing from
    // the others. Past the limit the oldest records go first.
    auto& q = o->second.kuyruk[static_cast<int>(kuyruk)];
    q.push_back(kayit);
    while (q.size() > ayar.azamiBekleyen) q.pop_front();
  }
}

std::optional<Hal> BellekVarlik::gorunenHal(const std::string& kod, Ms simdi) {
  const auto k = kisiler.find(kod);
  if (k == kisiler.end()) return std::nullopt;
  const Oturum* secilen = nullptr;
  for (const auto& id : k->second.oturumlar) {
    const auto o = oturumlar.find(id);
    if (o == oturumlar.end() || !o->second.o.halVar || sessiz(*this, o->second.o, simdi)) continue;
    // Picks the session that joined last; on equal times the one later in the list wins.
    if (!secilen || o->second.o.katilma >= secilen->katilma) secilen = &o->second.o;
  }
  if (!secilen) return std::nullopt;
  return secilen->hal;
}

std::vector<KodAd> BellekVarlik::cevrimici() {
  std::vector<KodAd> liste;
  liste.reserve(kisiler.size());
  for (const auto& [kod, k] : kisiler) liste.push_back({kod, k.ad});
  return liste;
}

DurumParcalari BellekVarlik::durum(const Oturum& oturum, const Hal* yeni, const std::string& kayit, Ms) {
  DurumParcalari d;
  const auto it = oturumlar.find(oturum.id);
  if (it == oturumlar.end()) return d;
  BellekOturum& o = it->second;
  // A null state leaves the stored one in place, and the distances below are then measured from
  // it.
  if (yeni) {
    o.o.hal = *yeni;
    o.o.halVar = true;
    o.kayit = kayit;
    if (o.konumNo == SIZE_MAX) {
      o.konumNo = konumlar.size();
      // The array keeps a pointer into the session map, so that map must be of a kind whose
      // elements stay put when others are added.
      konumlar.push_back({{}, &o});
    }
    std::copy(std::begin(yeni->p), std::end(yeni->p), konumlar[o.konumNo].p);
  }

  // The nearest others that have reported a state. Silent sessions are already gone: the core
  // sweeps before any of them could be listed.
  struct Aday {
    double uzaklik;
    const BellekOturum* oturum;
  };
  std::vector<Aday> adaylar;
  adaylar.reserve(konumlar.size());
  const double* merkez = o.o.hal.p;
  for (const auto& k : konumlar) {
    if (k.oturum == &o) continue;
    const double dx = k.p[0] - merkez[0], dy = k.p[1] - merkez[1], dz = k.p[2] - merkez[2];
    // Squared distances order the same way as real ones, so no root is needed.
    adaylar.push_back({dx * dx + dy * dy + dz * dz, k.oturum});
  }
  const auto once = [](const Aday& a, const Aday& c) {
    // The id breaks ties, so equally distant players come out in the same order each time.
    return a.uzaklik != c.uzaklik ? a.uzaklik < c.uzaklik : a.oturum->o.id < c.oturum->o.id;
  };
  if (adaylar.size() > ayar.enYakin) {
    // Moves the nearest enYakin to the front in no particular order; cutting the rest off first
    // keeps the full sort small.
    std::nth_element(adaylar.begin(), adaylar.begin() + static_cast<std::ptrdiff_t>(ayar.enYakin),
                     adaylar.end(), once);
    adaylar.resize(ayar.enYakin);
  }
  std::sort(adaylar.begin(), adaylar.end(), once);
  d.yakinlar.reserve(adaylar.size());
  for (const auto& a : adaylar) d.yakinlar.push_back(a.oturum->kayit);
  d.n = oturumlar.size();

  // Relies on each session's code having an entry in kisiler; at() throws if that is ever broken.
  const auto& ben = kisiler.at(o.o.kod);
  for (const auto& kod : ben.arkadaslar) {
    const auto k = kisiler.find(kod);
    if (k != kisiler.end()) d.ark.push_back({kod, k->second.ad});
  }
  // Shows the newest requests: with 12 waiting and a limit of 10 the copy starts at index 2. The
  // older ones stay stored.
  const std::size_t ilk = ben.gelen.size() > ayar.azamiGelen ? ben.gelen.size() - ayar.azamiGelen : 0;
  d.gelen.assign(ben.gelen.begin() + static_cast<std::ptrdiff_t>(ilk), ben.gelen.end());
  for (int q = 0; q < 3; ++q) {
    // The indexes must match the Kuyruk values that kodaGonder uses. Clearing after the copy means
    // a record is handed out once per session.
    auto& hedef = q == 0 ? d.kabul : q == 1 ? d.msj : d.silindi;
    hedef.assign(o.kuyruk[q].begin(), o.kuyruk[q].end());
    o.kuyruk[q].clear();
  }
  return d;
}

}  // namespace zirpa
