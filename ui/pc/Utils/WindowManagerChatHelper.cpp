#include "ui/pc/Utils/WindowManagerChatHelper.h"

#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/NotificationManager.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"

namespace Utils {

WindowManagerChatHelper::WindowManagerChatHelper(NotificationManager* notifications, QObject* parent)
    : QObject(parent), m_Notifications(notifications)
{
}

void WindowManagerChatHelper::setup(QSharedPointer<Ulm::Contacts::Contacts>, Ulm::Sessions::SessionManagerBase* session,
                                    const Providers::Factory*)
{
    m_Session = session;
}

QString WindowManagerChatHelper::nameOf(CommunicationSessionUiData* uiData) const
{
    Ulm::Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    return session && session->getContact() ? session->getContact()->getDisplayName() : QString();
}

void WindowManagerChatHelper::setChatInComWin(CommunicationSessionUiData* uiData)
{
    m_Calls << QStringLiteral("setChatInComWin ") + nameOf(uiData);
}

void WindowManagerChatHelper::showChatNotification(CommunicationSessionUiData* uiData, bool force, bool fromHistory)
{
    m_Calls << QStringLiteral("showChatNotification %1 %2 %3").arg(nameOf(uiData)).arg(force).arg(fromHistory);
}

void WindowManagerChatHelper::playIncomingMessageSound()
{
    m_Calls << QStringLiteral("playIncomingMessageSound");
}

void WindowManagerChatHelper::showGuestNotification(CommunicationSessionUiData* uiData, Ulm::Contacts::ContactPtr contact,
                                                    bool isGuest, bool suppressToast)
{
    m_Calls << QStringLiteral("showGuestNotification %1 %2 %3 %4")
                       .arg(nameOf(uiData), contact ? contact->getDisplayName() : QString())
                       .arg(isGuest)
                       .arg(suppressToast);
}

void WindowManagerChatHelper::failedToAddContacts(const QStringList& contacts)
{
    m_Calls << QStringLiteral("failedToAddContacts ") + contacts.join(QLatin1Char(','));
}

} // namespace Utils
