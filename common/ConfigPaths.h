#pragma once

#include <string>

namespace Korvel::Shared {

// Why a configured path cannot serve as a folder (directory) or a file (otherwise): "" when it can,
// else the end of the client's log line after "configMap <name>": " does not exist",
// " is not a directory", " is not a file" or " : exception caught: <reason>". Creates nothing.
std::string configuredPathRefusal(const std::string& path, bool directory);

} // namespace Korvel::Shared
