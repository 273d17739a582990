#include "outside/ulm/Actions/Action.h"

#include "outside/ulm/Actions/ActionData.h"
#include "outside/ulm/Actions/Provider.h"

namespace Ulm {
namespace Actions {

bool Action::isCommunicationAction(int id)
{
    return id == AnswerCall || id == 3 || id == AudioCall || id == VideoCall || id == OtherDeviceCall
            || id == StartSharing || id == 8;
}

bool Action::isContactCardAction(int id)
{
    return id == 28 || id == 29 || id == 30 || id == 33;
}

void Action::setEnabled(bool enabled)
{
    if (m_Enabled == enabled)
        return;
    m_Enabled = enabled;
    emit enabledChanged(enabled);
}

void Action::trigger(const ActionData& data)
{
    ++m_TriggerCount;
    if (auto* provider = qobject_cast<Provider*>(parent()))
        provider->recordTrigger(data);
    emit triggered(data.getId());
}

void Action::trigger()
{
    trigger(ActionData(m_Id));
}

} // namespace Actions
} // namespace Ulm
