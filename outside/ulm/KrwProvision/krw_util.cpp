#include "outside/ulm/KrwProvision/krw_util.h"

namespace Ulm {
namespace KrwProvision {
namespace {
bool expired = false;
}

bool krw_util::isTroubleshootingTimeExpired()
{
    return expired;
}

void krw_util::setTroubleshootingTimeExpired(bool value)
{
    expired = value;
}

} // namespace KrwProvision
} // namespace Ulm
