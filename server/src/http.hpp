// The HTTP/1.1 front of the game server (Boost.Beast on Asio).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cekirdek.hpp"

namespace zirpa {

struct HttpAyarlari {
  std::string adres = "127.0.0.1";
  unsigned short port = 8787;
  std::string sayfa;      // the game page served at GET /
  int isParcacigi = 1;    // threads running the event loop
  int zamanAsimi = 10;    // seconds to read one request or write one reply
  int basZamanAsimi = 5;  // seconds for a request's head to arrive, the idle keep-alive wait included
  std::size_t azamiBaglanti = 10000;
  std::size_t adresBasinaBaglanti = 64;  // open connections per peer address (IPv6: per /64)
  bool sinyaller = true;                 // stop on SIGINT and SIGTERM
  std::string baslangicNotu;             // appended to the start line
  std::string acikAdres;                 // the address players are invited to; empty: worked out
  // Balancers whose X-Forwarded-For names the client: their connections are not limited per address,
  // and each request counts against the address the balancer appended. Anyone else is counted by
  // their own address, whatever they claim.
  std::vector<std::string> guvenilirVekiller;
  bool duvarSaati = false;  // the core's clock is wall-clock milliseconds (shared stores), not uptime
};

// The client's address as the limits count it, from the X-Forwarded-For values (several headers
// joined with ","): the last entry, the one the trusted balancer appended. Nothing when it is not an
// IP address.
std::optional<std::string> yonlendirilenAdres(std::string_view basliklar);

// A public address as given: http:// or https:// and a host, with the trailing "/" added; nothing
// when it is not such an address, not valid UTF-8 or longer than 200 characters.
std::optional<std::string> acikAdresOku(std::string_view adres);

// The address others open to play here: the listen address, or for 0.0.0.0 and :: this machine's
// first non-loopback IPv4 address (127.0.0.1 when it has none).
std::string davetAdresi(const std::string& dinlenen, unsigned short port);

// Lets other threads wait for a running server's port and stop it.
struct HttpKolu {
  std::mutex kilit;
  std::condition_variable degisti;
  unsigned short port = 0;          // set once listening
  bool bitti = false;               // the server has returned, or could not start
  bool durdurIstendi = false;       // asked to stop, maybe before it started
  std::function<void()> durdurucu;  // set while the server runs
};

// Asks the server to stop; safe from any thread, before, during or after the run.
void httpDurdur(HttpKolu& k);

// Waits until the server listens and returns its port, or 0 when it ended without listening.
unsigned short httpPortBekle(HttpKolu& k);

// Serves until SIGINT or SIGTERM (when `a.sinyaller`) or `httpDurdur`; returns the process exit code.
// `gunluk` gets one line per start, stop and error; it is kept by value, also in `s.gunluk`.
int httpCalistir(Sunucu& s, const HttpAyarlari& a, std::function<void(const std::string&)> gunluk,
                 HttpKolu* kol = nullptr);

}  // namespace zirpa
