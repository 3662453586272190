// The real platform records.
#pragma once

#include <optional>
#include <string>

#include "baslatici.h"

namespace zirpa {

#ifdef _WIN32
Platform windowsPlatformu();
#else
Platform posixPlatformu();
// The first executable file named `ad` in the absolute entries of a PATH value.
std::optional<std::string> posixProgramAra(const std::string& path, const std::string& ad);
#endif

}  // namespace zirpa
