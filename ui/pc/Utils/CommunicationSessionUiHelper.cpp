#include "ui/pc/Utils/CommunicationSessionUiHelper.h"

#include "outside/ulm/Controllers/CommunicationSession.h"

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

QString CommunicationSessionUiHelper::getFormCommunicationTitle(Ulm::Controllers::CommunicationSession* session) const
{
    if (!session || !session->getContact())
        return QString();
    return session->getContact()->getDisplayName();
}

void CommunicationSessionUiHelper::setVideoRenderer(bool, QObject*, Ulm::MediaEngine::Call* call)
{
    if (call)
        ++m_VideoRendererChanges;
}

} // namespace Utils
