// The protocol without sockets: requests in, replies and server state out, on a hand-driven clock.
#include "cekirdek.hpp"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "depo.hpp"
#include "depo_adresleri.hpp"
#include "pg.hpp"
#include "redis.hpp"
#include "sifre.hpp"

namespace zirpa {
namespace {

using json = nlohmann::json;

// The first 24 bytes of the hash make a key of 48 lowercase hex digits. The same seed gives the
// same key, so a player can join again under the same code, and any other seed serves as a wrong
// key.
std::string anahtarYap(const std::string& tohum) {
  static constexpr char HANE[] = "0123456789abcdef";
  const auto ozet = *sha256(tohum);
  std::string a;
  for (std::size_t i = 0; i < 24; ++i) {
    a += HANE[ozet[i] >> 4];
    a += HANE[ozet[i] & 15];
  }
  return a;
}

// `kod` and `anahtar` last across joins; `id` and `gizli` belong to the one session that the join
// reply opened.
struct Oyuncu {
  std::string kod, anahtar, ad, id, gizli;
};

// Several refusals come with status 200 and a `hata` text, so tests look at both. An absent `hata`
// reads as empty, meaning success.
struct Cevap {
  int durum;
  json j;
  std::string hata() const { return j.value("hata", ""); }
};

// A set ignores order and hides duplicates, so tests that care about either check the size or the
// position separately.
std::set<std::string> kodlar(const json& liste) {
  std::set<std::string> k;
  for (const auto& e : liste) k.insert(e.at("kod").get<std::string>());
  return k;
}

std::set<std::string> idler(const json& o) {
  std::set<std::string> k;
  for (const auto& e : o) k.insert(e.at("id").get<std::string>());
  return k;
}

// A complete, valid state at the given position. The refusal test starts from it and spoils one
// field at a time.
json hal(double x, double y, double z) {
  return {{"p", {x, y, z}}, {"y", 0.5}, {"h", "s"}, {"ip", nullptr},
          {"e", 0},         {"pu", 0},  {"m", 0},   {"mc", 0}};
}

// Where the shared stores of the test command listen. Nothing when they were not started.
std::optional<std::pair<std::string, std::string>> paylasimliAdresler(std::string& neden) {
  // An unset variable is no failure: the reason goes back in `neden` and the shared variant of
  // each test is skipped with it.
  const char* dosya = std::getenv("ZIRPA_TEST_DEPOLAR");
  if (!dosya) {
    neden = "ZIRPA_TEST_DEPOLAR is not set (run the tests through ctest, which starts Redis and PostgreSQL)";
    return std::nullopt;
  }
  return depo_adresleri::oku(dosya, neden);
}

// The same requests against the embedded stores and against the shared ones.
struct Cekirdek : ::testing::TestWithParam<const char*> {
  // `s` holds plain pointers to this and to `varlikP`, so whoever replaces one must set the
  // pointer again. Accounts stay for the whole test, while presence may be exchanged in the
  // middle.
  std::unique_ptr<Hesaplar> hesap;
  std::unique_ptr<Varlik> varlikP;
  std::string redisUrl;
  // Part of the Redis key prefix; a higher number gives a presence with no keys, without deleting
  // the old ones.
  int nesil = 0;
  Sunucu s;
  // Milliseconds, handed to each request. It stands still unless a test moves it, so limits and
  // silences can be hit to the millisecond.
  Ms saat = 100000;
  // Log lines of the server. TearDown demands that none remain, so a test that provokes an
  // internal error has to clear them itself.
  std::vector<std::string> gunlukler;

  bool paylasimli() const { return std::string(GetParam()) == "paylasimli"; }
  std::string adi;  // this test's schema and key prefix

  void SetUp() override {
    static int sayac = 0;
    // The process id separates test processes running at once, the counter the tests inside one
    // process; both share the same Redis and PostgreSQL.
    adi = "t" + std::to_string(getpid()) + "_" + std::to_string(++sayac);
    if (paylasimli()) {
      std::string neden;
      const auto adresler = paylasimliAdresler(neden);
      // Leaves SetUp at once with `s` unconnected; the test body is then not run, but TearDown
      // still is.
      if (!adresler) GTEST_SKIP() << "shared stores not running: " << neden;
      redisUrl = adresler->first;
      auto pg = std::make_unique<PgHesaplar>(depo_adresleri::sema(adresler->second, adi));
      ASSERT_TRUE(pg->ac()) << pg->hata;
      hesap = std::move(pg);
    } else {
      auto sq = std::make_unique<SqliteHesaplar>();
      ASSERT_TRUE(depoAc(sq->d, ":memory:")) << sq->d.hata;
      hesap = std::move(sq);
    }
    // Needs `adi` and `redisUrl` from above, since the Redis prefix is built from them.
    varligiYenile();
    s.hesap = hesap.get();
    s.gunluk = [this](const std::string& satir) { gunlukler.push_back(satir); };
  }
  // `front` is evaluated only when the expectation fails, so an empty list is no problem.
  void TearDown() override { EXPECT_TRUE(gunlukler.empty()) << gunlukler.front(); }

  // A presence that knows no session: every server restarted, or Redis emptied.
  void varligiYenile() {
    // The accounts are kept, so whatever a test still finds after this call must have come from
    // them. Sessions opened earlier are unknown afterwards, and players have to join again.
    if (paylasimli()) {
      auto r =
          std::make_unique<RedisVarlik>(*redisAdresiOku(redisUrl), adi + "_" + std::to_string(++nesil) + ":");
      r->baglan();
      varlikP = std::move(r);
    } else {
      varlikP = std::make_unique<BellekVarlik>();
    }
    s.varlik = varlikP.get();
  }

  // Sends the body as it stands, which allows broken JSON. The reply is parsed without exceptions,
  // so one that is not JSON fails the expectation and shows its text instead of ending the test.
  Cevap ham(const std::string& islem, const std::string& govde, const std::string& adres = "10.0.0.1") {
    const Yanit y = yanitla(s, islem, govde, adres, saat);
    json j = json::parse(y.govde, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << y.govde;
    return {y.durum, j};
  }
  Cevap iste(const std::string& islem, const json& govde, const std::string& adres = "10.0.0.1") {
    return ham(islem, govde.dump(), adres);
  }
  // Adds the session's credentials to a copy of the fields; an `id` or `gizli` already there is
  // overwritten.
  Cevap komut(const Oyuncu& o, const std::string& islem, json ek = json::object()) {
    ek["id"] = o.id;
    ek["gizli"] = o.gizli;
    return iste(islem, ek);
  }
  // The key is derived from the code, so a second call with the same code is the same person.
  // After a refused join the session fields stay empty, and later requests fail on them.
  Oyuncu katil(const std::string& kod, const std::string& ad, json ark = json::array(),
               const std::string& adres = "10.0.0.1") {
    Oyuncu o{kod, anahtarYap(kod), ad, "", ""};
    const auto c =
        iste("katil", {{"ad", ad}, {"k", 1}, {"kod", kod}, {"anahtar", o.anahtar}, {"ark", ark}}, adres);
    EXPECT_EQ(c.durum, 200) << c.j;
    o.id = c.j.value("id", "");
    o.gizli = c.j.value("gizli", "");
    return o;
  }
  // Reading the state also reports one: without a second argument the caller is placed at the
  // origin, and the others can see it from then on.
  Cevap durum(const Oyuncu& o, json h = hal(0, 0, 0)) { return komut(o, "durum", {{"s", std::move(h)}}); }
  // Both must have a session. The acceptance stays queued for `a`, so the next state reply of `a`
  // carries it in `kabul`.
  void arkadasYap(const Oyuncu& a, const Oyuncu& b) {
    ASSERT_EQ(komut(a, "istek", {{"kod", b.kod}}).j, json::object());
    ASSERT_EQ(komut(b, "yanit", {{"kod", a.kod}, {"kabul", true}}).j, json::object());
  }
};

// ---- storage

TEST(Depo, IlkDuzendekiDosyaBudanirVeOnceListelenenKodIsaretlenir) {
  const std::string yol = ::testing::TempDir() + "zirpa-ilk-duzen-" + std::to_string(getpid()) + ".db";
  // SQLite keeps a write-ahead log and its index beside the file. They are removed together, as a
  // leftover log must not meet a new database.
  for (const char* ek : {"", "-wal", "-shm"}) std::remove((yol + ek).c_str());
  {
    // A file as the first server wrote it: lists kept every code, known or not.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(yol.c_str(), &db), SQLITE_OK);
    // Written by hand rather than through `depoAc`, which would create the current layout. KA00001
    // lists a friend, a registered stranger and a code nobody holds, one for each case of the
    // migration.
    const char* ilk = R"(
      CREATE TABLE kimlik (kod TEXT PRIMARY KEY, ozet BLOB NOT NULL, ad TEXT NOT NULL DEFAULT '') WITHOUT ROWID;
      CREATE TABLE arkadaslik (a TEXT NOT NULL, b TEXT NOT NULL, PRIMARY KEY (a, b), CHECK (a < b)) WITHOUT ROWID;
      CREATE INDEX arkadaslik_b ON arkadaslik (b);
      CREATE TABLE istek (gonderen TEXT NOT NULL, alan TEXT NOT NULL, UNIQUE (gonderen, alan));
      CREATE INDEX istek_alan ON istek (alan);
      CREATE TABLE liste (sahip TEXT NOT NULL, kod TEXT NOT NULL, PRIMARY KEY (sahip, kod)) WITHOUT ROWID;
      PRAGMA user_version = 1;
      INSERT INTO kimlik VALUES ('KA00001', zeroblob(32), 'Ali'), ('KB00001', zeroblob(32), 'Banu'),
                                ('KC00001', zeroblob(32), 'Can');
      INSERT INTO arkadaslik VALUES ('KA00001', 'KB00001');
      INSERT INTO liste VALUES ('KA00001', 'KB00001'), ('KA00001', 'KC00001'), ('KA00001', 'KZZZZZ1'),
                               ('KC00001', 'KA00001');
    )";
    ASSERT_EQ(sqlite3_exec(db, ilk, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closed before `depoAc`, so the migration works on a finished file with no other connection
    // open.
    sqlite3_close(db);
  }
  Depo d;
  ASSERT_TRUE(depoAc(d, yol)) << d.hata;
  // Entries between friends and entries naming unregistered codes are gone; the rest stay.
  EXPECT_EQ(listede(d, "KA00001", "KB00001"), false);
  EXPECT_EQ(listede(d, "KA00001", "KZZZZZ1"), false);
  EXPECT_EQ(listede(d, "KA00001", "KC00001"), true);
  EXPECT_EQ(listede(d, "KC00001", "KA00001"), true);
  EXPECT_EQ(listedenArkadasOlabilir(d, "KA00001"), true);
  // The code a list named before it was registered gains no friend from lists once it is.
  const Ozet ozet = *sha256("anahtar");
  EXPECT_EQ(kimlikBagla(d, "KZZZZZ1", ozet, "Z"), KimlikSonucu::yeni);
  EXPECT_EQ(listedenArkadasOlabilir(d, "KZZZZZ1"), false);
  // The counterpart: a code registered just as late, but named in no list, may still gain friends
  // from lists.
  EXPECT_EQ(kimlikBagla(d, "KYYYYY1", ozet, "Y"), KimlikSonucu::yeni);
  EXPECT_EQ(listedenArkadasOlabilir(d, "KYYYYY1"), true);
  // Opened again, the file is as it was left.
  depoKapat(d);
  ASSERT_TRUE(depoAc(d, yol)) << d.hata;
  EXPECT_EQ(listede(d, "KC00001", "KA00001"), true);
  EXPECT_EQ(listedenArkadasOlabilir(d, "KZZZZZ1"), false);
  depoKapat(d);
  for (const char* ek : {"", "-wal", "-shm"}) std::remove((yol + ek).c_str());
}

TEST(Depo, IkinciDuzendekiDosyaVerisiniKoruyarakSilmeTablolariniKazanir) {
  const std::string yol = ::testing::TempDir() + "zirpa-ikinci-duzen-" + std::to_string(getpid()) + ".db";
  for (const char* ek : {"", "-wal", "-shm"}) std::remove((yol + ek).c_str());
  Depo d;
  ASSERT_TRUE(depoAc(d, yol)) << d.hata;
  const Ozet ozet = *sha256("anahtar");
  // Filled through the current layout first and taken back below, so the rows are of the kind the
  // server itself writes.
  ASSERT_EQ(kimlikBagla(d, "KA00001", ozet, "Ali"), KimlikSonucu::yeni);
  ASSERT_EQ(kimlikBagla(d, "KB00001", ozet, "Banu"), KimlikSonucu::yeni);
  ASSERT_TRUE(arkadasYap(d, "KA00001", "KB00001"));
  // Back to the layout before removals were kept.
  ASSERT_EQ(sqlite3_exec(d.db.get(), "DROP TABLE silinme; DROP TABLE ayrilik; PRAGMA user_version = 2;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  depoKapat(d);
  ASSERT_TRUE(depoAc(d, yol)) << d.hata;
  // The friendship was written before the layout was turned back, so finding it shows that
  // reopening kept the rows.
  EXPECT_EQ(arkadaslar(d, "KA00001"), std::vector<std::string>{"KB00001"});
  // Ending the friendship must leave a notice for the other side, which needs the storage dropped
  // above to be there again.
  ASSERT_TRUE(arkadasSil(d, "KA00001", "Ali", "KB00001")) << d.hata;
  const auto bekleyen = silinmeler(d, "KB00001");
  ASSERT_TRUE(bekleyen);
  ASSERT_EQ(bekleyen->size(), 1u);
  EXPECT_EQ(bekleyen->front().ad, "Ali");
  depoKapat(d);
  for (const char* ek : {"", "-wal", "-shm"}) std::remove((yol + ek).c_str());
}

TEST(Depo, HerYazmaDiskeIndiktenSonraBiter) {
  const std::string yol = ::testing::TempDir() + "zirpa-esitleme-" + std::to_string(getpid()) + ".db";
  Depo d;
  ASSERT_TRUE(depoAc(d, yol)) << d.hata;
  sqlite3_stmt* k = nullptr;
  // This setting belongs to a connection, not to the file, so it has to be read through the
  // store's own handle.
  ASSERT_EQ(sqlite3_prepare_v2(d.db.get(), "PRAGMA synchronous", -1, &k, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(k), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(k, 0), 2);  // FULL
  // An open statement can keep an SQLite connection from closing, so it ends before `depoKapat`.
  sqlite3_finalize(k);
  depoKapat(d);
  for (const char* ek : {"", "-wal", "-shm"}) std::remove((yol + ek).c_str());
}

// ---- join and identity

TEST_P(Cekirdek, KatilmaYeniKimlikKaydederVeRastgeleOturumVerir) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  // Checks the ids and secrets of both players: 32 hex digits each, which is 16 random bytes.
  for (const auto* deger : {&a.id, &a.gizli, &b.id, &b.gizli}) {
    EXPECT_EQ(deger->size(), 32u);
    EXPECT_EQ(deger->find_first_not_of("0123456789abcdef"), std::string::npos);
  }
  EXPECT_NE(a.id, b.id);
  EXPECT_NE(a.gizli, a.id);
  EXPECT_NE(a.gizli, b.gizli);
  // The key is stored only as its hash.
  EXPECT_EQ(hesap->kimlikBagla("KA00001", *sha256(a.anahtar), "Ali"), KimlikSonucu::uyusuyor);
}

TEST_P(Cekirdek, BilinenKodBaskaAnahtarla409AlirAyniAnahtarlaGirer) {
  katil("KA00001", "Ali");
  // Costume and list are left out here and in the accepted join below, so both are optional.
  auto c = iste("katil", {{"ad", "Sahte"}, {"kod", "KA00001"}, {"anahtar", anahtarYap("baska")}});
  EXPECT_EQ(c.durum, 409);
  EXPECT_FALSE(c.hata().empty());
  // The refused attempt must not have replaced the stored key, or the true owner would be locked
  // out now.
  c = iste("katil", {{"ad", "Ali"}, {"kod", "KA00001"}, {"anahtar", anahtarYap("KA00001")}});
  EXPECT_EQ(c.durum, 200);
}

TEST_P(Cekirdek, KatilmaAlanlariDenetlenir) {
  const std::string iyiAnahtar = anahtarYap("x");
  // One valid body with a single field replaced, so a refusal can be due to that field alone.
  const auto govde = [&](const char* alan, json deger) {
    json g = {{"ad", "Ali"}, {"k", 0}, {"kod", "KA00001"}, {"anahtar", iyiAnahtar}, {"ark", json::array()}};
    g[alan] = std::move(deger);
    return g;
  };
  // One list just over the limit and one exactly at it; each code has the valid form of seven
  // characters.
  json cokKod = json::array(), sinirKod = json::array();
  for (int i = 0; i < 201; ++i) cokKod.push_back("KC" + std::to_string(10000 + i));
  for (int i = 0; i < 200; ++i) sinirKod.push_back("KC" + std::to_string(10000 + i));
  const struct {
    const char* ad;
    json govde;
    int durum;
  } durumlar[] = {
      {"kucuk harfli kod", govde("kod", "ka00001"), 400},
      {"kisa kod", govde("kod", "KA0001"), 400},
      {"sayi kod", govde("kod", 1234567), 400},
      {"kisa anahtar", govde("anahtar", std::string(47, 'a')), 400},
      {"buyuk harfli anahtar", govde("anahtar", std::string(48, 'A')), 400},
      {"anahtar yok", govde("anahtar", nullptr), 400},
      {"ad sayi", govde("ad", 5), 400},
      {"kostum eksi", govde("k", -1), 400},
      {"kostum kesirli", govde("k", 1.5), 400},
      {"kostum metin", govde("k", "1"), 400},
      {"kostum buyuk", govde("k", 256), 400},
      {"ark nesne", govde("ark", json::object()), 400},
      {"201 ark kodu", govde("ark", cokKod), 400},
      {"200 ark kodu", govde("ark", sinirKod), 200},
      {"ark icinde bozuk kayitlar", govde("ark", {"x", 5, nullptr, "KA00001", "KZZZZZZ"}), 200},
      {"kostum 3", govde("k", 3), 200},
  };
  for (const auto& d : durumlar) {
    // Each case joins from an address of its own; otherwise the join limit per address could
    // answer 429 before the fields are looked at. Bad entries inside `ark` are skipped, while a
    // wrong type or too many of them refuse the join.
    const auto c = iste("katil", d.govde, std::string("adres-") + d.ad);
    EXPECT_EQ(c.durum, d.durum) << d.ad << " " << c.j;
    if (d.durum != 200) {
      EXPECT_FALSE(c.hata().empty()) << d.ad;
    }
  }
}

TEST_P(Cekirdek, BozukGovdeBuyukGovdeVeBilinmeyenIslem) {
  // Puts n arrays inside one object, which is a depth of n + 1.
  const auto derin = [](int n) { return "{\"ad\":" + std::string(n, '[') + std::string(n, ']') + "}"; };
  const struct {
    const char* islem;
    std::string govde;
    int durum;
  } durumlar[] = {
      {"katil", "{", 400},
      {"katil", "", 400},
      {"katil", "[]", 400},
      {"katil", "\"katil\"", 400},
      {"durum", "{\"id\":\"x\"} fazlalik", 400},
      {"katil", derin(32), 400},  // depth 33 with the outer object
      {"katil", std::string(100000, '['), 413},
      {"katil", "{\"ad\":\"" + std::string(AZAMI_GOVDE, 'a') + "\"}", 413},
      {"yok", "{}", 404},
      {"", "{}", 404},
      {"../katil", "{}", 404},
  };
  // The body of 100000 open brackets is both too long and too deep; its 413 shows that size is
  // judged first. The other 413 case goes over AZAMI_GOVDE by just the text around the name.
  for (const auto& d : durumlar) {
    const auto c = ham(d.islem, d.govde);
    EXPECT_EQ(c.durum, d.durum) << d.islem << " " << d.govde.substr(0, 40);
    EXPECT_FALSE(c.hata().empty());
  }
  // Nesting up to the limit is fine.
  const auto c = ham("katil", "{\"kod\":\"KA00001\",\"anahtar\":\"" + anahtarYap("a") +
                                  "\",\"x\":" + std::string(31, '[') + std::string(31, ']') + "}");
  // 31 arrays and the outer object make a depth of 32, the deepest accepted. The unknown field `x`
  // does no harm.
  EXPECT_EQ(c.durum, 200) << c.j;
}

TEST_P(Cekirdek, AdTemizlenirBosAdVarsayilanOlur) {
  const Oyuncu bakan = katil("KA00001", "Bakan");
  // Brackets, slash, ampersand and quotes are removed while letters and spaces stay, so two spaces
  // remain where the ampersand stood. The next name has nothing left and becomes "Kahraman".
  const Oyuncu a = katil("KB00001", "<b>Ali</b> & \"Veli\"");
  const Oyuncu b = katil("KC00001", "!!!");
  // A player is listed for others only after reporting a state, so both have to call once.
  durum(a);
  durum(b);
  const auto c = durum(bakan);
  std::set<std::string> adlar;
  for (const auto& e : c.j["o"]) adlar.insert(e["ad"].get<std::string>());
  EXPECT_EQ(adlar, (std::set<std::string>{"bAlib  Veli", "Kahraman"}));
}

TEST_P(Cekirdek, AdresBasinaKatilmaSinirli) {
  // Three a minute with a burst of three: the bucket starts with 3 tokens and regains one each
  // 20000 ms.
  s.ayar.katilDakika = s.ayar.katilPatlama = 3;
  for (int i = 0; i < 3; ++i) katil("KA0000" + std::to_string(i), "A", json::array(), "10.0.0.9");
  auto c = iste("katil", {{"kod", "KA00009"}, {"anahtar", anahtarYap("KA00009")}}, "10.0.0.9");
  EXPECT_EQ(c.durum, 429);
  EXPECT_FALSE(c.hata().empty());
  katil("KB00001", "B", json::array(), "10.0.0.10");  // another address is not affected
  saat += 20000;                                      // one join back per 20 s at 3 a minute
  katil("KA00009", "A", json::array(), "10.0.0.9");
  // The wait gave back one token and KA00009 has just used it. The refused attempt before the wait
  // had cost none.
  EXPECT_EQ(iste("katil", {{"kod", "KA00008"}, {"anahtar", anahtarYap("KA00008")}}, "10.0.0.9").durum, 429);
}

TEST_P(Cekirdek, SunucuDoluyken503) {
  s.ayar.azamiOyuncu = 2;
  katil("KA00001", "A", json::array(), "1");
  const Oyuncu b = katil("KB00001", "B", json::array(), "2");
  auto c = iste("katil", {{"kod", "KC00001"}, {"anahtar", anahtarYap("KC00001")}}, "3");
  EXPECT_EQ(c.durum, 503);
  // Leaving frees the place at once; the clock does not move before the next join.
  komut(b, "ayril");
  katil("KC00001", "C", json::array(), "3");
}

TEST_P(Cekirdek, CevabiYazilamayanKatilmaHicbirSeyBirakmaz) {
  // With a single place, a session left behind by the failed join would show as 503 in the last
  // step.
  s.ayar.azamiOyuncu = 1;
  s.davet = "http://caf\xE9.example/";  // not UTF-8: the reply cannot be written
  const auto c = iste("katil", {{"kod", "KA00001"}, {"anahtar", anahtarYap("KA00001")}});
  EXPECT_EQ(c.durum, 500);
  // The failure writes to the log, which TearDown would otherwise report.
  gunlukler.clear();
  // The new identity must be taken back as well, or the code would stay bound to a key whose owner
  // never received a reply.
  EXPECT_EQ(hesap->kimlikVar("KA00001"), false);
  EXPECT_EQ(json::parse(saglik(s, saat).govde)["n"], 0);
  // The faulty text would spoil the next join reply too.
  s.davet.clear();
  katil("KB00001", "B");  // the one place is still free
}

// ---- sessions

TEST_P(Cekirdek, OturumDenetimi) {
  const Oyuncu a = katil("KA00001", "Ali");
  Oyuncu yanlis = a;
  // Swaps one digit for another valid one, so length and form stay right and just the comparison
  // can refuse it.
  yanlis.gizli[0] = yanlis.gizli[0] == '0' ? '1' : '0';
  Oyuncu yok = a;
  // Well formed but given to nobody, which separates 404 for an unknown session from 403 for a
  // wrong secret.
  yok.id = std::string(32, '0');
  // The requests run while the table is being filled, in the order written; the loop below just
  // looks at the results. A missing or non-text secret is a 400, a wrong one a 403.
  const struct {
    const char* ad;
    Cevap c;
    int durum;
  } durumlar[] = {
      {"dogru", durum(a), 200},
      {"yanlis gizli", durum(yanlis), 403},
      {"kisa gizli", iste("durum", {{"id", a.id}, {"gizli", "ab"}}), 403},
      {"gizli yok", iste("durum", {{"id", a.id}}), 400},
      {"gizli sayi", iste("durum", {{"id", a.id}, {"gizli", 5}}), 400},
      {"bilinmeyen id", durum(yok), 404},
      {"yanlis gizliyle ayrilma", komut(yanlis, "ayril"), 403},
      {"yanlis gizliyle sohbet", komut(yanlis, "sohbet", {{"kod", "KB00001"}, {"metin", "x"}}), 403},
  };
  for (const auto& d : durumlar) EXPECT_EQ(d.c.durum, d.durum) << d.ad << " " << d.c.j;
  // The wrong secret was also tried with `ayril`, so this shows that it ended nothing.
  EXPECT_EQ(durum(a).durum, 200);  // still there after the refused calls
}

TEST_P(Cekirdek, SessizOturum15SaniyedeDuserArkadasiGiderGorur) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  arkadasYap(a, b);
  durum(a);
  durum(b);
  // Only b keeps calling.
  for (int i = 0; i < 15; ++i) {
    // Fifteen steps of 999 ms make 14985 ms, just under the limit, while no step leaves b silent
    // for long.
    saat += 999;
    EXPECT_EQ(durum(b).j["n"], 2);
  }
  auto c = durum(b);  // a silent for 14985 ms
  EXPECT_EQ(idler(c.j["o"]), std::set<std::string>{a.id});
  EXPECT_EQ(kodlar(c.j["ark"]), std::set<std::string>{a.kod});
  // 14985 + 15 is exactly 15000: the limit itself already counts as silent.
  saat += 15;  // a silent for 15000 ms
  c = durum(b);
  EXPECT_TRUE(c.j["o"].empty());
  EXPECT_TRUE(c.j["ark"].empty());
  EXPECT_EQ(c.j["n"], 1);
  // A late call does not revive the session; the player has to join again.
  c = durum(a);
  EXPECT_EQ(c.durum, 404);
  EXPECT_FALSE(c.hata().empty());
}

TEST_P(Cekirdek, AyrilmaOturumuHemenBitirir) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  durum(a);
  EXPECT_EQ(komut(a, "ayril").durum, 200);
  EXPECT_EQ(durum(a).durum, 404);
  const auto c = durum(b);
  EXPECT_TRUE(c.j["o"].empty());
  EXPECT_EQ(c.j["n"], 1);
  // The session is gone, so a second leave gets the 404 of an unknown id.
  EXPECT_EQ(komut(a, "ayril").durum, 404);
}

// ---- state exchange

TEST_P(Cekirdek, DurumDigerOyuncularinHerAlaniniVerir) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  const Oyuncu c = katil("KC00001", "Can");  // joined, no state yet
  // Each value differs from its default, so a field that gets lost on the way shows. The fractions
  // are exact in binary, so comparing them for equality is sound.
  const json bHal = {{"p", {10.5, 20, -30.25}},
                     {"y", -1.25},
                     {"h", "i"},
                     {"ip", {1, 2, 3}},
                     {"e", 7},
                     {"pu", 12345},
                     {"m", 2},
                     {"mc", 9}};
  ASSERT_EQ(durum(b, bHal).durum, 200);
  const auto cevap = durum(a);
  ASSERT_EQ(cevap.durum, 200);
  ASSERT_EQ(cevap.j["o"].size(), 1u);
  const json beklenen = {
      {"id", b.id}, {"ad", "Banu"}, {"k", 1},          {"kod", b.kod}, {"p", {10.5, 20, -30.25}},
      {"y", -1.25}, {"h", "i"},     {"ip", {1, 2, 3}}, {"e", 7},       {"pu", 12345},
      {"m", 2},     {"mc", 9}};
  // Compares the whole object, so an extra field would fail as well as a missing one.
  EXPECT_EQ(cevap.j["o"][0], beklenen);
  // The third player has reported no state: counted in `n`, but absent from the list of one above.
  EXPECT_EQ(cevap.j["n"], 3);
  for (const char* alan : {"ark", "gelen", "kabul", "msj"}) EXPECT_EQ(cevap.j[alan], json::array()) << alan;
  (void)c;
}

TEST_P(Cekirdek, HizliMesajSayaciDigerlerineGider) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  json h = hal(0, 0, 0);
  durum(a, h);
  EXPECT_EQ(durum(b).j["o"][0]["mc"], 0);
  h["m"] = 1;
  h["mc"] = 1;
  // The newer state replaces the stored entry as a whole, so b must see both changed fields in one
  // reply.
  durum(a, h);
  const auto c = durum(b);
  EXPECT_EQ(c.j["o"][0]["m"], 1);
  EXPECT_EQ(c.j["o"][0]["mc"], 1);
}

TEST_P(Cekirdek, DurumEnYakin64OyuncuyuVerir) {
  // Makes room for 71 joins from one address while the clock stands still.
  s.ayar.katilDakika = s.ayar.katilPatlama = 1000;
  const Oyuncu ben = katil("KA00000", "Ben");
  std::map<int, Oyuncu> uzakliga;  // distance -> player
  for (int i = 1; i <= 70; ++i) {
    char kod[8];
    std::snprintf(kod, sizeof kod, "KP%05d", i);
    const Oyuncu o = katil(kod, "P");
    // Shuffled distances 1..70 from (100, 0, 100).
    const int uzaklik = (i * 37) % 70 + 1;
    // 37 and 70 have no common factor, so i * 37 % 70 takes each value from 0 to 69 once: i = 1
    // gives distance 38, i = 2 gives 5, i = 70 gives 1. The order of joining therefore says
    // nothing about distance.
    durum(o, hal(100 + uzaklik, 0, 100));
    uzakliga[uzaklik] = o;
  }
  const auto enYakinlar = [&](int bas, int son) {
    std::set<std::string> k;
    for (int u = bas; u <= son; ++u) k.insert(uzakliga.at(u).id);
    return k;
  };
  // In the Redis store the search wants 64 + 9 = 73 hits and starts at a radius of 64. That holds
  // about 65 of the 71 indexed sessions, the caller included, so it doubles to 128, finds all 71
  // and stops. Distances 65 to 70 are then cut off after sorting.
  auto c = durum(ben, hal(100, 0, 100));
  EXPECT_EQ(c.j["o"].size(), 64u);
  EXPECT_EQ(idler(c.j["o"]), enYakinlar(1, 64));
  EXPECT_EQ(c.j["n"], 71);

  // The five nearest leave, one player moves close: the list follows.
  for (int u = 1; u <= 5; ++u) komut(uzakliga.at(u), "ayril");
  durum(uzakliga.at(70), hal(100, 0, 100.5));
  c = durum(ben, hal(100, 0, 100));
  // 65 others remain. Player 70 is now at 0.5 and comes first, followed by distances 6 to 68,
  // which are 63 players; together they fill the 64 places and 69 drops out.
  auto beklenen = enYakinlar(6, 68);
  beklenen.insert(uzakliga.at(70).id);
  EXPECT_EQ(idler(c.j["o"]), beklenen);
  EXPECT_EQ(c.j["o"][0]["id"], uzakliga.at(70).id);
  EXPECT_EQ(c.j["o"][0]["p"], json({100, 0, 100.5}));
  // 71 less the five who left; the caller is counted.
  EXPECT_EQ(c.j["n"], 66);
}

TEST_P(Cekirdek, GecersizDurumReddedilirSaklanmaz) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  // A valid state to begin with, so the end of the test can tell a refused state from a stored
  // one.
  ASSERT_EQ(durum(a, hal(1, 2, 3)).durum, 200);
  // A discarded JSON value, which no real field can hold, marks "remove this field"; `sil` below
  // is that marker.
  const auto degisik = [](const char* alan, json deger) {
    json h = hal(50, 50, 50);
    if (deger.is_discarded())
      h.erase(alan);
    else
      h[alan] = std::move(deger);
    return h;
  };
  const json sil = json(json::value_t::discarded);
  const struct {
    const char* ad;
    json hal;
  } durumlar[] = {
      {"p yok", degisik("p", sil)},
      {"p iki ogeli", degisik("p", {1, 2})},
      {"p metinli", degisik("p", {1, "2", 3})},
      {"p cok uzak", degisik("p", {1e7, 0, 0})},
      {"y yok", degisik("y", sil)},
      {"y metin", degisik("y", "1")},
      {"h bilinmeyen harf", degisik("h", "x")},
      {"h iki harf", degisik("h", "ss")},
      {"h sayi", degisik("h", 1)},
      {"ip iki ogeli", degisik("ip", {1, 2})},
      {"ip metin", degisik("ip", "yok")},
      {"e kesirli", degisik("e", 1.5)},
      {"pu metin", degisik("pu", "5")},
      {"pu cok buyuk", degisik("pu", 9007199254740992.0)},
      {"mc cok buyuk", degisik("mc", json(18446744073709551615ull))},
      {"m 5", degisik("m", 5)},
      {"m eksi", degisik("m", -1)},
      {"s dizi", json::array()},
  };
  // Two cases sit at the edges of number types: 9007199254740992 is 2 to the power 53, beyond
  // which a double no longer holds each whole number, and 18446744073709551615 is the largest
  // unsigned 64-bit value.
  for (const auto& d : durumlar) {
    const auto c = durum(a, d.hal);
    EXPECT_EQ(c.durum, 400) << d.ad;
    EXPECT_FALSE(c.hata().empty()) << d.ad;
  }
  // Numbers JSON cannot hold finitely.
  const auto c = ham("durum", "{\"id\":\"" + a.id + "\",\"gizli\":\"" + a.gizli +
                                  "\",\"s\":{\"p\":[1e400,0,0],\"y\":0,\"h\":\"s\"}}");
  // 1e400 is too large for a double, so it must be refused rather than become infinity.
  EXPECT_EQ(c.durum, 400);
  // Still the first position: none of the refused states has overwritten it.
  EXPECT_EQ(durum(b).j["o"][0]["p"], json({1, 2, 3}));
}

TEST_P(Cekirdek, DurumSecmeliAlanlarVarsayilanAlir) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  ASSERT_EQ(durum(a, {{"p", {1, 2, 3}}, {"y", 0}, {"h", "k"}}).durum, 200);
  // A request without a state is valid and just keeps the session alive and fetches the others.
  ASSERT_EQ(komut(b, "durum").durum, 200);  // no `s` at all
  const auto c = durum(b);
  EXPECT_EQ(c.j["o"][0]["ip"], nullptr);
  EXPECT_EQ(c.j["o"][0]["mc"], 0);
  // 4.0 passes as a whole number, unlike the 1.5 refused in the test above, and `e` may be
  // negative.
  EXPECT_EQ(durum(a, {{"p", {1, 2, 3}}, {"y", 0}, {"h", "d"}, {"pu", 4.0}, {"e", -2}}).durum, 200);
}

// ---- friends

TEST_P(Cekirdek, ArkadaslikIstekKabulAkisi) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  EXPECT_EQ(komut(a, "istek", {{"kod", b.kod}}).j, json::object());
  EXPECT_EQ(komut(a, "istek", {{"kod", b.kod}}).j, json::object());  // twice is once
  auto c = durum(b);
  EXPECT_EQ(c.j["gelen"], json::parse(R"([{"kod":"KA00001","ad":"Ali"}])"));
  EXPECT_EQ(durum(b).j["gelen"].size(), 1u);  // still pending
  EXPECT_TRUE(durum(a).j["gelen"].empty());
  EXPECT_TRUE(durum(a).j["ark"].empty());

  EXPECT_EQ(komut(b, "yanit", {{"kod", a.kod}, {"kabul", true}}).j, json::object());
  // One reply is kept for both checks below, because reading it empties `kabul`; a second request
  // would find nothing there.
  c = durum(a);
  EXPECT_EQ(c.j["kabul"], json::parse(R"([{"kod":"KB00001","ad":"Banu"}])"));
  EXPECT_EQ(c.j["ark"], json::parse(R"([{"kod":"KB00001","ad":"Banu"}])"));
  EXPECT_TRUE(durum(a).j["kabul"].empty());  // told once
  c = durum(b);
  EXPECT_TRUE(c.j["gelen"].empty());
  EXPECT_EQ(kodlar(c.j["ark"]), std::set<std::string>{a.kod});
  // Once they are friends, asking again from either side opens no new request and says so.
  EXPECT_EQ(komut(a, "istek", {{"kod", b.kod}}).j, json::parse(R"({"zaten":true})"));
  EXPECT_EQ(komut(b, "istek", {{"kod", a.kod}}).j, json::parse(R"({"zaten":true})"));
}

TEST_P(Cekirdek, ReddedilenIstekArkadaslikYapmaz) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  komut(a, "istek", {{"kod", b.kod}});
  EXPECT_EQ(komut(b, "yanit", {{"kod", a.kod}, {"kabul", false}}).j, json::object());
  EXPECT_TRUE(durum(b).j["gelen"].empty());
  // The sender is not told of the refusal; the reply simply shows no acceptance and no friend.
  const auto c = durum(a);
  EXPECT_TRUE(c.j["kabul"].empty());
  EXPECT_TRUE(c.j["ark"].empty());
  EXPECT_FALSE(
      komut(b, "yanit", {{"kod", a.kod}, {"kabul", true}}).hata().empty());  // nothing left to accept
  EXPECT_TRUE(durum(a).j["ark"].empty());
}

TEST_P(Cekirdek, CaprazIstekIkisiniArkadasYapar) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  komut(a, "istek", {{"kod", b.kod}});
  // The request meets one waiting in the other direction and counts as accepting it, so no `yanit`
  // is needed. The first sender hears of it in `kabul`, just as after a normal acceptance.
  EXPECT_EQ(komut(b, "istek", {{"kod", a.kod}}).j, json::object());
  auto c = durum(a);
  EXPECT_EQ(kodlar(c.j["ark"]), std::set<std::string>{b.kod});
  EXPECT_EQ(kodlar(c.j["kabul"]), std::set<std::string>{b.kod});
  c = durum(b);
  EXPECT_EQ(kodlar(c.j["ark"]), std::set<std::string>{a.kod});
  EXPECT_TRUE(c.j["gelen"].empty());
}

TEST_P(Cekirdek, CevrimdisiKodaIstekGirinceGorulur) {
  const Oyuncu b = katil("KB00001", "Banu");
  // With b gone the presence has nowhere to keep the request, so it can reach the later join only
  // through the accounts.
  EXPECT_EQ(komut(b, "ayril").durum, 200);
  const Oyuncu a = katil("KA00001", "Ali");
  EXPECT_EQ(komut(a, "istek", {{"kod", b.kod}}).j, json::object());
  const Oyuncu b2 = katil("KB00001", "Banu");
  EXPECT_EQ(durum(b2).j["gelen"], json::parse(R"([{"kod":"KA00001","ad":"Ali"}])"));
}

TEST_P(Cekirdek, IstekRetleri) {
  const Oyuncu a = katil("KA00001", "Ali");
  const struct {
    const char* ad;
    json ek;
    int durum;
  } durumlar[] = {
      {"bilinmeyen kod", {{"kod", "KZZZZZZ"}}, 200},
      {"kendi kodu", {{"kod", "KA00001"}}, 200},
      {"bicimsiz kod", {{"kod", "abc"}}, 200},
      {"kod yok", json::object(), 400},
      {"kod sayi", {{"kod", 5}}, 400},
  };
  // A text that is no usable code gets 200 with an error for the player to read; a missing or
  // non-text `kod` is a malformed request and gets 400.
  for (const auto& d : durumlar) {
    const auto c = komut(a, "istek", d.ek);
    EXPECT_EQ(c.durum, d.durum) << d.ad;
    EXPECT_FALSE(c.hata().empty()) << d.ad;
  }
  const struct {
    const char* ad;
    json ek;
  } yanitlar[] = {
      {"istek yok", {{"kod", "KZZZZZZ"}, {"kabul", true}}},
      {"kabul eksik", {{"kod", "KZZZZZZ"}}},
      {"kabul metin", {{"kod", "KZZZZZZ"}, {"kabul", "evet"}}},
  };
  for (const auto& d : yanitlar) EXPECT_FALSE(komut(a, "yanit", d.ek).hata().empty()) << d.ad;
}

TEST_P(Cekirdek, KatilirkenKarsilikliListeArkadasligiGeriGetirir) {
  // All three codes are registered first, as entries in a list that name an unregistered code do
  // not count.
  katil("KA00001", "Ali");
  katil("KB00001", "Banu");
  katil("KC00001", "Can");
  varligiYenile();
  // Both list each other: friends. Only one side lists: nothing.
  const Oyuncu a = katil("KA00001", "Ali", {"KB00001", "KC00001"});
  // So far a has listed b, but b has not joined with a list of its own, so nothing is mutual yet.
  EXPECT_TRUE(durum(a).j["ark"].empty());
  const Oyuncu b = katil("KB00001", "Banu", {"KA00001"});
  const Oyuncu c = katil("KC00001", "Can", json::array());
  // The friendship came about when b joined, while a was already online, so the live friend set of
  // a had to be updated as well.
  EXPECT_EQ(kodlar(durum(a).j["ark"]), std::set<std::string>{"KB00001"});
  EXPECT_EQ(kodlar(durum(b).j["ark"]), std::set<std::string>{"KA00001"});
  EXPECT_TRUE(durum(c).j["ark"].empty());
  // a listed c without being listed back, which gives c no right to the position of a.
  EXPECT_FALSE(komut(c, "git", {{"kod", a.kod}}).hata().empty());
}

TEST_P(Cekirdek, ArkadaslikYenidenBaslatmadaKalir) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  arkadasYap(a, b);
  const Oyuncu c = katil("KC00001", "Can");
  // Leaves a pending request behind, to show below that requests outlive the restart as
  // friendships do.
  komut(c, "istek", {{"kod", a.kod}});

  // A new server over the same storage.
  varligiYenile();
  saat += 60000;
  // The binding of code and key comes from the accounts, so a restart does not free the code for
  // another key.
  EXPECT_EQ(iste("katil", {{"kod", "KA00001"}, {"anahtar", anahtarYap("x")}}).durum, 409);
  const Oyuncu a2 = katil("KA00001", "Ali");
  const Oyuncu b2 = katil("KB00001", "Banu");
  durum(b2, hal(5, 6, 7));
  const auto cevap = durum(a2);
  EXPECT_EQ(kodlar(cevap.j["ark"]), std::set<std::string>{b2.kod});
  // The sender has not joined again; the request and its name are read from the accounts.
  EXPECT_EQ(kodlar(cevap.j["gelen"]), std::set<std::string>{c.kod});
  EXPECT_EQ(komut(a2, "git", {{"kod", b2.kod}}).j, json::parse(R"({"p":[5.0,6.0,7.0]})"));
}

TEST_P(Cekirdek, SilmekKodunVarOlupOlmadiginiSoylemez) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  const Oyuncu c = katil("KC00001", "Can");
  arkadasYap(a, b);
  // A friend, a stranger and a code nobody holds: the same answer.
  for (const char* kod : {"KB00001", "KC00001", "KZZZZZZ"}) {
    const auto r = komut(a, "sil", {{"kod", kod}});
    EXPECT_EQ(r.durum, 200) << kod;
    EXPECT_EQ(r.j, json::object()) << kod;
  }
  EXPECT_TRUE(durum(a).j["ark"].empty());
  // Asking to remove an unknown code must not register it either.
  EXPECT_EQ(hesap->kimlikVar("KZZZZZZ"), false);
  (void)c;
}

// An ex-friend who is offline at the removal hears it once, at the next join; lists that still
// name each other do not bring the friendship back, a later accepted request does.
TEST_P(Cekirdek, SilmeCevrimdisiEskiArkadasaBirKezGiderListelerGeriGetirmez) {
  Oyuncu a = katil("KA00001", "Ali");
  Oyuncu b = katil("KB00001", "Banu");
  arkadasYap(a, b);
  // Offline at the removal, so the notice has to wait in the accounts.
  EXPECT_EQ(komut(b, "ayril").durum, 200);
  EXPECT_EQ(komut(a, "sil", {{"kod", b.kod}}).j, json::object());

  // The list sent along still names the former friend, as a client that missed the removal would
  // send it.
  b = katil("KB00001", "Banu", {"KA00001"});
  auto c = durum(b);
  EXPECT_EQ(c.j["silindi"], json::parse(R"([{"kod":"KA00001","ad":"Ali"}])"));
  EXPECT_TRUE(c.j["ark"].empty());
  // The field is left out when there is nothing to tell, unlike `kabul` and `msj`, which are then
  // empty lists.
  EXPECT_FALSE(durum(b).j.contains("silindi"));  // told once
  b = katil("KB00001", "Banu", {"KA00001"});
  EXPECT_FALSE(durum(b).j.contains("silindi"));  // and not again at a later join

  // Both stored lists still name each other, on this server and on a new one.
  for (const bool yeniSunucu : {false, true}) {
    if (yeniSunucu) varligiYenile();
    saat += 1000;
    // Now both lists name each other, which would make friends of two players with no removal
    // between them.
    a = katil("KA00001", "Ali", {"KB00001"});
    b = katil("KB00001", "Banu", {"KA00001"});
    EXPECT_TRUE(durum(a).j["ark"].empty()) << yeniSunucu;
    EXPECT_TRUE(durum(b).j["ark"].empty()) << yeniSunucu;
    // The entry is not even stored, so it cannot take effect later.
    EXPECT_EQ(hesap->listede("KA00001", "KB00001"), false) << yeniSunucu;
  }

  // A request accepted later makes them friends again, on a new server too.
  arkadasYap(b, a);
  EXPECT_EQ(kodlar(durum(a).j["ark"]), std::set<std::string>{b.kod});
  // The accepted request has to lift the block in the accounts too, not just in the live friend
  // set.
  varligiYenile();
  a = katil("KA00001", "Ali", {"KB00001"});
  b = katil("KB00001", "Banu", {"KA00001"});
  EXPECT_EQ(kodlar(durum(a).j["ark"]), std::set<std::string>{b.kod});
}

TEST_P(Cekirdek, SilmeCevrimiciEskiArkadasaBirKezGiderBekleyenSinirli) {
  // Heard live, then not again at the next join.
  const Oyuncu a = katil("KA00001", "Ali");
  Oyuncu b = katil("KB00001", "Banu");
  arkadasYap(a, b);
  komut(a, "sil", {{"kod", b.kod}});
  // Delivery to a live session also settles the stored notice, or the join below would repeat it.
  EXPECT_EQ(durum(b).j["silindi"], json::parse(R"([{"kod":"KA00001","ad":"Ali"}])"));
  b = katil("KB00001", "Banu");
  EXPECT_FALSE(durum(b).j.contains("silindi"));

  // At most 100 notices wait for a code; the oldest go.
  for (int i = 0; i < 101; ++i) {
    const std::string kod = "KX00" + std::to_string(100 + i);
    ASSERT_TRUE(hesap->arkadasYap(kod, "KC00001")) << hesap->hata;
    ASSERT_TRUE(hesap->arkadasSil(kod, "X", "KC00001")) << hesap->hata;
  }
  const auto bekleyen = hesap->silinmeler("KC00001");
  ASSERT_TRUE(bekleyen);
  ASSERT_EQ(bekleyen->size(), 100u);
  EXPECT_EQ(bekleyen->front().kod, "KX00101");
  EXPECT_EQ(bekleyen->back().kod, "KX00200");
}

// ---- teleport and chat

TEST_P(Cekirdek, GitVeSohbetYalnizcaCevrimiciKarsilikliArkadasa) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  const Oyuncu c = katil("KC00001", "Can");
  const Oyuncu d = katil("KD00001", "Deniz");
  arkadasYap(a, b);
  komut(a, "istek", {{"kod", c.kod}});  // one-sided
  // `git` answers with a reported position, so the targets need one before they are asked for.
  durum(b, hal(4, 5, 6));
  durum(c, hal(7, 8, 9));

  EXPECT_EQ(komut(a, "git", {{"kod", b.kod}}).j, json::parse(R"({"p":[4.0,5.0,6.0]})"));
  EXPECT_EQ(komut(a, "sohbet", {{"kod", b.kod}, {"metin", "selam"}}).j, json::object());
  EXPECT_EQ(durum(b).j["msj"], json::parse(R"([{"kod":"KA00001","ad":"Ali","metin":"selam"}])"));
  EXPECT_TRUE(durum(b).j["msj"].empty());  // delivered once

  // Not friends (one-sided, or strangers), or asking on someone else's behalf.
  for (const auto& [kimden, kime] : {std::pair{a, c}, std::pair{c, a}, std::pair{d, a}, std::pair{d, b}}) {
    EXPECT_FALSE(komut(kimden, "git", {{"kod", kime.kod}}).hata().empty()) << kimden.ad << ">" << kime.ad;
    EXPECT_FALSE(komut(kimden, "sohbet", {{"kod", kime.kod}, {"metin", "x"}}).hata().empty());
    // The refusal must not carry the position beside the error text.
    EXPECT_EQ(komut(kimden, "git", {{"kod", kime.kod}}).j.count("p"), 0u);
  }
  // None of the refused messages may have reached a queue.
  for (const auto& o : {a, b, c}) EXPECT_TRUE(durum(o).j["msj"].empty()) << o.ad;

  // A friend who left.
  komut(b, "ayril");
  EXPECT_EQ(komut(a, "git", {{"kod", b.kod}}).hata(), "Arkadaşın şu an çevrimiçi değil");
  EXPECT_EQ(komut(a, "sohbet", {{"kod", b.kod}, {"metin", "x"}}).hata(), "Arkadaşın şu an çevrimiçi değil");
}

TEST_P(Cekirdek, SohbetMetinSinirlari) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  arkadasYap(a, b);
  durum(b);
  std::string ikiYuz;
  // This letter takes two bytes in UTF-8, so the text has 200 characters in 400 bytes: the limit
  // counts characters.
  for (int i = 0; i < 200; ++i) ikiYuz += "ş";
  const struct {
    const char* ad;
    json metin;
    bool gider;
  } durumlar[] = {
      {"bos", "", false},
      {"bosluk", "   ", false},
      {"200 karakter", ikiYuz, true},
      {"201 karakter", ikiYuz + "a", false},
      {"bir karakter", "a", true},
      {"sayi", 5, false},
  };
  for (const auto& d : durumlar) {
    // Two seconds restore up to two tokens, so the chat limit cannot be what refuses a text.
    saat += 2000;
    const auto c = komut(a, "sohbet", {{"kod", b.kod}, {"metin", d.metin}});
    EXPECT_EQ(c.hata().empty(), d.gider) << d.ad << " " << c.j;
    EXPECT_EQ(durum(b).j["msj"].size(), d.gider ? 1u : 0u) << d.ad;
  }
}

TEST_P(Cekirdek, IsaretlemeDuzMetinOlarakAynenGider) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  arkadasYap(a, b);
  durum(b);
  // Holds tags, quotes, an entity, a backslash and a character of four UTF-8 bytes. It must come
  // back byte for byte, as neither stripping nor escaping belongs to the server here.
  const std::string metin = "<img src=x onerror=\"alert(1)\"> &amp; </script>\\ \xF0\x9F\x98\x80";
  EXPECT_EQ(komut(a, "sohbet", {{"kod", b.kod}, {"metin", metin}}).j, json::object());
  const Yanit y = yanitla(s, "durum", json{{"id", b.id}, {"gizli", b.gizli}}.dump(), "x", saat);
  const json j = json::parse(y.govde);  // throws when the encoding is broken
  EXPECT_EQ(j["msj"][0]["metin"], metin);
}

TEST_P(Cekirdek, SohbetSaniyedeBirBesPatlama) {
  const Oyuncu a = katil("KA00001", "Ali");
  const Oyuncu b = katil("KB00001", "Banu");
  arkadasYap(a, b);
  durum(b);
  // The clock stands still, so these five use up the whole burst and the sixth below is refused.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(komut(a, "sohbet", {{"kod", b.kod}, {"metin", "m"}}).durum, 200) << i;
  auto c = komut(a, "sohbet", {{"kod", b.kod}, {"metin", "m"}});
  EXPECT_EQ(c.durum, 429);
  EXPECT_FALSE(c.hata().empty());
  saat += 1000;
  EXPECT_EQ(komut(a, "sohbet", {{"kod", b.kod}, {"metin", "m"}}).durum, 200);
  EXPECT_EQ(komut(a, "sohbet", {{"kod", b.kod}, {"metin", "m"}}).durum, 429);
  // Five from the burst and one after the wait; the two refused messages were not queued.
  EXPECT_EQ(durum(b).j["msj"].size(), 6u);
}

TEST_P(Cekirdek, ArkadaslikIstegiDakikadaOn) {
  // Raises just the join limit, for 13 joins from one address; the request limit under test keeps
  // its default.
  s.ayar.katilDakika = s.ayar.katilPatlama = 100;
  const Oyuncu a = katil("KA00000", "Ali");
  std::vector<Oyuncu> digerleri;
  for (int i = 1; i <= 12; ++i) {
    char kod[8];
    std::snprintf(kod, sizeof kod, "KB%05d", i);
    digerleri.push_back(katil(kod, "B"));
  }
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(komut(a, "istek", {{"kod", digerleri[i].kod}}).j, json::object()) << i;
  auto c = komut(a, "istek", {{"kod", digerleri[10].kod}});
  EXPECT_EQ(c.durum, 429);
  EXPECT_FALSE(c.hata().empty());
  EXPECT_TRUE(durum(digerleri[10]).j["gelen"].empty());
  // Ten a minute is one each 6000 ms, so exactly one more request passes and the next is refused
  // again.
  saat += 6000;
  EXPECT_EQ(komut(a, "istek", {{"kod", digerleri[10].kod}}).j, json::object());
  EXPECT_EQ(komut(a, "istek", {{"kod", digerleri[11].kod}}).durum, 429);
}

// ---- search

TEST_P(Cekirdek, AramaKurallari) {
  s.ayar.katilDakika = s.ayar.katilPatlama = 100;
  const Oyuncu ben = katil("KA00000", "Aliye");
  const char* adlar[][2] = {{"KB00001", "Ali"},  {"KB00002", "ALİ"},  {"KB00003", "Alper"},
                            {"KB00004", "IŞIK"}, {"KB00005", "Işıl"}, {"KB00006", "kemal"},
                            {"KB00007", "ISIK"}};
  for (const auto& [kod, ad] : adlar) katil(kod, ad);
  // Joined and left again, so the name is known to the accounts but must not be found.
  komut(katil("KB00008", "Gidiyor"), "ayril");
  // Joins name and code into one text, so a match with the right name but the wrong player would
  // show.
  const auto ara = [&](const std::string& q) {
    const auto c = komut(ben, "ara", {{"q", q}});
    EXPECT_EQ(c.hata(), "") << q;
    std::set<std::string> bulunan;
    for (const auto& e : c.j["sonuc"])
      bulunan.insert(e["ad"].get<std::string>() + "/" + e["kod"].get<std::string>());
    return bulunan;
  };
  using K = std::set<std::string>;
  EXPECT_EQ(ara("ali"), (K{"Ali/KB00001", "ALİ/KB00002"}));  // never the caller, İ folds to i
  // Matches anywhere in the name, hence "kemal" too, and capitals in the query make no difference.
  EXPECT_EQ(ara("AL"), (K{"Ali/KB00001", "ALİ/KB00002", "Alper/KB00003", "kemal/KB00006"}));
  EXPECT_EQ(ara("ışı"), (K{"IŞIK/KB00004", "Işıl/KB00005"}));
  EXPECT_EQ(ara("ISI"), (K{"ISIK/KB00007"}));  // I folds to ı
  // Surrounding spaces are cut off, and a code is found in either case.
  EXPECT_EQ(ara(" kb00006 "), (K{"kemal/KB00006"}));
  EXPECT_EQ(ara("KB00006"), (K{"kemal/KB00006"}));
  EXPECT_EQ(ara("KA00000"), K{});
  EXPECT_EQ(ara("gidiyor"), K{});
  EXPECT_EQ(ara("KB0000"), K{});  // codes match whole only

  const struct {
    // One letter is too short even with spaces around it, and 17 are too many; both give 200 with
    // an error text. The 16 letters in the last check are still accepted.
    json q;
    int durum;
  } retler[] = {{"a", 200}, {"  a  ", 200}, {"abcdefghijklmnopq", 200}, {5, 400}};
  for (const auto& r : retler) {
    const auto c = komut(ben, "ara", {{"q", r.q}});
    EXPECT_EQ(c.durum, r.durum) << r.q;
    EXPECT_FALSE(c.hata().empty()) << r.q;
  }
  EXPECT_EQ(komut(ben, "ara", {{"q", "abcdefghijklmnop"}}).hata(), "");
}

TEST_P(Cekirdek, AramaEnFazlaOnSonuc) {
  s.ayar.katilDakika = s.ayar.katilPatlama = 100;
  const Oyuncu ben = katil("KA00000", "Ben");
  for (int i = 1; i <= 12; ++i) {
    char kod[8];
    std::snprintf(kod, sizeof kod, "KB%05d", i);
    katil(kod, "Oyuncu" + std::to_string(i));
  }
  // Twelve players match, so the ten come from the limit and not from a lack of names.
  EXPECT_EQ(komut(ben, "ara", {{"q", "oyuncu"}}).j["sonuc"].size(), 10u);
}

// The values are compared by `paylasimli` to choose the stores and also become the suffix of each
// test name, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Depolar, Cekirdek, ::testing::Values("bellek", "paylasimli"),
                         [](const auto& bilgi) { return std::string(bilgi.param); });

}  // namespace
}  // namespace zirpa
