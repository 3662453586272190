// zirpa-sunucu: the game server. Relays presence, friends, teleport and chat between players and
// serves the game page, so a browser on this machine or the LAN can play from it.
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>

#include "cekirdek.hpp"
#include "depo.hpp"
#include "http.hpp"
#include "pg.hpp"
#include "redis.hpp"

#ifndef ZIRPA_VARSAYILAN_SAYFA
#define ZIRPA_VARSAYILAN_SAYFA "zirpa.html"
#endif
#ifndef ZIRPA_SURUM
#define ZIRPA_SURUM "0"
#endif

namespace {

constexpr const char* VARSAYILAN_DEPO = "zirpa-sunucu.db";

void yardim() {
  std::printf(
      "Usage: zirpa-sunucu [options]\n"
      "\n"
      "The Zirpa game server: presence, friends, teleport and chat over HTTP, and the game page at /.\n"
      "Open http://HOST:PORT/ in a browser to play against it.\n"
      "\n"
      "Options:\n"
      "  --host ADDR              address to listen on (default 127.0.0.1; 0.0.0.0 for the LAN)\n"
      "  --port N                 TCP port (default 8787; 0 picks a free one)\n"
      "  --public-url URL         address players are invited to open, http:// or https://\n"
      "                           (default: the listen address, for 0.0.0.0 this machine's LAN address)\n"
      "  --db FILE                SQLite file for identities and friendships (default %s)\n"
      "  --redis URL              keep sessions, positions, queues and rate limits in Redis,\n"
      "                           redis://[[user]:password@]host[:port][/db] (or $ZIRPA_REDIS)\n"
      "  --postgres URL           keep identities and friendships in PostgreSQL instead of --db,\n"
      "                           postgresql://user[:password]@host[:port]/db (or $ZIRPA_POSTGRES);\n"
      "                           with both, any number of servers act as one\n"
      "  --trusted-proxy ADDR     a load balancer's address (repeat, or comma-separated): the client\n"
      "                           address of its requests is the last X-Forwarded-For entry\n"
      "  --page FILE              game page served at / (default %s)\n"
      "  --threads N              event-loop threads (default 1)\n"
      "  --max-players N          players online at once (default 5000)\n"
      "  --max-connections N      open connections at once (default 10000)\n"
      "  --max-connections-per-address N\n"
      "                           open connections from one client address, IPv6 by /64 (default 64)\n"
      "  --joins-per-minute N     joins allowed per client address and minute (default 30)\n"
      "  --friend-requests-per-minute N\n"
      "                           friend requests per player code and minute (default 10)\n"
      "  --chat-messages-per-minute N\n"
      "                           chat messages per player code and minute, 5 at once (default 60)\n"
      "  --timeout SECONDS        time to send one request or read one reply (default 10)\n"
      "  --head-timeout SECONDS   time for a request's head to arrive, idle keep-alive included\n"
      "                           (default 5)\n"
      "  -h, --help               show this text\n"
      "  --version                show the version\n"
      "\n"
      "Stops cleanly on SIGINT (Ctrl+C) or SIGTERM.\n",
      VARSAYILAN_DEPO, ZIRPA_VARSAYILAN_SAYFA);
}

void gunluk(const std::string& satir) {
  char zaman[32];
  const std::time_t t = std::time(nullptr);
  std::tm yerel{};
  localtime_r(&t, &yerel);
  std::strftime(zaman, sizeof zaman, "%Y-%m-%d %H:%M:%S", &yerel);
  std::fprintf(stderr, "%s zirpa-sunucu: %s\n", zaman, satir.c_str());
  std::fflush(stderr);
}

bool sayiOku(std::string_view metin, long alt, long ust, long& v) {
  if (metin.empty() || metin.size() > 12) return false;
  long n = 0;
  for (const char c : metin) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  if (n < alt || n > ust) return false;
  v = n;
  return true;
}

int kullanimHatasi(const std::string& metin) {
  std::fprintf(stderr, "zirpa-sunucu: %s (see --help)\n", metin.c_str());
  return 2;
}

// Many players mean many sockets: use every descriptor the system allows us.
void tanimlayiciSiniriniAc() {
  rlimit r{};
  if (getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
    r.rlim_cur = r.rlim_max;
    setrlimit(RLIMIT_NOFILE, &r);
  }
}

}  // namespace

int main(int argc, char** argv) {
  zirpa::HttpAyarlari http;
  http.sayfa = ZIRPA_VARSAYILAN_SAYFA;
  std::string depoYolu = VARSAYILAN_DEPO;
  zirpa::Sunucu sunucu;
  // From the environment first, so no password needs to sit on a command line.
  std::string redisUrl = std::getenv("ZIRPA_REDIS") ? std::getenv("ZIRPA_REDIS") : "";
  std::string postgresUrl = std::getenv("ZIRPA_POSTGRES") ? std::getenv("ZIRPA_POSTGRES") : "";

  for (int i = 1; i < argc; ++i) {
    std::string ad = argv[i], deger;
    if (ad == "-h" || ad == "--help") {
      yardim();
      return 0;
    }
    if (ad == "--version") {
      std::printf("zirpa-sunucu %s\n", ZIRPA_SURUM);
      return 0;
    }
    if (const auto esit = ad.find('='); ad.rfind("--", 0) == 0 && esit != std::string::npos) {
      deger = ad.substr(esit + 1);
      ad = ad.substr(0, esit);
    } else if (i + 1 < argc) {
      deger = argv[++i];
    } else {
      return kullanimHatasi("missing value for " + ad);
    }
    long n = 0;
    if (ad == "--host") {
      http.adres = deger;
    } else if (ad == "--port") {
      if (!sayiOku(deger, 0, 65535, n)) return kullanimHatasi("bad port: " + deger);
      http.port = static_cast<unsigned short>(n);
    } else if (ad == "--public-url") {
      const auto adres = zirpa::acikAdresOku(deger);
      if (!adres) return kullanimHatasi("bad public URL (http:// or https:// expected): " + deger);
      http.acikAdres = *adres;
    } else if (ad == "--db") {
      depoYolu = deger;
    } else if (ad == "--redis") {
      redisUrl = deger;
    } else if (ad == "--postgres") {
      postgresUrl = deger;
    } else if (ad == "--trusted-proxy") {
      for (std::size_t bas = 0; bas <= deger.size();) {
        const auto virgul = std::min(deger.find(',', bas), deger.size());
        if (virgul > bas) http.guvenilirVekiller.push_back(deger.substr(bas, virgul - bas));
        bas = virgul + 1;
      }
    } else if (ad == "--page") {
      http.sayfa = deger;
    } else if (ad == "--threads") {
      if (!sayiOku(deger, 1, 64, n)) return kullanimHatasi("bad thread count: " + deger);
      http.isParcacigi = static_cast<int>(n);
    } else if (ad == "--max-players") {
      if (!sayiOku(deger, 1, 1000000, n)) return kullanimHatasi("bad player limit: " + deger);
      sunucu.ayar.azamiOyuncu = static_cast<std::size_t>(n);
    } else if (ad == "--max-connections") {
      if (!sayiOku(deger, 1, 1000000, n)) return kullanimHatasi("bad connection limit: " + deger);
      http.azamiBaglanti = static_cast<std::size_t>(n);
    } else if (ad == "--joins-per-minute") {
      if (!sayiOku(deger, 1, 1000000, n)) return kullanimHatasi("bad join limit: " + deger);
      sunucu.ayar.katilDakika = sunucu.ayar.katilPatlama = static_cast<double>(n);
    } else if (ad == "--max-connections-per-address") {
      if (!sayiOku(deger, 1, 1000000, n)) return kullanimHatasi("bad per-address connection limit: " + deger);
      http.adresBasinaBaglanti = static_cast<std::size_t>(n);
    } else if (ad == "--friend-requests-per-minute") {
      if (!sayiOku(deger, 1, 1000000, n)) return kullanimHatasi("bad friend request limit: " + deger);
      sunucu.ayar.istekDakika = static_cast<double>(n);
    } else if (ad == "--chat-messages-per-minute") {
      if (!sayiOku(deger, 1, 1000000, n)) return kullanimHatasi("bad chat limit: " + deger);
      sunucu.ayar.sohbetSaniye = static_cast<double>(n) / 60.0;
    } else if (ad == "--timeout") {
      if (!sayiOku(deger, 1, 3600, n)) return kullanimHatasi("bad timeout: " + deger);
      http.zamanAsimi = static_cast<int>(n);
    } else if (ad == "--head-timeout") {
      if (!sayiOku(deger, 1, 3600, n)) return kullanimHatasi("bad head timeout: " + deger);
      http.basZamanAsimi = static_cast<int>(n);
    } else {
      return kullanimHatasi("unknown option " + ad);
    }
  }

  // A client that goes away mid-reply must not end the process.
  std::signal(SIGPIPE, SIG_IGN);
  tanimlayiciSiniriniAc();

  // Presence: in this process, or shared in Redis.
  std::unique_ptr<zirpa::RedisVarlik> redis;
  if (!redisUrl.empty()) {
    const auto adres = zirpa::redisAdresiOku(redisUrl);
    if (!adres) return kullanimHatasi("bad Redis URL (redis://[[user]:password@]host[:port][/db] expected)");
    redis = std::make_unique<zirpa::RedisVarlik>(*adres);
    try {
      redis->baglan();
    } catch (const zirpa::DepoYok& e) {
      gunluk(std::string("error: cannot reach ") + e.what());
      return 1;
    }
    sunucu.varlik = redis.get();
    http.duvarSaati = true;
  }

  // Accounts: the SQLite file, or shared in PostgreSQL.
  zirpa::SqliteHesaplar sqlite;
  std::unique_ptr<zirpa::PgHesaplar> pg;
  std::string hesapAdi;
  if (!postgresUrl.empty()) {
    pg = std::make_unique<zirpa::PgHesaplar>(postgresUrl);
    if (!pg->ac()) {
      gunluk("error: PostgreSQL not usable, so nothing was served: " + pg->hata);
      return 1;
    }
    sunucu.hesap = pg.get();
    hesapAdi = "PostgreSQL";
  } else {
    zirpa::Depo& depo = sqlite.d;
    if (!zirpa::depoAc(depo, depoYolu)) {
      if (depo.hata.rfind("damaged", 0) == 0)
        gunluk("error: database " + depoYolu + " is damaged (" + depo.hata.substr(9) +
               "), so it was not served: restore it from a backup, or move it aside to start with an empty "
               "one");
      else
        gunluk("error: cannot open database " + depoYolu + ": " + depo.hata);
      return 1;
    }
    sunucu.hesap = &sqlite;
    hesapAdi = depoYolu;
  }
  if (std::FILE* f = std::fopen(http.sayfa.c_str(), "rb")) {
    std::fclose(f);
  } else {
    gunluk("error: game page " + http.sayfa +
           " not found; GET / answers 404 until it exists (npm run build)");
  }
  http.baslangicNotu = " (version " ZIRPA_SURUM ", database " + hesapAdi +
                       (redis ? ", presence in Redis" : "") + ", page " + http.sayfa + ")";
  const int kod = zirpa::httpCalistir(sunucu, http, gunluk);
  zirpa::depoKapat(sqlite.d);
  return kod;
}
