/*
 * Gives the servers made in this process one certificate folder and a fixed sequence of ports,
 * held in variables behind one mutex. use() sets them and starts the sequence again.
 */
#include "tests/support/StablePlacement.h"

#include <mutex>
#include <optional>

namespace TestSupport {
namespace StablePlacement {

namespace {

std::mutex mutex;
std::optional<std::filesystem::path> folder;
std::vector<unsigned short> wanted;
size_t next = 0;

} // namespace

void use(const std::filesystem::path& certificates, std::vector<unsigned short> ports)
{
    std::lock_guard<std::mutex> lock(mutex);
    folder = certificates;
    wanted = std::move(ports);
    next = 0;
}

bool active()
{
    std::lock_guard<std::mutex> lock(mutex);
    return folder.has_value();
}

std::filesystem::path certificatesFolder(const std::filesystem::path& own)
{
    std::lock_guard<std::mutex> lock(mutex);
    return folder ? *folder : own;
}

unsigned short nextPort()
{
    std::lock_guard<std::mutex> lock(mutex);
    if (!folder)
        return 0;
    // Counts calls, not ports handed out: with {0, 5000} the first call gives 0, the second 5000
    // and later ones 0.
    const size_t at = next++;
    return at < wanted.size() ? wanted[at] : 0;
}

} // namespace StablePlacement
} // namespace TestSupport
