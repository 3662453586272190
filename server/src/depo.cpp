/*
 * Keeps the accounts of one server in a SQLite file through free functions over a `Depo`, which
 * `SqliteHesaplar` at the end wraps as the `Hesaplar` interface. `depoAc` must succeed first: it
 * checks the file, sets the journal and brings the tables up to date. Single writes and questions
 * go through `calistir` and `satirVar`, while changes that touch several tables run between
 * `islemBasla` and `islemBitir`, so they land whole or not at all. Failures come back as false, an
 * empty optional or `hata`, with the text left in `Depo::hata`.
 */
#include "depo.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <initializer_list>

namespace zirpa {

// The v2 close accepts a connection that still has open statements and finishes the closing when
// the last one is finalized.
void VeritabaniKapatici::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

// The low 16 bits of a 32-bit hash. An empty code leaves the start value 0x811C9DC5, so its bit is
// 0x9DC5 = 40389. Bits set with this formula are stored in the file, so a changed hash would look
// for old codes in the wrong places.
int bilinmeyenBiti(std::string_view kod) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (const char c : kod) {
    // Without the cast a byte above 127 would be sign-extended where char is signed, and the same
    // code would get another bit on another platform.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return static_cast<int>(h % (1u << 16));
}

namespace {

using Komut = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

// Written to `user_version` by `semaKur`. Raise it with every change of layout, since a file that
// already carries this number skips the whole schema step.
constexpr int SURUM = 3;

// Codes named in a list while unregistered: one bit per hash bucket, a fixed 8 KiB row.
constexpr int HARITA_BIT = 1 << 16;
// 65,536 / 8 = 8192, the same size as the zeroblob in `TABLOLAR`; `haritaBit` fails on a map of
// another length.
constexpr int HARITA_BAYT = HARITA_BIT / 8;

// Each statement tolerates what is already there, so the script can run over an older file. A
// friendship or removal is one row with the smaller code first, which the CHECKs enforce; the
// extra indexes serve lookups by the second column. `istek`, `silinme` and `ayrilik` keep their
// rowid because the queries below use it as age.
const char* const TABLOLAR = R"(
CREATE TABLE IF NOT EXISTS kimlik (
  kod TEXT PRIMARY KEY,
  ozet BLOB NOT NULL,
  ad TEXT NOT NULL DEFAULT '',
  listeden INTEGER NOT NULL DEFAULT 1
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
CREATE TABLE IF NOT EXISTS bilinmeyen (
  no INTEGER PRIMARY KEY CHECK (no = 0),
  bitler BLOB NOT NULL
);
INSERT OR IGNORE INTO bilinmeyen (no, bitler) VALUES (0, zeroblob(8192));
CREATE TABLE IF NOT EXISTS silinme (
  alan TEXT NOT NULL,
  silen TEXT NOT NULL,
  ad TEXT NOT NULL,
  UNIQUE (alan, silen)
);
CREATE TABLE IF NOT EXISTS ayrilik (
  a TEXT NOT NULL,
  b TEXT NOT NULL,
  UNIQUE (a, b),
  CHECK (a < b)
);
CREATE INDEX IF NOT EXISTS ayrilik_b ON ayrilik (b);
)";

// A file of the first layout: the flag column, and list entries nobody reads any more go.
const char* const ILK_SURUMDEN = R"(
ALTER TABLE kimlik ADD COLUMN listeden INTEGER NOT NULL DEFAULT 1;
)";
// The two-argument min and max put owner and listed code into the stored order: owner "B2" listing
// "A1" is matched with the friendship row ("A1", "B2").
const char* const BUDA = R"(
DELETE FROM liste WHERE kod NOT IN (SELECT kod FROM kimlik);
DELETE FROM liste WHERE EXISTS (SELECT 1 FROM arkadaslik
  WHERE arkadaslik.a = min(liste.sahip, liste.kod) AND arkadaslik.b = max(liste.sahip, liste.kod));
)";

// Returns false so that callers can record and fail in one statement. Call it before anything else
// uses the connection, because SQLite keeps only the text of the latest call.
bool hataYaz(Depo& d, const char* ne) {
  d.hata = std::string(ne) + ": " + (d.db ? sqlite3_errmsg(d.db.get()) : "no database");
  return false;
}

// Gives an empty `Komut` on failure or without a database, so callers test it before use.
// Finalizing a null statement does nothing.
Komut hazirla(Depo& d, const char* sql) {
  sqlite3_stmt* k = nullptr;
  if (!d.db || sqlite3_prepare_v2(d.db.get(), sql, -1, &k, nullptr) != SQLITE_OK) {
    hataYaz(d, "prepare");
    sqlite3_finalize(k);
    return Komut(nullptr, &sqlite3_finalize);
  }
  return Komut(k, &sqlite3_finalize);
}

// `sira` counts from 1. SQLITE_TRANSIENT makes SQLite take its own copy, so the text may go away
// before the statement runs, and the explicit length means it needs no terminator.
bool bagla(Depo& d, const Komut& k, int sira, std::string_view metin) {
  if (sqlite3_bind_text(k.get(), sira, metin.data(), static_cast<int>(metin.size()), SQLITE_TRANSIENT) !=
      SQLITE_OK)
    return hataYaz(d, "bind");
  return true;
}

// Binds the texts in order to a fresh or reused statement.
bool baglaHepsi(Depo& d, const Komut& k, std::initializer_list<std::string_view> degerler) {
  // SQLite refuses new bindings on a statement that has been stepped and not reset. The result is
  // ignored because it only repeats the error of the previous run.
  sqlite3_reset(k.get());
  int sira = 1;
  for (const auto deger : degerler)
    if (!bagla(d, k, sira++, deger)) return false;
  return true;
}

// Prepares the statement and binds the texts in order.
Komut komut(Depo& d, const char* sql, std::initializer_list<std::string_view> degerler) {
  Komut k = hazirla(d, sql);
  if (k && !baglaHepsi(d, k, degerler)) return Komut(nullptr, &sqlite3_finalize);
  return k;
}

// For statements that write: a returned row counts as a failure too.
bool adimBitti(Depo& d, const Komut& k) {
  if (sqlite3_step(k.get()) != SQLITE_DONE) return hataYaz(d, "step");
  return true;
}

// Runs a statement that returns no rows.
bool calistir(Depo& d, const char* sql, std::initializer_list<std::string_view> degerler) {
  Komut k = komut(d, sql, degerler);
  return k && adimBitti(d, k);
}

// Runs several statements separated by semicolons and stops at the first that fails. Unlike
// `hazirla` it needs an open database. The message is allocated by SQLite and has to be freed
// here.
bool topluCalistir(Depo& d, const char* sql, const char* ne) {
  char* mesaj = nullptr;
  if (sqlite3_exec(d.db.get(), sql, nullptr, nullptr, &mesaj) != SQLITE_OK) {
    d.hata = std::string(ne) + ": " + (mesaj ? mesaj : sqlite3_errmsg(d.db.get()));
    sqlite3_free(mesaj);
    return false;
  }
  return true;
}

// The first column of the first row, when there is one.
std::optional<std::optional<std::int64_t>> sayiSatiri(Depo& d, const Komut& k) {
  // The outer optional is empty on a storage failure, the inner one when there is no row. After a
  // row the statement is still active, so the caller resets or drops it.
  const int r = sqlite3_step(k.get());
  if (r == SQLITE_ROW) return std::optional<std::int64_t>(sqlite3_column_int64(k.get(), 0));
  if (r == SQLITE_DONE) return std::optional<std::int64_t>();
  hataYaz(d, "step");
  return std::nullopt;
}

// Whether a statement returns at least one row.
std::optional<bool> satirVar(Depo& d, const char* sql, std::initializer_list<std::string_view> degerler) {
  Komut k = komut(d, sql, degerler);
  if (!k) return std::nullopt;
  const auto satir = sayiSatiri(d, k);
  if (!satir) return std::nullopt;
  return satir->has_value();
}

// Copies the text, since SQLite's pointer dies with the next step or finalize. NULL becomes an
// empty string. The byte count is asked after the text, so it belongs to the UTF-8 form.
std::string sutun(sqlite3_stmt* k, int i) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(k, i));
  return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(k, i))) : std::string();
}

// IMMEDIATE takes the write lock at once, so a wait for another writer happens here and not
// halfway through, after some reads were already acted on.
bool islemBasla(Depo& d) {
  if (sqlite3_exec(d.db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return hataYaz(d, "begin");
  return true;
}

// Must follow every successful `islemBasla`. With `basarili` false the failing step's text stays
// in `hata`; a failed commit is recorded before the rollback, which is needed because the
// transaction can still be open then.
bool islemBitir(Depo& d, bool basarili) {
  if (basarili && sqlite3_exec(d.db.get(), "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  if (basarili) hataYaz(d, "commit");
  sqlite3_exec(d.db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

int haritaBiti(std::string_view kod) { return bilinmeyenBiti(kod); }

// Reads (and with `isaretle` sets) the code's bit; nullopt on a storage failure.
std::optional<bool> haritaBit(Depo& d, std::string_view kod, bool isaretle) {
  // Opens the blob of row 0 for direct access, so only one byte of the map is read or written. The
  // result is the bit as it was before any marking.
  sqlite3_blob* blob = nullptr;
  if (sqlite3_blob_open(d.db.get(), "main", "bilinmeyen", "bitler", 0, isaretle ? 1 : 0, &blob) !=
      SQLITE_OK) {
    hataYaz(d, "map");
    sqlite3_blob_close(blob);
    return std::nullopt;
  }
  // Bit 40389 lies in byte 5048 (5048 * 8 = 40384) under mask 1 << 5.
  const int bit = haritaBiti(kod);
  unsigned char bayt = 0;
  bool tamam =
      sqlite3_blob_bytes(blob) == HARITA_BAYT && sqlite3_blob_read(blob, &bayt, 1, bit / 8) == SQLITE_OK;
  const bool vardi = (bayt >> (bit % 8)) & 1;
  // A bit that is already set costs no write.
  if (tamam && isaretle && !vardi) {
    bayt = static_cast<unsigned char>(bayt | (1u << (bit % 8)));
    tamam = sqlite3_blob_write(blob, &bayt, 1, bit / 8) == SQLITE_OK;
  }
  if (!tamam) hataYaz(d, "map");
  sqlite3_blob_close(blob);
  if (!tamam) return std::nullopt;
  return vardi;
}

// SQLite's structural check of every page; a damaged file is named as such.
bool saglamMi(Depo& d) {
  // The argument ends the check after three problems. An intact file yields the single row "ok".
  Komut k = hazirla(d, "PRAGMA quick_check(3)");
  std::string sorunlar;
  int r = SQLITE_ERROR;
  if (k) {
    while ((r = sqlite3_step(k.get())) == SQLITE_ROW) {
      std::string satir = sutun(k.get(), 0);
      if (satir == "ok") continue;
      // One line for the log: the report may span several.
      if (const auto i = satir.find("*** in database main ***"); i != std::string::npos) satir.erase(i, 24);
      for (auto& c : satir)
        if (c == '\n' || c == '\r') c = ' ';
      while (!satir.empty() && satir.front() == ' ') satir.erase(0, 1);
      sorunlar += (sorunlar.empty() ? "" : "; ") + satir;
    }
  }
  // The mask reduces an extended code to its primary one: 267 & 0xff = 11, SQLITE_CORRUPT. This
  // comes before the test of `k`, because a file that is no database can already fail while
  // preparing.
  const int temel = sqlite3_errcode(d.db.get()) & 0xff;
  if (temel == SQLITE_CORRUPT || temel == SQLITE_NOTADB) {
    d.hata = std::string("damaged: ") + sqlite3_errmsg(d.db.get());
    return false;
  }
  if (!k || r != SQLITE_DONE) return hataYaz(d, "check");
  if (!sorunlar.empty()) {
    d.hata = "damaged: " + sorunlar;
    return false;
  }
  return true;
}

// Creates the tables, or brings a file of an older layout up to date.
bool semaKur(Depo& d) {
  Komut k = hazirla(d, "PRAGMA user_version");
  if (!k) return false;
  const auto surum = sayiSatiri(d, k);
  // Finished here because the statement still stands on its row, and an active statement would get
  // in the way of the VACUUM at the end.
  k.reset();
  if (!surum) return false;
  // A new file reports 0, and so takes the path that creates everything.
  const std::int64_t eski = surum->value_or(0);
  if (eski > SURUM) {
    d.hata = "schema: the file comes from a newer server (layout " + std::to_string(eski) + ")";
    return false;
  }
  if (eski == SURUM) return true;
  // A file of the first layout; later ones only gain tables.
  const bool kimlikVardi =
      eski < 2 && satirVar(d, "SELECT 1 FROM sqlite_master WHERE name = 'kimlik'", {}).value_or(false);
  // Tables, moved data and the new version number share one transaction, so a failure leaves the
  // old layout with its old number and the next open tries again.
  if (!islemBasla(d)) return false;
  // The column has to be added separately: CREATE TABLE IF NOT EXISTS skips an existing `kimlik`
  // without looking at its columns.
  bool tamam = !kimlikVardi || topluCalistir(d, ILK_SURUMDEN, "schema");
  tamam = tamam && topluCalistir(d, TABLOLAR, "schema");
  if (tamam && kimlikVardi) {
    // Codes that lists named while they were unregistered go into the map before their entries go.
    Komut bilinmeyen =
        komut(d, "SELECT DISTINCT kod FROM liste WHERE kod NOT IN (SELECT kod FROM kimlik)", {});
    tamam = static_cast<bool>(bilinmeyen);
    int r = SQLITE_DONE;
    while (tamam && (r = sqlite3_step(bilinmeyen.get())) == SQLITE_ROW)
      tamam = haritaBit(d, sutun(bilinmeyen.get(), 0), true).has_value();
    if (tamam && r != SQLITE_DONE) tamam = hataYaz(d, "step");
    bilinmeyen.reset();
    tamam = tamam && topluCalistir(d, BUDA, "schema");
  }
  tamam = tamam && topluCalistir(d, ("PRAGMA user_version = " + std::to_string(SURUM)).c_str(), "schema");
  // The commit has to come first, as SQLite refuses VACUUM inside a transaction.
  if (!islemBitir(d, tamam)) return false;
  // Give the pruned space back once.
  return !kimlikVardi || topluCalistir(d, "VACUUM", "vacuum");
}

}  // namespace

bool depoAc(Depo& d, const std::string& yol) {
  // Opening again on the same `Depo` drops the earlier connection first.
  depoKapat(d);
  sqlite3* ham = nullptr;
  // NOMUTEX leaves out the connection's own lock, so two threads must not use one `Depo` at the
  // same time.
  const int r = sqlite3_open_v2(yol.c_str(), &ham,
                                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  d.db.reset(ham);  // a handle comes back even when opening fails
  // The message lives in the handle, so it is copied before the handle is closed.
  if (r != SQLITE_OK) {
    hataYaz(d, "open");
    depoKapat(d);
    return false;
  }
  // A locked file is retried for up to 2 seconds before a call fails as busy. The check below runs
  // before the journal mode and the schema, so a damaged file is refused before either changes it.
  sqlite3_busy_timeout(d.db.get(), 2000);
  // Every commit reaches the disk before its reply: an answered friendship survives a power cut.
  const bool tamam = saglamMi(d) &&
                     topluCalistir(d, "PRAGMA journal_mode = WAL; PRAGMA synchronous = FULL;", "open") &&
                     semaKur(d);
  if (!tamam) depoKapat(d);
  return tamam;
}

void depoKapat(Depo& d) { d.db.reset(); }

// Looks the code up first. A known code is compared and gets its new name only on a match; an
// unknown one is inserted in a transaction. If another connection registers the same code in
// between, the primary key rejects the insert and the result is `hata`.
KimlikSonucu kimlikBagla(Depo& d, std::string_view kod, const Ozet& ozet, std::string_view ad) {
  Komut k = komut(d, "SELECT ozet FROM kimlik WHERE kod = ?1", {kod});
  if (!k) return KimlikSonucu::hata;
  const int r = sqlite3_step(k.get());
  if (r == SQLITE_ROW) {
    // Only a whole 32-byte hash is compared; anything else is a damaged row, not a stranger's key.
    if (sqlite3_column_type(k.get(), 0) != SQLITE_BLOB ||
        sqlite3_column_bytes(k.get(), 0) != static_cast<int>(ozet.size())) {
      d.hata = "unreadable key hash of a stored identity";
      return KimlikSonucu::hata;
    }
    const auto* kayitli = static_cast<const char*>(sqlite3_column_blob(k.get(), 0));
    // The length was checked above, so a null pointer here means a failed read, not an empty
    // value.
    if (!kayitli) {
      hataYaz(d, "read");
      return KimlikSonucu::hata;
    }
    const bool ayni = sabitEsit(std::string_view(kayitli, ozet.size()),
                                std::string_view(reinterpret_cast<const char*>(ozet.data()), ozet.size()));
    // `kayitli` points into the statement's memory, so this must stay after the comparison.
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
  if (!islemBasla(d)) return KimlikSonucu::hata;
  // Read inside the transaction, so no list can mark the code between this look and the insert.
  // Codes that share a bit are treated alike: a collision can only store `listeden` 0 and withhold
  // friends from lists, never grant them.
  const auto listelenmis = haritaBit(d, kod, false);
  Komut ekle = komut(d, "INSERT INTO kimlik (kod, ozet, ad, listeden) VALUES (?1, ?2, ?3, ?4)", {kod});
  bool tamam = listelenmis && ekle &&
               sqlite3_bind_blob(ekle.get(), 2, ozet.data(), static_cast<int>(ozet.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK &&
               bagla(d, ekle, 3, ad) && sqlite3_bind_int(ekle.get(), 4, *listelenmis ? 0 : 1) == SQLITE_OK;
  if (tamam && sqlite3_step(ekle.get()) != SQLITE_DONE) tamam = hataYaz(d, "insert");
  ekle.reset();
  return islemBitir(d, tamam) ? KimlikSonucu::yeni : KimlikSonucu::hata;
}

std::optional<bool> kimlikVar(Depo& d, std::string_view kod) {
  return satirVar(d, "SELECT 1 FROM kimlik WHERE kod = ?1", {kod});
}

std::optional<bool> listedenArkadasOlabilir(Depo& d, std::string_view kod) {
  return satirVar(d, "SELECT 1 FROM kimlik WHERE kod = ?1 AND listeden = 1", {kod});
}

std::optional<std::vector<std::string>> arkadaslar(Depo& d, std::string_view kod) {
  // The friend stands in either column, depending on the order of the two codes. With the row
  // ("A1", "B2"), asking for "B2" finds "A1" through the second half.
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
  // The left join keeps a request whose sender has no identity row and gives it an empty name.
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
  // A repeated request succeeds without a new row and keeps its place in the order.
  return calistir(d, "INSERT OR IGNORE INTO istek (gonderen, alan) VALUES (?1, ?2)", {gonderen, alan});
}

bool istekSil(Depo& d, std::string_view gonderen, std::string_view alan) {
  return calistir(d, "DELETE FROM istek WHERE gonderen = ?1 AND alan = ?2", {gonderen, alan});
}

bool arkadasYap(Depo& d, std::string_view a, std::string_view b) {
  // The table only takes pairs with the smaller code first, and the deletes on `arkadaslik` and
  // `ayrilik` look for that order.
  if (a > b) std::swap(a, b);
  if (!islemBasla(d)) return false;
  // Deleting the `ayrilik` row lifts the block that `listeYaz` and `listede` apply to a removed
  // pair.
  const bool tamam =
      calistir(d, "INSERT OR IGNORE INTO arkadaslik (a, b) VALUES (?1, ?2)", {a, b}) &&
      calistir(d, "DELETE FROM ayrilik WHERE a = ?1 AND b = ?2", {a, b}) &&
      calistir(d, "DELETE FROM istek WHERE (gonderen = ?1 AND alan = ?2) OR (gonderen = ?2 AND alan = ?1)",
               {a, b}) &&
      calistir(d, "DELETE FROM liste WHERE (sahip = ?1 AND kod = ?2) OR (sahip = ?2 AND kod = ?1)", {a, b});
  return islemBitir(d, tamam);
}

bool arkadasSil(Depo& d, std::string_view silen, std::string_view silenAd, std::string_view diger) {
  // Puts the pair into stored order while `silen` and `diger` keep their roles for the notice:
  // "K9" removing "B2" gives a = "B2", b = "K9".
  const auto [a, b] = std::minmax(silen, diger);
  if (!islemBasla(d)) return false;
  bool tamam = calistir(d, "DELETE FROM arkadaslik WHERE a = ?1 AND b = ?2", {a, b});
  // `sqlite3_changes` counts only the latest write, so it has to be read before the next statement
  // runs.
  const bool arkadastilar = tamam && sqlite3_changes(d.db.get()) > 0;
  tamam =
      tamam &&
      calistir(d, "DELETE FROM istek WHERE (gonderen = ?1 AND alan = ?2) OR (gonderen = ?2 AND alan = ?1)",
               {a, b}) &&
      calistir(d, "DELETE FROM liste WHERE (sahip = ?1 AND kod = ?2) OR (sahip = ?2 AND kod = ?1)", {a, b});
  const bool listelenmisti = tamam && sqlite3_changes(d.db.get()) > 0;
  // Only a real friendship produces a notice. REPLACE gives a repeated one a fresh rowid, making
  // it the newest. LIMIT -1 OFFSET 100 skips the newest 100 and selects the rest, so with 101
  // notices the oldest one goes.
  if (tamam && arkadastilar)
    tamam = calistir(d, "INSERT OR REPLACE INTO silinme (alan, silen, ad) VALUES (?1, ?2, ?3)",
                     {diger, silen, silenAd}) &&
            calistir(d,
                     "DELETE FROM silinme WHERE rowid IN (SELECT rowid FROM silinme WHERE alan = ?1 "
                     "ORDER BY rowid DESC LIMIT -1 OFFSET 100)",
                     {diger});
  // A pair that was merely listed is remembered too, or a later list could still join them. The
  // limit of 200 is applied to each side in turn, so a removal can go because either code has too
  // many.
  if (tamam && (arkadastilar || listelenmisti))
    tamam = calistir(d, "INSERT OR REPLACE INTO ayrilik (a, b) VALUES (?1, ?2)", {a, b}) &&
            calistir(d,
                     "DELETE FROM ayrilik WHERE rowid IN (SELECT rowid FROM ayrilik WHERE a = ?1 OR b = ?1 "
                     "ORDER BY rowid DESC LIMIT -1 OFFSET 200)",
                     {a}) &&
            calistir(d,
                     "DELETE FROM ayrilik WHERE rowid IN (SELECT rowid FROM ayrilik WHERE a = ?1 OR b = ?1 "
                     "ORDER BY rowid DESC LIMIT -1 OFFSET 200)",
                     {b});
  return islemBitir(d, tamam);
}

std::optional<std::vector<KodAd>> silinmeler(Depo& d, std::string_view kod) {
  Komut k = komut(d, "SELECT silen, ad FROM silinme WHERE alan = ?1 ORDER BY rowid", {kod});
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

// `silinmeler` only reads, so a notice is returned again until this call deletes it.
bool silinmeTeslim(Depo& d, std::string_view kod, std::string_view silen) {
  return calistir(d, "DELETE FROM silinme WHERE alan = ?1 AND silen = ?2", {kod, silen});
}

bool listeYaz(Depo& d, std::string_view sahip, const std::vector<std::string>& kodlar) {
  // An empty result is a storage failure and ends the call. A plain false does not: the old list
  // is still cleared and unregistered codes are still marked, but no entries are added.
  const auto sahipOlabilir = listedenArkadasOlabilir(d, sahip);
  if (!sahipOlabilir) return false;
  if (!islemBasla(d)) return false;
  bool tamam = calistir(d, "DELETE FROM liste WHERE sahip = ?1", {sahip});
  // Both statements are prepared once and rebound for each code.
  Komut bak = hazirla(d, "SELECT listeden FROM kimlik WHERE kod = ?1");
  // For a friend or a removed pair the SELECT yields no row, so nothing is inserted and the step
  // still counts as success.
  Komut ekle = hazirla(d,
                       "INSERT OR IGNORE INTO liste (sahip, kod) SELECT ?1, ?2 WHERE NOT EXISTS "
                       "(SELECT 1 FROM arkadaslik WHERE a = min(?1, ?2) AND b = max(?1, ?2)) AND NOT EXISTS "
                       "(SELECT 1 FROM ayrilik WHERE a = min(?1, ?2) AND b = max(?1, ?2))");
  tamam = tamam && bak && ekle;
  for (std::size_t i = 0; tamam && i < kodlar.size(); ++i) {
    const auto& kod = kodlar[i];
    if (!baglaHepsi(d, bak, {kod})) {
      tamam = false;
      break;
    }
    // Three cases: no row means unregistered, 1 means the code may gain friends from lists, 0
    // means it was named before it registered and is passed over.
    const auto listeden = sayiSatiri(d, bak);
    if (!listeden) {
      tamam = false;
    } else if (!listeden->has_value()) {
      tamam = haritaBit(d, kod, true).has_value();  // unregistered: only its bit is kept
    } else if (*sahipOlabilir && **listeden == 1) {
      tamam = baglaHepsi(d, ekle, {sahip, kod}) && adimBitti(d, ekle);
    }
  }
  // Both statements are finalized before the transaction ends, so neither is still active at the
  // commit or rollback.
  bak.reset();
  ekle.reset();
  return islemBitir(d, tamam);
}

// Answers for one direction only: `sahip` listing `kod` says nothing about the reverse.
std::optional<bool> listede(Depo& d, std::string_view sahip, std::string_view kod) {
  // A removed pair is never listed, whatever rows remain.
  return satirVar(d,
                  "SELECT 1 FROM liste WHERE sahip = ?1 AND kod = ?2 AND NOT EXISTS "
                  "(SELECT 1 FROM ayrilik WHERE a = min(?1, ?2) AND b = max(?1, ?2))",
                  {sahip, kod});
}

// Each call hands its failure text to the interface's `hata`.
namespace {
// The store call is evaluated as the argument, so `d.hata` is up to date when it is copied.
// Success does not clear it, so the text means something only after a failed call.
template <class T>
T aktar(SqliteHesaplar& h, T sonuc) {
  h.hata = h.d.hata;
  return sonuc;
}
}  // namespace

// The `zirpa::` prefix is needed here and below: inside the class the plain name finds the member,
// which hides the free function.
KimlikSonucu SqliteHesaplar::kimlikBagla(std::string_view kod, const Ozet& ozet, std::string_view ad) {
  return aktar(*this, zirpa::kimlikBagla(d, kod, ozet, ad));
}
std::optional<bool> SqliteHesaplar::kimlikVar(std::string_view kod) {
  return aktar(*this, zirpa::kimlikVar(d, kod));
}
std::optional<bool> SqliteHesaplar::listedenArkadasOlabilir(std::string_view kod) {
  return aktar(*this, zirpa::listedenArkadasOlabilir(d, kod));
}
std::optional<std::vector<std::string>> SqliteHesaplar::arkadaslar(std::string_view kod) {
  return aktar(*this, zirpa::arkadaslar(d, kod));
}
std::optional<std::vector<KodAd>> SqliteHesaplar::gelenIstekler(std::string_view kod) {
  return aktar(*this, zirpa::gelenIstekler(d, kod));
}
std::optional<bool> SqliteHesaplar::istekVar(std::string_view gonderen, std::string_view alan) {
  return aktar(*this, zirpa::istekVar(d, gonderen, alan));
}
// True means the statement ran, not that a row was added; the same holds for the deletes below.
bool SqliteHesaplar::istekEkle(std::string_view gonderen, std::string_view alan) {
  return aktar(*this, zirpa::istekEkle(d, gonderen, alan));
}
bool SqliteHesaplar::istekSil(std::string_view gonderen, std::string_view alan) {
  return aktar(*this, zirpa::istekSil(d, gonderen, alan));
}
bool SqliteHesaplar::arkadasYap(std::string_view a, std::string_view b) {
  return aktar(*this, zirpa::arkadasYap(d, a, b));
}
bool SqliteHesaplar::arkadasSil(std::string_view silen, std::string_view silenAd, std::string_view diger) {
  return aktar(*this, zirpa::arkadasSil(d, silen, silenAd, diger));
}
std::optional<std::vector<KodAd>> SqliteHesaplar::silinmeler(std::string_view kod) {
  return aktar(*this, zirpa::silinmeler(d, kod));
}
bool SqliteHesaplar::silinmeTeslim(std::string_view kod, std::string_view silen) {
  return aktar(*this, zirpa::silinmeTeslim(d, kod, silen));
}
bool SqliteHesaplar::listeYaz(std::string_view sahip, const std::vector<std::string>& kodlar) {
  return aktar(*this, zirpa::listeYaz(d, sahip, kodlar));
}
// An empty optional is a failure and differs from a contained false, so callers have to test both
// levels.
std::optional<bool> SqliteHesaplar::listede(std::string_view sahip, std::string_view kod) {
  return aktar(*this, zirpa::listede(d, sahip, kod));
}

}  // namespace zirpa
