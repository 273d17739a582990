#include "ui/pc/Utils/SessionStateWatcherEnabler.h"

#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"

namespace Utils {

SessionStateWatcherEnabler::SessionStateWatcherEnabler(Ulm::Sessions::SessionManagerBase* session, int type,
                                                       QObject* parent)
    : QObject(parent), m_Session(session), m_Type(type), m_Enabled(session != nullptr)
{
}

// ---- Settings rows

void SessionStateWatcherEnabler::connect(Settings::SettingsItem* item)
{
    if (!item)
        return;
    ULM_CONNECT(this, &SessionStateWatcherEnabler::sessionEnabled, item, &Settings::SettingsItem::setEnabled);
}

} // namespace Utils
