#include "outside/ulm/Utils/GPUSettings.h"

namespace Ulm {
namespace Utils {

void GPUSettings::initialize()
{
    // Linux leaves the choice to Qt's platform default.
}

} // namespace Utils
} // namespace Ulm
