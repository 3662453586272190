// The platform record for Linux and other POSIX systems.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "platform.h"

extern char** environ;

namespace zirpa {

namespace {

std::optional<std::string> ortam(const std::string& ad) {
  const char* d = std::getenv(ad.c_str());
  if (!d) return std::nullopt;
  return std::string(d);
}

std::string geciciKlasor() {
  const char* d = std::getenv("TMPDIR");
  if (d && d[0] == '/') return d;
  return "/tmp";
}

bool klasorMu(const std::string& yol) {
  struct stat s;
  return ::stat(yol.c_str(), &s) == 0 && S_ISDIR(s.st_mode);
}

bool klasorOlustur(const std::string& yol) {
  // Each prefix ending before a slash, then the whole path; only the end result counts.
  for (std::size_t i = 1; i <= yol.size(); ++i) {
    if (i < yol.size() && yol[i] != '/') continue;
    ::mkdir(yol.substr(0, i).c_str(), 0755);
  }
  return klasorMu(yol);
}

bool dosyaYaz(const std::string& yol, const unsigned char* veri, std::size_t boy) {
  int fd = ::open(yol.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool tamam = true;
  while (tamam && boy > 0) {
    ssize_t n = ::write(fd, veri, boy);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      tamam = false;
      break;
    }
    veri += n;
    boy -= static_cast<std::size_t>(n);
  }
  // On disk before the rename, so a crash cannot leave an empty page behind the new name.
  if (tamam && ::fsync(fd) != 0) tamam = false;
  if (::close(fd) != 0) tamam = false;
  return tamam;
}

bool uzerineTasi(const std::string& kaynak, const std::string& hedef) {
  return ::rename(kaynak.c_str(), hedef.c_str()) == 0;
}

void dosyaSil(const std::string& yol) { ::unlink(yol.c_str()); }

bool durum(const std::string& yol) {
  struct stat s;
  return ::stat(yol.c_str(), &s) == 0;
}

bool gizliBaslat(const std::string& program, const std::vector<std::string>& argumanlar) {
  std::vector<std::string> tum{program};
  tum.insert(tum.end(), argumanlar.begin(), argumanlar.end());
  std::vector<char*> argv;
  for (auto& a : tum) argv.push_back(a.data());
  argv.push_back(nullptr);

  // A middle child starts the browser in a session of its own and exits at once, so the browser is
  // never our child: nothing to wait for, no zombie. posix_spawn reports a failed exec.
  // With SIGCHLD ignored the middle child would be reaped before we could read its status.
  ::signal(SIGCHLD, SIG_DFL);
  pid_t ara = ::fork();
  if (ara < 0) return false;
  if (ara == 0) {
    ::setsid();
    pid_t pid;
    int hata = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    ::_exit(hata == 0 ? 0 : 1);
  }
  int st = 0;
  while (::waitpid(ara, &st, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(st) && WEXITSTATUS(st) == 0;
}

}  // namespace

std::optional<std::string> posixProgramAra(const std::string& path, const std::string& ad) {
  std::size_t bas = 0;
  while (bas <= path.size()) {
    std::size_t son = path.find(':', bas);
    if (son == std::string::npos) son = path.size();
    const std::string klasor = path.substr(bas, son - bas);
    bas = son + 1;
    if (klasor.empty() || klasor[0] != '/') continue;  // relative entries would mean the current folder
    const std::string yol = klasor + (klasor.back() == '/' ? "" : "/") + ad;
    struct stat s;
    if (::stat(yol.c_str(), &s) == 0 && S_ISREG(s.st_mode) && ::access(yol.c_str(), X_OK) == 0) return yol;
  }
  return std::nullopt;
}

Platform posixPlatformu() {
  Platform p;
  p.ayirici = '/';
  p.ortam = ortam;
  p.geciciKlasor = geciciKlasor;
  p.klasorOlustur = klasorOlustur;
  p.dosyaYaz = dosyaYaz;
  p.uzerineTasi = uzerineTasi;
  p.dosyaSil = dosyaSil;
  p.durum = durum;
  p.gizliBaslat = gizliBaslat;
  p.programAra = [](const std::string& ad) {
    const char* path = std::getenv("PATH");
    return posixProgramAra(path ? path : "/usr/bin:/bin", ad);
  };
  p.islemNo = [] { return static_cast<unsigned long>(::getpid()); };
  return p;
}

}  // namespace zirpa
