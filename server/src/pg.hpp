// Accounts shared by every server in PostgreSQL (libpq). The same rules as the SQLite store; every
// value goes in as a bound parameter; making and ending a friendship are one transaction each.
// The schema is versioned: numbered migrations run at start under an advisory lock, and a database
// holding tables of an unknown or newer layout is refused.
#pragma once

#include <chrono>
#include <string>

#include "depolar.hpp"

struct pg_conn;

namespace zirpa {

struct PgHesaplar : Hesaplar {
  explicit PgHesaplar(std::string baglanti);  // a postgresql:// URL or a libpq connection string
  ~PgHesaplar() override;
  PgHesaplar(const PgHesaplar&) = delete;
  PgHesaplar& operator=(const PgHesaplar&) = delete;

  // Connects and brings the schema up to date; false with `hata` set when the server must not start.
  bool ac();

  KimlikSonucu kimlikBagla(std::string_view kod, const Ozet& ozet, std::string_view ad) override;
  std::optional<bool> kimlikVar(std::string_view kod) override;
  std::optional<bool> listedenArkadasOlabilir(std::string_view kod) override;
  std::optional<std::vector<std::string>> arkadaslar(std::string_view kod) override;
  std::optional<std::vector<KodAd>> gelenIstekler(std::string_view kod) override;
  std::optional<bool> istekVar(std::string_view gonderen, std::string_view alan) override;
  bool istekEkle(std::string_view gonderen, std::string_view alan) override;
  bool istekSil(std::string_view gonderen, std::string_view alan) override;
  bool arkadasYap(std::string_view a, std::string_view b) override;
  bool arkadasSil(std::string_view silen, std::string_view silenAd, std::string_view diger) override;
  std::optional<std::vector<KodAd>> silinmeler(std::string_view kod) override;
  bool silinmeTeslim(std::string_view kod, std::string_view silen) override;
  bool listeYaz(std::string_view sahip, const std::vector<std::string>& kodlar) override;
  std::optional<bool> listede(std::string_view sahip, std::string_view kod) override;
  bool bagli() const override;

  std::uint64_t komutSayisi = 0;  // statements sent, for the benchmark

  struct Sonuc;

 private:
  void baglanti();  // connected, or DepoYok
  bool calistir(const char* sql, std::initializer_list<std::string_view> degerler, Sonuc* sonuc = nullptr,
                bool ikili = false);
  std::optional<bool> satirVar(const char* sql, std::initializer_list<std::string_view> degerler);
  bool islem(const char* sql);  // BEGIN, COMMIT, ROLLBACK
  bool semaKur();

  std::string baglanti_;
  pg_conn* c_ = nullptr;
  std::chrono::steady_clock::time_point sonDeneme_{};
};

}  // namespace zirpa
