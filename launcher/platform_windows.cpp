// The platform record for Windows: wide-character calls only, UTF-8 on our side.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#include <windows.h>

#include "platform.h"

namespace zirpa {

namespace {

// Measures with a null buffer first, then converts into a string of exactly that size. The byte
// count is passed instead of -1, so n has no room for a terminator and w ends at its last real
// character. The early return is needed because the API treats a length of 0 as an error.
std::wstring genis(const std::string& s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string dar(const std::wstring& w) {
  if (w.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

// Calls `al(buffer, size)` until the buffer is large enough; `al` returns the length it needs or wrote.
template <class F>
std::optional<std::wstring> tampon(F al) {
  // The wrapped calls return the length without the terminator on success, and the needed size
  // with it when the buffer is too small, so n < b.size() tells the two apart. A 300-character
  // value: the first call gets 260 and returns 301, the buffer grows to 302, the second call
  // returns 300 and b is cut to 300. The tries are bounded because the value may grow between
  // calls.
  std::wstring b(MAX_PATH, L'\0');
  for (int deneme = 0; deneme < 4; ++deneme) {
    DWORD n = al(b.data(), static_cast<DWORD>(b.size()));
    if (n == 0) return std::nullopt;
    if (n < b.size()) {
      b.resize(n);
      return b;
    }
    b.assign(n + 1, L'\0');
  }
  return std::nullopt;
}

std::optional<std::string> ortam(const std::string& ad) {
  const std::wstring wad = genis(ad);
  // A return of 0 means either an unset variable or one set to nothing. Clearing the last error
  // first keeps a stale code from being taken for "not found"; unset gives nullopt and
  // set-but-empty gives an empty string.
  SetLastError(ERROR_SUCCESS);
  auto d = tampon([&](wchar_t* b, DWORD n) { return GetEnvironmentVariableW(wad.c_str(), b, n); });
  if (d) return dar(*d);
  if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  return std::string();
}

std::string geciciKlasor() {
  auto d = tampon([](wchar_t* b, DWORD n) { return GetTempPathW(n, b); });
  return d ? dar(*d) : std::string();
}

bool klasorMu(const std::wstring& yol) {
  DWORD a = GetFileAttributesW(yol.c_str());
  // The failure value has all bits set, so the directory bit alone would also match a missing
  // path.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool klasorOlustur(const std::string& yol) {
  const std::wstring w = genis(yol);
  // Every prefix that ends before a separator, then the whole path; the drive and share prefixes
  // simply fail and only the end result counts.
  for (std::size_t i = 1; i <= w.size(); ++i) {
    // For C:\a\b the calls are made for "C:", "C:\a" and the whole path. A folder that already
    // exists also makes the call fail, which is why its result is ignored.
    if (i < w.size() && w[i] != L'\\' && w[i] != L'/') continue;
    CreateDirectoryW(w.substr(0, i).c_str(), nullptr);
  }
  return klasorMu(w);
}

bool dosyaYaz(const std::string& yol, const unsigned char* veri, std::size_t boy) {
  HANDLE h = CreateFileW(genis(yol).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool tamam = true;
  while (boy > 0) {
    // WriteFile takes a 32-bit length while boy may be wider, so large data goes out in pieces of
    // at most 256 MiB.
    DWORD parca = boy > 0x10000000 ? 0x10000000 : static_cast<DWORD>(boy);
    DWORD yazilan = 0;
    // A successful call that wrote nothing counts as a failure, or the loop would never end.
    if (!WriteFile(h, veri, parca, &yazilan, nullptr) || yazilan == 0) {
      tamam = false;
      break;
    }
    veri += yazilan;
    boy -= yazilan;
  }
  // Flushing comes before the close because it needs the open handle. The close runs after a
  // failed write too, so the handle is released on both paths.
  if (tamam && !FlushFileBuffers(h)) tamam = false;
  if (!CloseHandle(h)) tamam = false;
  return tamam;
}

bool uzerineTasi(const std::string& kaynak, const std::string& hedef) {
  // Without the copy flag, a move to another volume fails instead of turning into a copy and
  // delete.
  return MoveFileExW(genis(kaynak).c_str(), genis(hedef).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void dosyaSil(const std::string& yol) { DeleteFileW(genis(yol).c_str()); }

bool durum(const std::string& yol) {
  return GetFileAttributesW(genis(yol).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool gizliBaslat(const std::string& program, const std::vector<std::string>& argumanlar) {
  const std::wstring wprogram = genis(program);
  std::wstring satir = genis(komutSatiri(program, argumanlar));  // CreateProcessW may write into it
  STARTUPINFOW si{};
  si.cb = sizeof(si);
  // wShowWindow is ignored unless this flag is set.
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_HIDE;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(wprogram.c_str(), satir.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi)) {
    return false;
  }
  // Closing the handles does not stop the new process; it just gives up our hold on it, as nothing
  // here waits for its end.
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

// Accepts "C:\x" and "\\server\share". "C:x" and "\x" are refused because they depend on the
// current folder or drive.
bool mutlakKlasor(const std::wstring& k) {
  if (k.size() >= 3 && k[1] == L':' && (k[2] == L'\\' || k[2] == L'/')) return true;
  return k.size() >= 2 && (k[0] == L'\\' || k[0] == L'/') && (k[1] == L'\\' || k[1] == L'/');
}

std::optional<std::string> programAra(const std::string& ad) {
  // The system folder, the Windows folder, then the absolute PATH entries: an explicit list, so the
  // current folder is never searched.
  std::wstring liste;
  auto ekle = [&liste](std::wstring k) {
    // PATH entries may be quoted; the quotes must go before the check, which looks for the colon
    // at index 1.
    if (k.size() >= 2 && k.front() == L'"' && k.back() == L'"') k = k.substr(1, k.size() - 2);
    if (!mutlakKlasor(k)) return;
    if (!liste.empty()) liste += L';';
    liste += k;
  };
  if (auto d = tampon([](wchar_t* b, DWORD n) { return GetSystemDirectoryW(b, n); })) ekle(*d);
  if (auto d = tampon([](wchar_t* b, DWORD n) { return GetWindowsDirectoryW(b, n); })) ekle(*d);
  if (auto path = tampon([](wchar_t* b, DWORD n) { return GetEnvironmentVariableW(L"PATH", b, n); })) {
    std::size_t bas = 0;
    // An empty entry, as in "a;;b", reaches ekle as an empty string and is refused there. After
    // the last entry bas becomes size + 1, which ends the loop.
    while (bas <= path->size()) {
      std::size_t son = path->find(L';', bas);
      if (son == std::wstring::npos) son = path->size();
      ekle(path->substr(bas, son - bas));
      bas = son + 1;
    }
  }
  if (liste.empty()) return std::nullopt;
  const std::wstring wad = genis(ad);
  // The extension is added just when the name has none.
  auto bulunan = tampon(
      [&](wchar_t* b, DWORD n) { return SearchPathW(liste.c_str(), wad.c_str(), L".exe", n, b, nullptr); });
  if (!bulunan) return std::nullopt;
  return dar(*bulunan);
}

}  // namespace

Platform windowsPlatformu() {
  Platform p;
  p.ayirici = '\\';
  p.ortam = ortam;
  p.geciciKlasor = geciciKlasor;
  p.klasorOlustur = klasorOlustur;
  p.dosyaYaz = dosyaYaz;
  p.uzerineTasi = uzerineTasi;
  p.dosyaSil = dosyaSil;
  p.durum = durum;
  p.gizliBaslat = gizliBaslat;
  p.programAra = programAra;
  p.islemNo = [] { return static_cast<unsigned long>(GetCurrentProcessId()); };
  return p;
}

}  // namespace zirpa
