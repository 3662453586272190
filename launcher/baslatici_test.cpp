// The launcher's run against a fake platform that records every call.
#include "baslatici.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace zirpa {
namespace {

using Liste = std::vector<std::string>;

// A file system and process table in memory.
struct Sahte {
  // The defaults describe a Windows machine. A test that joins POSIX paths sets '/' here before
  // calling platform(), which copies this value while the other members are read live.
  char ayirici = '\\';
  std::map<std::string, std::string> ortam;
  // Ends in a separator, so joining "Zirpa" to it also checks that no second backslash is added.
  // The name holds a space and a two-byte UTF-8 letter to carry both through every path built from
  // it.
  std::string gecici = "C:\\Users\\Zo\xC3\xAB Test\\AppData\\Local\\Temp\\";
  // Path to contents. Browsers are planted here too, with dummy contents, because the run asks
  // durum about a candidate before it starts it.
  std::map<std::string, std::string> dosyalar;
  std::set<std::string> klasorler;
  std::set<std::string> baslamayanlar;            // programs whose start fails
  std::map<std::string, std::string> programlar;  // name -> path found on the search path
  bool klasorBozuk = false;
  bool yazmaBozuk = false;  // writes half the bytes, then fails
  bool tasimaBozuk = false;
  // Paths passed to durum, in order, hits and misses alike, so a test can see which candidates
  // were looked at and not only which were started.
  Liste durumSorulan;
  std::vector<Komut> baslatilan;  // every start attempt, in order

  // The functions capture this object by pointer, so the record must not outlive it. In return,
  // files or failure flags changed after the call still take effect.
  Platform platform() {
    Platform p;
    p.ayirici = ayirici;
    p.ortam = [this](const std::string& ad) -> std::optional<std::string> {
      auto i = ortam.find(ad);
      if (i == ortam.end()) return std::nullopt;
      return i->second;
    };
    p.geciciKlasor = [this] { return gecici; };
    p.klasorOlustur = [this](const std::string& yol) {
      // Returns before recording the folder. dosyaYaz below does not check for a parent folder, so
      // this flag alone does not make the page write fail; a test that wants that sets yazmaBozuk
      // as well.
      if (klasorBozuk) return false;
      klasorler.insert(yol);
      return true;
    };
    p.dosyaYaz = [this](const std::string& yol, const unsigned char* veri, std::size_t boy) {
      const char* b = reinterpret_cast<const char*>(veri);
      // A failing write still leaves a file, as a full disk might: the 20-byte page of calis() is
      // stored as its first 10 bytes. The caller therefore has a real leftover to delete.
      dosyalar[yol] = yazmaBozuk ? std::string(b, boy / 2) : std::string(b, boy);
      return !yazmaBozuk;
    };
    p.uzerineTasi = [this](const std::string& kaynak, const std::string& hedef) {
      auto i = dosyalar.find(kaynak);
      // A refused move changes nothing, so source and target both stay as they were and the caller
      // has to remove the source.
      if (tasimaBozuk || i == dosyalar.end()) return false;
      dosyalar[hedef] = i->second;
      dosyalar.erase(kaynak);
      return true;
    };
    p.dosyaSil = [this](const std::string& yol) { dosyalar.erase(yol); };
    p.durum = [this](const std::string& yol) {
      durumSorulan.push_back(yol);
      // Folders count as well, which lets a test put a folder at a browser's path and have it pass
      // this check, only to fail at the start.
      return dosyalar.count(yol) > 0 || klasorler.count(yol) > 0;
    };
    p.gizliBaslat = [this](const std::string& program, const Liste& argumanlar) {
      // Recorded before the outcome is decided, so failed attempts show up in baslatilan next to
      // successful ones.
      baslatilan.push_back({program, argumanlar});
      return baslamayanlar.count(program) == 0;
    };
    p.programAra = [this](const std::string& ad) -> std::optional<std::string> {
      auto i = programlar.find(ad);
      if (i == programlar.end()) return std::nullopt;
      return i->second;
    };
    // A fixed number makes the temporary name predictable: zirpa.html becomes
    // zirpa.html.4242.yeni.
    p.islemNo = [] { return 4242ul; };
    return p;
  }

  // Runs the launcher once over the current state and can be called repeatedly on the same object.
  // The page is a local string, which is enough because dosyaYaz copies the bytes before calistir
  // returns.
  int calis(Kural k = Kural::windows) {
    const std::string sayfa = "<!doctype html>zirpa";
    return calistir(platform(), k, reinterpret_cast<const unsigned char*>(sayfa.data()), sayfa.size());
  }

  Liste programlarBaslatilan() const {
    Liste l;
    for (const auto& k : baslatilan) l.push_back(k.program);
    return l;
  }
};

// These strings are built at start-up in the order they are written, so the kAday values must stay
// below the parts they are joined from.
const std::string kYerel = "C:\\Users\\Zo\xC3\xAB Test\\AppData\\Local";
const std::string kPf = "C:\\Program Files";
const std::string kPf86 = "C:\\Program Files (x86)";
// Starts with a backslash because the tests join with plain +, independently of yolBirlestir,
// which the code under test uses.
const std::string kEdge = "\\Microsoft\\Edge\\Application\\msedge.exe";
const std::string kChrome = "\\Google\\Chrome\\Application\\chrome.exe";
const std::string kRundll = "C:\\Windows\\system32\\rundll32.exe";

// Numbered in the order the launcher tries them: Edge before Chrome, and for Edge the x86 folder
// first, for Chrome the x86 folder second and the per-user folder last.
const std::string kAday1 = kPf86 + kEdge;
const std::string kAday2 = kPf + kEdge;
const std::string kAday3 = kPf + kChrome;
const std::string kAday4 = kPf86 + kChrome;
const std::string kAday5 = kYerel + kChrome;

// Returns a fresh map on each call, so a test may change or erase entries without affecting
// another.
std::map<std::string, std::string> tumDegiskenler() {
  return {{"LOCALAPPDATA", kYerel}, {"ProgramFiles", kPf}, {"ProgramFiles(x86)", kPf86}};
}

TEST(KurulumKlasoru, WindowsUsesLocalAppDataElseTheTemporaryFolder) {
  struct Durum {
    const char* ad;
    std::optional<std::string> yerel;
    std::string beklenen;
  };
  const std::string geciciZirpa = "C:\\Users\\Zo\xC3\xAB Test\\AppData\\Local\\Temp\\Zirpa";
  const Durum durumlar[] = {
      {"set", kYerel, kYerel + "\\Zirpa"},
      {"trailing separator", kYerel + "\\", kYerel + "\\Zirpa"},
      {"empty", std::string(), geciciZirpa},
      {"unset", std::nullopt, geciciZirpa},
  };
  for (const auto& d : durumlar) {
    Sahte s;
    // Keeps the "unset" and "empty" rows apart: nullopt leaves the key out, while an empty string
    // stores a variable with no value. Both must end in the temporary folder.
    if (d.yerel) s.ortam["LOCALAPPDATA"] = *d.yerel;
    EXPECT_EQ(kurulumKlasoru(s.platform(), Kural::windows), d.beklenen) << d.ad;
  }
}

TEST(KurulumKlasoru, PosixUsesXdgDataHomeThenHomeThenTheTemporaryFolder) {
  struct Durum {
    const char* ad;
    std::map<std::string, std::string> ortam;
    std::string beklenen;
  };
  // The rows walk down the chain. In "xdg relative" the value "veri" is skipped and HOME is used,
  // whose trailing slash must not be doubled: "/home/z/" gives "/home/z/.local/share/Zirpa". An
  // empty HOME counts as no HOME.
  const Durum durumlar[] = {
      {"xdg",
       {{"XDG_DATA_HOME", "/v/Veri Klas\xC3\xB6r\xC3\xBC"}, {"HOME", "/home/z"}},
       "/v/Veri Klas\xC3\xB6r\xC3\xBC/Zirpa"},
      {"xdg empty", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/z"}}, "/home/z/.local/share/Zirpa"},
      {"xdg relative", {{"XDG_DATA_HOME", "veri"}, {"HOME", "/home/z/"}}, "/home/z/.local/share/Zirpa"},
      {"no home", {{"HOME", ""}}, "/tmp/Zirpa"},
      {"nothing", {}, "/tmp/Zirpa"},
  };
  for (const auto& d : durumlar) {
    Sahte s;
    s.ayirici = '/';
    s.gecici = "/tmp";
    s.ortam = d.ortam;
    EXPECT_EQ(kurulumKlasoru(s.platform(), Kural::posix), d.beklenen) << d.ad;
  }
}

TEST(TarayiciAdaylari, LeaveOutCandidatesWhoseVariableIsUnsetEmptyOrRelative) {
  struct Durum {
    const char* ad;
    std::map<std::string, std::string> ortam;
    Liste beklenen;
  };
  // Takes the map by value, so the shared full set stays intact. With a value it sets the
  // variable, even to ""; with nullopt it removes it.
  auto ile = [](std::map<std::string, std::string> m, const std::string& ad, std::optional<std::string> d) {
    if (d) {
      m[ad] = *d;
    } else {
      m.erase(ad);
    }
    return m;
  };
  const auto tum = tumDegiskenler();
  // One variable can feed two candidates: losing ProgramFiles drops 2 and 3, losing
  // ProgramFiles(x86) drops 1 and 4, and losing LOCALAPPDATA drops only 5. The order of the rest
  // must not change.
  const Durum durumlar[] = {
      {"all set", tum, {kAday1, kAday2, kAday3, kAday4, kAday5}},
      {"ProgramFiles(x86) unset", ile(tum, "ProgramFiles(x86)", std::nullopt), {kAday2, kAday3, kAday5}},
      {"ProgramFiles(x86) empty", ile(tum, "ProgramFiles(x86)", ""), {kAday2, kAday3, kAday5}},
      {"LOCALAPPDATA unset", ile(tum, "LOCALAPPDATA", std::nullopt), {kAday1, kAday2, kAday3, kAday4}},
      {"ProgramFiles unset", ile(tum, "ProgramFiles", std::nullopt), {kAday1, kAday4, kAday5}},
      {"relative ProgramFiles", ile(tum, "ProgramFiles", "Program Files"), {kAday1, kAday4, kAday5}},
      {"none", {}, {}},
  };
  for (const auto& d : durumlar) {
    Sahte s;
    s.ortam = d.ortam;
    EXPECT_EQ(tarayiciAdaylari(s.platform(), Kural::windows), d.beklenen) << d.ad;
  }
}

TEST(TarayiciAdaylari, PosixTakesTheBrowsersFoundOnTheSearchPathInOrder) {
  Sahte s;
  // The map sorts by name, which puts chromium first and microsoft-edge last. The expected list is
  // the reverse, so the order can only come from the launcher's own preference list.
  s.programlar = {{"chromium", "/usr/bin/chromium"},
                  {"google-chrome", "/opt/bin/google-chrome"},
                  {"microsoft-edge", "/usr/bin/microsoft-edge"}};
  EXPECT_EQ(tarayiciAdaylari(s.platform(), Kural::posix),
            (Liste{"/usr/bin/microsoft-edge", "/opt/bin/google-chrome", "/usr/bin/chromium"}));
}

// The run, case by case: which programs are started, in which order.
TEST(Calistir, TriesCandidatesInOrderThenFallsBack) {
  // dosyalar and klasorler say what exists on disk, baslamayanlar which programs refuse to start.
  // beklenen lists every attempt, including the failed ones, so it may hold more than one program.
  struct Durum {
    const char* ad;
    std::map<std::string, std::string> ortam;
    Liste dosyalar;
    Liste klasorler;
    Liste baslamayanlar;
    bool rundllVar;
    Liste beklenen;
  };
  auto eksik = [](const std::string& ad) {
    auto m = tumDegiskenler();
    m.erase(ad);
    return m;
  };
  const auto tum = tumDegiskenler();
  // A file on disk is not enough: without ProgramFiles(x86), kAday1 exists but its path is never
  // built, so kAday2 starts. A folder at kAday1 passes the status check, fails to start and hands
  // over to kAday3. When all five candidates fail, the shell handler makes a sixth attempt.
  const Durum durumlar[] = {
      {"Edge x86 beats Edge and every Chrome",
       tum,
       {kAday1, kAday2, kAday3, kAday4, kAday5},
       {},
       {},
       true,
       {kAday1}},
      {"Edge beats Chrome", tum, {kAday2, kAday3, kAday4, kAday5}, {}, {}, true, {kAday2}},
      {"Chrome under LOCALAPPDATA last", tum, {kAday5}, {}, {}, true, {kAday5}},
      {"no ProgramFiles(x86): Edge under ProgramFiles first",
       eksik("ProgramFiles(x86)"),
       {kAday1, kAday2},
       {},
       {},
       true,
       {kAday2}},
      {"no LOCALAPPDATA: its Chrome is never tried",
       eksik("LOCALAPPDATA"),
       {kAday5},
       {},
       {},
       true,
       {kRundll}},
      {"a folder is tried, then the next", tum, {kAday3}, {kAday1}, {kAday1}, true, {kAday1, kAday3}},
      {"a failed start moves on", tum, {kAday1, kAday2}, {}, {kAday1}, true, {kAday1, kAday2}},
      {"nothing installed: the shell handler", tum, {}, {}, {}, true, {kRundll}},
      {"every start fails: the shell handler",
       tum,
       {kAday1, kAday2, kAday3, kAday4, kAday5},
       {},
       {kAday1, kAday2, kAday3, kAday4, kAday5},
       true,
       {kAday1, kAday2, kAday3, kAday4, kAday5, kRundll}},
      {"the shell handler fails too", tum, {}, {}, {kRundll}, true, {kRundll}},
      {"no shell handler on the search path", tum, {}, {}, {}, false, {}},
  };
  for (const auto& d : durumlar) {
    Sahte s;
    s.ortam = d.ortam;
    for (const auto& y : d.dosyalar) s.dosyalar[y] = "exe";
    s.klasorler.insert(d.klasorler.begin(), d.klasorler.end());
    s.baslamayanlar.insert(d.baslamayanlar.begin(), d.baslamayanlar.end());
    // The handler is planted only on the search path, not among the files, because the run starts
    // it without asking durum first.
    if (d.rundllVar) s.programlar["rundll32"] = kRundll;
    EXPECT_EQ(s.calis(), 0) << d.ad;
    EXPECT_EQ(s.programlarBaslatilan(), d.beklenen) << d.ad;
  }
}

TEST(Calistir, OnlyAsksAboutCandidatesBuiltFromSetVariables) {
  Sahte s;
  s.ortam = {{"ProgramFiles", kPf}, {"ProgramFiles(x86)", ""}};
  s.calis();
  // Nothing relative to the current folder, nothing built from an empty variable.
  EXPECT_EQ(s.durumSorulan, (Liste{kAday2, kAday3}));
}

TEST(Calistir, StartsTheBrowserWithExactlyTheFiveSwitches) {
  Sahte s;
  s.ortam = tumDegiskenler();
  s.dosyalar[kAday1] = "exe";
  s.calis();
  // Stops the test here if nothing was started, since the next check reads element 0.
  ASSERT_EQ(s.baslatilan.size(), 1u);
  EXPECT_EQ(
      s.baslatilan[0].argumanlar,
      (Liste{"--app=file:///C:/Users/Zo\xC3\xAB Test/AppData/Local/Zirpa/zirpa.html", "--start-fullscreen",
             "--user-data-dir=C:\\Users\\Zo\xC3\xAB Test\\AppData\\Local\\Zirpa\\profil", "--no-first-run",
             "--autoplay-policy=no-user-gesture-required"}));
}

TEST(Calistir, FallbackGetsTheShellHandlerAndThePageUrl) {
  Sahte s;
  s.programlar["rundll32"] = kRundll;  // LOCALAPPDATA unset: the page goes to the temporary folder
  s.calis();
  ASSERT_EQ(s.baslatilan.size(), 1u);
  EXPECT_EQ(s.baslatilan[0].argumanlar,
            (Liste{"url.dll,FileProtocolHandler",
                   "file:///C:/Users/Zo\xC3\xAB Test/AppData/Local/Temp/Zirpa/zirpa.html"}));
}

TEST(Calistir, PosixStartsTheFirstBrowserOrOpensTheUrl) {
  // xdg-open is available in both passes, so the first pass also shows that a browser that starts
  // keeps the fallback from being used.
  for (bool tarayiciVar : {true, false}) {
    Sahte s;
    s.ayirici = '/';
    s.ortam = {{"XDG_DATA_HOME", "/home/zo\xC3\xAB/veri"}};
    s.programlar = {{"xdg-open", "/usr/bin/xdg-open"}};
    if (tarayiciVar) {
      s.programlar["google-chrome"] = "/usr/bin/google-chrome";
      // Being found on the search path is not enough: calistir also asks durum about each
      // candidate, so the browser has to exist as a file too.
      s.dosyalar["/usr/bin/google-chrome"] = "exe";
    }
    EXPECT_EQ(s.calis(Kural::posix), 0);
    ASSERT_EQ(s.baslatilan.size(), 1u);
    const std::string adres = "file:///home/zo\xC3\xAB/veri/Zirpa/zirpa.html";
    if (tarayiciVar) {
      EXPECT_EQ(s.baslatilan[0].program, "/usr/bin/google-chrome");
      EXPECT_EQ(
          s.baslatilan[0].argumanlar,
          (Liste{"--app=" + adres, "--start-fullscreen", "--user-data-dir=/home/zo\xC3\xAB/veri/Zirpa/profil",
                 "--no-first-run", "--autoplay-policy=no-user-gesture-required"}));
    } else {
      EXPECT_EQ(s.baslatilan[0].program, "/usr/bin/xdg-open");
      EXPECT_EQ(s.baslatilan[0].argumanlar, Liste{adres});
    }
  }
}

// Paths that worked before keep their address byte for byte; only "#", "%" and "?", which would cut
// the path short or start an escape, are encoded.
TEST(SayfaAdresi, EncodesOnlyHashPercentAndQuestionMark) {
  struct Durum {
    Kural kural;
    std::string yol;
    std::string beklenen;
  };
  const Durum durumlar[] = {
      {Kural::windows, "C:\\Users\\\xC5\x9E\x65nol Y\xC4\xB1lmaz\\AppData\\Local\\Zirpa\\zirpa.html",
       "file:///C:/Users/\xC5\x9E\x65nol Y\xC4\xB1lmaz/AppData/Local/Zirpa/zirpa.html"},
      {Kural::windows, "\\\\sunucu\\ev\\Zirpa\\zirpa.html", "file://///sunucu/ev/Zirpa/zirpa.html"},
      {Kural::windows, "C:/karisik\\ayirac/zirpa.html", "file:///C:/karisik/ayirac/zirpa.html"},
      {Kural::windows, "C:\\Users\\C# Dev\\zirpa.html", "file:///C:/Users/C%23 Dev/zirpa.html"},
      {Kural::windows, "C:\\Users\\%100 Ali\\zirpa.html", "file:///C:/Users/%25100 Ali/zirpa.html"},
      {Kural::windows, "C:\\a%23b\\zirpa.html", "file:///C:/a%2523b/zirpa.html"},
      {Kural::windows, "C:\\a?b#c%d\\zirpa.html", "file:///C:/a%3Fb%23c%25d/zirpa.html"},
      {Kural::windows, "C:\\##%%??\\zirpa.html", "file:///C:/%23%23%25%25%3F%3F/zirpa.html"},
      {Kural::windows, "C:\\a&b=c;d+e'f[g]@h!\\zirpa.html", "file:///C:/a&b=c;d+e'f[g]@h!/zirpa.html"},
      {Kural::posix, "/home/z\xC3\xB6 x/Zirpa/zirpa.html", "file:///home/z\xC3\xB6 x/Zirpa/zirpa.html"},
      {Kural::posix, "/home/a\\b/zirpa.html", "file:///home/a\\b/zirpa.html"},
      {Kural::posix, "/v/#1 %50 ne?/zirpa.html", "file:///v/%231 %2550 ne%3F/zirpa.html"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(sayfaAdresi(d.yol, d.kural), d.beklenen) << d.yol;
}

TEST(Calistir, TheBrowserGetsTheEncodedAddressAndThePlainProfileFolder) {
  Sahte s;
  s.ortam = tumDegiskenler();
  // Holds all three encoded characters. Only the URL may change: the profile switch and the file
  // written to disk must use the raw name, or they would point to a different folder.
  s.ortam["LOCALAPPDATA"] = "C:\\Users\\C# %Ali?\\AppData\\Local";
  s.dosyalar[kAday2] = "exe";
  s.calis();
  ASSERT_EQ(s.baslatilan.size(), 1u);
  EXPECT_EQ(s.baslatilan[0].argumanlar[0],
            "--app=file:///C:/Users/C%23 %25Ali%3F/AppData/Local/Zirpa/zirpa.html");
  EXPECT_EQ(s.baslatilan[0].argumanlar[2],
            "--user-data-dir=C:\\Users\\C# %Ali?\\AppData\\Local\\Zirpa\\profil");
  EXPECT_EQ(s.dosyalar.count("C:\\Users\\C# %Ali?\\AppData\\Local\\Zirpa\\zirpa.html"), 1u);
}

TEST(SayfaYaz, ReplacesAnEarlierCopyInFull) {
  Sahte s;
  s.ortam = tumDegiskenler();
  const std::string sayfaYolu = kYerel + "\\Zirpa\\zirpa.html";
  // Much longer than the new 20-byte page, so leftover bytes from the old one would show in the
  // comparison.
  s.dosyalar[sayfaYolu] = std::string(5000, 'x');  // a longer, older page
  s.calis();
  EXPECT_EQ(s.klasorler.count(kYerel + "\\Zirpa"), 1u);
  EXPECT_EQ(s.dosyalar[sayfaYolu], "<!doctype html>zirpa");
  EXPECT_EQ(s.dosyalar.size(), 1u) << "no temporary file left behind";
}

TEST(SayfaYaz, AFailedWriteLeavesTheOldPageAndTheBrowserStillStarts) {
  struct Durum {
    const char* ad;
    bool klasorBozuk, yazmaBozuk, tasimaBozuk;
  };
  // The first row leaves half a temporary file, the second a complete one that cannot be moved.
  // The third also sets yazmaBozuk, because the fake would otherwise accept a write into a folder
  // that was never made.
  const Durum durumlar[] = {
      {"partial write", false, true, false},
      {"rename refused", false, false, true},
      {"folder not created", true, true, false},
  };
  const std::string sayfaYolu = kYerel + "\\Zirpa\\zirpa.html";
  for (const auto& d : durumlar) {
    Sahte s;
    s.ortam = tumDegiskenler();
    s.dosyalar[sayfaYolu] = "eski sayfa";
    s.dosyalar[kAday3] = "exe";
    s.klasorBozuk = d.klasorBozuk;
    s.yazmaBozuk = d.yazmaBozuk;
    s.tasimaBozuk = d.tasimaBozuk;
    EXPECT_EQ(s.calis(), 0) << d.ad;
    EXPECT_EQ(s.dosyalar[sayfaYolu], "eski sayfa") << d.ad;
    // The two files are the old page and the planted browser; a forgotten temporary file would
    // make three.
    EXPECT_EQ(s.dosyalar.size(), 2u) << d.ad << ": the temporary file is removed";
    EXPECT_EQ(s.programlarBaslatilan(), Liste{kAday3}) << d.ad;
  }
}

TEST(Calistir, ASecondRunRewritesThePageAndReusesTheProfile) {
  Sahte s;
  s.ortam = tumDegiskenler();
  s.dosyalar[kAday2] = "exe";
  s.calis();
  const std::string sayfaYolu = kYerel + "\\Zirpa\\zirpa.html";
  // Damages the page between the runs, so the second run passes only if it writes again instead of
  // keeping a file that already exists.
  s.dosyalar[sayfaYolu] = "bozuldu";
  s.calis();
  EXPECT_EQ(s.dosyalar[sayfaYolu], "<!doctype html>zirpa");
  ASSERT_EQ(s.baslatilan.size(), 2u);
  EXPECT_EQ(s.baslatilan[0].program, s.baslatilan[1].program);
  EXPECT_EQ(s.baslatilan[0].argumanlar, s.baslatilan[1].argumanlar);
}

TEST(YolBirlestir, PutsExactlyOneSeparatorBetweenParts) {
  EXPECT_EQ(yolBirlestir('\\', "C:\\a", "b"), "C:\\a\\b");
  EXPECT_EQ(yolBirlestir('\\', "C:\\a\\", "b"), "C:\\a\\b");
  // With a backslash separator a trailing forward slash also counts as one, so nothing is added
  // and the path keeps its own style.
  EXPECT_EQ(yolBirlestir('\\', "C:/a/", "b"), "C:/a/b");
  EXPECT_EQ(yolBirlestir('/', "/tmp/", "Zirpa"), "/tmp/Zirpa");
  EXPECT_EQ(yolBirlestir('/', "/tmp", "Zirpa"), "/tmp/Zirpa");
}

// Expected lines follow the parsing rules of CommandLineToArgvW and the C runtime.
TEST(KomutSatiri, QuotesEachArgumentSoItComesBackIntact) {
  struct Durum {
    Liste argumanlar;
    std::string beklenen;
  };
  // Backslashes matter only before a quote. For a\"b the single backslash is doubled and one more
  // escapes the quote, giving three; in a\\b c the two stay two. A trailing backslash inside
  // quotes is doubled so it does not escape the closing quote. An empty argument needs "" or it
  // would vanish, and C:\a\b has nothing to quote and passes unchanged.
  const Durum durumlar[] = {
      {{"--no-first-run"}, R"("C:\p q\b.exe" --no-first-run)"},
      {{"--app=file:///C:/Users/Zo\xC3\xAB Test/z.html"},
       "\"C:\\p q\\b.exe\" \"--app=file:///C:/Users/Zo\xC3\xAB Test/z.html\""},
      {{"--user-data-dir=C:\\Users\\A B\\"}, R"("C:\p q\b.exe" "--user-data-dir=C:\Users\A B\\")"},
      {{R"(a"b)"}, R"("C:\p q\b.exe" "a\"b")"},
      {{R"(a\"b)"}, R"("C:\p q\b.exe" "a\\\"b")"},
      {{R"(a\\b c)"}, R"("C:\p q\b.exe" "a\\b c")"},
      {{"", "x\ty"}, "\"C:\\p q\\b.exe\" \"\" \"x\ty\""},
      {{R"(C:\a\b)", "url.dll,FileProtocolHandler"}, R"("C:\p q\b.exe" C:\a\b url.dll,FileProtocolHandler)"},
  };
  for (const auto& d : durumlar) EXPECT_EQ(komutSatiri("C:\\p q\\b.exe", d.argumanlar), d.beklenen);
}

}  // namespace
}  // namespace zirpa
