// The HTTP/1.1 front of the game server (Boost.Beast on Asio).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "cekirdek.hpp"

namespace zirpa {

struct HttpAyarlari {
  std::string adres = "127.0.0.1";
  unsigned short port = 8787;
  std::string sayfa;    // the game page served at GET /
  int isParcacigi = 1;  // threads running the event loop
  int zamanAsimi = 10;  // seconds to read one request or write one reply
  std::size_t azamiBaglanti = 10000;
  std::string baslangicNotu;  // appended to the start line
};

// Serves until SIGINT or SIGTERM; returns the process exit code. `gunluk` gets one line per start,
// stop and error.
int httpCalistir(Sunucu& s, const HttpAyarlari& a, const std::function<void(const std::string&)>& gunluk);

}  // namespace zirpa
