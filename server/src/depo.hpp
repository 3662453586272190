// Lasting storage in one SQLite file: identities (code and key hash), friendships, pending requests,
// and the friend list each player last sent. Every value goes in through bound parameters.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sifre.hpp"

struct sqlite3;

namespace zirpa {

struct Depo {
  sqlite3* db = nullptr;
  std::string hata;  // the last failure, for the log
};

struct KodAd {
  std::string kod, ad;
};

// Opens (or creates) the file and its tables; ":memory:" keeps everything in memory.
bool depoAc(Depo& d, const std::string& yol);
void depoKapat(Depo& d);

enum class KimlikSonucu { yeni, uyusuyor, uyusmuyor, hata };

// Binds a new code to the key hash, or checks a known code against it. On success the stored
// name becomes `ad`.
KimlikSonucu kimlikBagla(Depo& d, std::string_view kod, const Ozet& ozet, std::string_view ad);

std::optional<bool> kimlikVar(Depo& d, std::string_view kod);
std::optional<std::vector<std::string>> arkadaslar(Depo& d, std::string_view kod);

// Pending requests to `kod`, oldest first, with the senders' last names.
std::optional<std::vector<KodAd>> gelenIstekler(Depo& d, std::string_view kod);
std::optional<bool> istekVar(Depo& d, std::string_view gonderen, std::string_view alan);
bool istekEkle(Depo& d, std::string_view gonderen, std::string_view alan);
bool istekSil(Depo& d, std::string_view gonderen, std::string_view alan);

// Makes both friends and drops the requests between them, in one transaction.
bool arkadasYap(Depo& d, std::string_view a, std::string_view b);

// Replaces the friend list the player sent with their join.
bool listeYaz(Depo& d, std::string_view sahip, const std::vector<std::string>& kodlar);
std::optional<bool> listede(Depo& d, std::string_view sahip, std::string_view kod);

}  // namespace zirpa
