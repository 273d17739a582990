#include "outside/ulm/Tundra/TundraInitializer.h"

namespace Tundra {

bool TundraInitializer::initialize()
{
    m_Initialized = true;
    return true;
}

} // namespace Tundra
