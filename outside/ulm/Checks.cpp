/*
 * Logs failed checks and refused connections as critical and returns the outcome, so that the
 * caller can decide how to continue.
 */
#include "outside/ulm/Checks.h"

namespace Ulm {

bool checkFailed(bool ok, const char* text)
{
    if (!ok)
        qCCritical(appUlm).noquote() << text << "failed";
    return ok;
}

bool nullReceiver(const char* receiverText)
{
    qCCritical(appUlm).noquote() << receiverText
                                 << "failed. \"Signal receiver must not be NULL because it causes a crash.\"";
    return false;
}

} // namespace Ulm
