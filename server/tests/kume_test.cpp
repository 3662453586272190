// Several server programs on one Redis and one PostgreSQL act as one server: players on different
// servers meet, befriend, chat and teleport; a player may reach any server; killing one loses
// nothing. Behind HAProxy each client is counted by its own address, and a forged forwarded address
// counts for nothing. A store that goes away costs 503s, not the servers, which recover by themselves.
#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#include "depo_adresleri.hpp"
#include "sinama.hpp"

namespace {

using namespace sinama;
namespace fs = std::filesystem;

using depo_adresleri::oku;

std::string anahtarNo(int n) {
  char a[49];
  std::snprintf(a, sizeof a, "%048x", n);
  return a;
}

struct Oyuncu {
  std::string kod, id, gizli;
};

json kimlik(const Oyuncu& o, json ek = json::object()) {
  ek["id"] = o.id;
  ek["gizli"] = o.gizli;
  return ek;
}

json hal(double x, double z) {
  return {{"p", {x, 1.5, z}}, {"y", 0},  {"h", "k"}, {"ip", nullptr},
          {"e", 0},           {"pu", 0}, {"m", 0},   {"mc", 0}};
}

Oyuncu katil(int port, const std::string& kod, int no, const char* kaynak = YEREL) {
  const auto c =
      api(port, "katil", {{"ad", "Oyuncu" + std::to_string(no)}, {"kod", kod}, {"anahtar", anahtarNo(no)}},
          kaynak);
  EXPECT_EQ(c.durum, 200) << c.govde;
  return {kod, c.j().value("id", ""), c.j().value("gizli", "")};
}

std::set<std::string> kodlar(const json& liste) {
  std::set<std::string> k;
  for (const auto& e : liste) k.insert(e.value("kod", ""));
  return k;
}

// Waits until `kosul` holds, at most `saniye`.
template <class F>
bool bekle(F kosul, int saniye = 20) {
  const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(saniye);
  while (!kosul()) {
    if (std::chrono::steady_clock::now() > son) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

std::size_t sayi(const std::vector<std::string>& satirlar, const std::string& parca) {
  return static_cast<std::size_t>(std::count_if(satirlar.begin(), satirlar.end(), [&](const std::string& s) {
    return s.find(parca) != std::string::npos;
  }));
}

struct Kume : ::testing::Test {
  fs::path klasor;
  std::string redis, pg;
  std::vector<std::unique_ptr<Surec>> sunucular;
  std::string kendiDepolari;  // stores this test started itself, stopped whatever happens

  void SetUp() override {
    klasor = fs::temp_directory_path() / ("zirpa-kume-" + std::to_string(getpid()));
    fs::remove_all(klasor);
    fs::create_directories(klasor);
  }
  void TearDown() override {
    for (auto& s : sunucular) durdur(*s);
    if (!kendiDepolari.empty()) {
      EXPECT_EQ(std::system((std::string(DEPOLAR_BETIGI) + " durdur " + kendiDepolari).c_str()), 0);
    }
    fs::remove_all(klasor);
  }
  // The test command's shared stores: Redis database `db` (one per test, so tests run side by side)
  // and a schema of its own.
  bool ortakDepolar(int db) {
    const char* dosya = std::getenv("ZIRPA_TEST_DEPOLAR");
    std::string neden = "ZIRPA_TEST_DEPOLAR is not set (run the tests through ctest)";
    const auto a = dosya ? oku(dosya, neden) : std::nullopt;
    if (!a) return false;
    redis = a->first + "/" + std::to_string(db);
    pg = depo_adresleri::sema(a->second, "k" + std::to_string(getpid()));
    return true;
  }
  Surec& sunucu(std::vector<std::string> ek = {}) {
    sunucular.push_back(std::make_unique<Surec>());
    std::vector<std::string> s = {"--redis", redis,    "--postgres",
                                  pg,        "--page", (klasor / "yok.html").string()};
    s.insert(s.end(), ek.begin(), ek.end());
    baslat(*sunucular.back(), s);
    return *sunucular.back();
  }
};

// Skips (with the reason) when the shared stores could not be started here.
#define ORTAK_DEPOLAR(db)                                                                          \
  do {                                                                                             \
    const char* dosya = std::getenv("ZIRPA_TEST_DEPOLAR");                                         \
    std::string neden = "ZIRPA_TEST_DEPOLAR is not set (run the tests through ctest)";             \
    if (!dosya || !oku(dosya, neden)) GTEST_SKIP() << "shared stores not running: " << neden; \
    ASSERT_TRUE(ortakDepolar(db));                                                                 \
  } while (0)

TEST_F(Kume, IkiSunucuTekOyunGibiDavranir) {
  ORTAK_DEPOLAR(1);
  Surec& a = sunucu();
  Surec& b = sunucu();
  ASSERT_FALSE(HasFatalFailure());
  const int A = a.port, B = b.port;

  // Two players on different servers see each other.
  const Oyuncu ali = katil(A, "KALI001", 1);
  const Oyuncu banu = katil(B, "KBANU01", 2);
  ASSERT_EQ(api(A, "durum", kimlik(ali, {{"s", hal(0, 0)}})).durum, 200);
  auto c = api(B, "durum", kimlik(banu, {{"s", hal(3, 4)}})).j();
  ASSERT_EQ(c["o"].size(), 1u) << c;
  EXPECT_EQ(c["o"][0]["kod"], ali.kod);
  EXPECT_EQ(c["n"], 2);
  c = api(A, "durum", kimlik(ali, {{"s", hal(0, 0)}})).j();
  ASSERT_EQ(c["o"].size(), 1u) << c;
  EXPECT_EQ(c["o"][0]["p"], json({3, 1.5, 4}));

  // Friend codes through one server, the answer through the other: each side hears within one poll.
  EXPECT_EQ(api(A, "istek", kimlik(ali, {{"kod", banu.kod}})).j(), json::object());
  EXPECT_EQ(kodlar(api(B, "durum", kimlik(banu, {{"s", hal(3, 4)}})).j()["gelen"]),
            std::set<std::string>{ali.kod});
  EXPECT_EQ(api(B, "yanit", kimlik(banu, {{"kod", ali.kod}, {"kabul", true}})).j(), json::object());
  c = api(A, "durum", kimlik(ali, {{"s", hal(0, 0)}})).j();
  EXPECT_EQ(kodlar(c["kabul"]), std::set<std::string>{banu.kod});
  EXPECT_EQ(kodlar(c["ark"]), std::set<std::string>{banu.kod});

  // Chat and teleport across servers.
  EXPECT_EQ(api(A, "sohbet", kimlik(ali, {{"kod", banu.kod}, {"metin", "selam"}})).j(), json::object());
  c = api(B, "durum", kimlik(banu, {{"s", hal(3, 4)}})).j();
  ASSERT_EQ(c["msj"].size(), 1u) << c;
  EXPECT_EQ(c["msj"][0]["metin"], "selam");
  EXPECT_EQ(api(B, "git", kimlik(banu, {{"kod", ali.kod}})).j(), json::parse(R"({"p":[0.0,1.5,0.0]})"));

  // Alternating servers: the session holds, and so does the chat limit (5 at once, 1 a second).
  int kabul = 0, red = 0;
  for (int i = 0; i < 8; ++i) {
    const int port = i % 2 ? A : B;
    EXPECT_EQ(api(port, "durum", kimlik(ali, {{"s", hal(0, 0)}})).durum, 200) << i;
    const auto s = api(port, "sohbet", kimlik(ali, {{"kod", banu.kod}, {"metin", "m"}}));
    (s.durum == 200 ? kabul : red)++;
  }
  EXPECT_LE(kabul, 5);  // one went above; the bucket may have refilled one token meanwhile
  EXPECT_GE(red, 2);

  // One server dies: nothing of the friendship is lost, and its player carries on through the other.
  kill(a.pid, SIGKILL);
  ASSERT_TRUE(bitmesiniBekle(a, 20));
  c = api(B, "durum", kimlik(ali, {{"s", hal(1, 1)}})).j();
  EXPECT_EQ(kodlar(c["ark"]), std::set<std::string>{banu.kod}) << c;
  EXPECT_EQ(api(B, "istek", kimlik(ali, {{"kod", banu.kod}})).j(), json::parse(R"({"zaten":true})"));
  const Surec& yeni = sunucu();
  EXPECT_EQ(kodlar(api(yeni.port, "durum", kimlik(banu, {{"s", hal(3, 4)}})).j()["ark"]),
            std::set<std::string>{ali.kod});
}

TEST_F(Kume, HaproxyArkasindaHerIstemciKendiAdresiyleSayilir) {
  ORTAK_DEPOLAR(2);
  // Three joins a minute per address; the balancer at 127.0.0.1 is the only trusted one.
  sunucular.push_back(std::make_unique<Surec>());
  Surec& kume = *sunucular.back();
  surecAc(kume,
          {"--servers", "2", "--redis", redis, "--postgres", pg, "--page", (klasor / "yok.html").string(),
           "--logs", klasor.string(), "--", "--joins-per-minute", "3"},
          KUME_BETIGI);
  std::vector<int> arkadakiler;
  int on = 0;
  ASSERT_TRUE(bekle([&] {
    for (const auto& s : satirlar(kume)) {
      if (s.rfind("listening on http://127.0.0.1:", 0) == 0) on = std::stoi(s.substr(30));
    }
    return on != 0 || kume.pid <= 0;
  }));
  ASSERT_NE(on, 0);
  for (const auto& s : satirlar(kume))
    if (s.rfind("server ", 0) == 0) arkadakiler.push_back(std::stoi(s.substr(s.find("127.0.0.1:") + 10)));
  ASSERT_EQ(arkadakiler.size(), 2u);

  const auto katilis = [&](int port, int no, const char* kaynak, const char* sahte = nullptr) {
    std::vector<std::pair<std::string, std::string>> ek;
    if (sahte) ek.push_back({"X-Forwarded-For", sahte});
    const json g = {{"kod", "KH" + std::to_string(10000 + no)}, {"anahtar", anahtarNo(100 + no)}};
    return gonder(port, http::verb::post, "/api/zirpa/katil", g.dump(), ek, kaynak).durum;
  };
  // Through the balancer (round robin over both servers): one client's fourth join is refused,
  // whatever address it claims; another client is not affected.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(katilis(on, i, "127.0.0.2"), 200) << i;
  EXPECT_EQ(katilis(on, 3, "127.0.0.2"), 429);
  EXPECT_EQ(katilis(on, 4, "127.0.0.2", "203.0.113.7"), 429);
  EXPECT_EQ(katilis(on, 5, "127.0.0.3"), 200);

  // Straight to a server, a forged forwarded address counts for nothing: the peer's own does.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(katilis(arkadakiler[0], 10 + i, "127.0.0.4", "198.51.100.1"), 200) << i;
  EXPECT_EQ(katilis(arkadakiler[1], 13, "127.0.0.4", "198.51.100.2"), 429);
}

TEST_F(Kume, DepoGidinceSunucular503VerirDonunceKendiliginden) {
  // Its own Redis and PostgreSQL, to stop them without disturbing other tests.
  const std::string depolar = (klasor / "depolar").string();
  kendiDepolari = depolar;
  ASSERT_EQ(std::system((std::string(DEPOLAR_BETIGI) + " baslat " + depolar + " >/dev/null").c_str()), 0);
  std::string neden;
  const auto a = oku(depolar + "/adresler", neden);
  if (!a) GTEST_SKIP() << "shared stores not running: " << neden;
  redis = a->first;
  pg = a->second;
  const auto depo = [&](const char* eylem) {
    return std::system((std::string(DEPOLAR_BETIGI) + " " + eylem + " " + depolar).c_str());
  };
  Surec& s1 = sunucu({"--joins-per-minute", "100000"});
  Surec& s2 = sunucu({"--joins-per-minute", "100000"});
  ASSERT_FALSE(HasFatalFailure());

  // Players poll both servers without pause while the stores come and go.
  std::atomic<bool> dur{false};
  std::atomic<int> tamam{0}, yok{0}, baska{0};
  std::mutex kilit;
  std::string sonHata;
  std::vector<std::thread> oyuncular;
  for (int n = 0; n < 2; ++n) {
    oyuncular.emplace_back([&, n] {
      Oyuncu o;
      for (int i = 0; !dur; ++i) {
        const int port = i % 2 ? s1.port : s2.port;
        try {
          if (o.id.empty()) {
            const auto c =
                api(port, "katil", {{"kod", "KY0000" + std::to_string(n)}, {"anahtar", anahtarNo(n + 7)}});
            if (c.durum == 200) o = {"", c.j()["id"], c.j()["gizli"]};
            (c.durum == 200 ? tamam : c.durum == 503 ? yok : baska)++;
            if (c.durum == 503) {
              std::lock_guard<std::mutex> k(kilit);
              sonHata = c.govde;
            }
            continue;
          }
          const auto c = api(port, "durum", kimlik(o, {{"s", hal(n, n)}}));
          if (c.durum == 404) o.id.clear();  // Redis came back empty: join again
          if (c.durum == 503) {
            std::lock_guard<std::mutex> k(kilit);
            sonHata = c.govde;
          }
          (c.durum == 200 ? tamam : c.durum == 503 ? yok : c.durum == 404 ? tamam : baska)++;
        } catch (const std::exception&) {
          baska++;
        }
      }
    });
  }
  const auto sonra = [&](std::atomic<int>& sayac, int kac) {
    const int bas = sayac;
    return bekle([&] { return sayac >= bas + kac; });
  };
  EXPECT_TRUE(sonra(tamam, 20));

  ASSERT_EQ(depo("redis-durdur"), 0);
  EXPECT_TRUE(sonra(yok, 20));
  ASSERT_EQ(depo("redis-baslat"), 0);
  EXPECT_TRUE(sonra(tamam, 20));  // back without a restart

  ASSERT_EQ(depo("pg-durdur"), 0);
  // Joins need the accounts: a player that joins now is refused until PostgreSQL is back.
  EXPECT_TRUE(bekle([&] {
    return api(s1.port, "katil", {{"kod", "KZ00001"}, {"anahtar", anahtarNo(99)}}).durum == 503;
  }));
  ASSERT_EQ(depo("pg-baslat"), 0);
  EXPECT_TRUE(bekle([&] {
    return api(s2.port, "katil", {{"kod", "KZ00001"}, {"anahtar", anahtarNo(99)}}).durum == 200;
  }));
  EXPECT_TRUE(sonra(tamam, 20));
  dur = true;
  for (auto& t : oyuncular) t.join();

  EXPECT_EQ(baska, 0);
  EXPECT_EQ(json::parse(sonHata, nullptr, false).value("hata", ""),
            "Sunucu şu an hizmet veremiyor, biraz sonra tekrar dene")
      << sonHata;
  // Both servers lived through it, and each said so once per outage, not once per request.
  for (Surec* s : {&s1, &s2}) {
    int st = 0;
    EXPECT_EQ(waitpid(s->pid, &st, WNOHANG), 0);
    const auto log = satirlar(*s);
    EXPECT_EQ(sayi(log, "store unreachable: redis"), 1u);
    EXPECT_EQ(sayi(log, "store reachable again: presence"), 1u);
    // Only a server that tried PostgreSQL meanwhile knows it went, and only one that used it since
    // knows it is back.
    EXPECT_LE(sayi(log, "store unreachable: postgresql"), 1u);
    EXPECT_LE(sayi(log, "store reachable again: accounts"), sayi(log, "store unreachable: postgresql"));
  }
}

}  // namespace
