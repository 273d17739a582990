/*
 * Counts the HxProvider objects alive, so exists() holds while at least one remains.
 */
#include "outside/ulm/HxProvider.h"

namespace Ulm {
namespace {
int g_Instances = 0;
}

HxProvider::HxProvider()
{
    ++g_Instances;
}

HxProvider::~HxProvider()
{
    --g_Instances;
}

bool HxProvider::exists()
{
    return g_Instances > 0;
}

} // namespace Ulm
