// The POSIX platform record against a real temporary folder.
#include <errno.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform.h"

namespace zirpa {
namespace {

struct GeciciKlasor {
  std::string yol;
  GeciciKlasor() {
    char sablon[] = "/tmp/zirpa-test-XXXXXX";
    yol = mkdtemp(sablon);
  }
  // A browser started by a test may still be writing here; cleaning up must never abort the run.
  ~GeciciKlasor() {
    std::error_code hata;
    for (int i = 0; i < 40 && std::filesystem::remove_all(yol, hata) == static_cast<std::uintmax_t>(-1); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
};

void dosya(const std::string& yol, const std::string& icerik, mode_t kip) {
  std::ofstream(yol) << icerik;
  chmod(yol.c_str(), kip);
}

std::string oku(const std::string& yol) {
  std::ifstream f(yol);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(PosixProgramAra, TakesTheFirstExecutableFileInAnAbsoluteEntry) {
  GeciciKlasor g;
  for (const char* k : {"/goreli", "/klasor", "/yazi", "/calisir", "/sonra"})
    mkdir((g.yol + k).c_str(), 0755);
  dosya(g.yol + "/goreli/tarayici", "#!/bin/sh\n", 0755);  // reached only through a relative entry
  mkdir((g.yol + "/klasor/tarayici").c_str(), 0755);       // a folder of that name
  dosya(g.yol + "/yazi/tarayici", "", 0644);               // not executable
  dosya(g.yol + "/calisir/tarayici", "#!/bin/sh\n", 0755);
  dosya(g.yol + "/sonra/tarayici", "#!/bin/sh\n", 0755);

  char eski[4096];
  ASSERT_NE(getcwd(eski, sizeof eski), nullptr);
  ASSERT_EQ(chdir(g.yol.c_str()), 0);
  const std::string path =
      "goreli::./goreli:" + g.yol + "/klasor:" + g.yol + "/yazi:" + g.yol + "/calisir/:" + g.yol + "/sonra";
  auto bulunan = posixProgramAra(path, "tarayici");
  auto yok = posixProgramAra("goreli:.:" + g.yol + "/klasor", "tarayici");
  ASSERT_EQ(chdir(eski), 0);

  ASSERT_TRUE(bulunan);
  EXPECT_EQ(*bulunan, g.yol + "/calisir/tarayici");
  EXPECT_FALSE(yok) << *yok;
}

TEST(PosixPlatform, StartsWithoutWaitingAndReportsWhatCannotStart) {
  GeciciKlasor g;
  const std::string betik = g.yol + "/tarayici";
  const std::string kayit = g.yol + "/kayit";
  dosya(betik, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$1.yeni\" && exec /bin/mv \"$1.yeni\" \"$1\"\n", 0755);
  mkdir((g.yol + "/klasor").c_str(), 0755);
  dosya(g.yol + "/bozuk",
        "\x7f"
        "ELF bozuk",
        0755);

  const Platform p = posixPlatformu();
  EXPECT_FALSE(p.gizliBaslat(g.yol + "/klasor", {}));
  EXPECT_FALSE(p.gizliBaslat(g.yol + "/yok", {}));
  EXPECT_FALSE(p.gizliBaslat(g.yol + "/bozuk", {}));
  ASSERT_TRUE(p.gizliBaslat(betik, {kayit, "iki kelime", "\xC3\xBC"}));

  // The browser is not our child: nothing to reap, so no zombie is ever left.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);

  for (int i = 0; i < 200 && access(kayit.c_str(), F_OK) != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_EQ(oku(kayit), kayit + "\niki kelime\n\xC3\xBC\n");

  // A parent that ignores SIGCHLD must not make a successful start look like a failure.
  signal(SIGCHLD, SIG_IGN);
  EXPECT_TRUE(p.gizliBaslat(betik, {kayit + "2"}));
  signal(SIGCHLD, SIG_DFL);
  for (int i = 0; i < 200 && access((kayit + "2").c_str(), F_OK) != 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  EXPECT_EQ(oku(kayit + "2"), kayit + "2\n");
}

TEST(PosixPlatform, CreatesFoldersAndReplacesThePage) {
  GeciciKlasor g;
  const Platform p = posixPlatformu();
  const mode_t eskiMaske = umask(022);
  const std::string klasor = g.yol + "/a b/\xC3\xA7/Zirpa";
  EXPECT_TRUE(p.klasorOlustur(klasor));
  EXPECT_TRUE(p.klasorOlustur(klasor)) << "an existing folder is fine";
  struct stat s;
  ASSERT_EQ(stat(klasor.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0755u);

  const std::string sayfa = klasor + "/zirpa.html";
  dosya(sayfa, std::string(10000, 'x'), 0644);
  const std::string yeni = "<!doctype html>yeni";
  EXPECT_TRUE(sayfaYaz(p, sayfa, reinterpret_cast<const unsigned char*>(yeni.data()), yeni.size()));
  EXPECT_EQ(oku(sayfa), yeni);
  ASSERT_EQ(stat(sayfa.c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0644u);

  // A folder where the page should go: the write fails and leaves nothing behind.
  const std::string engel = klasor + "/engel";
  mkdir(engel.c_str(), 0755);
  EXPECT_FALSE(sayfaYaz(p, engel, reinterpret_cast<const unsigned char*>(yeni.data()), yeni.size()));
  EXPECT_TRUE(p.durum(engel));
  EXPECT_FALSE(p.durum(engel + "." + std::to_string(getpid()) + ".yeni"));
  umask(eskiMaske);
}

}  // namespace
}  // namespace zirpa
