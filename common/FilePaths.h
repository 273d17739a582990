#pragma once

#include <string>

namespace Korvel::Shared {

// directory/fileName with the platform's path rules (an empty directory gives fileName alone).
std::string joinPath(const std::string& directory, const std::string& fileName);

} // namespace Korvel::Shared
