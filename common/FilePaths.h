#pragma once

#include <string>

namespace Korvel::Shared {

// directory/fileName with the platform's path rules (an empty directory gives fileName alone).
std::string joinPath(const std::string& directory, const std::string& fileName);

// Makes the file readable and writable by its owner only (mode 0600), creating it empty first when
// create is set and it does not exist. False when that fails; a missing file without create is left
// alone (true).
bool restrictToOwner(const std::string& path, bool create);

} // namespace Korvel::Shared
