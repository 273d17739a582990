/*
 * Builds the log handler at the first request and returns that same object on later ones.
 */
#include "outside/ulm/KrwLog/TundraLogHandler.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"

namespace Ulm {
namespace Sessions {

KrwLog::TundraLogHandler* SessionManagerBase::getTundraLogHandler()
{
    if (!m_TundraLogHandler)
        m_TundraLogHandler = new KrwLog::TundraLogHandler(this);
    return m_TundraLogHandler;
}

} // namespace Sessions
} // namespace Ulm
