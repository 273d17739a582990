#include "outside/ulm/Utils/KeyStorage.h"

#include <atomic>

namespace Ulm {
namespace Utils {
namespace {
std::atomic<int> releases{0};
}

void KeyStorage::ReleasePlatformResources()
{
    ++releases;
}

int KeyStorage::releaseCount()
{
    return releases;
}

} // namespace Utils
} // namespace Ulm
