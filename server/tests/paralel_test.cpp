// The HTTP front in this process on four event-loop threads: many clients join, befriend, chat,
// teleport, search, reconnect and leave at once; every reply is right and the server stops on its
// handle. Built under ThreadSanitizer too, where any data race fails the run.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "cekirdek.hpp"
#include "depo.hpp"
#include "http.hpp"

namespace zirpa {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using json = nlohmann::json;
using Saat = std::chrono::steady_clock;

// One keep-alive connection of a client; reconnects on request.
struct Istemci {
  unsigned short port = 0;
  // Must stay declared before soket, which is built on it and has to be destroyed first.
  net::io_context ioc;
  tcp::socket soket{ioc};
  // Kept between calls because a read may take in more bytes than one response needs.
  beast::flat_buffer tampon;

  // Also serves the first connection, so port must be set before it. Closing ignores errors, while
  // a failed connect throws.
  void baglan() {
    beast::error_code ec;
    soket.close(ec);
    soket = tcp::socket(ioc);
    soket.connect({net::ip::make_address("127.0.0.1"), port});
  }
  // Sends one request and blocks until its whole response is read. prepare_payload comes after the
  // body is set, since it derives Content-Length from it.
  http::response<http::string_body> gonder(http::verb yontem, const std::string& hedef, std::string govde) {
    http::request<http::string_body> istek{yontem, hedef, 11};
    istek.set(http::field::host, "127.0.0.1");
    istek.keep_alive(true);
    if (yontem == http::verb::post) istek.set(http::field::content_type, "text/plain");
    istek.body() = std::move(govde);
    istek.prepare_payload();
    http::write(soket, istek);
    http::response<http::string_body> cevap;
    http::read(soket, tampon, cevap);
    return cevap;
  }
  // A wrong status is recorded as a failure but does not stop the caller. A body that is not JSON
  // gives a discarded value instead of an exception.
  json api(const std::string& islem, const json& govde, int beklenen = 200) {
    const auto c = gonder(http::verb::post, "/api/zirpa/" + islem, govde.dump());
    EXPECT_EQ(c.result_int(), static_cast<unsigned>(beklenen)) << islem << " " << c.body();
    return json::parse(c.body(), nullptr, false);
  }
};

// 48 hex digits and the terminating NUL fill the 49 bytes. Client 1 gets 42 zeros followed by
// abc001.
std::string anahtar(int i) {
  char a[49];
  std::snprintf(a, sizeof a, "%048x", 0xabc000 + i);
  return a;
}

// Gives the seven characters a code needs, such as KP00007 for 7; from 100000 on, snprintf would
// cut off the last digit.
std::string kod(int i) {
  char k[8];
  std::snprintf(k, sizeof k, "KP%05d", i);
  return k;
}

// A reply without the list arrives here as null and counts as "not there", so a waiting caller
// simply polls again.
bool icinde(const json& liste, const std::string& k) {
  if (!liste.is_array()) return false;
  for (const auto& e : liste)
    if (e.value("kod", "") == k) return true;
  return false;
}

TEST(Paralel, DortIsParcacigindaCokIstemciAyniAnda) {
  // The store, the server state, the log and the handle are used by the server thread, so they
  // must outlive its join below.
  SqliteHesaplar depo;
  ASSERT_TRUE(depoAc(depo.d, ":memory:")) << depo.d.hata;
  Sunucu s;
  s.hesap = &depo;
  s.ayar.katilDakika = s.ayar.katilPatlama = 100000;
  HttpAyarlari a;
  // Port 0 lets the system choose a free one; httpPortBekle then tells which.
  a.port = 0;
  a.isParcacigi = 4;
  a.sinyaller = false;
  // Guards gunluk, because log lines may come from different event-loop threads.
  std::mutex gunlukKilidi;
  std::vector<std::string> gunluk;
  HttpKolu kol;
  int cikis = -1;
  std::thread sunucu([&] {
    cikis = httpCalistir(
        s, a,
        [&](const std::string& satir) {
          std::lock_guard<std::mutex> k(gunlukKilidi);
          gunluk.push_back(satir);
        },
        &kol);
  });
  const unsigned short port = httpPortBekle(kol);
  ASSERT_NE(port, 0);

  // Pairs of players: the even one asks, the odd one accepts; then chat and teleport between them.
  constexpr int ISTEMCI = 24, SOHBET = 3, TUR = 30;
  // Two meeting points: nobody starts befriending before all have joined, and nobody leaves before
  // all have finished.
  std::atomic<int> katilan{0}, bitiren{0};
  // Tests the condition before the clock, so it runs at least once. Conditions that poll the
  // server send a request every round, about 20 ms apart.
  const auto bekle = [](const std::function<bool()>& kosul) {
    const auto son = Saat::now() + std::chrono::seconds(60);
    while (!kosul()) {
      if (Saat::now() > son) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  };
  std::vector<std::thread> istemciler;
  for (int i = 0; i < ISTEMCI; ++i) {
    istemciler.emplace_back([&, i] {
      Istemci c;
      c.port = port;
      c.baglan();
      // Flipping the lowest bit pairs the clients 0-1, 2-3 and so on: 6 gives 7 and 7 gives 6.
      // ISTEMCI must stay even, or the last one has no partner.
      const std::string ben = kod(i), o = kod(i ^ 1);
      json j = c.api("katil", {{"ad", "Oyuncu" + std::to_string(i)},
                               {"k", i % 4},
                               {"kod", ben},
                               {"anahtar", anahtar(i)},
                               {"ark", json::array()}});
      const json kimlik = {{"id", j.value("id", "")}, {"gizli", j.value("gizli", "")}};
      // Reports a fixed place that depends on the client number, x = 15.0 for client 5, so the
      // partner can work out where a teleport must lead.
      const auto durum = [&] {
        json g = kimlik;
        g["s"] = {{"p", {i * 3.0, 1.5, 0}}, {"y", 0}, {"h", "k"}};
        return c.api("durum", g);
      };
      // Waiting players keep polling, so no session goes silent on a slow (sanitized) run.
      ++katilan;
      // The poll stands first in the condition, so it is sent even while others are still missing.
      EXPECT_TRUE(bekle([&] { return durum().contains("o") && katilan.load() == ISTEMCI; }));

      json g = kimlik;
      g["kod"] = o;
      if (i % 2 == 0) {
        EXPECT_EQ(c.api("istek", g), json::object());
        // Chat and teleport wait until the partner shows up as a friend, which happens only after
        // the odd side has accepted.
        EXPECT_TRUE(bekle([&] { return icinde(durum()["ark"], o); })) << ben;
        for (int m = 0; m < SOHBET; ++m) {
          g["metin"] = "selam " + std::to_string(m);
          EXPECT_EQ(c.api("sohbet", g), json::object());
        }
        g.erase("metin");
        // The answer must be the partner's last reported place: client 4 expects x = 5 * 3.0 =
        // 15.0.
        EXPECT_EQ(c.api("git", g)["p"], json({(i ^ 1) * 3.0, 1.5, 0}));
      } else {
        EXPECT_TRUE(bekle([&] { return icinde(durum()["gelen"], o); })) << ben;
        g["kabul"] = true;
        EXPECT_EQ(c.api("yanit", g), json::object());
        // Adds up over several polls, since the messages may arrive split, say one and then two.
        // The test is for equality, so a repeated message that pushes the sum to 4 makes the wait
        // run out and fail.
        int gelen = 0;
        EXPECT_TRUE(bekle([&] {
          const json d = durum();  // kept: a loop over a temporary's member would dangle
          for (const auto& m : d["msj"]) gelen += m.value("kod", "") == o;
          return gelen == SOHBET;
        })) << ben;
      }

      // Polls over a new connection now and then, with searches and health checks between them.
      for (int t = 0; t < TUR; ++t) {
        // Reconnects at rounds 0, 10 and 20 with the same id and secret, so the session must not
        // depend on the TCP connection.
        if (t % 10 == 0) c.baglan();
        const json d = durum();
        EXPECT_GE(d.value("n", 0), 1);
        // A player is not listed among the others, which leaves at most 23.
        EXPECT_LE(d["o"].size(), static_cast<std::size_t>(ISTEMCI - 1));
        if (t % 7 == 0) {
          json ara = kimlik;
          ara["q"] = "oyuncu";
          // More than ten of the 24 names match, so exactly ten shows that the result is capped.
          // It also shows that case is ignored, as the names begin with a capital. This relies on
          // nobody having left yet.
          EXPECT_EQ(c.api("ara", ara)["sonuc"].size(), 10u);
          EXPECT_EQ(c.gonder(http::verb::get, "/saglik", "").result_int(), 200u);
        }
      }
      ++bitiren;
      EXPECT_TRUE(bekle([&] { return durum().contains("o") && bitiren.load() == ISTEMCI; }));
      EXPECT_EQ(c.api("ayril", kimlik), json::object());
    });
  }
  for (auto& t : istemciler) t.join();

  Istemci son;
  son.port = port;
  son.baglan();
  // Every client has left and its thread has been joined, so the player count must be back at
  // zero.
  EXPECT_EQ(json::parse(son.gonder(http::verb::get, "/saglik", "").body()),
            json::parse(R"({"tamam":true,"n":0})"));

  // The handle stops it with a connection still open.
  httpDurdur(kol);
  // Join before reading cikis: it is a plain int written by the server thread, and the join makes
  // that write visible here.
  sunucu.join();
  EXPECT_EQ(cikis, 0);
  std::lock_guard<std::mutex> k(gunlukKilidi);
  ASSERT_FALSE(gunluk.empty());
  EXPECT_EQ(gunluk.back(), "stopped (stop requested)");
  for (const auto& satir : gunluk) EXPECT_EQ(satir.find("error"), std::string::npos) << satir;
}

// The handle must remember a stop requested before the start. httpCalistir runs on the test's own
// thread here, so if the request were lost the test would hang.
TEST(Paralel, DurdurmaBaslamadanIstenirseHemenDoner) {
  SqliteHesaplar depo;
  ASSERT_TRUE(depoAc(depo.d, ":memory:")) << depo.d.hata;
  Sunucu s;
  s.hesap = &depo;
  HttpAyarlari a;
  a.port = 0;
  a.isParcacigi = 4;
  a.sinyaller = false;
  HttpKolu kol;
  httpDurdur(kol);
  std::string son;
  EXPECT_EQ(httpCalistir(
                s, a, [&](const std::string& satir) { son = satir; }, &kol),
            0);
  EXPECT_EQ(son, "stopped (stop requested)");
  EXPECT_TRUE(kol.bitti);
  httpDurdur(kol);  // after the end: nothing happens
}

// A slash is added only where the end lacks one, and the rest comes back as typed, capitals
// included. The refused entries cover other schemes, a missing scheme or host, and spaces, quotes
// or angle brackets.
TEST(Davet, AcikAdresYalnizHttpVeHttpsIleSonundaEgikCizgi) {
  const struct {
    const char* verilen;
    const char* beklenen;  // nullptr: refused
  } durumlar[] = {
      {"http://oyun.example:8787", "http://oyun.example:8787/"},
      {"https://oyun.example/zirpa/", "https://oyun.example/zirpa/"},
      {"HTTPS://Oyun.Example", "HTTPS://Oyun.Example/"},
      {"http://192.168.1.20:8787/", "http://192.168.1.20:8787/"},
      {"http://[fe80::1]:8787", "http://[fe80::1]:8787/"},
      {"ftp://oyun.example/", nullptr},
      {"javascript:alert(1)//", nullptr},
      {"oyun.example:8787", nullptr},
      {"//oyun.example/", nullptr},
      {"http://", nullptr},
      {"https:///yol", nullptr},
      {"http://oyun example/", nullptr},
      {"http://oyun.example/\"><b>", nullptr},
      {"", nullptr},
  };
  for (const auto& d : durumlar) {
    const auto sonuc = acikAdresOku(d.verilen);
    if (d.beklenen) {
      ASSERT_TRUE(sonuc.has_value()) << d.verilen;
      EXPECT_EQ(*sonuc, d.beklenen) << d.verilen;
    } else {
      EXPECT_FALSE(sonuc.has_value()) << d.verilen << " -> " << sonuc.value_or("");
    }
  }
}

TEST(Davet, DinlenenAdresVeTumAdreslerdeAgAdresi) {
  EXPECT_EQ(davetAdresi("127.0.0.1", 8787), "http://127.0.0.1:8787/");
  EXPECT_EQ(davetAdresi("192.168.1.20", 9000), "http://192.168.1.20:9000/");
  // An IPv6 host needs brackets, or its colons would run into the port.
  EXPECT_EQ(davetAdresi("::1", 8787), "http://[::1]:8787/");
  // On every address: one IPv4 address of this machine that others can reach, loopback only without one.
  for (const char* hepsi : {"0.0.0.0", "::"}) {
    const std::string d = davetAdresi(hepsi, 8787);
    ASSERT_EQ(d.rfind("http://", 0), 0u) << d;
    ASSERT_GE(d.size(), 13u) << d;
    ASSERT_EQ(d.substr(d.size() - 6), ":8787/") << d;
    const std::string host = d.substr(7, d.size() - 13);
    beast::error_code ec;
    // Parsing as IPv4 refuses host names and IPv6, so listening on "::" must also yield an IPv4
    // address.
    const auto ip = net::ip::make_address_v4(host, ec);
    ASSERT_FALSE(ec) << d;
    EXPECT_FALSE(ip.is_unspecified()) << d;
  }
}

}  // namespace
}  // namespace zirpa
