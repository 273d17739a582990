/*
 * Holds one process-wide flag, true at first; being atomic, it can be read and set from different
 * threads.
 */
#include "outside/ulm/Utils/DotNetLookUp.h"

#include <atomic>

namespace Ulm {
namespace Utils {

namespace {
std::atomic<bool> available{true};
}

bool DotNetLookUp::pluginRequiredDotNetAvailable()
{
    return available.load();
}

void DotNetLookUp::setPluginRequiredDotNetAvailable(bool value)
{
    available.store(value);
}

} // namespace Utils
} // namespace Ulm
