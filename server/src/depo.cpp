#include "depo.hpp"

#include <sqlite3.h>

#include <memory>

namespace zirpa {

namespace {

using Komut = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

const char* const SEMA = R"(
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
CREATE TABLE IF NOT EXISTS kimlik (
  kod TEXT PRIMARY KEY,
  ozet BLOB NOT NULL,
  ad TEXT NOT NULL DEFAULT ''
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS arkadaslik (
  a TEXT NOT NULL,
  b TEXT NOT NULL,
  PRIMARY KEY (a, b),
  CHECK (a < b)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS arkadaslik_b ON arkadaslik (b);
CREATE TABLE IF NOT EXISTS istek (
  gonderen TEXT NOT NULL,
  alan TEXT NOT NULL,
  UNIQUE (gonderen, alan)
);
CREATE INDEX IF NOT EXISTS istek_alan ON istek (alan);
CREATE TABLE IF NOT EXISTS liste (
  sahip TEXT NOT NULL,
  kod TEXT NOT NULL,
  PRIMARY KEY (sahip, kod)
) WITHOUT ROWID;
PRAGMA user_version = 1;
)";

bool hataYaz(Depo& d, const char* ne) {
  d.hata = std::string(ne) + ": " + (d.db ? sqlite3_errmsg(d.db) : "no database");
  return false;
}

Komut hazirla(Depo& d, const char* sql) {
  sqlite3_stmt* k = nullptr;
  if (!d.db || sqlite3_prepare_v2(d.db, sql, -1, &k, nullptr) != SQLITE_OK) {
    hataYaz(d, "prepare");
    sqlite3_finalize(k);
    return Komut(nullptr, &sqlite3_finalize);
  }
  return Komut(k, &sqlite3_finalize);
}

bool bagla(Depo& d, const Komut& k, int sira, std::string_view metin) {
  if (sqlite3_bind_text(k.get(), sira, metin.data(), static_cast<int>(metin.size()), SQLITE_TRANSIENT) !=
      SQLITE_OK)
    return hataYaz(d, "bind");
  return true;
}

// Prepares the statement and binds the texts in order.
Komut komut(Depo& d, const char* sql, std::initializer_list<std::string_view> degerler) {
  Komut k = hazirla(d, sql);
  if (!k) return k;
  int sira = 1;
  for (const auto deger : degerler) {
    if (!bagla(d, k, sira++, deger)) return Komut(nullptr, &sqlite3_finalize);
  }
  return k;
}

// Runs a statement that returns no rows.
bool calistir(Depo& d, const char* sql, std::initializer_list<std::string_view> degerler) {
  Komut k = komut(d, sql, degerler);
  if (!k) return false;
  if (sqlite3_step(k.get()) != SQLITE_DONE) return hataYaz(d, "step");
  return true;
}

// Whether a statement returns at least one row.
std::optional<bool> satirVar(Depo& d, const char* sql, std::initializer_list<std::string_view> degerler) {
  Komut k = komut(d, sql, degerler);
  if (!k) return std::nullopt;
  const int r = sqlite3_step(k.get());
  if (r == SQLITE_ROW) return true;
  if (r == SQLITE_DONE) return false;
  hataYaz(d, "step");
  return std::nullopt;
}

std::string sutun(sqlite3_stmt* k, int i) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(k, i));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(k, i))) : std::string();
}

bool islemBasla(Depo& d) {
  if (sqlite3_exec(d.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return hataYaz(d, "begin");
  return true;
}

bool islemBitir(Depo& d, bool basarili) {
  if (basarili && sqlite3_exec(d.db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  if (basarili) hataYaz(d, "commit");
  sqlite3_exec(d.db, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

}  // namespace

bool depoAc(Depo& d, const std::string& yol) {
  depoKapat(d);
  if (sqlite3_open_v2(yol.c_str(), &d.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    hataYaz(d, "open");
    depoKapat(d);
    return false;
  }
  sqlite3_busy_timeout(d.db, 2000);
  char* mesaj = nullptr;
  if (sqlite3_exec(d.db, SEMA, nullptr, nullptr, &mesaj) != SQLITE_OK) {
    d.hata = std::string("schema: ") + (mesaj ? mesaj : "?");
    sqlite3_free(mesaj);
    depoKapat(d);
    return false;
  }
  return true;
}

void depoKapat(Depo& d) {
  if (d.db) sqlite3_close_v2(d.db);
  d.db = nullptr;
}

KimlikSonucu kimlikBagla(Depo& d, std::string_view kod, const Ozet& ozet, std::string_view ad) {
  Komut k = komut(d, "SELECT ozet FROM kimlik WHERE kod = ?1", {kod});
  if (!k) return KimlikSonucu::hata;
  const int r = sqlite3_step(k.get());
  if (r == SQLITE_ROW) {
    const auto* kayitli = static_cast<const unsigned char*>(sqlite3_column_blob(k.get(), 0));
    const int uzunluk = sqlite3_column_bytes(k.get(), 0);
    const bool ayni = kayitli && uzunluk == static_cast<int>(ozet.size()) &&
                      sabitEsit(std::string_view(reinterpret_cast<const char*>(kayitli), ozet.size()),
                                std::string_view(reinterpret_cast<const char*>(ozet.data()), ozet.size()));
    k.reset();
    if (!ayni) return KimlikSonucu::uyusmuyor;
    if (!calistir(d, "UPDATE kimlik SET ad = ?2 WHERE kod = ?1", {kod, ad})) return KimlikSonucu::hata;
    return KimlikSonucu::uyusuyor;
  }
  if (r != SQLITE_DONE) {
    hataYaz(d, "step");
    return KimlikSonucu::hata;
  }
  k.reset();
  Komut ekle = komut(d, "INSERT INTO kimlik (kod, ozet, ad) VALUES (?1, ?2, ?3)", {kod});
  if (!ekle ||
      sqlite3_bind_blob(ekle.get(), 2, ozet.data(), static_cast<int>(ozet.size()), SQLITE_TRANSIENT) !=
          SQLITE_OK ||
      !bagla(d, ekle, 3, ad))
    return KimlikSonucu::hata;
  if (sqlite3_step(ekle.get()) != SQLITE_DONE) {
    hataYaz(d, "insert");
    return KimlikSonucu::hata;
  }
  return KimlikSonucu::yeni;
}

std::optional<bool> kimlikVar(Depo& d, std::string_view kod) {
  return satirVar(d, "SELECT 1 FROM kimlik WHERE kod = ?1", {kod});
}

std::optional<std::vector<std::string>> arkadaslar(Depo& d, std::string_view kod) {
  Komut k =
      komut(d, "SELECT b FROM arkadaslik WHERE a = ?1 UNION SELECT a FROM arkadaslik WHERE b = ?1", {kod});
  if (!k) return std::nullopt;
  std::vector<std::string> kodlar;
  int r;
  while ((r = sqlite3_step(k.get())) == SQLITE_ROW) kodlar.push_back(sutun(k.get(), 0));
  if (r != SQLITE_DONE) {
    hataYaz(d, "step");
    return std::nullopt;
  }
  return kodlar;
}

std::optional<std::vector<KodAd>> gelenIstekler(Depo& d, std::string_view kod) {
  Komut k =
      komut(d,
            "SELECT istek.gonderen, coalesce(kimlik.ad, '') FROM istek "
            "LEFT JOIN kimlik ON kimlik.kod = istek.gonderen WHERE istek.alan = ?1 ORDER BY istek.rowid",
            {kod});
  if (!k) return std::nullopt;
  std::vector<KodAd> liste;
  int r;
  while ((r = sqlite3_step(k.get())) == SQLITE_ROW) liste.push_back({sutun(k.get(), 0), sutun(k.get(), 1)});
  if (r != SQLITE_DONE) {
    hataYaz(d, "step");
    return std::nullopt;
  }
  return liste;
}

std::optional<bool> istekVar(Depo& d, std::string_view gonderen, std::string_view alan) {
  return satirVar(d, "SELECT 1 FROM istek WHERE gonderen = ?1 AND alan = ?2", {gonderen, alan});
}

bool istekEkle(Depo& d, std::string_view gonderen, std::string_view alan) {
  return calistir(d, "INSERT OR IGNORE INTO istek (gonderen, alan) VALUES (?1, ?2)", {gonderen, alan});
}

bool istekSil(Depo& d, std::string_view gonderen, std::string_view alan) {
  return calistir(d, "DELETE FROM istek WHERE gonderen = ?1 AND alan = ?2", {gonderen, alan});
}

bool arkadasYap(Depo& d, std::string_view a, std::string_view b) {
  if (a > b) std::swap(a, b);
  if (!islemBasla(d)) return false;
  const bool tamam =
      calistir(d, "INSERT OR IGNORE INTO arkadaslik (a, b) VALUES (?1, ?2)", {a, b}) &&
      calistir(d, "DELETE FROM istek WHERE (gonderen = ?1 AND alan = ?2) OR (gonderen = ?2 AND alan = ?1)",
               {a, b});
  return islemBitir(d, tamam);
}

bool listeYaz(Depo& d, std::string_view sahip, const std::vector<std::string>& kodlar) {
  if (!islemBasla(d)) return false;
  bool tamam = calistir(d, "DELETE FROM liste WHERE sahip = ?1", {sahip});
  for (std::size_t i = 0; tamam && i < kodlar.size(); ++i)
    tamam = calistir(d, "INSERT OR IGNORE INTO liste (sahip, kod) VALUES (?1, ?2)", {sahip, kodlar[i]});
  return islemBitir(d, tamam);
}

std::optional<bool> listede(Depo& d, std::string_view sahip, std::string_view kod) {
  return satirVar(d, "SELECT 1 FROM liste WHERE sahip = ?1 AND kod = ?2", {sahip, kod});
}

}  // namespace zirpa
