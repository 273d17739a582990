#include "ui/pc/Utils/SessionStateWatcherEnabler.h"

#include "outside/ulm/Sessions/SessionManagerBase.h"

namespace Utils {

SessionStateWatcherEnabler::SessionStateWatcherEnabler(Ulm::Sessions::SessionManagerBase* session, int type,
                                                       QObject* parent)
    : QObject(parent), m_Session(session), m_Type(type), m_Enabled(session != nullptr)
{
}

} // namespace Utils
