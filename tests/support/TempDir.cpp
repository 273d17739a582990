#include "tests/support/TempDir.h"
#include "tests/support/SecretSearch.h"

#include <cstdlib>
#include <mutex>
#include <map>
#include <stdexcept>
#include <stdlib.h>
#include <system_error>
#include <unistd.h>

namespace TestSupport {

namespace {

// Folders still alive, with the process that made each. A death test's child ends without
// unwinding, so its fixture's folders never see their destructors; they go when it ends. A forked
// child inherits its parent's folders in this list and must leave them alone.
struct LiveFolders {
    std::mutex mutex;
    std::map<std::filesystem::path, pid_t> paths;
};

LiveFolders& liveFolders()
{
    static LiveFolders folders;
    static const bool registered = [] {
        std::atexit(removeTempDirs);
        return true;
    }();
    (void)registered;
    return folders;
}

} // namespace

void removeTempDirs()
{
    LiveFolders& live = liveFolders();
    std::lock_guard<std::mutex> lock(live.mutex);
    for (auto it = live.paths.begin(); it != live.paths.end();) {
        if (it->second != ::getpid()) {
            ++it;
            continue;
        }
        std::error_code ignored;
        std::filesystem::remove_all(it->first, ignored);
        it = live.paths.erase(it);
    }
}

TempDir::TempDir(const std::string& prefix)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed for " + pattern);
    m_Path = pattern;
    LiveFolders& live = liveFolders();
    std::lock_guard<std::mutex> lock(live.mutex);
    live.paths.emplace(m_Path, ::getpid());
}

TempDir::~TempDir()
{
    {
        LiveFolders& live = liveFolders();
        std::lock_guard<std::mutex> lock(live.mutex);
        live.paths.erase(m_Path);
    }
    // The last look at the logs written here (the program's, a server's) before they go.
    SecretSearch::inspectLogFiles(m_Path);
    std::error_code ignored;
    std::filesystem::remove_all(m_Path, ignored);
}

} // namespace TestSupport
