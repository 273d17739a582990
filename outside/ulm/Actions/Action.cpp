#include "outside/ulm/Actions/Action.h"

#include "outside/ulm/Actions/ActionData.h"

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

void Action::trigger(const ActionData& data)
{
    ++m_TriggerCount;
    emit triggered(data.getId());
}

} // namespace Actions
} // namespace Ulm
