#include "tests/support/TempDir.h"
#include "tests/support/SecretSearch.h"

#include <stdexcept>
#include <stdlib.h>
#include <system_error>

namespace TestSupport {

TempDir::TempDir(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    m_Path = pattern;
}

TempDir::~TempDir()
{
    // The last look at the logs written here (the program's, a server's) before they go.
    SecretSearch::inspectLogFiles(m_Path);
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

} // namespace TestSupport
