#include "cekirdek.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "metin.hpp"
#include "sifre.hpp"

namespace zirpa {

namespace {

using json = nlohmann::json;

// Texts the game shows to the player as they stand.
namespace hatalar {
constexpr const char* BOZUK = "Geçersiz istek";
constexpr const char* BUYUK = "İstek çok büyük";
constexpr const char* BILINMEYEN = "Bilinmeyen işlem";
constexpr const char* KIMLIK = "Geçersiz kimlik";
constexpr const char* BASKASI = "Bu kimlik başka bir anahtara bağlı";
constexpr const char* COK_GIRIS = "Çok fazla giriş denemesi, biraz bekle";
constexpr const char* DOLU = "Sunucu dolu, sonra tekrar dene";
constexpr const char* ARK_COK = "Arkadaş listesi çok uzun (en fazla 200)";
constexpr const char* OTURUM_YOK = "Oturum bulunamadı";
constexpr const char* YETKISIZ = "Yetkisiz istek";
constexpr const char* DURUM = "Geçersiz durum bilgisi";
constexpr const char* ARAMA_KISA = "En az 2 karakter yaz";
constexpr const char* ARAMA_UZUN = "En fazla 16 karakter yaz";
constexpr const char* KOD = "Geçersiz ID";
constexpr const char* KENDIN = "Bu senin ID'n";
constexpr const char* KOD_YOK = "Bu ID'de oyuncu yok";
constexpr const char* COK_ISTEK = "Çok fazla istek gönderdin, biraz bekle";
constexpr const char* BEKLEYEN_YOK = "Bu oyuncudan bekleyen istek yok";
constexpr const char* ARKADAS_DEGIL = "Bu oyuncu arkadaşın değil";
constexpr const char* CEVRIMDISI = "Arkadaşın şu an çevrimiçi değil";
constexpr const char* MESAJ_BOS = "Mesaj boş";
constexpr const char* MESAJ_UZUN = "Mesaj en fazla 200 karakter olabilir";
constexpr const char* HIZLI = "Çok hızlı yazıyorsun, biraz bekle";
constexpr const char* SUNUCU = "Sunucu hatası";
}  // namespace hatalar

constexpr const char* VARSAYILAN_AD = "Kahraman";
constexpr std::size_t AZAMI_MESAJ = 200;
constexpr std::size_t ARAMA_EN_AZ = 2, ARAMA_EN_COK = 16;
constexpr double KOORDINAT_SINIRI = 1e6;
constexpr std::int64_t TAMSAYI_SINIRI = 9007199254740991;  // largest integer a double holds exactly
constexpr int AZAMI_KOSTUM = 255;
constexpr int AZAMI_MESAJ_NO = 4;
constexpr std::string_view HAL_HARFLERI = "dithnks";

Yanit hata(int durum, const char* metin) {
  json j;
  j["hata"] = metin;
  return {durum, j.dump()};
}

Yanit bos() { return {200, "{}"}; }

Yanit sunucuHatasi(Sunucu& s, const std::string& ne) {
  if (s.gunluk) s.gunluk(ne);
  return hata(500, hatalar::SUNUCU);
}

Yanit depoHatasi(Sunucu& s) { return sunucuHatasi(s, "database: " + s.depo->hata); }

bool kovaAl(Kova& k, double saniyeBasina, double patlama, Ms simdi) {
  if (simdi > k.son) {
    k.jeton = std::min(patlama, k.jeton + static_cast<double>(simdi - k.son) * saniyeBasina / 1000.0);
    k.son = simdi;
  }
  if (k.jeton < 1) return false;
  k.jeton -= 1;
  return true;
}

const std::string* metinAl(const json& j, const char* ad) {
  const auto it = j.find(ad);
  if (it == j.end() || !it->is_string()) return nullptr;
  return &it->get_ref<const std::string&>();
}

bool sayiAl(const json& j, double& v) {
  if (!j.is_number()) return false;
  v = j.get<double>();
  return std::isfinite(v) && std::fabs(v) <= KOORDINAT_SINIRI;
}

bool tamsayiAl(const json& j, std::int64_t alt, std::int64_t ust, std::int64_t& v) {
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(ust)) return false;
    v = static_cast<std::int64_t>(u);
  } else if (j.is_number_integer()) {
    v = j.get<std::int64_t>();
  } else if (j.is_number_float()) {
    const double d = j.get<double>();
    if (!std::isfinite(d) || d != std::floor(d) || d < static_cast<double>(alt) ||
        d > static_cast<double>(ust))
      return false;
    v = static_cast<std::int64_t>(d);
  } else {
    return false;
  }
  return v >= alt && v <= ust;
}

bool ucluAl(const json& j, double (&v)[3]) {
  if (!j.is_array() || j.size() != 3) return false;
  for (std::size_t i = 0; i < 3; ++i)
    if (!sayiAl(j[i], v[i])) return false;
  return true;
}

// An optional integer field: absent leaves the default.
bool secmeliTamsayi(const json& j, const char* ad, std::int64_t alt, std::int64_t ust, std::int64_t& v) {
  const auto it = j.find(ad);
  return it == j.end() || tamsayiAl(*it, alt, ust, v);
}

bool halCoz(const json& j, Hal& h) {
  if (!j.is_object()) return false;
  const auto p = j.find("p"), y = j.find("y"), harf = j.find("h");
  if (p == j.end() || !ucluAl(*p, h.p)) return false;
  if (y == j.end() || !sayiAl(*y, h.y)) return false;
  if (harf == j.end() || !harf->is_string()) return false;
  const auto& t = harf->get_ref<const std::string&>();
  if (t.size() != 1 || HAL_HARFLERI.find(t[0]) == std::string_view::npos) return false;
  h.h = t[0];
  const auto ip = j.find("ip");
  h.ipVar = ip != j.end() && !ip->is_null();
  if (h.ipVar && !ucluAl(*ip, h.ip)) return false;
  std::int64_t m = 0;
  if (!secmeliTamsayi(j, "e", -TAMSAYI_SINIRI, TAMSAYI_SINIRI, h.e) ||
      !secmeliTamsayi(j, "pu", -TAMSAYI_SINIRI, TAMSAYI_SINIRI, h.pu) ||
      !secmeliTamsayi(j, "mc", -TAMSAYI_SINIRI, TAMSAYI_SINIRI, h.mc) ||
      !secmeliTamsayi(j, "m", 0, AZAMI_MESAJ_NO, m))
    return false;
  h.m = static_cast<int>(m);
  return true;
}

json uclu(const double (&v)[3]) { return json::array({v[0], v[1], v[2]}); }

std::string kayitYap(const Oturum& o) {
  const Hal& h = o.hal;
  json j = {{"id", o.id},
            {"ad", o.ad},
            {"k", o.k},
            {"kod", o.kod},
            {"p", uclu(h.p)},
            {"y", h.y},
            {"h", std::string(1, h.h)},
            {"ip", h.ipVar ? uclu(h.ip) : json(nullptr)},
            {"e", h.e},
            {"pu", h.pu},
            {"m", h.m},
            {"mc", h.mc}};
  return j.dump();
}

std::string kodAdYaz(std::string_view kod, std::string_view ad) {
  return json{{"kod", kod}, {"ad", ad}}.dump();
}

void kuyrugaEkle(Sunucu& s, std::deque<std::string>& kuyruk, std::string kayit) {
  kuyruk.push_back(std::move(kayit));
  while (kuyruk.size() > s.ayar.azamiBekleyen) kuyruk.pop_front();
}

// Puts a record into the queue of every session of the code.
void kodaGonder(Sunucu& s, const std::string& kod, std::deque<std::string> Oturum::*kuyruk,
                const std::string& kayit) {
  const auto k = s.kisiler.find(kod);
  if (k == s.kisiler.end()) return;
  for (const auto& id : k->second.oturumlar) {
    const auto o = s.oturumlar.find(id);
    if (o != s.oturumlar.end()) kuyrugaEkle(s, o->second.*kuyruk, kayit);
  }
}

void gelendenSil(std::vector<KodAd>& gelen, const std::string& kod) {
  gelen.erase(std::remove_if(gelen.begin(), gelen.end(), [&](const KodAd& g) { return g.kod == kod; }),
              gelen.end());
}

// Marks two online or offline codes as friends in memory (the database is already written).
void arkadasIsle(Sunucu& s, const std::string& a, const std::string& b) {
  for (const auto& [ben, o] : {std::pair{a, b}, std::pair{b, a}}) {
    const auto k = s.kisiler.find(ben);
    if (k == s.kisiler.end()) continue;
    k->second.arkadaslar.insert(o);
    gelendenSil(k->second.gelen, o);
  }
}

void oturumSil(Sunucu& s, std::unordered_map<std::string, Oturum>::iterator it) {
  if (const std::size_t no = it->second.konumNo; no != SIZE_MAX) {
    s.konumlar[no] = s.konumlar.back();
    s.konumlar[no].oturum->konumNo = no;
    s.konumlar.pop_back();
  }
  const auto k = s.kisiler.find(it->second.kod);
  if (k != s.kisiler.end()) {
    auto& ids = k->second.oturumlar;
    ids.erase(std::remove(ids.begin(), ids.end(), it->first), ids.end());
    if (ids.empty()) s.kisiler.erase(k);
  }
  s.oturumlar.erase(it);
}

bool sessiz(const Sunucu& s, const Oturum& o, Ms simdi) { return simdi - o.son >= s.ayar.sessizlik; }

// The newest live session of a code that has reported a state.
const Oturum* gorunenOturum(const Sunucu& s, const std::string& kod, Ms simdi) {
  const auto k = s.kisiler.find(kod);
  if (k == s.kisiler.end()) return nullptr;
  const Oturum* secilen = nullptr;
  for (const auto& id : k->second.oturumlar) {
    const auto o = s.oturumlar.find(id);
    if (o == s.oturumlar.end() || !o->second.halVar || sessiz(s, o->second, simdi)) continue;
    if (!secilen || o->second.katilma >= secilen->katilma) secilen = &o->second;
  }
  return secilen;
}

// Checks `id` and `gizli`; on success the session counts as heard from now.
Oturum* dogrula(Sunucu& s, const json& j, Ms simdi, Yanit& red) {
  const auto* id = metinAl(j, "id");
  const auto* gizli = metinAl(j, "gizli");
  if (!id || !gizli) {
    red = hata(400, hatalar::BOZUK);
    return nullptr;
  }
  const auto it = s.oturumlar.find(*id);
  if (it == s.oturumlar.end()) {
    red = hata(404, hatalar::OTURUM_YOK);
    return nullptr;
  }
  if (!sabitEsit(*gizli, it->second.gizli)) {
    red = hata(403, hatalar::YETKISIZ);
    return nullptr;
  }
  if (sessiz(s, it->second, simdi)) {
    oturumSil(s, it);
    red = hata(404, hatalar::OTURUM_YOK);
    return nullptr;
  }
  it->second.son = std::max(it->second.son, simdi);
  return &it->second;
}

// What the server keeps about the caller's code; every session's code has one.
Kisi& kisiAl(Sunucu& s, const Oturum& o) { return s.kisiler.at(o.kod); }

// ---- join, step by step

struct KatilIstegi {
  std::string kod, anahtar, ad;
  int kostum = 0;
  std::vector<std::string> liste;  // valid friend codes, without duplicates and the own code
};

bool katilimOku(const Sunucu& s, const json& j, KatilIstegi& k, Yanit& red) {
  const auto* kod = metinAl(j, "kod");
  const auto* anahtar = metinAl(j, "anahtar");
  if (!kod || !anahtar || !kodGecerli(*kod) || !anahtarGecerli(*anahtar)) {
    red = hata(400, hatalar::KIMLIK);
    return false;
  }
  k.kod = *kod;
  k.anahtar = *anahtar;
  if (const auto it = j.find("ad"); it != j.end()) {
    if (!it->is_string()) {
      red = hata(400, hatalar::BOZUK);
      return false;
    }
    k.ad = adTemizle(it->get_ref<const std::string&>());
  }
  if (k.ad.empty()) k.ad = VARSAYILAN_AD;

  std::int64_t kostum = 0;
  if (!secmeliTamsayi(j, "k", 0, AZAMI_KOSTUM, kostum)) {
    red = hata(400, hatalar::BOZUK);
    return false;
  }
  k.kostum = static_cast<int>(kostum);

  if (const auto it = j.find("ark"); it != j.end() && !it->is_null()) {
    if (!it->is_array()) {
      red = hata(400, hatalar::BOZUK);
      return false;
    }
    if (it->size() > s.ayar.azamiArkKodu) {
      red = hata(400, hatalar::ARK_COK);
      return false;
    }
    for (const auto& e : *it) {
      if (!e.is_string()) continue;
      const auto& c = e.get_ref<const std::string&>();
      if (kodGecerli(c) && c != k.kod && std::find(k.liste.begin(), k.liste.end(), c) == k.liste.end())
        k.liste.push_back(c);
    }
  }
  return true;
}

// The address's join bucket and the player limit.
bool girisSerbest(Sunucu& s, std::string_view adres, Ms simdi, Yanit& red) {
  auto& kova =
      s.katilKovalari.try_emplace(std::string(adres), Kova{s.ayar.katilPatlama, simdi}).first->second;
  if (!kovaAl(kova, s.ayar.katilDakika / 60.0, s.ayar.katilPatlama, simdi)) {
    red = hata(429, hatalar::COK_GIRIS);
    return false;
  }
  if (s.oturumlar.size() >= s.ayar.azamiOyuncu) {
    red = hata(503, hatalar::DOLU);
    return false;
  }
  return true;
}

// Binds a new code to its key or checks a known one, then stores the friend list.
bool kimlikKur(Sunucu& s, const KatilIstegi& k, KimlikSonucu& sonuc, Yanit& red) {
  const auto ozet = sha256(k.anahtar);
  if (!ozet) {
    red = sunucuHatasi(s, "hash failed");
    return false;
  }
  sonuc = kimlikBagla(*s.depo, k.kod, *ozet, k.ad);
  if (sonuc == KimlikSonucu::uyusmuyor) {
    red = hata(409, hatalar::BASKASI);
    return false;
  }
  if (sonuc == KimlikSonucu::hata || !listeYaz(*s.depo, k.kod, k.liste)) {
    red = depoHatasi(s);
    return false;
  }
  return true;
}

// What the server knows about a code: kept while it has a session, else read from the file.
bool kisiYukle(Sunucu& s, const std::string& kod, Kisi& kisi, Yanit& red) {
  if (const auto it = s.kisiler.find(kod); it != s.kisiler.end()) {
    kisi = it->second;
    return true;
  }
  auto ark = arkadaslar(*s.depo, kod);
  auto gelen = gelenIstekler(*s.depo, kod);
  if (!ark || !gelen) {
    red = depoHatasi(s);
    return false;
  }
  kisi.arkadaslar.insert(ark->begin(), ark->end());
  kisi.gelen = std::move(*gelen);
  return true;
}

// Players who list each other are friends again, when both codes were known here before this join
// and neither was named in a list before it was registered (stored lists hold only such codes).
bool listedenArkadaslar(Sunucu& s, const KatilIstegi& k, KimlikSonucu sonuc, Kisi& kisi, Yanit& red) {
  if (sonuc != KimlikSonucu::uyusuyor || k.liste.empty()) return true;
  const auto olabilir = listedenArkadasOlabilir(*s.depo, k.kod);
  if (!olabilir) {
    red = depoHatasi(s);
    return false;
  }
  if (!*olabilir) return true;
  for (const auto& c : k.liste) {
    if (kisi.arkadaslar.count(c)) continue;
    const auto karsilikli = listede(*s.depo, c, k.kod);
    if (!karsilikli || (*karsilikli && !arkadasYap(*s.depo, k.kod, c))) {
      red = depoHatasi(s);
      return false;
    }
    if (!*karsilikli) continue;
    kisi.arkadaslar.insert(c);
    gelendenSil(kisi.gelen, c);
    arkadasIsle(s, k.kod, c);
  }
  return true;
}

// A new session's id, secret and the join's reply, made before anything is stored: a join that
// cannot answer leaves nothing behind.
struct YeniOturum {
  std::string id, gizli;
  Yanit cevap;
};

bool oturumHazirla(Sunucu& s, YeniOturum& y, Yanit& red) {
  auto id = rastgeleHex(16);
  auto gizli = rastgeleHex(16);
  if (!id || !gizli) {
    red = sunucuHatasi(s, "random source failed");
    return false;
  }
  if (s.oturumlar.count(*id)) {
    red = sunucuHatasi(s, "session id collision");
    return false;
  }
  json cevap = {{"id", *id}, {"gizli", *gizli}};
  if (!s.davet.empty()) cevap["davet"] = s.davet;
  y.cevap = {200, cevap.dump()};
  y.id = std::move(*id);
  y.gizli = std::move(*gizli);
  return true;
}

Yanit oturumAc(Sunucu& s, const KatilIstegi& k, YeniOturum y, Kisi kisi, std::string_view adres, Ms simdi) {
  Oturum o;
  o.id = y.id;
  o.gizli = y.gizli;
  o.kod = k.kod;
  o.ad = k.ad;
  o.adres = std::string(adres);
  o.k = k.kostum;
  o.son = o.katilma = simdi;
  if (s.oturumlar.empty()) s.enErkenSon = simdi;
  s.kodKovalari.try_emplace(k.kod, KodKovalari{{s.ayar.sohbetPatlama, simdi}, {s.ayar.istekDakika, simdi}});
  kisi.ad = k.ad;
  kisi.oturumlar.push_back(o.id);
  s.kisiler.insert_or_assign(k.kod, std::move(kisi));
  s.oturumlar.emplace(o.id, std::move(o));
  return std::move(y.cevap);
}

}  // namespace

struct IslemBaglami {
  Sunucu& s;
  const json& j;
  std::string_view adres;
  Ms simdi;
  Oturum* o;  // the checked session, for operations that need one
};

namespace {

Yanit katil(IslemBaglami& b) {
  Sunucu& s = b.s;
  Yanit red;
  KatilIstegi k;
  KimlikSonucu sonuc{};
  Kisi kisi;
  YeniOturum yeni;
  if (!katilimOku(s, b.j, k, red) || !girisSerbest(s, b.adres, b.simdi, red) ||
      !oturumHazirla(s, yeni, red) || !kimlikKur(s, k, sonuc, red) || !kisiYukle(s, k.kod, kisi, red) ||
      !listedenArkadaslar(s, k, sonuc, kisi, red))
    return red;
  return oturumAc(s, k, std::move(yeni), std::move(kisi), b.adres, b.simdi);
}

void diziEkle(std::string& cikti, const char* ad, const std::vector<std::string>& kayitlar) {
  cikti += ",\"";
  cikti += ad;
  cikti += "\":[";
  for (std::size_t i = 0; i < kayitlar.size(); ++i) {
    if (i) cikti += ',';
    cikti += kayitlar[i];
  }
  cikti += ']';
}

std::string kuyrukBosalt(std::deque<std::string>& kuyruk) {
  std::string cikti = "[";
  for (std::size_t i = 0; i < kuyruk.size(); ++i) {
    if (i) cikti += ',';
    cikti += kuyruk[i];
  }
  cikti += ']';
  kuyruk.clear();
  return cikti;
}

Yanit durum(IslemBaglami& b) {
  Sunucu& s = b.s;
  Oturum* o = b.o;
  if (const auto it = b.j.find("s"); it != b.j.end() && !it->is_null()) {
    Hal h;
    if (!halCoz(*it, h)) return hata(400, hatalar::DURUM);
    o->hal = h;
    o->halVar = true;
    o->kayit = kayitYap(*o);
    if (o->konumNo == SIZE_MAX) {
      o->konumNo = s.konumlar.size();
      s.konumlar.push_back({{}, o});
    }
    std::copy(std::begin(h.p), std::end(h.p), s.konumlar[o->konumNo].p);
  }

  // The nearest others that have reported a state.
  struct Aday {
    double uzaklik;
    const Oturum* oturum;
  };
  // Silent sessions are already gone: yanitla sweeps before any of them could be listed.
  std::vector<Aday> adaylar;
  adaylar.reserve(s.konumlar.size());
  const double* merkez = o->hal.p;
  for (const auto& k : s.konumlar) {
    if (k.oturum == o) continue;
    const double dx = k.p[0] - merkez[0], dy = k.p[1] - merkez[1], dz = k.p[2] - merkez[2];
    adaylar.push_back({dx * dx + dy * dy + dz * dz, k.oturum});
  }
  const auto once = [](const Aday& a, const Aday& c) {
    return a.uzaklik != c.uzaklik ? a.uzaklik < c.uzaklik : a.oturum->id < c.oturum->id;
  };
  if (adaylar.size() > s.ayar.enYakin) {
    std::nth_element(adaylar.begin(), adaylar.begin() + static_cast<std::ptrdiff_t>(s.ayar.enYakin),
                     adaylar.end(), once);
    adaylar.resize(s.ayar.enYakin);
  }
  std::sort(adaylar.begin(), adaylar.end(), once);

  std::string cikti;
  cikti.reserve(64 + adaylar.size() * 220);
  cikti += "{\"o\":[";
  for (std::size_t i = 0; i < adaylar.size(); ++i) {
    if (i) cikti += ',';
    cikti += adaylar[i].oturum->kayit;
  }
  cikti += "],\"n\":";
  cikti += std::to_string(s.oturumlar.size());

  const Kisi& ben = kisiAl(s, *o);
  std::vector<std::string> ark, gelen;
  for (const auto& kod : ben.arkadaslar) {
    const auto k = s.kisiler.find(kod);
    if (k != s.kisiler.end()) ark.push_back(kodAdYaz(kod, k->second.ad));
  }
  const std::size_t ilk = ben.gelen.size() > s.ayar.azamiGelen ? ben.gelen.size() - s.ayar.azamiGelen : 0;
  for (std::size_t i = ilk; i < ben.gelen.size(); ++i)
    gelen.push_back(kodAdYaz(ben.gelen[i].kod, ben.gelen[i].ad));
  diziEkle(cikti, "ark", ark);
  diziEkle(cikti, "gelen", gelen);
  cikti += ",\"kabul\":" + kuyrukBosalt(o->kabul);
  cikti += ",\"msj\":" + kuyrukBosalt(o->msj);
  if (!o->silindi.empty()) cikti += ",\"silindi\":" + kuyrukBosalt(o->silindi);
  cikti += '}';
  return {200, std::move(cikti)};
}

Yanit ayril(IslemBaglami& b) {
  oturumSil(b.s, b.s.oturumlar.find(b.o->id));
  return bos();
}

Yanit ara(IslemBaglami& b) {
  const Sunucu& s = b.s;
  const auto* ham = metinAl(b.j, "q");
  if (!ham) return hata(400, hatalar::BOZUK);
  const std::string_view q = kirp(*ham);
  const std::size_t uzunluk = karakterSayisi(q);
  if (uzunluk < ARAMA_EN_AZ) return hata(200, hatalar::ARAMA_KISA);
  if (uzunluk > ARAMA_EN_COK) return hata(200, hatalar::ARAMA_UZUN);

  std::string kod(q);
  for (auto& c : kod)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::string parca = turkceKucuk(q);

  struct Bulunan {
    bool tamKod;
    const std::string* ad;
    const std::string* kod;
  };
  std::vector<Bulunan> bulunan;
  for (const auto& [k, kisi] : s.kisiler) {
    if (k == b.o->kod) continue;
    const bool tamKod = k == kod;
    if (tamKod || turkceKucuk(kisi.ad).find(parca) != std::string::npos)
      bulunan.push_back({tamKod, &kisi.ad, &k});
  }
  std::sort(bulunan.begin(), bulunan.end(), [](const Bulunan& x, const Bulunan& y) {
    if (x.tamKod != y.tamKod) return x.tamKod;
    if (*x.ad != *y.ad) return *x.ad < *y.ad;
    return *x.kod < *y.kod;
  });
  if (bulunan.size() > s.ayar.azamiArama) bulunan.resize(s.ayar.azamiArama);
  json sonuc = json::array();
  for (const auto& e : bulunan) sonuc.push_back({{"ad", *e.ad}, {"kod", *e.kod}});
  return {200, json{{"sonuc", std::move(sonuc)}}.dump()};
}

// Reads `kod` of a command aimed at another player; empty with `red` set when it is unusable.
std::string hedefKod(const json& j, Yanit& red) {
  const auto* kod = metinAl(j, "kod");
  if (!kod) {
    red = hata(400, hatalar::BOZUK);
    return {};
  }
  if (!kodGecerli(*kod)) {
    red = hata(200, hatalar::KOD);
    return {};
  }
  return *kod;
}

KodKovalari& kovalar(Sunucu& s, const Oturum& o) { return s.kodKovalari.at(o.kod); }

Yanit istek(IslemBaglami& b) {
  Sunucu& s = b.s;
  const Oturum& o = *b.o;
  Yanit red;
  const std::string kod = hedefKod(b.j, red);
  if (kod.empty()) return red;
  if (kod == o.kod) return hata(200, hatalar::KENDIN);
  const Kisi& ben = kisiAl(s, o);
  if (ben.arkadaslar.count(kod)) return {200, R"({"zaten":true})"};
  if (!kovaAl(kovalar(s, o).istek, s.ayar.istekDakika / 60.0, s.ayar.istekDakika, b.simdi))
    return hata(429, hatalar::COK_ISTEK);

  const auto var = kimlikVar(*s.depo, kod);
  if (!var) return depoHatasi(s);
  if (!*var) return hata(200, hatalar::KOD_YOK);
  const auto ters = istekVar(*s.depo, kod, o.kod);
  if (!ters) return depoHatasi(s);

  if (*ters) {
    // Both asked: friends at once, and each side hears its request was accepted.
    std::string onunAdi;
    for (const auto& g : ben.gelen)
      if (g.kod == kod) onunAdi = g.ad;
    if (const auto k = s.kisiler.find(kod); k != s.kisiler.end()) onunAdi = k->second.ad;
    if (!arkadasYap(*s.depo, o.kod, kod)) return depoHatasi(s);
    arkadasIsle(s, o.kod, kod);
    kodaGonder(s, kod, &Oturum::kabul, kodAdYaz(o.kod, o.ad));
    kodaGonder(s, o.kod, &Oturum::kabul, kodAdYaz(kod, onunAdi));
    return bos();
  }

  const auto zatenIstendi = istekVar(*s.depo, o.kod, kod);
  if (!zatenIstendi) return depoHatasi(s);
  if (*zatenIstendi) return bos();
  if (!istekEkle(*s.depo, o.kod, kod)) return depoHatasi(s);
  if (const auto k = s.kisiler.find(kod); k != s.kisiler.end()) k->second.gelen.push_back({o.kod, o.ad});
  return bos();
}

Yanit yanit(IslemBaglami& b) {
  Sunucu& s = b.s;
  const Oturum& o = *b.o;
  const auto kabulAlani = b.j.find("kabul");
  if (kabulAlani == b.j.end() || !kabulAlani->is_boolean()) return hata(400, hatalar::BOZUK);
  Yanit red;
  const std::string kod = hedefKod(b.j, red);
  if (kod.empty()) return red;
  Kisi& ben = kisiAl(s, o);

  const auto var = istekVar(*s.depo, kod, o.kod);
  if (!var) return depoHatasi(s);
  if (!*var) return ben.arkadaslar.count(kod) ? bos() : hata(200, hatalar::BEKLEYEN_YOK);

  if (kabulAlani->get<bool>()) {
    if (!arkadasYap(*s.depo, o.kod, kod)) return depoHatasi(s);
    arkadasIsle(s, o.kod, kod);
    kodaGonder(s, kod, &Oturum::kabul, kodAdYaz(o.kod, o.ad));
  } else {
    if (!istekSil(*s.depo, kod, o.kod)) return depoHatasi(s);
    gelendenSil(ben.gelen, kod);
  }
  return bos();
}

// The other player of a friends-only command, when online; otherwise `red` says why not.
const Oturum* cevrimiciArkadas(Sunucu& s, const Oturum& o, const std::string& kod, Ms simdi, Yanit& red) {
  if (!kisiAl(s, o).arkadaslar.count(kod)) {
    red = hata(200, hatalar::ARKADAS_DEGIL);
    return nullptr;
  }
  const Oturum* diger = gorunenOturum(s, kod, simdi);
  if (!diger) red = hata(200, hatalar::CEVRIMDISI);
  return diger;
}

Yanit git(IslemBaglami& b) {
  Yanit red;
  const std::string kod = hedefKod(b.j, red);
  if (kod.empty()) return red;
  const Oturum* diger = cevrimiciArkadas(b.s, *b.o, kod, b.simdi, red);
  if (!diger) return red;
  return {200, json{{"p", uclu(diger->hal.p)}}.dump()};
}

Yanit sohbet(IslemBaglami& b) {
  Sunucu& s = b.s;
  const Oturum& o = *b.o;
  const auto* ham = metinAl(b.j, "metin");
  if (!ham) return hata(400, hatalar::BOZUK);
  Yanit red;
  const std::string kod = hedefKod(b.j, red);
  if (kod.empty()) return red;
  const std::string metin = sohbetTemizle(*ham);
  if (!gorunurVar(metin)) return hata(200, hatalar::MESAJ_BOS);
  if (karakterSayisi(metin) > AZAMI_MESAJ) return hata(200, hatalar::MESAJ_UZUN);
  if (!cevrimiciArkadas(s, o, kod, b.simdi, red)) return red;
  if (!kovaAl(kovalar(s, o).sohbet, s.ayar.sohbetSaniye, s.ayar.sohbetPatlama, b.simdi))
    return hata(429, hatalar::HIZLI);
  kodaGonder(s, kod, &Oturum::msj, json{{"kod", o.kod}, {"ad", o.ad}, {"metin", metin}}.dump());
  return bos();
}

// Ends a friendship on both sides; {} also when there was none, or no such player.
Yanit sil(IslemBaglami& b) {
  Sunucu& s = b.s;
  const Oturum& o = *b.o;
  Yanit red;
  const std::string kod = hedefKod(b.j, red);
  if (kod.empty()) return red;
  if (kod == o.kod) return hata(200, hatalar::KENDIN);
  // An unknown code gets the same answer as a stranger's: removing tells nobody whether a code exists.
  if (!arkadasSil(*s.depo, o.kod, kod)) return depoHatasi(s);
  bool arkadasti = false;
  for (const auto& [ben, diger] : {std::pair{o.kod, kod}, std::pair{kod, o.kod}}) {
    const auto k = s.kisiler.find(ben);
    if (k == s.kisiler.end()) continue;
    arkadasti = k->second.arkadaslar.erase(diger) > 0 || arkadasti;
    gelendenSil(k->second.gelen, diger);
  }
  if (arkadasti) kodaGonder(s, kod, &Oturum::silindi, kodAdYaz(o.kod, o.ad));
  return bos();
}

}  // namespace

const std::array<Islem, 9> ISLEMLER = {{
    {"katil", false, katil},
    {"durum", true, durum},
    {"ayril", true, ayril},
    {"ara", true, ara},
    {"istek", true, istek},
    {"yanit", true, yanit},
    {"git", true, git},
    {"sohbet", true, sohbet},
    {"sil", true, sil},
}};

Yanit yanitla(Sunucu& s, std::string_view islem, std::string_view govde, std::string_view adres, Ms simdi) {
  try {
    if (!s.oturumlar.empty() && simdi - s.enErkenSon >= s.ayar.sessizlik) temizle(s, simdi);
    const auto tanim =
        std::find_if(ISLEMLER.begin(), ISLEMLER.end(), [&](const Islem& i) { return i.ad == islem; });
    if (tanim == ISLEMLER.end()) return hata(404, hatalar::BILINMEYEN);
    if (govde.size() > AZAMI_GOVDE) return hata(413, hatalar::BUYUK);
    if (cokDerin(govde, AZAMI_DERINLIK)) return hata(400, hatalar::BOZUK);
    const json j = json::parse(govde, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return hata(400, hatalar::BOZUK);
    IslemBaglami b{s, j, adres, simdi, nullptr};
    if (tanim->oturumla) {
      Yanit red;
      b.o = dogrula(s, j, simdi, red);
      if (!b.o) return red;
    }
    return tanim->isle(b);
  } catch (const std::exception& e) {
    return sunucuHatasi(s, std::string("request failed: ") + e.what());
  }
}

void temizle(Sunucu& s, Ms simdi) {
  s.enErkenSon = simdi;
  for (auto it = s.oturumlar.begin(); it != s.oturumlar.end();) {
    auto sonraki = std::next(it);
    if (sessiz(s, it->second, simdi))
      oturumSil(s, it);
    else
      s.enErkenSon = std::min(s.enErkenSon, it->second.son);
    it = sonraki;
  }
  // A bucket that has filled up again is the same as a new one.
  const auto dolu = [simdi](const Kova& k, double saniyeBasina, double patlama) {
    return k.jeton + static_cast<double>(simdi - k.son) * saniyeBasina / 1000.0 >= patlama;
  };
  for (auto it = s.katilKovalari.begin(); it != s.katilKovalari.end();)
    it = dolu(it->second, s.ayar.katilDakika / 60.0, s.ayar.katilPatlama) ? s.katilKovalari.erase(it)
                                                                          : std::next(it);
  for (auto it = s.kodKovalari.begin(); it != s.kodKovalari.end();) {
    const bool sil = !s.kisiler.count(it->first) &&
                     dolu(it->second.sohbet, s.ayar.sohbetSaniye, s.ayar.sohbetPatlama) &&
                     dolu(it->second.istek, s.ayar.istekDakika / 60.0, s.ayar.istekDakika);
    it = sil ? s.kodKovalari.erase(it) : std::next(it);
  }
}

std::string saglik(const Sunucu& s) { return json{{"tamam", true}, {"n", s.oturumlar.size()}}.dump(); }

}  // namespace zirpa
