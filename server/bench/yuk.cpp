// zirpa-yuk: load generator for the game server. Simulated players join, then poll "durum" at a
// steady rate (8 a second by default) over keep-alive connections; some may poll as fast as they
// can instead. With --get it fetches one path as fast as possible, for a plain static server.
// Prints one line: requests per second, p50/p99 latency, errors, reply size and server memory.
#include <unistd.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using Saat = std::chrono::steady_clock;
using json = nlohmann::json;

struct Ayar {
  std::string host = "127.0.0.1";
  unsigned short port = 8787;
  int oyuncu = 200;   // players
  int hizli = 0;      // of them polling without pause
  double hz = 8;      // polls per second of the others
  double sure = 20;   // measured seconds
  double isinma = 3;  // seconds after the last join before measuring
  std::string get;    // path to fetch instead (static server)
  int baglanti = 64;  // connections for --get
  long pid = 0;       // server process, for its memory
  std::vector<long> pidler;       // server processes whose CPU time is summed (--pid a,b,...)
  std::vector<long> depoPidleri;  // store processes (Redis, PostgreSQL), reported apart
};

// Filled by the completion handlers, which all run on the one thread inside ioc.run(), so no
// locking is needed.
struct Olcum {
  std::vector<float> gecikme;  // ms, of requests sent and answered inside the window
  std::uint64_t istek = 0, hata = 0, bayt = 0;
  bool olcuyor = false;
  Saat::time_point bas, son;
  int katilan = 0, katilamayan = 0;
  Saat::time_point katilBas, katilSon;    // first join sent, last join answered
  double islemciBas = 0, islemciSon = 0;  // server CPU seconds at the window's ends
  double depoBas = 0, depoSon = 0;        // the stores' CPU seconds
};

// One connection and the player on it. The handlers capture the shared pointer, which keeps the
// socket, buffer, request and parser alive while an operation uses them. A client has one request
// under way at a time, so these members can be reused for the next.
struct Istemci {
  explicit Istemci(net::io_context& ioc) : soket(ioc), saat(ioc) {}
  tcp::socket soket;
  net::steady_timer saat;
  // Kept between replies, because a read may take in bytes beyond the current message.
  beast::flat_buffer tampon;
  http::request<http::string_body> istek;
  // A parser handles a single message, so a new one is built in place for each reply.
  std::optional<http::response_parser<http::string_body>> cevap;
  std::string id, gizli;
  bool hizli = false;
  int no = 0;
  double x = 0, z = 0, yon = 0;
  Saat::time_point gonderildi, sonraki;
};

using IstemciP = std::shared_ptr<Istemci>;

Ayar A;
Olcum O;
net::io_context* IOC = nullptr;
tcp::endpoint UC;
// The fixed seed gives repeated runs the same starting positions and headings.
std::mt19937 RASTGELE(7);

void hazirla(Istemci& c, http::verb yontem, const std::string& hedef, std::string govde) {
  // Assigning a whole new request drops the headers of the previous one; 11 stands for HTTP/1.1.
  c.istek = {yontem, hedef, 11};
  c.istek.set(http::field::host, A.host);
  c.istek.keep_alive(true);
  if (yontem == http::verb::post) c.istek.set(http::field::content_type, "text/plain");
  c.istek.body() = std::move(govde);
  // Must follow the body assignment, since it derives Content-Length from the body.
  c.istek.prepare_payload();
}

// Sends the prepared request and reads the reply, then calls `sonra(status, body)`.
template <class F>
void gidipGel(IstemciP c, F sonra) {
  // Taken before the write, so the latency covers sending, the server's work and reading the whole
  // reply.
  c->gonderildi = Saat::now();
  http::async_write(c->soket, c->istek, [c, sonra](beast::error_code ec, std::size_t) {
    // Status 0 is no HTTP status; it tells the caller that the connection failed, and the polling
    // loops stop on it.
    if (ec) return sonra(0, std::string());
    c->cevap.emplace();
    // A reply above 16 MiB ends the read with an error and is reported as status 0.
    c->cevap->body_limit(16 * 1024 * 1024);
    http::async_read(c->soket, c->tampon, *c->cevap, [c, sonra](beast::error_code ec2, std::size_t) {
      if (ec2) return sonra(0, std::string());
      auto r = c->cevap->release();
      sonra(static_cast<int>(r.result_int()), std::move(r.body()));
    });
  });
}

void kaydet(const Istemci& c, bool basarili, std::size_t bayt) {
  // A request sent during warm-up but answered inside the window is left out, as is one answered
  // after the end. Both ends must lie in the window, or the latencies would include time from
  // outside it.
  if (!O.olcuyor || c.gonderildi < O.bas) return;
  const auto simdi = Saat::now();
  if (simdi > O.son) return;
  ++O.istek;
  // A failure counts as a request and an error but adds no latency or bytes, so the percentiles
  // and the mean reply size describe successful replies.
  if (!basarili) {
    ++O.hata;
    return;
  }
  O.bayt += bayt;
  O.gecikme.push_back(std::chrono::duration<float, std::milli>(simdi - c.gonderildi).count());
}

void yokla(IstemciP c);

void sonrakiYoklama(IstemciP c) {
  // Calling yokla from its own completion does not deepen the stack: it starts an asynchronous
  // write and returns.
  if (c->hizli) return yokla(c);
  // The next time is counted from the planned one, not from the reply's arrival, so latency does
  // not lower the rate. At 8 polls a second the step is 125000 µs: a reply that took 30 ms leaves
  // a wait of 95 ms.
  c->sonraki += std::chrono::microseconds(static_cast<long>(1e6 / A.hz));
  const auto simdi = Saat::now();
  if (c->sonraki < simdi) c->sonraki = simdi;  // late: go now, but never in a burst
  c->saat.expires_at(c->sonraki);
  c->saat.async_wait([c](beast::error_code ec) {
    if (!ec) yokla(c);
  });
}

void yokla(IstemciP c) {
  // Walk around the city so the nearest-players choice keeps changing.
  c->yon += 0.05;
  c->x = std::clamp(c->x + std::sin(c->yon) * 1.2, -1300.0, 1300.0);
  c->z = std::clamp(c->z + std::cos(c->yon) * 1.2, -1300.0, 1300.0);
  const json s = {{"p", {c->x, 12.5, c->z}},
                  {"y", c->yon},
                  {"h", "k"},
                  {"ip", nullptr},
                  {"e", 0},
                  {"pu", c->no},
                  {"m", 0},
                  {"mc", 0}};
  hazirla(*c, http::verb::post, "/api/zirpa/durum",
          json{{"id", c->id}, {"gizli", c->gizli}, {"s", s}}.dump());
  gidipGel(c, [c](int durum, std::string govde) {
    // A 200 is not enough: the body must also begin with the expected "o" array, otherwise the
    // poll counts as an error. After such an error the player goes on polling, unlike after a lost
    // connection.
    kaydet(*c, durum == 200 && govde.rfind("{\"o\":[", 0) == 0, govde.size());
    if (durum == 0) return;  // connection lost: this player stops
    sonrakiYoklama(c);
  });
}

std::string kodYap(int no) {
  static constexpr char ABECE[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string kod = "K";
  // Six base-36 digits, lowest first: player 37 gives 1, then 1, then four zeros, so "K110000".
  // Six digits cover the whole positive int range, so no two players share a code.
  for (int i = 0, n = no; i < 6; ++i, n /= 36) kod += ABECE[n % 36];
  return kod;
}

void katil(IstemciP c, std::function<void()> bitti) {
  char anahtar[49];
  // 48 hexadecimal digits plus the terminator fill the 49 bytes exactly. The player number makes
  // the value differ per player: number 9 gives 47 zeros and an "a".
  std::snprintf(anahtar, sizeof anahtar, "%048x", c->no + 1);
  const json g = {{"ad", "Yuk" + std::to_string(c->no)},
                  {"k", c->no % 4},
                  {"kod", kodYap(c->no)},
                  {"anahtar", anahtar},
                  {"ark", json::array()}};
  hazirla(*c, http::verb::post, "/api/zirpa/katil", g.dump());
  // A default time point means that no join has been sent yet, so the first player sets it and the
  // others leave it alone.
  if (O.katilBas == Saat::time_point()) O.katilBas = Saat::now();
  gidipGel(c, [c, bitti](int durum, std::string govde) {
    O.katilSon = Saat::now();
    // With exceptions turned off, a body that is not JSON, such as the empty one of a lost
    // connection, gives a discarded value that fails the is_object test.
    const auto j = json::parse(govde, nullptr, false);
    if (durum == 200 && j.is_object() && j.contains("id")) {
      c->id = j["id"];
      c->gizli = j["gizli"];
      ++O.katilan;
    } else {
      ++O.katilamayan;
      std::fprintf(stderr, "zirpa-yuk: join failed (%d): %s\n", durum, govde.c_str());
    }
    // Called after a failed join too, otherwise the count in main would never reach n and
    // measuring would not start. The failed player keeps an empty id and is skipped there.
    bitti();
  });
}

void getDongusu(IstemciP c) {
  // The request is rebuilt for each round, and the next one starts as soon as the reply is
  // complete, so each connection has one request in flight.
  hazirla(*c, http::verb::get, A.get, "");
  gidipGel(c, [c](int durum, std::string govde) {
    kaydet(*c, durum == 200, govde.size());
    if (durum == 0) return;
    getDongusu(c);
  });
}

// CPU seconds the process has used (user + system).
double islemciSn(long pid) {
  if (!pid) return 0;
  std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
  std::string icerik((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The process name stands in parentheses and may itself hold spaces or a closing parenthesis, so
  // the last one in the text marks its end.
  const auto kapa = icerik.rfind(')');
  if (kapa == std::string::npos) return 0;
  std::vector<std::string> alanlar;
  std::string alan;
  // Skipping the parenthesis and the space makes field 3 index 0, so fields 14 and 15 are at 11
  // and 12. The loop runs one step past the text to store the last field.
  for (std::size_t i = kapa + 2; i <= icerik.size(); ++i) {
    if (i == icerik.size() || icerik[i] == ' ') {
      alanlar.push_back(alan);
      alan.clear();
    } else {
      alan += icerik[i];
    }
  }
  if (alanlar.size() < 13) return 0;
  // Fields 14 and 15 of the line, counted after the name.
  return (std::atof(alanlar[11].c_str()) + std::atof(alanlar[12].c_str())) /
         static_cast<double>(sysconf(_SC_CLK_TCK));
}

double toplamIslemci(const std::vector<long>& pidler) {
  double t = 0;
  for (const long p : pidler) t += islemciSn(p);
  return t;
}

std::vector<long> pidListesi(const std::string& metin) {
  std::vector<long> v;
  std::size_t bas = 0;
  while (bas < metin.size()) {
    // Without a further comma find returns npos, and min turns that into the end of the text.
    // Empty items are dropped: "12,,34" gives 12 and 34.
    const auto virgul = std::min(metin.find(',', bas), metin.size());
    if (virgul > bas) v.push_back(std::atol(metin.substr(bas, virgul - bas).c_str()));
    bas = virgul + 1;
  }
  return v;
}

std::string bellek(long pid) {
  if (!pid) return "";
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  // The question marks stay in the output when the status file cannot be read, for instance after
  // the process has ended.
  std::string satir, rss = "?", hwm = "?";
  while (std::getline(f, satir)) {
    const auto al = [&](const char* ad, std::string& v) {
      if (satir.rfind(ad, 0) == 0) {
        // atof skips the blanks after the label and stops at the unit; the value is in kB, hence
        // the division by 1024.
        const double kb = std::atof(satir.c_str() + std::string(ad).size());
        char t[32];
        std::snprintf(t, sizeof t, "%.1f", kb / 1024.0);
        v = t;
      }
    };
    al("VmRSS:", rss);
    al("VmHWM:", hwm);
  }
  return " server_rss_mb=" + rss + " server_peak_mb=" + hwm;
}

void yardim() {
  std::printf(
      "Usage: zirpa-yuk [--host H] [--port P] [--players N] [--fast C] [--hz R] [--seconds S] [--warmup S]\n"
      "                 [--pid SERVER_PID[,PID...]] [--store-pid PID[,PID...]]\n"
      "                 | --get PATH [--connections C] [--seconds S]\n"
      "N players join the game server and poll \"durum\" R times a second (C of them without pause);\n"
      "or C connections fetch PATH as fast as they can. Prints one result line.\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string ad = argv[i];
    if (ad == "-h" || ad == "--help") {
      yardim();
      return 0;
    }
    // Past this point each option takes a value, so a name at the very end of the line is a usage
    // error.
    if (i + 1 >= argc) {
      yardim();
      return 2;
    }
    const std::string d = argv[++i];
    if (ad == "--host")
      A.host = d;
    else if (ad == "--port")
      A.port = static_cast<unsigned short>(std::atoi(d.c_str()));
    else if (ad == "--players")
      A.oyuncu = std::atoi(d.c_str());
    else if (ad == "--fast")
      A.hizli = std::atoi(d.c_str());
    else if (ad == "--hz")
      A.hz = std::atof(d.c_str());
    else if (ad == "--seconds")
      A.sure = std::atof(d.c_str());
    else if (ad == "--warmup")
      A.isinma = std::atof(d.c_str());
    else if (ad == "--get")
      A.get = d;
    else if (ad == "--connections")
      A.baglanti = std::atoi(d.c_str());
    else if (ad == "--pid") {
      A.pidler = pidListesi(d);
      // CPU time is summed over the whole list, but memory is reported for the first process
      // alone.
      A.pid = A.pidler.empty() ? 0 : A.pidler[0];
    } else if (ad == "--store-pid")
      A.depoPidleri = pidListesi(d);
    else {
      yardim();
      return 2;
    }
  }

  net::io_context ioc(1);
  IOC = &ioc;
  // make_address parses a numeric address and does no name lookup; a host name makes it throw.
  UC = tcp::endpoint(net::ip::make_address(A.host), A.port);
  const bool getKipi = !A.get.empty();
  const int n = getKipi ? A.baglanti : A.oyuncu;
  std::vector<IstemciP> istemciler;
  std::uniform_real_distribution<double> konum(-1000, 1000), aci(0, 6.283);

  net::steady_timer olcumSaati(ioc);
  // Opens the window: the CPU counters are read first, then the start and end times are set. When
  // the timer fires the counters are read again and the loop is stopped, which makes ioc.run()
  // return with requests still under way. The references captured here stay valid because main
  // waits in that call.
  const auto olcumBaslat = [&] {
    O.olcuyor = true;
    O.islemciBas = toplamIslemci(A.pidler);
    O.depoBas = toplamIslemci(A.depoPidleri);
    O.bas = Saat::now();
    O.son = O.bas + std::chrono::microseconds(static_cast<long>(A.sure * 1e6));
    olcumSaati.expires_at(O.son);
    olcumSaati.async_wait([&](beast::error_code) {
      O.islemciSon = toplamIslemci(A.pidler);
      O.depoSon = toplamIslemci(A.depoPidleri);
      ioc.stop();
    });
  };

  int hazir = 0;
  const auto biriHazir = [&] {
    // Counts failed clients as well as ready ones; the last of the n to report starts the load.
    if (++hazir < n) return;
    // Everyone joined: spread the first polls over one period, warm up, then measure.
    const auto simdi = Saat::now();
    for (auto& c : istemciler) {
      if (getKipi) {
        getDongusu(c);
      } else if (!c->id.empty()) {
        // With 8 polls a second, player 500 gets 500 * 1000 / 8 = 62500 µs, half of the 125 ms
        // period. Without this spread the players would poll in lockstep. Numbers 1000 apart share
        // an offset.
        c->sonraki = simdi + std::chrono::microseconds(static_cast<long>((c->no % 1000) * 1e3 / A.hz));
        if (c->hizli)
          yokla(c);
        else
          sonrakiYoklama(c);
      }
    }
    // The handler holds the timer's own shared pointer, since the timer would otherwise be
    // destroyed, and its wait cancelled, when this function returns.
    auto isinma = std::make_shared<net::steady_timer>(
        ioc, std::chrono::microseconds(static_cast<long>(A.isinma * 1e6)));
    isinma->async_wait([isinma, &olcumBaslat](beast::error_code) { olcumBaslat(); });
  };

  for (int i = 0; i < n; ++i) {
    auto c = std::make_shared<Istemci>(ioc);
    c->no = i;
    // The first A.hizli players are the ones that poll without pause.
    c->hizli = i < A.hizli;
    c->x = konum(RASTGELE);
    c->z = konum(RASTGELE);
    c->yon = aci(RASTGELE);
    istemciler.push_back(c);
    c->soket.async_connect(UC, [c, getKipi, &biriHazir](beast::error_code ec) {
      if (ec) {
        std::fprintf(stderr, "zirpa-yuk: connect failed: %s\n", ec.message().c_str());
        ++O.katilamayan;
        return biriHazir();
      }
      // Turns off Nagle's algorithm, which could hold back small writes and add its delay to the
      // measured latency.
      c->soket.set_option(tcp::no_delay(true));
      if (getKipi) return biriHazir();
      katil(c, biriHazir);
    });
  }
  ioc.run();

  std::sort(O.gecikme.begin(), O.gecikme.end());
  const auto yuzde = [&](double p) -> double {
    if (O.gecikme.empty()) return 0;
    // Reads the sorted list by rank: with 200 samples, p = 0.5 gives index 100, the 101st
    // smallest. The min keeps the index inside the list.
    return O.gecikme[std::min(O.gecikme.size() - 1, static_cast<std::size_t>(p * O.gecikme.size()))];
  };
  const double saniye = A.sure;
  const auto islemci = [&]() -> std::string {
    // Without a process there is nothing to report, and without requests the per-request figure
    // would divide by zero.
    if (!A.pid || !O.istek) return "";
    const double sn = O.islemciSon - O.islemciBas;
    char t[192];
    // 100 percent is one core fully used, so several threads or processes can exceed it. 10 CPU
    // seconds over a 20 second window with 40000 requests give 50 percent and 250 µs a request.
    std::snprintf(t, sizeof t, " server_cpu_pct=%.0f server_cpu_us_per_req=%.1f", 100 * sn / saniye,
                  1e6 * sn / static_cast<double>(O.istek));
    std::string r = t;
    if (!A.depoPidleri.empty()) {
      const double d = O.depoSon - O.depoBas;
      std::snprintf(t, sizeof t, " store_cpu_pct=%.0f store_cpu_us_per_req=%.1f", 100 * d / saniye,
                    1e6 * d / static_cast<double>(O.istek));
      r += t;
    }
    return r;
  };
  std::printf(
      "%s connections=%d fast=%d seconds=%.0f requests=%llu rps=%.0f p50_ms=%.2f p99_ms=%.2f errors=%llu "
      "reply_bytes=%.0f joins_per_s=%.0f%s%s%s\n",
      getKipi ? ("get=" + A.get).c_str() : ("players=" + std::to_string(O.katilan)).c_str(), n,
      getKipi ? n : A.hizli, saniye, static_cast<unsigned long long>(O.istek), O.istek / saniye, yuzde(0.5),
      yuzde(0.99), static_cast<unsigned long long>(O.hata),
      O.gecikme.empty() ? 0.0 : static_cast<double>(O.bayt) / O.gecikme.size(),
      O.katilan ? O.katilan / std::chrono::duration<double>(O.katilSon - O.katilBas).count() : 0.0,
      O.katilamayan ? (" failed_joins=" + std::to_string(O.katilamayan)).c_str() : "", islemci().c_str(),
      bellek(A.pid).c_str());
  // A failed request or join gives exit code 1, so a calling script can notice it; 2 is kept for
  // wrong arguments.
  return O.hata || O.katilamayan ? 1 : 0;
}
