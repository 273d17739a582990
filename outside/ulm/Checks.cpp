#include "outside/ulm/Checks.h"

namespace Ulm {

bool checkFailed(bool ok, const char* text)
{
    if (!ok)
        qCCritical(appUlm).noquote() << text << "failed";
    return ok;
}

} // namespace Ulm
