// The game server's protocol without sockets: a request (operation, body, peer address, time) goes in,
// a reply (status, JSON body) comes out and the server record changes. The clock is the caller's.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "bellek.hpp"
#include "depolar.hpp"

namespace zirpa {

struct Ayarlar {
  Ms sessizlik = 15000;             // a session silent this long is dropped
  std::size_t enYakin = 64;         // other players in a state reply
  std::size_t azamiOyuncu = 5000;   // sessions at once
  double katilDakika = 30;          // joins per minute per address
  double katilPatlama = 30;         // joins at once per address
  double sohbetSaniye = 1;          // chat messages per second per code
  double sohbetPatlama = 5;         //
  double istekDakika = 10;          // friend requests per minute per code
  std::size_t azamiArkKodu = 200;   // friend codes with a join
  std::size_t azamiBekleyen = 100;  // undelivered acceptances or messages kept per session
  std::size_t azamiGelen = 50;      // pending requests listed in a state reply
  std::size_t azamiArama = 10;      // search results
};

struct Sunucu {
  Ayarlar ayar;
  Hesaplar* hesap = nullptr;  // identities and friendships
  Varlik* varlik = nullptr;   // sessions and queues; none: `bellek`
  BellekVarlik bellek;
  std::function<void(const std::string&)> gunluk;  // one line per server fault
  std::string davet;                 // the address others open to play here, sent with each join; empty: none
  bool kesinti[2] = {false, false};  // presence, accounts: unreachable since (logged once)
};

struct Yanit {
  int durum = 200;
  std::string govde;
};

constexpr std::size_t AZAMI_GOVDE = 16 * 1024;
constexpr int AZAMI_DERINLIK = 32;

// What an operation gets: the parsed body, and the caller's session when the operation needs one.
struct IslemBaglami;

// The operations of POST /api/zirpa/<ad>. Those with `oturumla` get a session checked once by
// `yanitla` (`id` and `gizli` of the body) before their handler runs.
struct Islem {
  std::string_view ad;
  bool oturumla;
  Yanit (*isle)(IslemBaglami&);
};
extern const std::array<Islem, 9> ISLEMLER;

// Handles POST /api/zirpa/<islem>.
Yanit yanitla(Sunucu& s, std::string_view islem, std::string_view govde, std::string_view adres, Ms simdi);

// Drops silent sessions, and join and code buckets that are full again.
void temizle(Sunucu& s, Ms simdi);

// The health reply: {"tamam":true,"n":players online}, or a 503 when a store is unreachable.
Yanit saglik(Sunucu& s, Ms simdi);

}  // namespace zirpa
