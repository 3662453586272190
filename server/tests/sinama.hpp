// Helpers of the tests that run the built server program: start it with its log read line by line,
// stop it, and send it HTTP requests from a chosen loopback address.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

// Runs a server as a child process and talks to it over loopback HTTP. One Surec carries the
// state: surecAc spawns the child and a thread that turns its stderr into lines, baslat polls
// those lines for the port, and durdur or bitmesiniBekle reaps the child and joins the thread. One
// of these two must run before a started Surec is reused or destroyed, since a joinable
// std::thread terminates the program in both cases. Requests need only the port, and each opens
// its own connection.
extern char** environ;

namespace sinama {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using json = nlohmann::json;

// A running server program with its log.
struct Surec {
  pid_t pid = -1;
  int port = 0;
  // Stays -1 until an exit is recorded; a kill after a timeout in bitmesiniBekle leaves it
  // unchanged.
  int cikis = -1;
  std::thread okuyucu;
  std::mutex kilit;
  std::vector<std::string> satirlar;
};

// Returns a copy made under the lock, so callers can loop over it while the reader thread keeps
// appending.
inline std::vector<std::string> satirlar(Surec& s) {
  std::lock_guard<std::mutex> k(s.kilit);
  return s.satirlar;
}

// Starts the program with its log read line by line.
inline void surecAc(Surec& s, const std::vector<std::string>& secenekler,
                    std::string program = ZIRPA_SUNUCU) {
  {
    std::lock_guard<std::mutex> k(s.kilit);
    s.satirlar.clear();
  }
  int boru[2];
  ASSERT_EQ(pipe(boru), 0);
  posix_spawn_file_actions_t eylem;
  posix_spawn_file_actions_init(&eylem);
  posix_spawn_file_actions_adddup2(&eylem, boru[1], 2);
  posix_spawn_file_actions_addclose(&eylem, boru[0]);
  std::vector<std::string> arg = {program, "--port", "0"};
  arg.insert(arg.end(), secenekler.begin(), secenekler.end());
  // These pointers refer to the strings in arg, so arg must not change or go away before
  // posix_spawn returns.
  std::vector<char*> argv;
  for (auto& a : arg) argv.push_back(a.data());
  argv.push_back(nullptr);
  ASSERT_EQ(posix_spawn(&s.pid, program.c_str(), &eylem, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&eylem);
  // The parent must drop its write end, or the reader would never see end of file and the later
  // join would hang.
  close(boru[1]);

  s.okuyucu = std::thread([&s, fd = boru[0]] {
    std::string kalan;
    char tampon[512];
    ssize_t n;
    while ((n = read(fd, tampon, sizeof tampon)) > 0) {
      kalan.append(tampon, static_cast<std::size_t>(n));
      // A read may end mid-line, so the rest waits in kalan: "ab\ncd" stores "ab" and keeps "cd".
      // A last line without a newline is never stored.
      for (std::size_t i; (i = kalan.find('\n')) != std::string::npos;) {
        std::lock_guard<std::mutex> k(s.kilit);
        s.satirlar.push_back(kalan.substr(0, i));
        kalan.erase(0, i + 1);
      }
    }
    close(fd);
  });
}

// Starts the program and waits for its port.
inline void baslat(Surec& s, const std::vector<std::string>& secenekler) {
  surecAc(s, secenekler);
  // ASSERT_EQ leaves only surecAc, so its failure has to be checked here before waiting.
  if (::testing::Test::HasFatalFailure()) return;
  const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < son) {
    for (const auto& satir : satirlar(s)) {
      const auto i = satir.find("listening on http://127.0.0.1:");
      if (i != std::string::npos) {
        // The searched text is 30 characters long, so i + 30 is the first digit of the port. Only
        // whole lines are stored, so the number cannot be cut short.
        s.port = std::stoi(satir.substr(i + 30));
        return;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  FAIL() << "server did not start";
}

// Waits for the program to end by itself; false (and it is killed) when it still runs after the wait.
inline bool bitmesiniBekle(Surec& s, int saniye) {
  int st = 0;
  const auto son = std::chrono::steady_clock::now() + std::chrono::seconds(saniye);
  while (waitpid(s.pid, &st, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > son) {
      kill(s.pid, SIGKILL);
      waitpid(s.pid, &st, 0);
      s.pid = -1;
      if (s.okuyucu.joinable()) s.okuyucu.join();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // A normal exit keeps its code, and death by a signal gives 128 plus its number, so SIGTERM (15)
  // becomes 143.
  s.cikis = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  s.pid = -1;
  if (s.okuyucu.joinable()) s.okuyucu.join();
  return true;
}

// Sends SIGTERM and waits for the exit code.
inline void durdur(Surec& s) {
  // Makes a second call harmless, and keeps kill from getting -1, which would signal every process
  // the user may signal.
  if (s.pid <= 0) return;
  kill(s.pid, SIGTERM);
  int st = 0;
  waitpid(s.pid, &st, 0);
  s.cikis = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  s.pid = -1;
  if (s.okuyucu.joinable()) s.okuyucu.join();
}

struct Cevap {
  int durum = 0;
  std::string govde;
  http::fields basliklar;
  // With exceptions turned off, a body that is not JSON gives a discarded value instead of a
  // throw.
  json j() const { return json::parse(govde, nullptr, false); }
};

inline void zamanAsimi(tcp::socket& soket, int saniye) {
  timeval tv{saniye, 0};
  setsockopt(soket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  setsockopt(soket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
}

// Loopback addresses a client may send from: the server tells peers apart by them.
inline const char* const YEREL = "127.0.0.1";

// Binds to kaynak with port 0 before connecting, so the system picks the source port while the
// server sees the chosen address. Network errors throw; an HTTP error status is returned in durum.
inline Cevap gonder(int port, http::verb yontem, const std::string& hedef, const std::string& govde = "",
                    const std::vector<std::pair<std::string, std::string>>& ek = {},
                    const char* kaynak = YEREL) {
  net::io_context ioc;
  tcp::socket soket(ioc);
  soket.open(tcp::v4());
  soket.bind({net::ip::make_address(kaynak), 0});
  soket.connect({net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
  zamanAsimi(soket, 10);
  http::request<http::string_body> istek{yontem, hedef, 11};
  istek.set(http::field::host, "127.0.0.1");
  for (const auto& [ad, deger] : ek) istek.set(ad, deger);
  // Set after the caller's headers, so on a POST it replaces a content type passed in ek.
  if (yontem == http::verb::post) istek.set(http::field::content_type, "text/plain;charset=UTF-8");
  istek.body() = govde;
  istek.prepare_payload();
  http::write(soket, istek);
  beast::flat_buffer tampon;
  http::response_parser<http::string_body> ayristirici;
  // Raises Beast's default response limit to 64 MiB; a larger body makes the read throw.
  ayristirici.body_limit(64 * 1024 * 1024);
  http::read(soket, tampon, ayristirici);
  auto r = ayristirici.release();
  Cevap c;
  c.durum = static_cast<int>(r.result_int());
  c.govde = r.body();
  c.basliklar = r.base();
  return c;
}

// The JSON goes out as text/plain, because gonder sets that type on every POST.
inline Cevap api(int port, const std::string& islem, const json& govde, const char* kaynak = YEREL) {
  return gonder(port, http::verb::post, "/api/zirpa/" + islem, govde.dump(), {}, kaynak);
}

}  // namespace sinama
