#include "ui/pc/Utils/WindowManagerCallHelper.h"

#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"

namespace Utils {

void WindowManagerCallHelper::Initialize(Ulm::Sessions::SessionManagerBase* session, const Providers::Factory*,
                                         CommunicationsWindowManager* manager, NotificationManager*)
{
    m_Session = session;
    m_Manager = manager;
    m_Calls << QStringLiteral("Initialize");
}

QString WindowManagerCallHelper::nameOf(CommunicationSessionUiData* uiData) const
{
    Ulm::Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    return session && session->getContact() ? session->getContact()->getDisplayName() : QString();
}

void WindowManagerCallHelper::connectSignals(Ulm::Controllers::CommunicationSession* session)
{
    m_Calls << QStringLiteral("connectSignals ")
                    + (session && session->getContact() ? session->getContact()->getDisplayName() : QString());
    // A call answered (here or from its toast) is shown; the toast itself comes with the toasts.
    if (session && m_Manager) {
        QPointer<Ulm::Controllers::CommunicationSession> guarded(session);
        connect(session, &Ulm::Controllers::CommunicationSession::callOpened, m_Manager.data(), [this, guarded] {
            if (guarded && m_Manager)
                m_Manager->showCommsUi(guarded, false);
        });
    }
}

void WindowManagerCallHelper::showCallNotification(CommunicationSessionUiData* uiData, bool force)
{
    m_Calls << QStringLiteral("showCallNotification %1 %2").arg(nameOf(uiData)).arg(force);
}

void WindowManagerCallHelper::setCallInComWin(CommunicationSessionUiData* uiData)
{
    m_Calls << QStringLiteral("setCallInComWin ") + nameOf(uiData);
}

void WindowManagerCallHelper::startIncomingRinger(Ulm::MediaEngine::Call* call)
{
    m_Calls << QStringLiteral("startIncomingRinger %1").arg(call ? call->getId() : -1);
}

} // namespace Utils
