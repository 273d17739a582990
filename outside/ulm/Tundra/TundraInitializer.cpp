/*
 * Reports success at once, doing no work and keeping no state.
 */
#include "outside/ulm/Tundra/TundraInitializer.h"

namespace Tundra {

bool TundraInitializer::initialize()
{
    return true;
}

} // namespace Tundra
