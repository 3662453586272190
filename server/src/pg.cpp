/*
 * Keeps identities, friendships, requests, uploaded lists and removal records in PostgreSQL over
 * one libpq connection. The methods send their SQL through calistir, which first calls baglanti to
 * reconnect if needed; ac also brings the schema up to date, so it has to succeed before the other
 * methods can find their tables. A refused statement is reported by the return value, with the
 * reason in hata, while an unreachable server throws DepoYok. Transactions are plain BEGIN and
 * COMMIT statements on the shared connection, so calls on one object must not overlap.
 */
#include "pg.hpp"

#include <libpq-fe.h>

#include <algorithm>
#include <memory>

#include "depo.hpp"

namespace zirpa {

namespace {

using Saat = std::chrono::steady_clock;
// Shortest time between the starts of two connection attempts.
constexpr auto YENIDEN_DENEME = std::chrono::milliseconds(500);

// Numbered migrations: the n-th brings the schema from layout n - 1 to n.
const char* const GOCLER[] = {
    R"(
CREATE TABLE kimlik (
  kod text PRIMARY KEY,
  ozet bytea NOT NULL,
  ad text NOT NULL DEFAULT '',
  listeden boolean NOT NULL DEFAULT true
);
CREATE TABLE arkadaslik (
  a text NOT NULL,
  b text NOT NULL,
  PRIMARY KEY (a, b),
  CHECK (a < b)
);
CREATE INDEX arkadaslik_b ON arkadaslik (b);
CREATE TABLE istek (
  sira bigserial PRIMARY KEY,
  gonderen text NOT NULL,
  alan text NOT NULL,
  UNIQUE (gonderen, alan)
);
CREATE INDEX istek_alan ON istek (alan);
CREATE TABLE liste (
  sahip text NOT NULL,
  kod text NOT NULL,
  PRIMARY KEY (sahip, kod)
);
CREATE TABLE bilinmeyen (bit integer PRIMARY KEY);
)",
    // Removal notices not yet delivered, and removed pairs that lists may not make friends again.
    R"(
CREATE TABLE silinme (
  sira bigserial PRIMARY KEY,
  alan text NOT NULL,
  silen text NOT NULL,
  ad text NOT NULL,
  UNIQUE (alan, silen)
);
CREATE TABLE ayrilik (
  sira bigserial PRIMARY KEY,
  a text NOT NULL,
  b text NOT NULL,
  UNIQUE (a, b),
  CHECK (a < b)
);
CREATE INDEX ayrilik_b ON ayrilik (b);
)",
};
// Follows the array, now 2, so appending a migration raises the layout by itself. Entries already
// applied must stay as they are: a database at layout 2 never runs them again.
constexpr int SURUM = sizeof GOCLER / sizeof GOCLER[0];
// An advisory lock belongs to the session, not to a transaction: it outlasts the COMMIT in semaKur
// and PostgreSQL drops it when the connection ends. Both statements must use the same number.
constexpr const char* KILIT = "SELECT pg_advisory_lock(7405561)";
constexpr const char* KILIT_AC = "SELECT pg_advisory_unlock(7405561)";

using SonucP = std::unique_ptr<PGresult, decltype(&PQclear)>;

// Builds a PostgreSQL array literal, such as {K000001,K000002}; an empty vector gives {}, a valid
// empty array. listeYaz also passes decimal numbers, which need no quoting either.
std::string dizi(const std::vector<std::string>& kodlar) {
  // Codes are K and six of 0-9A-Z (checked before they get here): no quoting is needed.
  std::string d = "{";
  for (std::size_t i = 0; i < kodlar.size(); ++i) {
    if (i) d += ',';
    d += kodlar[i];
  }
  return d + '}';
}

}  // namespace

// Owns one query result. satir gives 0 when there is no result, but deger checks nothing, so
// callers look at the row count first unless the query always returns a row. The length is taken
// from libpq because binary values may contain zero bytes; an SQL NULL reads as an empty string.
struct PgHesaplar::Sonuc {
  SonucP r{nullptr, &PQclear};
  int satir() const { return r ? PQntuples(r.get()) : 0; }
  std::string deger(int s, int k) const {
    return std::string(PQgetvalue(r.get(), s, k), static_cast<std::size_t>(PQgetlength(r.get(), s, k)));
  }
};

PgHesaplar::PgHesaplar(std::string baglanti) : baglanti_(std::move(baglanti)) {}

// Reads only the state libpq remembers, without asking the server: a connection that died while
// idle still counts as connected until a command fails on it.
bool PgHesaplar::bagli() const { return c_ && PQstatus(c_) == CONNECTION_OK; }

PgHesaplar::~PgHesaplar() {
  if (c_) PQfinish(c_);
}

void PgHesaplar::baglanti() {
  if (c_ && PQstatus(c_) == CONNECTION_OK) return;
  // While PostgreSQL is away, a request fails at once instead of waiting for a connection each time.
  if (Saat::now() - sonDeneme_ < YENIDEN_DENEME) throw DepoYok("postgresql: not reachable", true);
  // Set before the attempt and whatever its outcome, so a connection lost within 500 ms of being
  // started also makes requests throw until that time is over.
  sonDeneme_ = Saat::now();
  if (c_) PQfinish(c_);
  const char* anahtarlar[] = {"dbname", "connect_timeout", "application_name", nullptr};
  const char* degerler[] = {baglanti_.c_str(), "5", "zirpa-sunucu", nullptr};  // seconds to connect
  // The final 1 lets libpq expand dbname, so baglanti_ may be a whole connection string. A failed
  // attempt usually still returns an object; it stays in c_ for its error message and is freed by
  // the next attempt or the destructor.
  c_ = PQconnectdbParams(anahtarlar, degerler, 1);
  if (!c_ || PQstatus(c_) != CONNECTION_OK) {
    std::string neden = c_ ? PQerrorMessage(c_) : "out of memory";
    while (!neden.empty() && (neden.back() == '\n' || neden.back() == ' ')) neden.pop_back();
    for (auto& ch : neden)
      if (ch == '\n') ch = ' ';
    throw DepoYok("postgresql: " + neden, true);
  }
}

// Runs one statement with its values bound as text, $1 being the first. No parameter types are
// sent, so the server infers them from the SQL; that is why some statements cast, as in
// $1::integer. ikili asks for the result in binary and does not affect the parameters. True means
// the statement ran, even if it touched no row.
bool PgHesaplar::calistir(const char* sql, std::initializer_list<std::string_view> degerler, Sonuc* sonuc,
                          bool ikili) {
  baglanti();
  // A string_view need not end in a zero byte, which libpq expects of text values, hence the
  // copies. p points into them, so metinler must not change before the call returns.
  std::vector<std::string> metinler(degerler.begin(), degerler.end());
  std::vector<const char*> p;
  for (const auto& m : metinler) p.push_back(m.c_str());
  ++komutSayisi;
  SonucP r(
      PQexecParams(c_, sql, static_cast<int>(p.size()), nullptr, p.data(), nullptr, nullptr, ikili ? 1 : 0),
      &PQclear);
  const auto durum = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
  if (durum != PGRES_COMMAND_OK && durum != PGRES_TUPLES_OK) {
    // A lost connection throws instead of returning false. This also carries the caller out of an
    // open transaction, so its remaining statements cannot run on a new connection without their
    // BEGIN; the server discards the unfinished work.
    if (PQstatus(c_) != CONNECTION_OK) throw DepoYok("postgresql: connection lost", true);
    hata = std::string("postgresql: ") + (r ? PQresultErrorMessage(r.get()) : PQerrorMessage(c_));
    while (!hata.empty() && hata.back() == '\n') hata.pop_back();
    return false;
  }
  if (sonuc) sonuc->r = std::move(r);
  return true;
}

// Keeps three outcomes apart: true for a row, false for none, nullopt when the query failed.
// Callers must not read nullopt as "no".
std::optional<bool> PgHesaplar::satirVar(const char* sql, std::initializer_list<std::string_view> degerler) {
  Sonuc s;
  if (!calistir(sql, degerler, &s)) return std::nullopt;
  return s.satir() > 0;
}

// Runs BEGIN, COMMIT or ROLLBACK. After a failure it rolls back, so that the shared connection is
// not left inside a failed transaction where PostgreSQL refuses further statements; the test keeps
// a failed ROLLBACK from repeating itself.
bool PgHesaplar::islem(const char* sql) {
  if (calistir(sql, {})) return true;
  if (std::string_view(sql) != "ROLLBACK") calistir("ROLLBACK", {});
  return false;
}

// Expects the caller to hold the advisory lock: without it two servers could read the same old
// layout and both run the migrations. to_regclass gives NULL for a missing table instead of an
// error, so this query also works on an empty database.
bool PgHesaplar::semaKur() {
  Sonuc s;
  if (!calistir("SELECT to_regclass('zirpa_surum') IS NOT NULL, "
                "to_regclass('kimlik') IS NOT NULL OR to_regclass('arkadaslik') IS NOT NULL OR "
                "to_regclass('istek') IS NOT NULL OR to_regclass('liste') IS NOT NULL",
                {}, &s))
    return false;
  const bool surumVar = s.deger(0, 0) == "t";
  const bool tabloVar = s.deger(0, 1) == "t";
  int eski = 0;
  if (surumVar) {
    Sonuc v;
    if (!calistir("SELECT max(surum) FROM zirpa_surum", {}, &v)) return false;
    // max over an empty table still returns one row, holding NULL; that reads as "" and becomes 0,
    // which the next check rejects.
    eski = v.satir() ? std::atoi(v.deger(0, 0).c_str()) : 0;
    if (eski < 1) {
      hata = "schema: the table zirpa_surum holds no layout number";
      return false;
    }
  } else if (tabloVar) {
    hata = "schema: the database has game tables but no layout number (zirpa_surum): not ours, or damaged";
    return false;
  }
  if (eski > SURUM) {
    hata = "schema: the database comes from a newer server (layout " + std::to_string(eski) +
           ", this one knows " + std::to_string(SURUM) + ")";
    return false;
  }
  if (eski == SURUM) return true;
  // PostgreSQL can roll back CREATE TABLE too, so the migrations and the new number take effect
  // together or not at all.
  if (!islem("BEGIN")) return false;
  bool tamam = eski > 0 || calistir("CREATE TABLE zirpa_surum (surum integer NOT NULL)", {});
  // GOCLER[i] leads from layout i to i + 1: a database at layout 1 runs only GOCLER[1], an empty
  // one starts at 0 and runs both.
  for (int i = eski; tamam && i < SURUM; ++i) {
    // Several statements in one text: only the simple protocol takes them, and they carry no values.
    SonucP r(PQexec(c_, GOCLER[i]), &PQclear);
    tamam = r && PQresultStatus(r.get()) == PGRES_COMMAND_OK;
    if (!tamam) hata = std::string("schema: migration ") + std::to_string(i + 1) + ": " + PQerrorMessage(c_);
  }
  const std::string surum = std::to_string(SURUM);
  // Delete and insert leave exactly one row, the number read by the next start.
  tamam = tamam && calistir("DELETE FROM zirpa_surum", {}) &&
          calistir("INSERT INTO zirpa_surum (surum) VALUES ($1::integer)", {surum});
  if (!tamam) {
    // A failing ROLLBACK would overwrite hata, so the first reason is kept and put back.
    const std::string neden = hata;
    calistir("ROLLBACK", {});
    hata = neden;
    return false;
  }
  return islem("COMMIT");
}

bool PgHesaplar::ac() {
  try {
    baglanti();
    // One server at a time brings the schema up to date.
    if (!calistir(KILIT, {})) return false;
    const bool tamam = semaKur();
    // The unlock may overwrite hata as well. If semaKur throws, the unlock is skipped, but then
    // the connection is gone and the lock with it.
    const std::string neden = hata;
    calistir(KILIT_AC, {});
    hata = neden;
    return tamam;
  } catch (const DepoYok& e) {
    hata = e.what();
    return false;
  }
}

// Registers a code on first use and afterwards accepts it only with the same key hash. The primary
// key on kod decides between servers that register the same code at once: one insert returns a
// row, the other returns none and goes round again to compare hashes.
KimlikSonucu PgHesaplar::kimlikBagla(std::string_view kod, const Ozet& ozet, std::string_view ad) {
  const std::string_view ozetMetni(reinterpret_cast<const char*>(ozet.data()), ozet.size());
  for (int deneme = 0; deneme < 2; ++deneme) {
    Sonuc s;
    // The binary result gives the raw bytes of the hash; as text, bytea would arrive in an escaped
    // form and its size could not match.
    if (!calistir("SELECT ozet FROM kimlik WHERE kod = $1", {kod}, &s, true)) return KimlikSonucu::hata;
    if (s.satir() > 0) {
      // Only a whole 32-byte hash is compared; anything else is a damaged row, not a stranger's key.
      const std::string kayitli = s.deger(0, 0);
      if (kayitli.size() != ozet.size()) {
        hata = "unreadable key hash of a stored identity";
        return KimlikSonucu::hata;
      }
      if (!sabitEsit(kayitli, ozetMetni)) return KimlikSonucu::uyusmuyor;
      // The stored name follows the latest successful sign-in; a wrong key has already returned
      // and cannot change it.
      if (!calistir("UPDATE kimlik SET ad = $2 WHERE kod = $1", {kod, ad})) return KimlikSonucu::hata;
      return KimlikSonucu::uyusuyor;
    }
    // The hash goes as hex text into bytea: still a bound parameter.
    static constexpr char HANE[] = "0123456789abcdef";
    std::string hex = "\\x";
    // Two digits for each byte, high half first: 0x3F gives "3f". The \x in front marks
    // PostgreSQL's hex form of bytea.
    for (const unsigned char b : ozet) {
      hex += HANE[b >> 4];
      hex += HANE[b & 15];
    }
    // If listeYaz has already recorded this code's bit, the code was in a list before it was
    // registered, and listeden becomes false: the new identity cannot gain friends from lists.
    const std::string bit = std::to_string(bilinmeyenBiti(kod));
    Sonuc eklenen;
    if (!calistir("INSERT INTO kimlik (kod, ozet, ad, listeden) "
                  "SELECT $1, $2::bytea, $3, NOT EXISTS (SELECT 1 FROM bilinmeyen WHERE bit = $4::integer) "
                  "ON CONFLICT (kod) DO NOTHING RETURNING 1",
                  {kod, hex, ad, bit}, &eklenen))
      return KimlikSonucu::hata;
    if (eklenen.satir() > 0) return KimlikSonucu::yeni;
    // Another server registered the code in between: check the key against its row.
  }
  // Reached only if both rounds found no row and yet both inserts met a conflict, so the row must
  // have come and gone in between.
  hata = "identity changed twice while being registered";
  return KimlikSonucu::hata;
}

std::optional<bool> PgHesaplar::kimlikVar(std::string_view kod) {
  return satirVar("SELECT 1 FROM kimlik WHERE kod = $1", {kod});
}

std::optional<bool> PgHesaplar::listedenArkadasOlabilir(std::string_view kod) {
  return satirVar("SELECT 1 FROM kimlik WHERE kod = $1 AND listeden", {kod});
}

// A friendship is stored once, smaller code first, so the friend can be in either column. The row
// (K000001, K000002) yields K000002 for the first code through the first half and K000001 for the
// second through the other.
std::optional<std::vector<std::string>> PgHesaplar::arkadaslar(std::string_view kod) {
  Sonuc s;
  if (!calistir(
          "SELECT b FROM arkadaslik WHERE a = $1 UNION SELECT a FROM arkadaslik WHERE b = $1 ORDER BY 1",
          {kod}, &s))
    return std::nullopt;
  std::vector<std::string> v;
  for (int i = 0; i < s.satir(); ++i) v.push_back(s.deger(i, 0));
  return v;
}

// Oldest request first. The LEFT JOIN keeps requests whose sender has no identity row; their name
// comes back empty.
std::optional<std::vector<KodAd>> PgHesaplar::gelenIstekler(std::string_view kod) {
  Sonuc s;
  if (!calistir("SELECT i.gonderen, coalesce(k.ad, '') FROM istek i LEFT JOIN kimlik k ON k.kod = i.gonderen "
                "WHERE i.alan = $1 ORDER BY i.sira",
                {kod}, &s))
    return std::nullopt;
  std::vector<KodAd> v;
  for (int i = 0; i < s.satir(); ++i) v.push_back({s.deger(i, 0), s.deger(i, 1)});
  return v;
}

std::optional<bool> PgHesaplar::istekVar(std::string_view gonderen, std::string_view alan) {
  return satirVar("SELECT 1 FROM istek WHERE gonderen = $1 AND alan = $2", {gonderen, alan});
}

// Repeating a request also returns true: the existing row stays and keeps its place in the order.
bool PgHesaplar::istekEkle(std::string_view gonderen, std::string_view alan) {
  return calistir("INSERT INTO istek (gonderen, alan) VALUES ($1, $2) ON CONFLICT DO NOTHING",
                  {gonderen, alan});
}

bool PgHesaplar::istekSil(std::string_view gonderen, std::string_view alan) {
  return calistir("DELETE FROM istek WHERE gonderen = $1 AND alan = $2", {gonderen, alan});
}

// Besides adding the friendship, clears what it settles: requests in both directions, list entries
// in both directions and the removal record that kept lists from joining the two.
bool PgHesaplar::arkadasYap(std::string_view a, std::string_view b) {
  // The table demands a < b. Two equal codes break that CHECK, which ON CONFLICT does not cover,
  // so the call rolls back and returns false.
  if (a > b) std::swap(a, b);
  if (!islem("BEGIN")) return false;
  const bool tamam =
      calistir("INSERT INTO arkadaslik (a, b) VALUES ($1, $2) ON CONFLICT DO NOTHING", {a, b}) &&
      calistir("DELETE FROM ayrilik WHERE a = $1 AND b = $2", {a, b}) &&
      calistir("DELETE FROM istek WHERE (gonderen = $1 AND alan = $2) OR (gonderen = $2 AND alan = $1)",
               {a, b}) &&
      calistir("DELETE FROM liste WHERE (sahip = $1 AND kod = $2) OR (sahip = $2 AND kod = $1)", {a, b});
  return tamam ? islem("COMMIT") : (islem("ROLLBACK"), false);
}

// Ends the friendship and clears requests and list entries in both directions, in one transaction.
// Further records depend on what was really deleted, which the RETURNING clauses tell: repeating
// the call for a pair with nothing left adds no new notice.
bool PgHesaplar::arkadasSil(std::string_view silen, std::string_view silenAd, std::string_view diger) {
  const auto [a, b] = std::minmax(silen, diger);
  if (!islem("BEGIN")) return false;
  Sonuc arkadas, liste;
  bool tamam =
      calistir("DELETE FROM arkadaslik WHERE a = $1 AND b = $2 RETURNING 1", {a, b}, &arkadas) &&
      calistir("DELETE FROM istek WHERE (gonderen = $1 AND alan = $2) OR (gonderen = $2 AND alan = $1)",
               {a, b}) &&
      calistir("DELETE FROM liste WHERE (sahip = $1 AND kod = $2) OR (sahip = $2 AND kod = $1) RETURNING 1",
               {a, b}, &liste);
  const bool arkadastilar = tamam && arkadas.satir() > 0;
  // Only a real friend gets a notice. Deleting an older one first gives the new row a higher sira,
  // so it counts as the newest; then the newest 100 for the recipient stay, and with 101 rows the
  // oldest goes.
  if (tamam && arkadastilar)
    tamam = calistir("DELETE FROM silinme WHERE alan = $1 AND silen = $2", {diger, silen}) &&
            calistir("INSERT INTO silinme (alan, silen, ad) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
                     {diger, silen, silenAd}) &&
            calistir(
                "DELETE FROM silinme WHERE sira IN (SELECT sira FROM silinme WHERE alan = $1 "
                "ORDER BY sira DESC OFFSET 100)",
                {diger});
  // A list entry alone is enough to record the separation, since it too could lead to a
  // friendship. The limit of 200 is applied to each side in turn, because the new row counts
  // towards both codes.
  if (tamam && (arkadastilar || liste.satir() > 0))
    tamam = calistir("DELETE FROM ayrilik WHERE a = $1 AND b = $2", {a, b}) &&
            calistir("INSERT INTO ayrilik (a, b) VALUES ($1, $2) ON CONFLICT DO NOTHING", {a, b}) &&
            calistir(
                "DELETE FROM ayrilik WHERE sira IN (SELECT sira FROM ayrilik WHERE a = $1 OR b = $1 "
                "ORDER BY sira DESC OFFSET 200)",
                {a}) &&
            calistir(
                "DELETE FROM ayrilik WHERE sira IN (SELECT sira FROM ayrilik WHERE a = $1 OR b = $1 "
                "ORDER BY sira DESC OFFSET 200)",
                {b});
  return tamam ? islem("COMMIT") : (islem("ROLLBACK"), false);
}

std::optional<std::vector<KodAd>> PgHesaplar::silinmeler(std::string_view kod) {
  Sonuc s;
  if (!calistir("SELECT silen, ad FROM silinme WHERE alan = $1 ORDER BY sira", {kod}, &s))
    return std::nullopt;
  std::vector<KodAd> v;
  for (int i = 0; i < s.satir(); ++i) v.push_back({s.deger(i, 0), s.deger(i, 1)});
  return v;
}

// Until this is called, silinmeler returns the same notice again, so a delivery that fails can be
// repeated.
bool PgHesaplar::silinmeTeslim(std::string_view kod, std::string_view silen) {
  return calistir("DELETE FROM silinme WHERE alan = $1 AND silen = $2", {kod, silen});
}

// Replaces the owner's whole list; an empty vector just clears it. The transaction keeps the old
// list if a step fails.
bool PgHesaplar::listeYaz(std::string_view sahip, const std::vector<std::string>& kodlar) {
  std::vector<std::string> bitler;
  // One bit for each code in the same order: unnest below pairs the two arrays by position, so
  // neither may be filtered or sorted alone.
  for (const auto& k : kodlar) bitler.push_back(std::to_string(bilinmeyenBiti(k)));
  const std::string kodDizisi = dizi(kodlar), bitDizisi = dizi(bitler);
  if (!islem("BEGIN")) return false;
  const bool tamam =
      calistir("DELETE FROM liste WHERE sahip = $1", {sahip}) &&
      // Unregistered codes leave only their bit in the map.
      calistir(
          "INSERT INTO bilinmeyen (bit) SELECT DISTINCT x.bit FROM unnest($1::text[], $2::integer[]) AS "
          "x(kod, bit) "
          "WHERE NOT EXISTS (SELECT 1 FROM kimlik WHERE kimlik.kod = x.kod) ON CONFLICT DO NOTHING",
          {kodDizisi, bitDizisi}) &&
      // Registered ones that may gain friends from lists, when the owner may too and they are not friends
      // yet.
      calistir(
          "INSERT INTO liste (sahip, kod) SELECT $1, k.kod FROM kimlik k WHERE k.kod = ANY ($2::text[]) "
          "AND k.listeden AND EXISTS (SELECT 1 FROM kimlik s WHERE s.kod = $1 AND s.listeden) "
          "AND NOT EXISTS (SELECT 1 FROM arkadaslik WHERE a = least($1, k.kod) AND b = greatest($1, k.kod)) "
          "AND NOT EXISTS (SELECT 1 FROM ayrilik WHERE a = least($1, k.kod) AND b = greatest($1, k.kod)) "
          "ON CONFLICT DO NOTHING",
          {sahip, kodDizisi});
  return tamam ? islem("COMMIT") : (islem("ROLLBACK"), false);
}

std::optional<bool> PgHesaplar::listede(std::string_view sahip, std::string_view kod) {
  // A removed pair is never listed, whatever rows remain.
  return satirVar(
      "SELECT 1 FROM liste WHERE sahip = $1 AND kod = $2 AND NOT EXISTS "
      "(SELECT 1 FROM ayrilik WHERE a = least($1, $2) AND b = greatest($1, $2))",
      {sahip, kod});
}

}  // namespace zirpa
