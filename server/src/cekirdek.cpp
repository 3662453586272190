/*
 * Answers the game's requests: yanitla finds the operation by name in ISLEMLER, parses the JSON
 * body, checks the session where the table asks for one, and runs a handler that returns a status
 * with a JSON text. Handlers work on two stores in Sunucu: presence (sessions, queues, token
 * buckets), reached through varlik(), and the accounts in `hesap`. A change to a request or
 * friendship is written to the accounts first and then mirrored in presence, so a failed write
 * leaves presence untouched. Checking helpers report failure by their return value and leave the
 * finished refusal in `red`.
 */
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
// The number is plain text; the check itself uses s.ayar.azamiArkKodu, so the two have to be
// changed together.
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
constexpr const char* DEPO_YOK = "Sunucu şu an hizmet veremiyor, biraz sonra tekrar dene";
}  // namespace hatalar

constexpr const char* VARSAYILAN_AD = "Kahraman";
// ARAMA_KISA, ARAMA_UZUN and MESAJ_UZUN spell these limits out, so a new value here needs a new
// text there.
constexpr std::size_t AZAMI_MESAJ = 200;
constexpr std::size_t ARAMA_EN_AZ = 2, ARAMA_EN_COK = 16;
// Inclusive bound on the absolute value of every number sayiAl reads, so it covers `y` as well as
// the three parts of `p` and `ip`.
constexpr double KOORDINAT_SINIRI = 1e6;
constexpr std::int64_t TAMSAYI_SINIRI = 9007199254740991;  // largest integer a double holds exactly
constexpr int AZAMI_KOSTUM = 255;
constexpr int AZAMI_MESAJ_NO = 4;
constexpr std::string_view HAL_HARFLERI = "dithnks";

// The status alone does not tell success: refusals a player meets in ordinary play, such as a
// search that is too short, go out with 200, and only the `hata` field marks them.
Yanit hata(int durum, const char* metin) {
  json j;
  j["hata"] = metin;
  return {durum, j.dump()};
}

Yanit bos() { return {200, "{}"}; }

// The detail goes to the log, when there is one; the player gets just the general text.
Yanit sunucuHatasi(Sunucu& s, const std::string& ne) {
  if (s.gunluk) s.gunluk(ne);
  return hata(500, hatalar::SUNUCU);
}

// Reads `hata` at the moment of the call, so call it right after the account operation that
// failed.
Yanit depoHatasi(Sunucu& s) { return sunucuHatasi(s, "database: " + s.hesap->hata); }

// Uses the store in s.varlik when one is set, else the in-process one. The limits are copied again
// on each call, so a changed setting reaches the store at the next use; their order here has to
// match the members of `ayar`.
Varlik& varlik(Sunucu& s) {
  Varlik& v = s.varlik ? *s.varlik : s.bellek;
  v.ayar = {s.ayar.sessizlik, s.ayar.enYakin, s.ayar.azamiBekleyen, s.ayar.azamiGelen};
  return v;
}

// Gives null both for a missing field and for one that is not a string. The pointer leads into `j`
// and lasts only as long as it does.
const std::string* metinAl(const json& j, const char* ad) {
  const auto it = j.find(ad);
  if (it == j.end() || !it->is_string()) return nullptr;
  return &it->get_ref<const std::string&>();
}

// `v` is written before the range check, so after a false return it may hold the refused number.
bool sayiAl(const json& j, double& v) {
  if (!j.is_number()) return false;
  v = j.get<double>();
  return std::isfinite(v) && std::fabs(v) <= KOORDINAT_SINIRI;
}

bool tamsayiAl(const json& j, std::int64_t alt, std::int64_t ust, std::int64_t& v) {
  // This test comes first because is_number_integer is also true for unsigned values. The
  // comparison is made before the cast: 18446744073709551615 would become -1, which lies inside
  // the range given for `e`. `ust` must not be negative, or its own cast would turn it into a huge
  // limit.
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(ust)) return false;
    v = static_cast<std::int64_t>(u);
  } else if (j.is_number_integer()) {
    v = j.get<std::int64_t>();
  } else if (j.is_number_float()) {
    const double d = j.get<double>();
    // Whole floats pass, so 5.0 is read as 5 while 5.5 is refused. The range is checked before the
    // cast, since converting a double that does not fit the integer type is undefined.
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
  // Only absence gives the default: an explicit null is found, is not a number, and is refused.
  const auto it = j.find(ad);
  return it == j.end() || tamsayiAl(*it, alt, ust, v);
}

// `p`, `y` and `h` are required; `ip` may be absent or null, and the integers may be absent. `h`
// is filled while reading, so after a false return it is partly written and must be dropped, as
// durum does.
bool halCoz(const json& j, Hal& h) {
  if (!j.is_object()) return false;
  const auto p = j.find("p"), y = j.find("y"), harf = j.find("h");
  if (p == j.end() || !ucluAl(*p, h.p)) return false;
  if (y == j.end() || !sayiAl(*y, h.y)) return false;
  if (harf == j.end() || !harf->is_string()) return false;
  const auto& t = harf->get_ref<const std::string&>();
  // The size is tested first, so t[0] exists, and a string of several accepted letters is still
  // refused.
  if (t.size() != 1 || HAL_HARFLERI.find(t[0]) == std::string_view::npos) return false;
  h.h = t[0];
  const auto ip = j.find("ip");
  h.ipVar = ip != j.end() && !ip->is_null();
  if (h.ipVar && !ucluAl(*ip, h.ip)) return false;
  // Read through a 64-bit variable because the shared reader needs one; the range 0 to 4 makes the
  // later cast to int lossless. An absent `m` becomes 0.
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

// `id`, `ad`, `k` and `kod` come from the checked session and not from the message, so a client
// cannot report a state under another player's name. `ip` is written as null when not set, which
// keeps the field present in each record.
std::string kayitYap(const Oturum& o, const Hal& h) {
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

// For removals, durum parses this text again to learn whose removal was delivered, so `kod` has to
// stay a string field.
std::string kodAdYaz(std::string_view kod, std::string_view ad) {
  return json{{"kod", kod}, {"ad", ad}}.dump();
}

// Checks `id` and `gizli`; on success the session counts as heard from now.
std::optional<Oturum> dogrula(Sunucu& s, const json& j, Ms simdi, Yanit& red) {
  const auto* id = metinAl(j, "id");
  const auto* gizli = metinAl(j, "gizli");
  if (!id || !gizli) {
    red = hata(400, hatalar::BOZUK);
    return std::nullopt;
  }
  Varlik& v = varlik(s);
  auto o = v.oturum(*id);
  if (!o) {
    red = hata(404, hatalar::OTURUM_YOK);
    return std::nullopt;
  }
  if (!sabitEsit(*gizli, o->gizli)) {
    red = hata(403, hatalar::YETKISIZ);
    return std::nullopt;
  }
  // Expiry is tested here too, so a silent session is refused even if no cleanup has removed it
  // yet. The limit itself counts as expired: with a `sessizlik` of 10000, a session last heard at
  // 5000 is gone at 15000. The test follows the secret check, so knowing an id is not enough to
  // have a session deleted.
  if (simdi - o->son >= s.ayar.sessizlik) {
    v.oturumSil(o->id);
    red = hata(404, hatalar::OTURUM_YOK);
    return std::nullopt;
  }
  v.dokun(*o, simdi);
  // `o` is this request's own copy, and dokun above still saw its earlier `son`. The maximum keeps
  // the time from running backwards when `simdi` is older than the stored value.
  o->son = std::max(o->son, simdi);
  return o;
}

// ---- join, step by step

struct KatilIstegi {
  std::string kod, anahtar, ad;
  int kostum = 0;
  std::vector<std::string> liste;  // valid friend codes, without duplicates and the own code
};

// Touches no store, so a malformed join is turned away before it costs anything there.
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
  // Covers both a missing name and one that adTemizle left empty.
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
    // Counts the raw entries, before bad ones and duplicates are dropped. This also bounds the
    // linear duplicate search below: 200 different valid codes take at most 19900 comparisons
    // between them.
    if (it->size() > s.ayar.azamiArkKodu) {
      red = hata(400, hatalar::ARK_COK);
      return false;
    }
    // Unusable entries are skipped and do not fail the join: for a player with code A, a list of
    // B, B, A and the number 7 leaves just B, if both codes are valid.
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
  Varlik& v = varlik(s);
  // The setting is per minute and the bucket wants a rate per second, so 30 becomes 0.5 tokens a
  // second. The token is taken before the player limit is looked at, so attempts on a full server
  // count as well.
  if (!v.kovaAl(KovaTuru::katil, std::string(adres), s.ayar.katilDakika / 60.0, s.ayar.katilPatlama, simdi)) {
    red = hata(429, hatalar::COK_GIRIS);
    return false;
  }
  // The new session is not counted yet, so reaching the limit is already enough to refuse.
  if (v.oturumSayisi(simdi) >= s.ayar.azamiOyuncu) {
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
  // The accounts get the hash and not the key. A mismatch returns before listeYaz, so a join with
  // the wrong key cannot replace the list stored for that code.
  sonuc = s.hesap->kimlikBagla(k.kod, *ozet, k.ad);
  if (sonuc == KimlikSonucu::uyusmuyor) {
    red = hata(409, hatalar::BASKASI);
    return false;
  }
  if (sonuc == KimlikSonucu::hata || !s.hesap->listeYaz(k.kod, k.liste)) {
    red = depoHatasi(s);
    return false;
  }
  return true;
}

// What the server knows about a code: kept while it has a session, else read from the accounts.
bool kisiYukle(Sunucu& s, const std::string& kod, Kisi& kisi, Yanit& red) {
  // The presence copy wins while there is one. The accounts path leaves kisi.ad unset; oturumAc
  // fills it in for both cases.
  if (auto k = varlik(s).kisi(kod)) {
    kisi = std::move(*k);
    return true;
  }
  auto ark = s.hesap->arkadaslar(kod);
  auto gelen = s.hesap->gelenIstekler(kod);
  // An unset result means the read failed, which is different from an empty list; taking it for
  // empty would open the session without the player's friends.
  if (!ark || !gelen) {
    red = depoHatasi(s);
    return false;
  }
  kisi.arkadaslar = std::move(*ark);
  kisi.gelen = std::move(*gelen);
  return true;
}

// Players who list each other are friends again, when both codes were known here before this join
// and neither was named in a list before it was registered (stored lists hold only such codes). A pair
// one of them removed stays apart until a request is accepted.
bool listedenArkadaslar(Sunucu& s, const KatilIstegi& k, KimlikSonucu sonuc, Kisi& kisi, Yanit& red) {
  if (sonuc != KimlikSonucu::uyusuyor || k.liste.empty()) return true;
  const auto olabilir = s.hesap->listedenArkadasOlabilir(k.kod);
  if (!olabilir) {
    red = depoHatasi(s);
    return false;
  }
  if (!*olabilir) return true;
  for (const auto& c : k.liste) {
    if (std::find(kisi.arkadaslar.begin(), kisi.arkadaslar.end(), c) != kisi.arkadaslar.end()) continue;
    const auto karsilikli = s.hesap->listede(c, k.kod);
    // `karsilikli` has three outcomes: unset is a failed read, false means the other list lacks
    // this code, and true makes the pair friends. A failure on a later code refuses the join, but
    // pairs already written stay written.
    if (!karsilikli || (*karsilikli && !s.hesap->arkadasYap(k.kod, c))) {
      red = depoHatasi(s);
      return false;
    }
    if (!*karsilikli) continue;
    // `kisi` is a local copy that enters presence only in oturumAc, so it is updated by hand here.
    // A request waiting from the new friend is dropped with it, or the player would still be asked
    // to answer it. arkadasIsle then brings presence up to date.
    kisi.arkadaslar.push_back(c);
    kisi.gelen.erase(
        std::remove_if(kisi.gelen.begin(), kisi.gelen.end(), [&](const KodAd& g) { return g.kod == c; }),
        kisi.gelen.end());
    varlik(s).arkadasIsle(k.kod, c);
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
  // Checked before the id is handed out, since two sessions under one id would share a single
  // entry.
  if (varlik(s).oturum(*id)) {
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
  // The name from this join replaces whatever kisiYukle brought, which may be an older name or
  // none.
  kisi.ad = k.ad;
  varlik(s).oturumEkle(o, kisi);
  // A member of a local object is not moved on return by itself; without std::move the reply text
  // would be copied.
  return std::move(y.cevap);
}

}  // namespace

// Lives for one yanitla call and only borrows what it points to, so a handler must not keep it.
// `o` is null for katil and set for operations marked as needing a session.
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
  // The chain stops at the first failure, and its order matters. A malformed join spends no token,
  // the ids and the reply are ready before the accounts are written, and the friends are loaded
  // before listedenArkadaslar compares them with the list.
  if (!katilimOku(s, b.j, k, red) || !girisSerbest(s, b.adres, b.simdi, red) ||
      !oturumHazirla(s, yeni, red) || !kimlikKur(s, k, sonuc, red) || !kisiYukle(s, k.kod, kisi, red) ||
      !listedenArkadaslar(s, k, sonuc, kisi, red))
    return red;
  // Removals that happened while the code was away; they go once a state reply has carried them.
  const auto silinmeler = s.hesap->silinmeler(k.kod);
  // Read before the session is opened, so a failed read does not leave a session whose id the
  // player never received.
  if (!silinmeler) return depoHatasi(s);
  Yanit cevap = oturumAc(s, k, std::move(yeni), std::move(kisi), b.adres, b.simdi);
  // Queued after oturumAc because queues belong to sessions; before that there might be none to
  // hold them.
  for (const auto& silen : *silinmeler)
    varlik(s).kodaGonder(k.kod, Kuyruk::silindi, kodAdYaz(silen.kod, silen.ad));
  return cevap;
}

std::string kodAdDizisi(const std::vector<KodAd>& liste) {
  std::string cikti = "[";
  for (std::size_t i = 0; i < liste.size(); ++i) {
    if (i) cikti += ',';
    cikti += kodAdYaz(liste[i].kod, liste[i].ad);
  }
  return cikti + ']';
}

// The entries are joined as they are, without escaping, so each must already be JSON text: two
// entries {} give [{},{}].
std::string dizi(const std::vector<std::string>& kayitlar) {
  std::string cikti = "[";
  for (std::size_t i = 0; i < kayitlar.size(); ++i) {
    if (i) cikti += ',';
    cikti += kayitlar[i];
  }
  return cikti + ']';
}

Yanit durum(IslemBaglami& b) {
  Sunucu& s = b.s;
  Oturum& o = *b.o;
  Hal h;
  bool yeni = false;
  std::string kayit;
  // Without `s`, or with null, the request only polls: the store gets a null state and an empty
  // record, and the reply is built the same way. A malformed state is refused before the store is
  // asked, so no queued event is lost to it.
  if (const auto it = b.j.find("s"); it != b.j.end() && !it->is_null()) {
    if (!halCoz(*it, h)) return hata(400, hatalar::DURUM);
    yeni = true;
    kayit = kayitYap(o, h);
  }
  const DurumParcalari d = varlik(s).durum(o, yeni ? &h : nullptr, kayit, b.simdi);
  // Delivered removals leave the accounts; one left behind is only told again at a later join.
  try {
    for (const auto& teslim : d.silindi) {
      const json silen = json::parse(teslim, nullptr, false);
      if (silen.is_object() && silen.contains("kod") && silen["kod"].is_string())
        s.hesap->silinmeTeslim(o.kod, silen["kod"].get<std::string>());
    }
  } catch (const DepoYok&) {
  }
  std::string cikti;
  // Only an estimate that saves reallocations, not a limit: 20 neighbours reserve 64 + 20 * 220 =
  // 4464 bytes.
  cikti.reserve(64 + d.yakinlar.size() * 220);
  // Put together by hand because the neighbour records and queued events are already JSON text; a
  // json object would need them parsed and written again.
  cikti += "{\"o\":";
  cikti += dizi(d.yakinlar);
  cikti += ",\"n\":";
  cikti += std::to_string(d.n);
  cikti += ",\"ark\":" + kodAdDizisi(d.ark);
  cikti += ",\"gelen\":" + kodAdDizisi(d.gelen);
  cikti += ",\"kabul\":" + dizi(d.kabul);
  cikti += ",\"msj\":" + dizi(d.msj);
  // Unlike the other fields, this one is left out when there is nothing to tell, so a client has
  // to accept its absence.
  if (!d.silindi.empty()) cikti += ",\"silindi\":" + dizi(d.silindi);
  cikti += '}';
  return {200, std::move(cikti)};
}

Yanit ayril(IslemBaglami& b) {
  // b.o points to the copy held by yanitla, so the id stays valid while the stored session is
  // erased.
  varlik(b.s).oturumSil(b.o->id);
  return bos();
}

Yanit ara(IslemBaglami& b) {
  Sunucu& s = b.s;
  const auto* ham = metinAl(b.j, "q");
  if (!ham) return hata(400, hatalar::BOZUK);
  const std::string_view q = kirp(*ham);
  // Measured in characters after trimming, so surrounding blanks do not help a query reach the
  // minimum.
  const std::size_t uzunluk = karakterSayisi(q);
  if (uzunluk < ARAMA_EN_AZ) return hata(200, hatalar::ARAMA_KISA);
  if (uzunluk > ARAMA_EN_COK) return hata(200, hatalar::ARAMA_UZUN);

  // Codes are compared whole, with only a to z raised, so "ab12" can match the code "AB12" but not
  // a part of a longer one. Names match on any part, with both sides put through turkceKucuk.
  std::string kod(q);
  for (auto& c : kod)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const std::string parca = turkceKucuk(q);

  // Holds pointers into `cevrimici` to avoid copying names, so that list must outlive `bulunan`
  // and stay unchanged.
  struct Bulunan {
    bool tamKod;
    const std::string* ad;
    const std::string* kod;
  };
  const std::vector<KodAd> cevrimici = varlik(s).cevrimici();
  std::vector<Bulunan> bulunan;
  for (const auto& [k, ad] : cevrimici) {
    if (k == b.o->kod) continue;
    const bool tamKod = k == kod;
    if (tamKod || turkceKucuk(ad).find(parca) != std::string::npos) bulunan.push_back({tamKod, &ad, &k});
  }
  // Sorting comes before the cut below, so a match on the full code is kept ahead of name matches.
  // The code settles equal names, which makes the order the same for the same set of players.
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
  // A missing field is a broken client and gets 400; an ID of the wrong form is taken as a typing
  // error and gets 200. Callers treat an empty result as refusal, so kodGecerli must not accept an
  // empty code.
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

Yanit istek(IslemBaglami& b) {
  Sunucu& s = b.s;
  const Oturum& o = *b.o;
  Yanit red;
  const std::string kod = hedefKod(b.j, red);
  if (kod.empty()) return red;
  if (kod == o.kod) return hata(200, hatalar::KENDIN);
  Varlik& v = varlik(s);
  // Asked before the bucket, so a request to an existing friend costs no token.
  if (v.arkadasMi(o.kod, kod)) return {200, R"({"zaten":true})"};
  // The same setting gives rate and burst: 6 allows six at once and then one more every 10
  // seconds. The token goes before the accounts are read, so trying out codes that do not exist is
  // limited too.
  if (!v.kovaAl(KovaTuru::istek, o.kod, s.ayar.istekDakika / 60.0, s.ayar.istekDakika, b.simdi))
    return hata(429, hatalar::COK_ISTEK);

  const auto var = s.hesap->kimlikVar(kod);
  if (!var) return depoHatasi(s);
  if (!*var) return hata(200, hatalar::KOD_YOK);
  const auto ters = s.hesap->istekVar(kod, o.kod);
  if (!ters) return depoHatasi(s);

  if (*ters) {
    // Both asked: friends at once, and each side hears its request was accepted.
    std::string onunAdi;
    // The name is collected before arkadasIsle changes presence. The one in the waiting request
    // serves when the other player is away; the name in presence, when there is one, replaces it.
    if (const auto ben = v.kisi(o.kod))
      for (const auto& g : ben->gelen)
        if (g.kod == kod) onunAdi = g.ad;
    if (const auto onun = v.kisi(kod)) onunAdi = onun->ad;
    if (!s.hesap->arkadasYap(o.kod, kod)) return depoHatasi(s);
    v.arkadasIsle(o.kod, kod);
    v.kodaGonder(kod, Kuyruk::kabul, kodAdYaz(o.kod, o.ad));
    v.kodaGonder(o.kod, Kuyruk::kabul, kodAdYaz(kod, onunAdi));
    return bos();
  }

  const auto zatenIstendi = s.hesap->istekVar(o.kod, kod);
  if (!zatenIstendi) return depoHatasi(s);
  // A repeated request is answered like the first but is neither stored nor announced again.
  if (*zatenIstendi) return bos();
  if (!s.hesap->istekEkle(o.kod, kod)) return depoHatasi(s);
  v.gelenEkle(kod, {o.kod, o.ad});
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
  Varlik& v = varlik(s);

  const auto var = s.hesap->istekVar(kod, o.kod);
  if (!var) return depoHatasi(s);
  // An accept sent twice finds the request gone but the friendship there, and gets {} again. A
  // refusal in that state gets {} too and leaves the friendship as it is.
  if (!*var) return v.arkadasMi(o.kod, kod) ? bos() : hata(200, hatalar::BEKLEYEN_YOK);

  if (kabulAlani->get<bool>()) {
    if (!s.hesap->arkadasYap(o.kod, kod)) return depoHatasi(s);
    v.arkadasIsle(o.kod, kod);
    // Only the one who asked is told; the player answering knows already, and a refusal is
    // announced to nobody.
    v.kodaGonder(kod, Kuyruk::kabul, kodAdYaz(o.kod, o.ad));
  } else {
    // The argument order differs: istekSil takes the sender first, while gelenSil takes the
    // receiver, whose list is edited, first.
    if (!s.hesap->istekSil(kod, o.kod)) return depoHatasi(s);
    v.gelenSil(o.kod, kod);
  }
  return bos();
}

// The other player of a friends-only command, when online; otherwise `red` says why not.
std::optional<Hal> cevrimiciArkadas(Sunucu& s, const Oturum& o, const std::string& kod, Ms simdi,
                                    Yanit& red) {
  Varlik& v = varlik(s);
  // Friendship is tested before presence, so a stranger gets the same answer whether the player is
  // online or not.
  if (!v.arkadasMi(o.kod, kod)) {
    red = hata(200, hatalar::ARKADAS_DEGIL);
    return std::nullopt;
  }
  auto diger = v.gorunenHal(kod, simdi);
  if (!diger) red = hata(200, hatalar::CEVRIMDISI);
  return diger;
}

Yanit git(IslemBaglami& b) {
  Yanit red;
  const std::string kod = hedefKod(b.j, red);
  if (kod.empty()) return red;
  const auto diger = cevrimiciArkadas(b.s, *b.o, kod, b.simdi, red);
  if (!diger) return red;
  return {200, json{{"p", uclu(diger->p)}}.dump()};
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
  // Measured after cleaning, on the text that would be delivered, and in characters, so letters of
  // several bytes count once.
  if (karakterSayisi(metin) > AZAMI_MESAJ) return hata(200, hatalar::MESAJ_UZUN);
  if (!cevrimiciArkadas(s, o, kod, b.simdi, red)) return red;
  // Taken last, so an empty, overlong or undeliverable message costs no token. This rate is passed
  // on undivided, as tokens per second, unlike the per-minute settings for joins and requests.
  if (!varlik(s).kovaAl(KovaTuru::sohbet, o.kod, s.ayar.sohbetSaniye, s.ayar.sohbetPatlama, b.simdi))
    return hata(429, hatalar::HIZLI);
  varlik(s).kodaGonder(kod, Kuyruk::msj, json{{"kod", o.kod}, {"ad", o.ad}, {"metin", metin}}.dump());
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
  if (!s.hesap->arkadasSil(o.kod, o.ad, kod)) return depoHatasi(s);
  // The other side is told only when arkadasBitir returns true; the caller gets {} either way.
  if (varlik(s).arkadasBitir(o.kod, kod)) varlik(s).kodaGonder(kod, Kuyruk::silindi, kodAdYaz(o.kod, o.ad));
  return bos();
}

}  // namespace

// The flag says whether yanitla must check a session first. Handlers marked true use b.o without
// testing it, so clearing a flag would hand them a null pointer; katil has none because it creates
// the session.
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

namespace {

// One log line when a store goes away, one when it is back.
Yanit depoYok(Sunucu& s, const DepoYok& e) {
  // Index 1 is the accounts and 0 is presence, as in depoVar. The flag is set even without a log,
  // and while it stays set further failures are silent: three failed requests in a row give one
  // line.
  bool& kesinti = s.kesinti[e.hesaplar ? 1 : 0];
  if (!kesinti && s.gunluk) s.gunluk(std::string("store unreachable: ") + e.what());
  kesinti = true;
  return hata(503, hatalar::DEPO_YOK);
}

void depoVar(Sunucu& s) {
  const bool bagli[2] = {varlik(s).bagli(), s.hesap && s.hesap->bagli()};
  for (int i = 0; i < 2; ++i) {
    // Acts only on a store that was marked as down and is connected now, so the usual call after a
    // good request logs nothing.
    if (!s.kesinti[i] || !bagli[i]) continue;
    if (s.gunluk) s.gunluk(std::string("store reachable again: ") + (i ? "accounts" : "presence"));
    s.kesinti[i] = false;
  }
}

}  // namespace

Yanit yanitla(Sunucu& s, std::string_view islem, std::string_view govde, std::string_view adres, Ms simdi) {
  try {
    const auto tanim =
        std::find_if(ISLEMLER.begin(), ISLEMLER.end(), [&](const Islem& i) { return i.ad == islem; });
    if (tanim == ISLEMLER.end()) return hata(404, hatalar::BILINMEYEN);
    // Size and nesting are checked on the raw text, so the parser is never given a body beyond
    // either limit.
    if (govde.size() > AZAMI_GOVDE) return hata(413, hatalar::BUYUK);
    if (cokDerin(govde, AZAMI_DERINLIK)) return hata(400, hatalar::BOZUK);
    // With exceptions off, bad JSON comes back as a discarded value and gets a 400; a throw would
    // end in the general handler below as a 500.
    const json j = json::parse(govde, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return hata(400, hatalar::BOZUK);
    varlik(s).suphur(simdi);
    IslemBaglami b{s, j, adres, simdi, nullptr};
    std::optional<Oturum> o;
    if (tanim->oturumla) {
      Yanit red;
      o = dogrula(s, j, simdi, red);
      if (!o) {
        // Needed on refusal as well, since dogrula may just have deleted an expired session.
        varlik(s).bitir();
        depoVar(s);
        return red;
      }
      b.o = &*o;
    }
    Yanit y = tanim->isle(b);
    // Runs inside the try and before the reply is returned: if the store fails here, the player
    // gets the 503 and not a success already prepared in `y`.
    varlik(s).bitir();
    depoVar(s);
    return y;
  } catch (const DepoYok& e) {
    // Caught ahead of the general handler, so an unreachable store gives 503 and stays out of the
    // 500 path.
    return depoYok(s, e);
  } catch (const std::exception& e) {
    return sunucuHatasi(s, std::string("request failed: ") + e.what());
  }
}

void temizle(Sunucu& s, Ms simdi) {
  try {
    varlik(s).temizle(simdi);
    depoVar(s);
  } catch (const DepoYok& e) {
    // Nobody waits for an answer here, so the reply is dropped; the call matters for its log line
    // and outage flag.
    depoYok(s, e);
  }
}

Yanit saglik(Sunucu& s, Ms simdi) {
  try {
    // Doubles as the check itself: if presence cannot be reached, the count throws and the answer
    // becomes 503.
    const std::size_t n = varlik(s).oturumSayisi(simdi);
    depoVar(s);
    return {200, json{{"tamam", true}, {"n", n}}.dump()};
  } catch (const DepoYok& e) {
    return depoYok(s, e);
  }
}

}  // namespace zirpa
