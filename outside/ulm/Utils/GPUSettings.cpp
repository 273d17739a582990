#include "outside/ulm/Utils/GPUSettings.h"

namespace Ulm {
namespace Utils {
namespace {
bool g_Initialized = false;
}

void GPUSettings::initialize()
{
    g_Initialized = true;
}

bool GPUSettings::isInitialized()
{
    return g_Initialized;
}

} // namespace Utils
} // namespace Ulm
