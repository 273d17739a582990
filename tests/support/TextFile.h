#pragma once

#include <filesystem>
#include <string>

namespace TestSupport {

// The whole content of a file, or "" when it can't be read (logs in failure messages).
std::string readTextFile(const std::filesystem::path& path);

// Replaces the file's content; throws std::runtime_error when it can't.
void writeTextFile(const std::filesystem::path& path, const std::string& text);

} // namespace TestSupport
