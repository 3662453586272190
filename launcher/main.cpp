// The launcher: writes the game page into a folder of its own and opens it in a browser window.
// It takes no arguments, shows nothing and always ends with status 0.
#include "baslatici.h"
#include "platform.h"
#include "sayfa.h"

namespace {

int baslat() {
  const auto boy = static_cast<std::size_t>(zirpa_sayfa_sonu - zirpa_sayfa);
#ifdef _WIN32
  return zirpa::calistir(zirpa::windowsPlatformu(), zirpa::Kural::windows, zirpa_sayfa, boy);
#else
  return zirpa::calistir(zirpa::posixPlatformu(), zirpa::Kural::posix, zirpa_sayfa, boy);
#endif
}

}  // namespace

#ifdef _WIN32
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return baslat(); }
#else
int main() { return baslat(); }
#endif
