#include "outside/ulm/Actions/ActionsProviderFactory.h"

namespace Ulm {
namespace Actions {

ActionsProviderFactory::ActionsProviderFactory(Sessions::SessionManagerBase* session, QObject* parent)
    : QObject(parent)
    , m_Session(session)
    , m_CallServicesEnabler(new CallServicesEnabler(this))
    , m_DefaultEmailAppEnabler(new DefaultEmailAppEnabler(this))
    , m_DeviceWatcher(new DeviceWatcher(this))
    , m_CommsSessionWatcherEnabler(new CommsSessionWatcherEnabler(this))
{
}

Provider* ActionsProviderFactory::createActionsProvider(QObject* parent, bool, Configuration::Config*) const
{
    return new Provider(parent);
}

} // namespace Actions
} // namespace Ulm
