#pragma once

#include "outside/ulm/Actions/Enablers.h"
#include "outside/ulm/Actions/Provider.h"

#include <QObject>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Sessions {
class SessionManagerBase;
}
namespace Actions {

// Makes the action providers of one session; the program derives its own factory from it.
class ActionsProviderFactory : public QObject {
    Q_OBJECT
public:
    explicit ActionsProviderFactory(Sessions::SessionManagerBase* session, QObject* parent = nullptr);

    CallServicesEnabler* getCallServicesEnabler() const { return m_CallServicesEnabler; }
    DefaultEmailAppEnabler* getDefaultEmailAppEnabler() const { return m_DefaultEmailAppEnabler; }
    DeviceWatcher* getDeviceWatcher() const { return m_DeviceWatcher; }
    CommsSessionWatcherEnabler* getCommsSessionWatcherEnabler() const { return m_CommsSessionWatcherEnabler; }

    // A provider owned by the parent.
    virtual Provider* createActionsProvider(QObject* parent, bool flag, Configuration::Config* config) const;
    // Control surface: the actions the session's configuration does not allow; no provider made
    // from now on offers them.
    void setWithheldActions(const QList<Action::Id>& ids) { m_Withheld = ids; }

protected:
    Sessions::SessionManagerBase* m_Session = nullptr;

private:
    CallServicesEnabler* m_CallServicesEnabler;
    DefaultEmailAppEnabler* m_DefaultEmailAppEnabler;
    DeviceWatcher* m_DeviceWatcher;
    CommsSessionWatcherEnabler* m_CommsSessionWatcherEnabler;
    QList<Action::Id> m_Withheld;
};

} // namespace Actions
} // namespace Ulm
