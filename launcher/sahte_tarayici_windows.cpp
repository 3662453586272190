// A stand-in browser for the Wine test: writes what it was started with into "kayit.txt" beside itself,
// as UTF-8, one item a line: the show-window flags, then each argument from CommandLineToArgvW.
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <string>

namespace {

std::string dar(const wchar_t* w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, nullptr, 0, nullptr, nullptr);
  std::string s(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
  if (n > 1) WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, nullptr, nullptr);
  return s;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  wchar_t kendi[32768];
  DWORD n = GetModuleFileNameW(nullptr, kendi, 32768);
  std::wstring klasor(kendi, n);
  klasor.resize(klasor.find_last_of(L'\\') + 1);

  STARTUPINFOW si{};
  si.cb = sizeof(si);
  GetStartupInfoW(&si);
  std::string metin = "gosterim " + std::to_string((si.dwFlags & STARTF_USESHOWWINDOW) ? 1 : 0) + " " +
                      std::to_string(si.wShowWindow) + "\n";
  int adet = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &adet);
  for (int i = 0; i < adet; ++i) metin += dar(argv[i]) + "\n";
  LocalFree(argv);

  // Written under another name and renamed, so the test never reads half a record.
  const std::wstring gecici = klasor + L"kayit.yeni", kayit = klasor + L"kayit.txt";
  HANDLE h =
      CreateFileW(gecici.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 1;
  DWORD yazilan = 0;
  WriteFile(h, metin.data(), static_cast<DWORD>(metin.size()), &yazilan, nullptr);
  CloseHandle(h);
  MoveFileExW(gecici.c_str(), kayit.c_str(), MOVEFILE_REPLACE_EXISTING);
  return 0;
}
