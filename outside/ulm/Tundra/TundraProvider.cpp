/*
 * Counts the live provider objects in one process-wide number, so existence can be asked without
 * holding one.
 */
#include "outside/ulm/Tundra/TundraProvider.h"

namespace Tundra {
namespace {
int g_Instances = 0;
}

TundraProvider::TundraProvider()
{
    ++g_Instances;
}

TundraProvider::~TundraProvider()
{
    --g_Instances;
}

bool TundraProvider::exists()
{
    return g_Instances > 0;
}

} // namespace Tundra
