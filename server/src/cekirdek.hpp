// The game server's protocol without sockets: a request (operation, body, peer address, time) goes in,
// a reply (status, JSON body) comes out and the server record changes. The clock is the caller's.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "depo.hpp"

namespace zirpa {

// Milliseconds on a monotonic clock.
using Ms = std::int64_t;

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

// Token bucket: `jeton` tokens, refilled over time up to the burst.
struct Kova {
  double jeton = 0;
  Ms son = 0;
};

// A player's last reported state.
struct Hal {
  double p[3] = {0, 0, 0};
  double y = 0;
  char h = 's';
  bool ipVar = false;
  double ip[3] = {0, 0, 0};
  std::int64_t e = 0, pu = 0, mc = 0;
  int m = 0;
};

struct Oturum {
  std::string id, gizli, kod, ad, adres;
  int k = 0;
  Ms son = 0;      // last authenticated call
  Ms katilma = 0;  // join time, the newest session of a code speaks for it
  bool halVar = false;
  Hal hal;
  std::string kayit;                   // this player's entry of `o`, JSON, made when the state arrives
  std::size_t konumNo = SIZE_MAX;      // index in Sunucu::konumlar once a state arrived
  std::deque<std::string> kabul, msj;  // JSON records waiting for the next state reply
  std::deque<std::string> silindi;     // friends who ended the friendship, for the next state reply
};

// A code's chat and friend-request buckets: shared by its sessions and kept across joins until
// they are full again, so leaving and joining again never refills them.
struct KodKovalari {
  Kova sohbet, istek;
};

// What the server keeps about a code while it has a session.
struct Kisi {
  std::string ad;                      // name of the newest session
  std::set<std::string> arkadaslar;    // mutual friends
  std::vector<KodAd> gelen;            // pending requests to this code, oldest first
  std::vector<std::string> oturumlar;  // session ids
};

// A compact copy of each reported position, so the nearest players are found without walking sessions.
struct Konum {
  double p[3];
  Oturum* oturum;
};

struct Sunucu {
  Ayarlar ayar;
  Depo* depo = nullptr;
  std::unordered_map<std::string, Oturum> oturumlar;  // nodes never move, so pointers to them stay valid
  std::vector<Konum> konumlar;
  std::unordered_map<std::string, Kisi> kisiler;
  std::unordered_map<std::string, Kova> katilKovalari;  // by peer address
  std::unordered_map<std::string, KodKovalari> kodKovalari;
  Ms enErkenSon = 0;  // no session was heard from before this, so none expires earlier
  std::function<void(const std::string&)> gunluk;  // one line per server fault
  std::string davet;  // the address others open to play here, sent with each join; empty: none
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

// The health reply: {"tamam":true,"n":players online}.
std::string saglik(const Sunucu& s);

}  // namespace zirpa
