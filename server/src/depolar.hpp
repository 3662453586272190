// The two stores the protocol core talks to. Presence: sessions and their secrets, reported states,
// the nearest players, queued acceptances, messages and removals, rate buckets, who is online.
// Accounts: identities, friendships, requests, stored lists and the unknown-code map. Each has an
// embedded implementation (memory, one SQLite file) and a shared one (Redis, PostgreSQL), so any
// number of servers over the shared pair act as one.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sifre.hpp"

namespace zirpa {

// Milliseconds. The embedded stores take any monotonic clock; the shared ones need the same clock on
// every server (wall-clock milliseconds).
using Ms = std::int64_t;

// A store cannot be reached right now: the request gets a 503 and is not half done on this server.
struct DepoYok : std::runtime_error {
  explicit DepoYok(const std::string& neden, bool hesap = false)
      : std::runtime_error(neden), hesaplar(hesap) {}
  bool hesaplar;  // the accounts store, else presence
};

struct KodAd {
  std::string kod, ad;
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

// A session as the core sees it.
struct Oturum {
  std::string id, gizli, kod, ad, adres;
  int k = 0;
  Ms son = 0;      // last authenticated call
  Ms katilma = 0;  // join time, the newest session of a code speaks for it
  bool halVar = false;
  Hal hal;
};

// What is kept about a code while it has a session.
struct Kisi {
  std::string ad;                       // name of the newest session
  std::vector<std::string> arkadaslar;  // mutual friends
  std::vector<KodAd> gelen;             // pending requests to this code, oldest first
};

// Rate limits of the presence store: a token bucket per peer address (joins) and per code (chat,
// friend requests); a missing bucket is a full one.
enum class KovaTuru { katil, sohbet, istek };

enum class Kuyruk { kabul, msj, silindi };

// What a state reply carries besides the caller's own state.
struct DurumParcalari {
  std::vector<std::string> yakinlar;             // entries of `o` (JSON), nearest first
  std::size_t n = 0;                             // sessions online
  std::vector<KodAd> ark;                        // online mutual friends, by code
  std::vector<KodAd> gelen;                      // pending requests, the newest `azamiGelen`
  std::vector<std::string> kabul, msj, silindi;  // JSON records, now delivered
};

struct VarlikAyari {
  Ms sessizlik = 15000;             // a session silent this long is gone
  std::size_t enYakin = 64;         // other players in a state reply
  std::size_t azamiBekleyen = 100;  // undelivered records kept per session and queue
  std::size_t azamiGelen = 50;      // pending requests listed in a state reply
};

// Presence. Every call may throw DepoYok (shared store unreachable).
struct Varlik {
  virtual ~Varlik() = default;
  VarlikAyari ayar;

  // Takes one token from the bucket; false when it is empty.
  virtual bool kovaAl(KovaTuru tur, const std::string& anahtar, double saniyeBasina, double patlama,
                      Ms simdi) = 0;
  // Sessions online.
  virtual std::size_t oturumSayisi(Ms simdi) = 0;
  // Drops silent sessions and buckets that are full again (the embedded store on its own clock).
  virtual void temizle(Ms simdi) = 0;
  // A cheap call before each request: the embedded store sweeps when something may have expired.
  virtual void suphur(Ms simdi) = 0;

  // The session as stored, silent or not; nothing when there is none.
  virtual std::optional<Oturum> oturum(const std::string& id) = 0;
  // The session was heard from now.
  virtual void dokun(const Oturum& o, Ms simdi) = 0;
  virtual void oturumSil(const std::string& id) = 0;
  // Adds a session; `kisi` is what its code brings when it was not online yet.
  virtual void oturumEkle(const Oturum& o, const Kisi& kisi) = 0;

  // What is kept about an online code; nothing when it has no session.
  virtual std::optional<Kisi> kisi(const std::string& kod) = 0;
  virtual bool arkadasMi(const std::string& kod, const std::string& diger) = 0;
  // Online codes make friends (either may be offline); their requests between them go.
  virtual void arkadasIsle(const std::string& a, const std::string& b) = 0;
  // Ends it on the online sides; true when either side had it.
  virtual bool arkadasBitir(const std::string& a, const std::string& b) = 0;
  virtual void gelenEkle(const std::string& kod, const KodAd& gonderen) = 0;
  virtual void gelenSil(const std::string& kod, const std::string& gonderen) = 0;
  // Puts a record into the queue of every session of the code.
  virtual void kodaGonder(const std::string& kod, Kuyruk k, const std::string& kayit) = 0;
  // The newest live session of the code that has reported a state.
  virtual std::optional<Hal> gorunenHal(const std::string& kod, Ms simdi) = 0;
  // Online codes and their names.
  virtual std::vector<KodAd> cevrimici() = 0;

  // Stores the reported state (when `yeni`), then gathers the reply: nearest others, the count,
  // friends online, pending requests, and the queued records, which are delivered by this call.
  virtual DurumParcalari durum(const Oturum& o, const Hal* yeni, const std::string& kayit, Ms simdi) = 0;
  // The request is done: anything still queued goes out now.
  virtual void bitir() {}
  // Connected (as far as it knows); an embedded store always is.
  virtual bool bagli() const { return true; }
};

enum class KimlikSonucu { yeni, uyusuyor, uyusmuyor, hata };

// Accounts. A failed call returns nothing or false with `hata` set; an unreachable store throws
// DepoYok.
struct Hesaplar {
  virtual ~Hesaplar() = default;
  std::string hata;  // the last failure, for the log

  // Binds a new code to the key hash, or checks a known code against it. On success the stored
  // name becomes `ad`. A stored hash that cannot be read is an error, never a match.
  virtual KimlikSonucu kimlikBagla(std::string_view kod, const Ozet& ozet, std::string_view ad) = 0;
  virtual std::optional<bool> kimlikVar(std::string_view kod) = 0;
  // Whether the code may gain friends from friend lists: registered, and not named in a list
  // before it was registered here.
  virtual std::optional<bool> listedenArkadasOlabilir(std::string_view kod) = 0;
  virtual std::optional<std::vector<std::string>> arkadaslar(std::string_view kod) = 0;
  // Pending requests to `kod`, oldest first, with the senders' last names.
  virtual std::optional<std::vector<KodAd>> gelenIstekler(std::string_view kod) = 0;
  virtual std::optional<bool> istekVar(std::string_view gonderen, std::string_view alan) = 0;
  virtual bool istekEkle(std::string_view gonderen, std::string_view alan) = 0;
  virtual bool istekSil(std::string_view gonderen, std::string_view alan) = 0;
  // Makes both friends and drops the requests and list entries between them, in one transaction.
  virtual bool arkadasYap(std::string_view a, std::string_view b) = 0;
  // Ends a friendship: drops it, the requests and the list entries between the two, in one transaction.
  // When they were friends, `diger` gets a removal notice; the pair is remembered as removed, so lists
  // no longer make them friends until a request is accepted (at most 100 notices to a code and 200
  // removals of a code are kept, the oldest go).
  virtual bool arkadasSil(std::string_view silen, std::string_view silenAd, std::string_view diger) = 0;
  // Removal notices to `kod` not yet delivered, oldest first: remover and their name.
  virtual std::optional<std::vector<KodAd>> silinmeler(std::string_view kod) = 0;
  // The notice from `silen` reached `kod`.
  virtual bool silinmeTeslim(std::string_view kod, std::string_view silen) = 0;
  // Replaces the friend list the player sent with their join: keeps the codes that a later join
  // can use, marks the unregistered ones in the map.
  virtual bool listeYaz(std::string_view sahip, const std::vector<std::string>& kodlar) = 0;
  virtual std::optional<bool> listede(std::string_view sahip, std::string_view kod) = 0;
  virtual bool bagli() const { return true; }
};

}  // namespace zirpa
