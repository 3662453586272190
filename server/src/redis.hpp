// Presence shared by every server in Redis (hiredis). Each multi-step change is one Lua script, so
// it is atomic across servers; a state request costs two round trips (the session read, then its
// touch and the state script pipelined).
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "depolar.hpp"

struct redisContext;
struct redisReply;

namespace zirpa {

// redis://[[user]:password@]host[:port][/db]
struct RedisAdresi {
  std::string host = "127.0.0.1", kullanici, parola;
  int port = 6379, db = 0;
};
std::optional<RedisAdresi> redisAdresiOku(std::string_view url);

struct RedisVarlik : Varlik {
  // Keys start with `onek`, so several games may share one Redis.
  RedisVarlik(RedisAdresi adres, std::string onek = "zirpa:");
  ~RedisVarlik() override;
  RedisVarlik(const RedisVarlik&) = delete;
  RedisVarlik& operator=(const RedisVarlik&) = delete;

  // Connects now (and loads the scripts); throws DepoYok when it cannot.
  void baglan();

  bool kovaAl(KovaTuru tur, const std::string& anahtar, double saniyeBasina, double patlama,
              Ms simdi) override;
  std::size_t oturumSayisi(Ms simdi) override;
  void temizle(Ms simdi) override;
  void suphur(Ms) override {}
  std::optional<Oturum> oturum(const std::string& id) override;
  void dokun(const Oturum& o, Ms simdi) override;
  void oturumSil(const std::string& id) override;
  void oturumEkle(const Oturum& o, const Kisi& kisi) override;
  std::optional<Kisi> kisi(const std::string& kod) override;
  bool arkadasMi(const std::string& kod, const std::string& diger) override;
  void arkadasIsle(const std::string& a, const std::string& b) override;
  bool arkadasBitir(const std::string& a, const std::string& b) override;
  void gelenEkle(const std::string& kod, const KodAd& gonderen) override;
  void gelenSil(const std::string& kod, const std::string& gonderen) override;
  void kodaGonder(const std::string& kod, Kuyruk k, const std::string& kayit) override;
  std::optional<Hal> gorunenHal(const std::string& kod, Ms simdi) override;
  std::vector<KodAd> cevrimici() override;
  DurumParcalari durum(const Oturum& o, const Hal* yeni, const std::string& kayit, Ms simdi) override;
  void bitir() override;
  bool bagli() const override { return c_ != nullptr; }

  // Commands sent since the start, and round trips: for the benchmark's cost per request.
  std::uint64_t komutSayisi = 0, gidisDonus = 0;

 private:
  struct Silici {
    void operator()(redisReply* r) const;
  };
  using Cevap = std::unique_ptr<redisReply, Silici>;

  void baglanti();  // connected, or DepoYok
  void kopar(const std::string& neden);
  // Queues a command; `al` sends what is queued and returns the last reply.
  void ekle(const std::vector<std::string>& arg);
  Cevap al();
  Cevap komut(const std::vector<std::string>& arg);
  // Runs one of the scripts (EVALSHA; loaded again when Redis has forgotten it).
  void betikEkle(const char* ad, std::vector<std::string> arg);
  Cevap betik(const char* ad, std::vector<std::string> arg);

  RedisAdresi adres_;
  std::string onek_;
  redisContext* c_ = nullptr;
  int bekleyen_ = 0;                        // queued commands whose replies are unread
  std::map<std::string, std::string> sha_;  // script name -> SHA1 as Redis knows it
  std::chrono::steady_clock::time_point sonDeneme_{};
};

}  // namespace zirpa
