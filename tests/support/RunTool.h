#pragma once

#include <string>

namespace TestSupport {

// Runs a shell command and returns what it printed (stdout and stderr together).
std::string runTool(const std::string& command);

} // namespace TestSupport
