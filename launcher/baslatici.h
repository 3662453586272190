// The launcher's run, written once over a small platform record.
// Every path and text here is UTF-8; the Windows layer converts to UTF-16 at its edge.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zirpa {

// Which platform's rules the run follows (folders, browser candidates, fallback).
enum class Kural { windows, posix };

// The operations the run needs from the system. A plain record of functions so a test can swap in a fake.
struct Platform {
  char ayirici = '\\';  // path separator used to join parts
  // An environment variable; nullopt when unset (set but empty gives "").
  std::function<std::optional<std::string>(const std::string&)> ortam;
  std::function<std::string()> geciciKlasor;
  // Creates the folder and any missing parents; true when the folder exists afterwards.
  std::function<bool(const std::string&)> klasorOlustur;
  // Creates or truncates the file and writes all bytes; false on any failure.
  std::function<bool(const std::string&, const unsigned char*, std::size_t)> dosyaYaz;
  // Renames a file over another, replacing it.
  std::function<bool(const std::string&, const std::string&)> uzerineTasi;
  std::function<void(const std::string&)> dosyaSil;
  // True when the file system reports a status for the path (file or folder alike).
  std::function<bool(const std::string&)> durum;
  // Starts the program (an explicit path) with the arguments, first window hidden; does not wait.
  std::function<bool(const std::string&, const std::vector<std::string>&)> gizliBaslat;
  // Looks a program name up on the program search path (never the current folder).
  std::function<std::optional<std::string>(const std::string&)> programAra;
  std::function<unsigned long()> islemNo;
};

struct Komut {
  std::string program;
  std::vector<std::string> argumanlar;
};

// Joins two path parts with exactly one separator between them.
std::string yolBirlestir(char ayirici, const std::string& a, const std::string& b);

// The folder the page is written to.
std::string kurulumKlasoru(const Platform& p, Kural k);

// The URL of the page file as the browser gets it: "#", "%" and "?" percent-encoded, Windows
// backslashes turned into slashes, every other byte as it is.
std::string sayfaAdresi(const std::string& sayfaDosyasi, Kural k);

// The browser's five switches.
std::vector<std::string> tarayiciArgumanlari(const std::string& adres, const std::string& profil);

// The browser programs to try, in order; candidates whose variable is unset or empty are left out.
std::vector<std::string> tarayiciAdaylari(const Platform& p, Kural k);

// The command that hands the URL to the system's default handler, when one is found.
std::optional<Komut> yedekKomut(const Platform& p, Kural k, const std::string& adres);

// Replaces the page file in full: writes a temporary file beside it and renames it over the page,
// so a failed write never leaves a truncated page behind.
bool sayfaYaz(const Platform& p, const std::string& sayfaDosyasi, const unsigned char* veri, std::size_t boy);

// The whole run. Always returns exit status 0.
int calistir(const Platform& p, Kural k, const unsigned char* sayfa, std::size_t boy);

// A Windows command line for the program and arguments, quoted so that CommandLineToArgvW and the
// C runtime give back exactly these arguments.
std::string komutSatiri(const std::string& program, const std::vector<std::string>& argumanlar);

}  // namespace zirpa
