#include "ui/pc/Utils/CommunicationSessionUiHelper.h"

#include "outside/ulm/Actions/Enablers.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"

namespace Utils {

CommunicationSessionUiHelper::CommunicationSessionUiHelper(
    QObject* parent, Ulm::Sessions::SessionManagerBase* session, QPointer<CommunicationsWindowManager> windowManager,
    QPointer<Ulm::Actions::CallServicesEnabler> callServicesEnabler)
    : QObject(parent)
    , m_Session(session)
    , m_WindowManager(std::move(windowManager))
    , m_CallServicesEnabler(std::move(callServicesEnabler))
{
}

} // namespace Utils
