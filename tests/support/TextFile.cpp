/*
 * Reads and writes whole files in binary mode, so that bytes and line ends pass unchanged.
 */
#include "tests/support/TextFile.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace TestSupport {

std::string readTextFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeTextFile(const std::filesystem::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing writes out what is still buffered, so an error that shows only then, such as a full
    // disk, reaches the check below.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

} // namespace TestSupport
