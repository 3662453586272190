// Lasting storage in one SQLite file: identities (code and key hash), friendships, pending requests,
// and the friend list each player last sent. Every value goes in through bound parameters.
//
// What a join may add: its own identity row, and list entries only for codes registered here that are
// not yet its friends (the only entries a later join reads). Codes named while unregistered leave one
// bit in a fixed 8 KiB map, so a code claimed after someone listed it never gains friends from lists.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "depolar.hpp"
#include "sifre.hpp"

struct sqlite3;

namespace zirpa {

struct VeritabaniKapatici {
  void operator()(sqlite3* db) const;
};

// The store owns its connection: movable, never copied, closed when it goes.
struct Depo {
  std::unique_ptr<sqlite3, VeritabaniKapatici> db;
  std::string hata;  // the last failure, for the log
};

// The bit of a code in the map of codes listed while unregistered (one of 65,536).
int bilinmeyenBiti(std::string_view kod);

// Opens (or creates) the file and its tables; ":memory:" keeps everything in memory. A file that
// fails SQLite's structural check is refused: `hata` then starts with "damaged".
bool depoAc(Depo& d, const std::string& yol);
void depoKapat(Depo& d);

// Binds a new code to the key hash, or checks a known code against it. On success the stored
// name becomes `ad`. A stored hash that cannot be read is an error, never a match.
KimlikSonucu kimlikBagla(Depo& d, std::string_view kod, const Ozet& ozet, std::string_view ad);

std::optional<bool> kimlikVar(Depo& d, std::string_view kod);

// Whether the code may gain friends from friend lists: registered, and not named in a list before
// it was registered here.
std::optional<bool> listedenArkadasOlabilir(Depo& d, std::string_view kod);

std::optional<std::vector<std::string>> arkadaslar(Depo& d, std::string_view kod);

// Pending requests to `kod`, oldest first, with the senders' last names.
std::optional<std::vector<KodAd>> gelenIstekler(Depo& d, std::string_view kod);
std::optional<bool> istekVar(Depo& d, std::string_view gonderen, std::string_view alan);
bool istekEkle(Depo& d, std::string_view gonderen, std::string_view alan);
bool istekSil(Depo& d, std::string_view gonderen, std::string_view alan);

// Makes both friends and drops the requests and list entries between them, in one transaction.
bool arkadasYap(Depo& d, std::string_view a, std::string_view b);

// Ends a friendship: drops it, the requests and the list entries between the two, in one transaction.
bool arkadasSil(Depo& d, std::string_view silen, std::string_view silenAd, std::string_view diger);
std::optional<std::vector<KodAd>> silinmeler(Depo& d, std::string_view kod);
bool silinmeTeslim(Depo& d, std::string_view kod, std::string_view silen);

// Replaces the friend list the player sent with their join: keeps the codes that a later join can
// use, marks the unregistered ones in the map.
bool listeYaz(Depo& d, std::string_view sahip, const std::vector<std::string>& kodlar);
std::optional<bool> listede(Depo& d, std::string_view sahip, std::string_view kod);

// The accounts of one server, in the SQLite file.
struct SqliteHesaplar : Hesaplar {
  Depo d;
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
};

}  // namespace zirpa
