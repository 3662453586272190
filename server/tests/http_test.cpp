// The built server program over real HTTP on loopback: players meet, befriend, chat and teleport;
// strangers cannot act for them; a restart keeps what must last; hostile clients harm nobody.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sinama.hpp"

namespace {

using namespace sinama;
namespace fs = std::filesystem;

// A raw loopback socket for clients that misbehave.
int hamBaglan(int port, int saniye = 10, const char* kaynak = YEREL) {
  // The caller owns the returned descriptor and must close it; -1 means that the bind or the
  // connect failed and nothing is left open.
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  // Zeroing leaves the port at 0, so the bind fixes only the source address and the kernel picks a
  // free port. Other 127.x.x.x sources let one machine pose as several clients to the per-address
  // limits.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  inet_pton(AF_INET, kaynak, &a.sin_addr);
  if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Without these limits a server that never answers or closes would hang the test. They are set
  // before the connect so that the send limit bounds that too on Linux.
  timeval tv{saniye, 0};
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// One send may take only part of the data, so the loop goes on from the offset reached.
// MSG_NOSIGNAL turns a write to a closed connection into a false result; the default SIGPIPE would
// end the whole test program.
bool hepsiniYaz(int fd, const std::string& veri) {
  std::size_t yazilan = 0;
  while (yazilan < veri.size()) {
    const ssize_t n = send(fd, veri.data() + yazilan, veri.size() - yazilan, MSG_NOSIGNAL);
    if (n <= 0) return false;
    yazilan += static_cast<std::size_t>(n);
  }
  return true;
}

// Everything the server sends until it closes the connection (or the read times out).
std::string sonunaKadarOku(int fd) {
  // A close, a reset and a timeout all end the loop alike, and the text read so far is returned. A
  // test that must tell a close from a timeout has to measure the time as well.
  std::string cikti;
  char tampon[4096];
  ssize_t n;
  while ((n = recv(fd, tampon, sizeof tampon, 0)) > 0) cikti.append(tampon, static_cast<std::size_t>(n));
  return cikti;
}

// The tests pass only the letters a to f, so these keys consist of hex digits like those of
// anahtarNo.
std::string anahtar(char c) { return std::string(48, c); }

// A distinct valid key and code per number.
std::string anahtarNo(int n) {
  // 48 digits and the terminator. The number is printed in hex and padded with zeros, so 255 gives
  // 46 zeros and then "ff".
  char a[49];
  std::snprintf(a, sizeof a, "%048x", n);
  return a;
}

std::string kodNo(const char* on, int n) {
  // Seven characters and the terminator fill this exactly: "KD" and 12 give "KD00012". A longer
  // prefix or a number above 99999 would be cut off, and codes could then repeat.
  char k[8];
  std::snprintf(k, sizeof k, "%s%05d", on, n);
  return k;
}

// The test chooses kod and ad; id and gizli come from the server's answer to a join and stand for
// one session. Copying a player and swapping gizli gives a forged caller.
struct Oyuncu {
  std::string kod, ad, id, gizli;
};

// Takes the extra fields by value and adds the session to them, so the caller's object stays as it
// was. An id or gizli already among them would be overwritten.
json kimlik(const Oyuncu& o, json ek = json::object()) {
  ek["id"] = o.id;
  ek["gizli"] = o.gizli;
  return ek;
}

// The height is fixed at 1.5, which is why hal(12, 22) comes back elsewhere as [12,1.5,22].
json hal(double x, double z, int m = 0, int mc = 0) {
  return {{"p", {x, 1.5, z}}, {"y", 0.25}, {"h", "k"}, {"ip", nullptr},
          {"e", 0},           {"pu", 40},  {"m", m},   {"mc", mc}};
}

// The fixture does not start the server itself, because the tests need different options. A test
// calls baslat first and reads sunucu.port after it, and again after a restart.
struct Http : ::testing::Test {
  fs::path klasor;
  Surec sunucu;

  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // databases. A leftover folder of the same name is removed first, so a test begins without
    // stored identities.
    klasor = fs::temp_directory_path() / ("zirpa-http-" + std::to_string(getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(klasor);
    fs::create_directories(klasor);
    // Over 300,000 bytes, so that a client which resets the connection during the reply has a long
    // one to interrupt.
    std::ofstream(klasor / "sayfa.html") << "<!doctype html><title>Zirpa</title>\n"
                                         << std::string(300000, 'x');
  }
  void TearDown() override {
    // The server goes before the folder, since it has the database in there open. Some tests have
    // stopped it already, so durdur has to cope with a process that has ended.
    durdur(sunucu);
    fs::remove_all(klasor);
  }
  // Extra options go after the defaults. A test that passes --db again relies on the later value
  // winning.
  std::vector<std::string> secenekler(std::vector<std::string> ek = {}) {
    std::vector<std::string> s = {"--db", (klasor / "zirpa.db").string(), "--page",
                                  (klasor / "sayfa.html").string()};
    s.insert(s.end(), ek.begin(), ek.end());
    return s;
  }
  Oyuncu katil(const std::string& kod, const std::string& ad, char a, json ark = json::array()) {
    return katilAnahtarla(kod, ad, anahtar(a), std::move(ark));
  }
  // k is always sent as 2, the value the first test expects back. If the join is refused with a
  // JSON error, the failure is recorded and id and gizli come back empty, so later calls fail as
  // well.
  Oyuncu katilAnahtarla(const std::string& kod, const std::string& ad, const std::string& a,
                        json ark = json::array(), const char* kaynak = YEREL) {
    const auto c =
        api(sunucu.port, "katil", {{"ad", ad}, {"k", 2}, {"kod", kod}, {"anahtar", a}, {"ark", ark}}, kaynak);
    EXPECT_EQ(c.durum, 200) << c.govde;
    return {kod, ad, c.j().value("id", ""), c.j().value("gizli", "")};
  }
  // A poll both reports the player's state and collects what waits for them. Messages and removal
  // notices are handed over once, so a test must check them in the first reply after the event.
  json durum(const Oyuncu& o, const json& h) {
    const auto c = api(sunucu.port, "durum", kimlik(o, {{"s", h}}));
    EXPECT_EQ(c.durum, 200) << c.govde;
    return c.j();
  }
};

TEST_F(Http, IkiOyuncuBulusurArkadasOlurSohbetEderIsinlanirUcuncusuKarisamaz) {
  baslat(sunucu, secenekler());
  const int port = sunucu.port;
  const Oyuncu a = katil("KAAAAA1", "Ayşe", 'a');
  const Oyuncu b = katil("KBBBBB2", "Berk", 'b');

  // They see each other with every field, and a quick message goes across.
  durum(a, hal(10, 20, 3, 1));
  // Ayşe reported just before this, so her position is there when Berk's reply is built.
  auto v = durum(b, hal(12, 22));
  ASSERT_EQ(v["o"].size(), 1u);
  EXPECT_EQ(v["o"][0]["id"], a.id);
  EXPECT_EQ(v["o"][0]["ad"], "Ayşe");
  EXPECT_EQ(v["o"][0]["kod"], a.kod);
  EXPECT_EQ(v["o"][0]["k"], 2);
  EXPECT_EQ(v["o"][0]["p"], json({10, 1.5, 20}));
  EXPECT_EQ(v["o"][0]["m"], 3);
  EXPECT_EQ(v["o"][0]["mc"], 1);
  // n counts the one who asks, while o leaves them out: two players, one entry.
  EXPECT_EQ(v["n"], 2);
  v = durum(a, hal(10, 20, 3, 1));
  EXPECT_EQ(v["o"][0]["id"], b.id);

  // Friends: search, request, accept.
  auto c = api(port, "ara", kimlik(a, {{"q", "ber"}}));
  EXPECT_EQ(c.j()["sonuc"], json::parse(R"([{"ad":"Berk","kod":"KBBBBB2"}])"));
  EXPECT_EQ(api(port, "istek", kimlik(a, {{"kod", b.kod}})).j(), json::object());
  // A request reaches Berk in the reply to his own next poll, and his acceptance reaches Ayşe in
  // hers. The polls must therefore follow the calls in this order.
  v = durum(b, hal(12, 22));
  EXPECT_EQ(v["gelen"], json::parse(R"([{"kod":"KAAAAA1","ad":"Ayşe"}])"));
  api(port, "yanit", kimlik(b, {{"kod", a.kod}, {"kabul", true}}));
  v = durum(a, hal(10, 20, 3, 1));
  EXPECT_EQ(v["kabul"], json::parse(R"([{"kod":"KBBBBB2","ad":"Berk"}])"));
  EXPECT_EQ(v["ark"], json::parse(R"([{"kod":"KBBBBB2","ad":"Berk"}])"));

  // Chat, markup and quotes travel as plain text.
  const std::string metin = "<script>alert(\"x\")</script> & 'selam' \\ çok güzel";
  EXPECT_EQ(api(port, "sohbet", kimlik(a, {{"kod", b.kod}, {"metin", metin}})).j(), json::object());
  // Calls api directly instead of durum so that the raw body can be shown if the text broke the
  // JSON.
  c = api(port, "durum", kimlik(b, {{"s", hal(12, 22)}}));
  ASSERT_FALSE(c.j().is_discarded()) << c.govde;
  EXPECT_EQ(c.j()["msj"], json::array({{{"kod", a.kod}, {"ad", "Ayşe"}, {"metin", metin}}}));

  // Teleport.
  EXPECT_EQ(api(port, "git", kimlik(a, {{"kod", b.kod}})).j(), json::parse(R"({"p":[12,1.5,22]})"));

  // A third player can neither chat with them, nor teleport to them, nor act in their name.
  const Oyuncu x = katil("KXXXXX9", "Xeno", 'c');
  durum(x, hal(0, 0));
  // Ayşe's id with Xeno's secret: both are real, but they belong to different sessions. This gives
  // 403, where an id without a session gives 404.
  Oyuncu sahteA = a;
  sahteA.gizli = x.gizli;
  for (const auto& hedef : {a, b}) {
    c = api(port, "git", kimlik(x, {{"kod", hedef.kod}}));
    EXPECT_FALSE(c.j().contains("p"));
    EXPECT_FALSE(c.j().value("hata", "").empty());
    c = api(port, "sohbet", kimlik(x, {{"kod", hedef.kod}, {"metin", "hey"}}));
    EXPECT_FALSE(c.j().value("hata", "").empty());
  }
  EXPECT_EQ(api(port, "sohbet", kimlik(sahteA, {{"kod", b.kod}, {"metin", "ben Ayşe"}})).durum, 403);
  EXPECT_EQ(api(port, "git", kimlik(sahteA, {{"kod", b.kod}})).durum, 403);
  // The forged position must not be stored either; Berk's poll below still has to find Ayşe at
  // [10,1.5,20].
  EXPECT_EQ(api(port, "durum", kimlik(sahteA, {{"s", hal(999, 999)}})).durum, 403);
  EXPECT_EQ(api(port, "ayril", kimlik(sahteA)).durum, 403);
  EXPECT_EQ(api(port, "yanit", kimlik(sahteA, {{"kod", b.kod}, {"kabul", true}})).durum, 403);
  // 409 for the known code with another key.
  c = api(port, "katil", {{"ad", "Ayşe"}, {"kod", a.kod}, {"anahtar", anahtar('c')}});
  EXPECT_EQ(c.durum, 409);

  v = durum(b, hal(12, 22));
  EXPECT_TRUE(v["msj"].empty());
  // Xeno is in the list by now too, so Ayşe is looked up by id and not by her place in it.
  for (const auto& e : v["o"]) {
    if (e["id"] == a.id) {
      EXPECT_EQ(e["p"], json({10, 1.5, 20}));
    }
  }
  EXPECT_EQ(v["ark"], json::parse(R"([{"kod":"KAAAAA1","ad":"Ayşe"}])"));

  // Leaving.
  api(port, "ayril", kimlik(a));
  EXPECT_EQ(api(port, "durum", kimlik(a, {{"s", hal(0, 0)}})).durum, 404);
  v = durum(b, hal(12, 22));
  // Ayşe was Berk's only friend and has no session any more, so his list is empty. The count stays
  // at 2 because Berk and Xeno remain.
  EXPECT_TRUE(v["ark"].empty());
  EXPECT_EQ(v["n"], 2);

  // The log never carries a key or a secret.
  for (const auto& satir : satirlar(sunucu)) {
    for (const auto& gizli : {anahtar('a'), anahtar('b'), a.gizli, b.gizli})
      EXPECT_EQ(satir.find(gizli), std::string::npos) << satir;
  }
}

TEST_F(Http, YenidenBaslayincaArkadaslikVe409KorumasiKalir) {
  baslat(sunucu, secenekler());
  Oyuncu a = katil("KAAAAA1", "Ayşe", 'a');
  Oyuncu b = katil("KBBBBB2", "Berk", 'b');
  api(sunucu.port, "istek", kimlik(a, {{"kod", b.kod}}));
  api(sunucu.port, "yanit", kimlik(b, {{"kod", a.kod}, {"kabul", true}}));
  durdur(sunucu);
  EXPECT_EQ(sunucu.cikis, 0);
  // Read before the restart, because the lines start over with a new process; the damaged database
  // test below counts on that too.
  const auto log = satirlar(sunucu);
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("stopped (SIGTERM)"), std::string::npos) << log.back();

  baslat(sunucu, secenekler());
  // The old sessions are gone, the identities stay bound to their keys.
  EXPECT_EQ(api(sunucu.port, "durum", kimlik(a, {{"s", hal(0, 0)}})).durum, 404);
  // The code is still bound to its first key in the database, so another key gets 409 although no
  // session for the code exists.
  EXPECT_EQ(api(sunucu.port, "katil", {{"kod", a.kod}, {"anahtar", anahtar('f')}}).durum, 409);
  // Both join with empty friend lists, so the friendship found below can only have come from the
  // database.
  a = katil("KAAAAA1", "Ayşe", 'a');
  b = katil("KBBBBB2", "Berk", 'b');
  durum(b, hal(5, 5));
  const auto v = durum(a, hal(1, 1));
  EXPECT_EQ(v["ark"], json::parse(R"([{"kod":"KBBBBB2","ad":"Berk"}])"));
  EXPECT_EQ(api(sunucu.port, "git", kimlik(a, {{"kod", b.kod}})).j(), json::parse(R"({"p":[5,1.5,5]})"));
}

TEST_F(Http, SayfaSaglikVeCors) {
  baslat(sunucu, secenekler());
  const int port = sunucu.port;
  std::ifstream f(klasor / "sayfa.html", std::ios::binary);
  // Read in binary so that the comparison is byte for byte. The extra parentheses keep the line
  // from being parsed as a function declaration.
  const std::string sayfa((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());

  auto c = gonder(port, http::verb::get, "/");
  EXPECT_EQ(c.durum, 200);
  EXPECT_EQ(c.govde, sayfa);
  EXPECT_EQ(c.basliklar[http::field::content_type], "text/html; charset=utf-8");

  // This join makes the count in /saglik 1, and it binds the code that the last row of the table
  // below tries with another key.
  katil("KAAAAA1", "Ayşe", 'a');
  c = gonder(port, http::verb::get, "/saglik");
  EXPECT_EQ(c.durum, 200);
  EXPECT_EQ(c.j(), json::parse(R"({"tamam":true,"n":1})"));

  // The question a browser asks before a JSON POST from another origin. Pages opened from a file
  // send the origin "null".
  c = gonder(port, http::verb::options, "/api/zirpa/durum", "",
             {{"Origin", "null"},
              {"Access-Control-Request-Method", "POST"},
              {"Access-Control-Request-Headers", "content-type"}});
  EXPECT_EQ(c.durum, 204);
  EXPECT_NE(c.basliklar["Access-Control-Allow-Methods"].find("POST"), std::string::npos);
  EXPECT_EQ(c.basliklar["Access-Control-Allow-Headers"], "Content-Type");

  // Every answer, refusals included, may be read from any origin.
  const struct {
    http::verb yontem;
    const char* hedef;
    std::string govde;
    int durum;
  } durumlar[] = {
      {http::verb::get, "/", "", 200},
      {http::verb::get, "/saglik", "", 200},
      {http::verb::post, "/api/zirpa/durum", "{}", 400},
      {http::verb::post, "/api/zirpa/yok", "{}", 404},
      {http::verb::get, "/api/zirpa/durum", "", 405},
      {http::verb::get, "/yok", "", 404},
      {http::verb::post, "/api/zirpa/katil", "{\"kod\":\"KAAAAA1\",\"anahtar\":\"" + anahtar('e') + "\"}",
       409},
  };
  for (const auto& d : durumlar) {
    c = gonder(port, d.yontem, d.hedef, d.govde, {{"Origin", "null"}});
    EXPECT_EQ(c.durum, d.durum) << d.hedef;
    EXPECT_EQ(c.basliklar[http::field::access_control_allow_origin], "*") << d.hedef;
    // rfind from position 0 tests for the prefix. The API rows in the table are all refusals, so
    // each must carry an error text; the page, /saglik and /yok need none.
    if (std::string(d.hedef).rfind("/api/", 0) == 0) {
      EXPECT_FALSE(c.j().value("hata", "").empty()) << d.hedef;
    }
  }
}

TEST_F(Http, DusmancaIstemcilerKimseyeZararVermez) {
  baslat(sunucu, secenekler({"--timeout", "1"}));
  const int port = sunucu.port;
  const Oyuncu a = katil("KAAAAA1", "Ayşe", 'a');

  // A body of 100,000 nested brackets is refused at once, and so is any body over 16 KiB.
  const auto t0 = std::chrono::steady_clock::now();
  // 100,000 bytes exceed the size limit, so the answer is 413. The 10,000 brackets after it fit
  // within 16 KiB and reach the JSON parser, which has to turn them down with 400 and not run out
  // of stack.
  auto c = gonder(port, http::verb::post, "/api/zirpa/durum", std::string(100000, '['));
  EXPECT_EQ(c.durum, 413);
  EXPECT_FALSE(c.j().value("hata", "").empty());
  c = gonder(port, http::verb::post, "/api/zirpa/katil", std::string(10000, '['));
  EXPECT_EQ(c.durum, 400);
  c = gonder(port, http::verb::post, "/api/zirpa/katil", "{\"ad\":\"" + std::string(17000, 'a') + "\"}");
  EXPECT_EQ(c.durum, 413);
  c = gonder(port, http::verb::post, "/api/zirpa/katil", "{\"ad\":");
  EXPECT_EQ(c.durum, 400);
  const auto sure = std::chrono::steady_clock::now() - t0;
  EXPECT_LT(sure, std::chrono::seconds(5));  // a hang guard, not a speed goal

  // A request line that is not HTTP.
  int fd = hamBaglan(port);
  ASSERT_GE(fd, 0);
  hepsiniYaz(fd, "BOZUK SATIR\r\n\r\n");
  // The spaces around the number match the status line and not some longer number elsewhere in the
  // reply.
  EXPECT_NE(sonunaKadarOku(fd).find(" 400 "), std::string::npos);
  close(fd);

  // Clients that leave halfway through the request or the reply.
  for (int i = 0; i < 20; ++i) {
    fd = hamBaglan(port);
    ASSERT_GE(fd, 0);
    // Odd rounds announce 500 bytes, send six and leave. Even rounds ask for the large page and
    // drop the connection without reading it.
    if (i % 2) {
      hepsiniYaz(fd, "POST /api/zirpa/durum HTTP/1.1\r\nHost: x\r\nContent-Length: 500\r\n\r\n{\"id\":");
    } else {
      hepsiniYaz(fd, "GET / HTTP/1.1\r\nHost: x\r\n\r\n");
      linger l{1, 0};  // reset instead of a clean close
      setsockopt(fd, SOL_SOCKET, SO_LINGER, &l, sizeof l);
    }
    close(fd);
  }

  // A client that stalls mid-request is cut off after the timeout while others are served.
  fd = hamBaglan(port, 10);
  ASSERT_GE(fd, 0);
  // Stops in the middle of a header name, so the server has no complete head. The poll on the next
  // line must be answered while this connection is still open.
  hepsiniYaz(fd, "POST /api/zirpa/durum HTTP/1.1\r\nHost: x\r\nContent-Le");
  EXPECT_EQ(api(port, "durum", kimlik(a, {{"s", hal(0, 0)}})).durum, 200);
  const auto bekleme = std::chrono::steady_clock::now();
  sonunaKadarOku(fd);  // returns when the server closes
  // Eight seconds lie between the server's limit of 1 s and this socket's own read limit of 10 s,
  // so passing means that the server ended the connection.
  EXPECT_LT(std::chrono::steady_clock::now() - bekleme, std::chrono::seconds(8));
  close(fd);

  // The server is still there for everyone.
  c = gonder(port, http::verb::get, "/saglik");
  // Still exactly one player: the broken requests above left no session behind and did not cost
  // Ayşe hers.
  EXPECT_EQ(c.j(), json::parse(R"({"tamam":true,"n":1})"));
  EXPECT_EQ(api(port, "durum", kimlik(a, {{"s", hal(0, 0)}})).durum, 200);
  for (const auto& satir : satirlar(sunucu)) EXPECT_EQ(satir.find("error"), std::string::npos) << satir;
}

// ---- what a hostile client must not achieve

TEST_F(Http, BirAdresBaglantilariTuketemezYavasBaslikSaniyelerdeKesilir) {
  baslat(sunucu, secenekler({"--max-connections", "40", "--max-connections-per-address", "8",
                             "--head-timeout", "3", "--timeout", "30"}));
  const int port = sunucu.port;
  const Oyuncu a = katilAnahtarla("KAAAAA1", "Ayşe", anahtar('a'), json::array(), "127.0.0.3");
  using Saat = std::chrono::steady_clock;

  // One address holds its eight: the ninth is closed at once, without a reply.
  std::vector<int> tutulan;
  for (int i = 0; i < 8; ++i) {
    const int fd = hamBaglan(port, 20, "127.0.0.4");
    ASSERT_GE(fd, 0);
    // Only the request line is sent, without the empty line that ends the head, so these
    // connections keep waiting and hold their places.
    hepsiniYaz(fd, "POST /api/zirpa/durum HTTP/1.1\r\n");
    tutulan.push_back(fd);
  }
  auto t0 = Saat::now();
  int fd = hamBaglan(port, 20, "127.0.0.4");
  // The connect still succeeds, because the kernel completes it before the server decides. The
  // refusal shows only as a close with nothing sent.
  ASSERT_GE(fd, 0);
  EXPECT_EQ(sonunaKadarOku(fd), "");
  // Less than the 3 s head limit, so it was the connection cap that closed this one and not the
  // timer.
  EXPECT_LT(Saat::now() - t0, std::chrono::milliseconds(2500));
  close(fd);
  // The eight are cut when their heads do not arrive within 3 s, long before the 30 s request timer.
  for (const int f : tutulan) {
    EXPECT_EQ(sonunaKadarOku(f), "");
    close(f);
  }
  // The clock started after the eight had connected, so part of their 3 s was already gone; hence
  // 2.5 s as the lower bound. The 12 s below stay under the sockets' own 20 s, so a read that
  // merely timed out would fail.
  EXPECT_GE(Saat::now() - t0, std::chrono::milliseconds(2500));
  EXPECT_LT(Saat::now() - t0, std::chrono::seconds(12));

  // Another address dribbles a byte every 200 ms on as many connections as it can get, reconnecting
  // whenever one is dropped, while an honest player polls from a third address on fresh connections.
  std::atomic<bool> bitti{false};
  std::atomic<int> acilan{0};
  std::thread saldiran([&] {
    std::vector<int> soketler;
    while (!bitti) {
      // Far more than the 8 per address and the 40 in total that the server allows, so the caps
      // decide how many stay open.
      while (soketler.size() < 200) {
        const int s = hamBaglan(port, 1, "127.0.0.2");
        if (s < 0) break;
        ++acilan;
        soketler.push_back(s);
      }
      for (auto& s : soketler) {
        char c;
        // Neither call blocks. A recv of 0 means that the server has closed; -1 with nothing to
        // read means that the connection is still open and is kept.
        if (send(s, "P", 1, MSG_NOSIGNAL | MSG_DONTWAIT) != 1 || recv(s, &c, 1, MSG_DONTWAIT) == 0) {
          close(s);
          // Only marked here and erased after the loop, since erasing inside it would invalidate
          // the iteration.
          s = -1;
        }
      }
      soketler.erase(std::remove(soketler.begin(), soketler.end(), -1), soketler.end());
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (const int s : soketler) close(s);
  });
  // Results are counted and checked after the join. An ASSERT that returned while the thread runs
  // would destroy a joinable std::thread, which terminates the program.
  int basarili = 0;
  for (int i = 0; i < 40; ++i) {
    // Forty polls with pauses of 100 ms take at least 4 s, longer than the 3 s head limit, so
    // dribbling connections get cut and replaced while she plays.
    const auto c = api(port, "durum", kimlik(a, {{"s", hal(i, 0)}}), "127.0.0.3");
    basarili += c.durum == 200;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  // Must come before the join, as the thread loops until it sees this.
  bitti = true;
  saldiran.join();
  EXPECT_EQ(basarili, 40);
  EXPECT_GT(acilan.load(), 100);  // the attacker really tried
  EXPECT_EQ(gonder(port, http::verb::get, "/saglik", "", {}, "127.0.0.3").durum, 200);
  for (const auto& satir : satirlar(sunucu)) EXPECT_EQ(satir.find("error"), std::string::npos) << satir;
}

TEST_F(Http, HasarliVeritabaniAcilmazOkunamayanAnahtarKabulEdilmez) {
  // A stored hash that cannot be read lets nobody in, neither the owner nor a stranger.
  const std::string ozetli = (klasor / "ozet.db").string();
  baslat(sunucu, secenekler({"--db", ozetli}));
  katil("KAAAAA1", "Ayşe", 'a');
  katil("KBBBBB2", "Berk", 'b');
  durdur(sunucu);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(ozetli.c_str(), &db), SQLITE_OK);
    // The row stays, but its hash is now a blob of two bytes. The code is still known, so the
    // server must not treat it as free and bind it to a new key.
    ASSERT_EQ(
        sqlite3_exec(db, "UPDATE kimlik SET ozet = x'0102' WHERE kod = 'KAAAAA1'", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
  }
  baslat(sunucu, secenekler({"--db", ozetli}));
  // 'a' is the owner's key and 'c' a stranger's. Both get 500: the server can neither confirm the
  // key nor call it wrong, so 200 and 409 are both ruled out.
  for (const char a : {'a', 'c'}) {
    const auto c = api(sunucu.port, "katil", {{"kod", "KAAAAA1"}, {"anahtar", anahtar(a)}});
    EXPECT_EQ(c.durum, 500) << c.govde;
    EXPECT_FALSE(c.j().value("hata", "").empty());
  }
  // Only the damaged row is affected; Berk still gets in with his key.
  katil("KBBBBB2", "Berk", 'b');
  durdur(sunucu);
  bool yazildi = false;
  for (const auto& satir : satirlar(sunucu))
    yazildi |= satir.find("unreadable key hash") != std::string::npos;
  EXPECT_TRUE(yazildi);

  // Three damaged table pages: the server refuses to start, with one line saying what to do.
  baslat(sunucu, secenekler({"--joins-per-minute", "100000"}));
  // Enough identities to spread the table over at least three leaf pages, which is checked below.
  // The join limit is raised for this run so that 300 in a row get through.
  for (int i = 0; i < 300; ++i) katilAnahtarla(kodNo("KD", i), "Oyuncu", anahtarNo(i));
  durdur(sunucu);
  const auto yol = klasor / "zirpa.db";
  std::vector<int> sayfalar;
  int sayfaBoyu = 0;
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(yol.string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* k = nullptr;
    // dbstat is there only if SQLite was built with it. It gives the page numbers of the table's
    // leaves, where the rows are, so the damage hits stored identities and not the file header or
    // an index.
    ASSERT_EQ(sqlite3_prepare_v2(
                  db, "SELECT pageno, pgsize FROM dbstat WHERE name = 'kimlik' AND pagetype = 'leaf'", -1, &k,
                  nullptr),
              SQLITE_OK);
    while (sqlite3_step(k) == SQLITE_ROW) {
      sayfalar.push_back(sqlite3_column_int(k, 0));
      sayfaBoyu = sqlite3_column_int(k, 1);
    }
    sqlite3_finalize(k);
    sqlite3_close(db);
  }
  // With fewer than three pages the first, middle and last picks below would coincide. With
  // exactly three they are indexes 0, 1 and 2.
  ASSERT_GE(sayfalar.size(), 3u);
  {
    // The server has stopped and the SQLite handle is closed, so no open connection can write its
    // cached pages over the damage.
    std::fstream f(yol, std::ios::in | std::ios::out | std::ios::binary);
    // A fixed seed gives the same garbage on each run, so a failure can be repeated.
    std::mt19937 rastgele(99);
    for (const int no : {sayfalar[0], sayfalar[sayfalar.size() / 2], sayfalar.back()}) {
      std::string cop(static_cast<std::size_t>(sayfaBoyu), '\0');
      for (auto& c : cop) c = static_cast<char>(rastgele());
      // SQLite numbers pages from 1, so with 4096-byte pages, page 5 begins at byte 16384.
      f.seekp(static_cast<std::streamoff>(no - 1) * sayfaBoyu);
      f.write(cop.data(), static_cast<std::streamsize>(cop.size()));
    }
  }
  surecAc(sunucu, secenekler());
  // This run is expected to end by itself, so the test waits for the exit. Status 1 stands for the
  // damaged database; the bad --public-url values in the last test give 2.
  ASSERT_TRUE(bitmesiniBekle(sunucu, 30));
  EXPECT_EQ(sunucu.cikis, 1);
  const auto log = satirlar(sunucu);
  ASSERT_EQ(log.size(), 1u) << (log.empty() ? "" : log.back());
  EXPECT_NE(log[0].find("database " + yol.string() + " is damaged"), std::string::npos) << log[0];
  EXPECT_NE(log[0].find("restore it from a backup, or move it aside"), std::string::npos) << log[0];
}

TEST_F(Http, YenidenKatilmakIstekVeSohbetKovalariniDoldurmaz) {
  baslat(sunucu, secenekler({"--friend-requests-per-minute", "3", "--chat-messages-per-minute", "6"}));
  const int port = sunucu.port;
  Oyuncu a = katil("KAAAAA1", "Ayşe", 'a');
  const Oyuncu b = katil("KBBBBB2", "Berk", 'b');
  std::vector<Oyuncu> digerleri;
  // Players KC00001 to KC00004 with the keys 'c' to 'f', none of which Ayşe or Berk uses.
  for (int i = 1; i <= 4; ++i) digerleri.push_back(katil(kodNo("KC", i), "Can", static_cast<char>('b' + i)));
  // Friends through Berk's request, so Ayşe's request bucket stays full.
  api(port, "istek", kimlik(b, {{"kod", a.kod}}));
  api(port, "yanit", kimlik(a, {{"kod", b.kod}, {"kabul", true}}));
  durum(b, hal(1, 1));

  const auto istek = [&](const Oyuncu& o, int i) {
    return api(port, "istek", kimlik(o, {{"kod", digerleri[i].kod}}));
  };
  const auto sohbet = [&](const Oyuncu& o) {
    return api(port, "sohbet", kimlik(o, {{"kod", b.kod}, {"metin", "m"}}));
  };
  // Three requests use up the limit of three. The fourth goes to a player not yet asked, so only
  // the limit can be the reason for the 429.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(istek(a, i).j(), json::object()) << i;
  EXPECT_EQ(istek(a, 3).durum, 429);
  // Five messages in a row pass and the sixth is refused, even with six a minute allowed.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sohbet(a).j(), json::object()) << i;
  EXPECT_EQ(sohbet(a).durum, 429);

  // Leaving and joining again, or a second session of the same code, starts from the same buckets.
  EXPECT_EQ(api(port, "ayril", kimlik(a)).durum, 200);
  a = katil("KAAAAA1", "Ayşe", 'a');
  // A second live session beside the one just opened. Both are refused at once, so the buckets
  // belong to the code and not to the session.
  const Oyuncu a2 = katil("KAAAAA1", "Ayşe", 'a');
  for (const auto& o : {a, a2}) {
    auto c = istek(o, 3);
    EXPECT_EQ(c.durum, 429) << c.govde;
    EXPECT_EQ(c.j().value("hata", ""), "Çok fazla istek gönderdin, biraz bekle");
    c = sohbet(o);
    EXPECT_EQ(c.durum, 429) << c.govde;
    EXPECT_EQ(c.j().value("hata", ""), "Çok hızlı yazıyorsun, biraz bekle");
  }
  // Exactly the five accepted messages arrived; the refused ones were not queued for later.
  EXPECT_EQ(durum(b, hal(1, 1))["msj"].size(), 5u);
}

TEST_F(Http, TanimadikKodlarlaDoluListelerVeritabaniniBuyutmez) {
  const auto yol = klasor / "zirpa.db";
  const auto boyut = [&] {
    // Recent writes may still be in SQLite's write-ahead log, so the main file alone could hide
    // growth.
    std::uintmax_t n = fs::file_size(yol);
    if (fs::exists(yol.string() + "-wal")) n += fs::file_size(yol.string() + "-wal");
    return n;
  };
  baslat(sunucu, secenekler({"--joins-per-minute", "1000000"}));
  const Oyuncu a = katil("KAAAAA1", "Ayşe", 'a');
  const Oyuncu c = katil("KCCCCC3", "Cem", 'c');
  durdur(sunucu);
  // Measured with the server stopped and both known players already stored, so their rows are not
  // counted as growth.
  const auto once = boyut();

  // 300 new players, each sending a full list of 200 codes this server has never seen.
  baslat(sunucu, secenekler({"--joins-per-minute", "1000000"}));
  std::mt19937 rastgele(5);
  const char* const HARF = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  constexpr int KATILMA = 300;
  for (int i = 0; i < KATILMA; ++i) {
    json liste = json::array();
    for (int k = 0; k < 200; ++k) {
      // The codes begin with KU, so none can match a player of this test, whose codes begin with
      // KA, KC or KN.
      std::string kod = "KU";
      for (int h = 0; h < 5; ++h) kod += HARF[rastgele() % 36];
      liste.push_back(kod);
    }
    katilAnahtarla(kodNo("KN", i), "Yeni", anahtarNo(i + 1000), liste);
  }
  // Lists that name known players work as before: two who list each other are friends again.
  katil("KAAAAA1", "Ayşe", 'a', {c.kod});
  katil("KCCCCC3", "Cem", 'c', {a.kod});
  const auto v = durum(katil("KAAAAA1", "Ayşe", 'a', {c.kod}), hal(0, 0));
  EXPECT_EQ(v["ark"], json::parse(R"([{"kod":"KCCCCC3","ad":"Cem"}])"));
  durdur(sunucu);

  // Each such join adds its identity and no more (the file grows in whole pages).
  const double katilmaBasina = static_cast<double>(boyut() - once) / KATILMA;
  EXPECT_LT(katilmaBasina, 400) << once << " -> " << boyut();
}

TEST_F(Http, SohbetteGorunmezVeDenetimKarakterleriGecmez) {
  baslat(sunucu, secenekler({"--chat-messages-per-minute", "100000"}));
  const int port = sunucu.port;
  // Names lose them too.
  const Oyuncu a = katil("KAAAAA1", "\u202Eİpek\u200B" + std::string(1, '\0'), 'a');
  // Nothing visible is left of this name, so the server gives the player its default, "Kahraman".
  const Oyuncu b = katil("KBBBBB2", "\u200B\u2066", 'b');
  api(port, "istek", kimlik(a, {{"kod", b.kod}}));
  api(port, "yanit", kimlik(b, {{"kod", a.kod}, {"kabul", true}}));
  durum(a, hal(0, 0));
  const auto bak = durum(b, hal(1, 1));
  ASSERT_EQ(bak["o"].size(), 1u);
  EXPECT_EQ(bak["o"][0]["ad"], "İpek");
  // Checked only now because Berk had to report a position first, which the poll above did.
  EXPECT_EQ(durum(a, hal(0, 0))["o"][0]["ad"], "Kahraman");

  const std::string NUL(1, '\0');
  const struct {
    const char* ad;
    std::string metin, giden;  // empty: refused as an empty message
  } durumlar[] = {
      {"NUL", NUL, ""},
      {"denetim karakterleri", NUL + "\x01\x1b\x7f\u0085\t", ""},
      {"sifir genislikli bosluklar", "\u200B\u200B\u200B", ""},
      {"yon isaretleri ve bosluklar", "\u202E \u2066\u2069\u200F \u3000\u00A0", ""},
      {"gorunmez dolgular", "\u3164\u2800\uFEFF\u2060", ""},
      {"sagdan sola cevirme", "resim\u202Egnp.exe", "resimgnp.exe"},
      {"arada NUL", "a" + NUL + "b", "ab"},
      {"satir sonu", "bir\nsatır", "bir satır"},
      {"Turkce", "Çığ düşüyor; ÖĞRENCİ şüphe İŞ ıı", "Çığ düşüyor; ÖĞRENCİ şüphe İŞ ıı"},
      {"baska yazilar", "Ελληνικά русский 日本語 العربية עברית", "Ελληνικά русский 日本語 العربية עברית"},
      {"emoji birlesimleri", "👍🏽 👨‍👩‍👧 ❤️", "👍🏽 👨‍👩‍👧 ❤️"},
  };
  // Each case sends one message and polls once. The poll empties Berk's queue, so what it returns
  // belongs to this case alone. A line break turns into a space while a NUL just vanishes, and the
  // joiners inside emoji have to survive although zero-width spaces do not.
  for (const auto& d : durumlar) {
    const auto c = api(port, "sohbet", kimlik(a, {{"kod", b.kod}, {"metin", d.metin}}));
    const auto msj = durum(b, hal(1, 1))["msj"];
    if (d.giden.empty()) {
      EXPECT_EQ(c.j().value("hata", ""), "Mesaj boş") << d.ad;
      EXPECT_TRUE(msj.empty()) << d.ad;
    } else {
      EXPECT_EQ(c.j(), json::object()) << d.ad;
      ASSERT_EQ(msj.size(), 1u) << d.ad;
      EXPECT_EQ(msj[0]["metin"], d.giden) << d.ad;
    }
  }
}

TEST_F(Http, BilinmeyenKodSahiplenilinceListedenArkadasOlmaz) {
  // Berk's list names a code this server has never seen (a new server, a lost database).
  Oyuncu b;
  // Declared before the lambda, which holds both by reference, so each check uses the sessions of
  // the latest joins.
  Oyuncu x;
  const auto arkadasDegiller = [&](const char* ne) {
    EXPECT_TRUE(durum(b, hal(1, 1))["ark"].empty()) << ne;
    EXPECT_TRUE(durum(x, hal(2, 2))["ark"].empty()) << ne;
    EXPECT_EQ(api(sunucu.port, "git", kimlik(x, {{"kod", b.kod}})).j().value("hata", ""),
              "Bu oyuncu arkadaşın değil")
        << ne;
    EXPECT_EQ(api(sunucu.port, "sohbet", kimlik(x, {{"kod", b.kod}, {"metin", "ben"}})).j().value("hata", ""),
              "Bu oyuncu arkadaşın değil")
        << ne;
  };
  baslat(sunucu, secenekler());
  // At this moment nobody has joined with KXXXXX9, so the name in the list points to no known
  // player.
  b = katil("KBBBBB2", "Berk", 'b', {"KXXXXX9"});
  // Someone claims that code, listing Berk back: no friendship.
  x = katil("KXXXXX9", "Sahte", 'c', {b.kod});
  arkadasDegiller("sahiplenince");
  // Neither joining again, nor a restart, turns the lists into a friendship.
  b = katil("KBBBBB2", "Berk", 'b', {"KXXXXX9"});
  // Berk joins first here and second after the restart, so the order of the two lists is tried
  // both ways.
  x = katil("KXXXXX9", "Sahte", 'c', {b.kod});
  arkadasDegiller("yeniden katilinca");
  durdur(sunucu);
  baslat(sunucu, secenekler());
  x = katil("KXXXXX9", "Sahte", 'c', {b.kod});
  b = katil("KBBBBB2", "Berk", 'b', {"KXXXXX9"});
  arkadasDegiller("yeniden baslayinca");

  // A request and an acceptance still make them friends.
  EXPECT_EQ(api(sunucu.port, "istek", kimlik(x, {{"kod", b.kod}})).j(), json::object());
  EXPECT_EQ(api(sunucu.port, "yanit", kimlik(b, {{"kod", x.kod}, {"kabul", true}})).j(), json::object());
  EXPECT_EQ(durum(x, hal(2, 2))["ark"], json::parse(R"([{"kod":"KBBBBB2","ad":"Berk"}])"));
}

TEST_F(Http, SilmekArkadasligiIkiTaraftaBitirirVeYenidenBaslayincaKalir) {
  baslat(sunucu, secenekler());
  // Not const, because the server is restarted below and the port has to be read again.
  int port = sunucu.port;
  Oyuncu a = katil("KAAAAA1", "Ayşe", 'a');
  Oyuncu b = katil("KBBBBB2", "Berk", 'b');
  const Oyuncu c = katil("KCCCCC3", "Cem", 'c');
  api(port, "istek", kimlik(a, {{"kod", b.kod}}));
  api(port, "yanit", kimlik(b, {{"kod", a.kod}, {"kabul", true}}));
  durum(b, hal(1, 1));
  ASSERT_EQ(durum(a, hal(0, 0))["ark"].size(), 1u);
  // Cem's request to Ayşe is pending.
  api(port, "istek", kimlik(c, {{"kod", a.kod}}));

  EXPECT_EQ(api(port, "sil", kimlik(a, {{"kod", b.kod}})).j(), json::object());
  auto v = durum(b, hal(1, 1));
  EXPECT_TRUE(v["ark"].empty());
  EXPECT_EQ(v["silindi"], json::parse(R"([{"kod":"KAAAAA1","ad":"Ayşe"}])"));
  // The notice was handed over in the reply before this one, and then the field is missing
  // altogether, not empty.
  EXPECT_FALSE(durum(b, hal(1, 1)).contains("silindi"));
  EXPECT_TRUE(durum(a, hal(0, 0))["ark"].empty());
  // The friendship must be gone in both directions, not only for the one who ended it.
  for (const auto& [o, hedef] : {std::pair{a, b}, std::pair{b, a}}) {
    EXPECT_EQ(api(port, "git", kimlik(o, {{"kod", hedef.kod}})).j().value("hata", ""),
              "Bu oyuncu arkadaşın değil");
    EXPECT_EQ(api(port, "sohbet", kimlik(o, {{"kod", hedef.kod}, {"metin", "m"}})).j().value("hata", ""),
              "Bu oyuncu arkadaşın değil");
  }
  // A pending request between the two goes too; one from a third player stays.
  api(port, "istek", kimlik(b, {{"kod", a.kod}}));
  // Two requests wait now, Cem's and Berk's new one. Removing Berk must take away his alone.
  ASSERT_EQ(durum(a, hal(0, 0))["gelen"].size(), 2u);
  EXPECT_EQ(api(port, "sil", kimlik(a, {{"kod", b.kod}})).j(), json::object());
  EXPECT_EQ(durum(a, hal(0, 0))["gelen"], json::parse(R"([{"kod":"KCCCCC3","ad":"Cem"}])"));
  // Berk's request is gone, so a late acceptance must not bring the friendship back.
  EXPECT_EQ(api(port, "yanit", kimlik(a, {{"kod", b.kod}, {"kabul", true}})).j().value("hata", ""),
            "Bu oyuncudan bekleyen istek yok");

  // Without a friendship it is a no-op; codes it cannot use, sessions it cannot act for, are refused.
  EXPECT_EQ(api(port, "sil", kimlik(a, {{"kod", c.kod}})).j(), json::object());
  EXPECT_EQ(api(port, "sil", kimlik(a, {{"kod", "bozuk"}})).j().value("hata", ""), "Geçersiz ID");
  EXPECT_EQ(api(port, "sil", kimlik(a, {{"kod", "KZZZZZ9"}})).j(), json::object());  // no such player: alike
  EXPECT_EQ(api(port, "sil", kimlik(a, {{"kod", a.kod}})).j().value("hata", ""), "Bu senin ID'n");
  // A code of the wrong JSON type is a bad request with status 400, unlike the texts above, which
  // answer a well-formed request.
  EXPECT_EQ(api(port, "sil", kimlik(a, {{"kod", 5}})).durum, 400);
  // Three ways to fail as a session: a real id with another session's secret gives 403, an id
  // without a session 404, and no id at all 400.
  Oyuncu sahte = a;
  sahte.gizli = c.gizli;
  EXPECT_EQ(api(port, "sil", kimlik(sahte, {{"kod", c.kod}})).durum, 403);
  sahte.id = std::string(32, '0');
  EXPECT_EQ(api(port, "sil", kimlik(sahte, {{"kod", c.kod}})).durum, 404);
  EXPECT_EQ(api(port, "sil", {{"kod", c.kod}}).durum, 400);

  // Friends again, then ended while Berk is away; his list still names Ayşe, hers no longer names him.
  api(port, "istek", kimlik(a, {{"kod", b.kod}}));
  api(port, "yanit", kimlik(b, {{"kod", a.kod}, {"kabul", true}}));
  api(port, "ayril", kimlik(b));
  // Berk has no session at this point, so the removal must reach the stored friendship and not
  // just two connected players.
  EXPECT_EQ(api(port, "sil", kimlik(a, {{"kod", b.kod}})).j(), json::object());
  durdur(sunucu);
  baslat(sunucu, secenekler());
  port = sunucu.port;
  // Berk lists Ayşe but she joins without a list. One side's list must not revive what the other
  // side ended, not even after a restart.
  b = katil("KBBBBB2", "Berk", 'b', {a.kod});
  a = katil("KAAAAA1", "Ayşe", 'a');
  durum(b, hal(1, 1));
  EXPECT_TRUE(durum(a, hal(0, 0))["ark"].empty());
  EXPECT_TRUE(durum(b, hal(1, 1))["ark"].empty());
  EXPECT_EQ(api(port, "git", kimlik(b, {{"kod", a.kod}})).j().value("hata", ""), "Bu oyuncu arkadaşın değil");
}

TEST_F(Http, KatilmaDavetAdresiniVerir) {
  // Joins again on each call with the same code and key, which is allowed, and gives an empty text
  // if the reply has no address.
  const auto davet = [&] {
    return api(sunucu.port, "katil", {{"kod", "KAAAAA1"}, {"anahtar", anahtar('a')}}).j().value("davet", "");
  };
  baslat(sunucu, secenekler());
  EXPECT_EQ(davet(), "http://127.0.0.1:" + std::to_string(sunucu.port) + "/");
  const auto log = satirlar(sunucu);
  const std::string satir =
      "zirpa-sunucu: players open http://127.0.0.1:" + std::to_string(sunucu.port) + "/";
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& l) {
    // The size is compared first because the subtraction would wrap around for a line shorter than
    // the expected text. Only the end is matched, as something may stand before it.
    return l.size() >= satir.size() && l.compare(l.size() - satir.size(), satir.size(), satir) == 0;
  }));
  durdur(sunucu);

  baslat(sunucu, secenekler({"--public-url", "https://zirpa.example:8443/oyna"}));
  // The server adds the missing slash at the end of the path.
  EXPECT_EQ(davet(), "https://zirpa.example:8443/oyna/");
  durdur(sunucu);

  const std::string uzun = "http://zirpa.example/" + std::string(180, 'a');  // 201 characters
  EXPECT_EQ(uzun.size(), 201u);
  // Refused in turn: a scheme other than http or https, no scheme, a script URL, a byte outside
  // ASCII and an address that is too long. The server must exit with status 2 and not run with
  // such an address.
  for (const std::string& kotu :
       {std::string("ftp://zirpa.example/"), std::string("zirpa.example"), std::string("javascript:alert(1)"),
        std::string("http://caf\xE9.example/"), uzun}) {
    surecAc(sunucu, secenekler({"--public-url", kotu}));
    ASSERT_TRUE(bitmesiniBekle(sunucu, 20)) << kotu;
    EXPECT_EQ(sunucu.cikis, 2) << kotu;
  }
}

}  // namespace
