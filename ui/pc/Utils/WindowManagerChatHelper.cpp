#include "ui/pc/Utils/WindowManagerChatHelper.h"

#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "ui/pc/Models/Chat/MessageModel.h"
#include "ui/pc/NotificationManager.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/Sounds/Players.h"
#include "ui/pc/libqml/window/CommunicationNotification.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/LoggingCategories.h"

namespace {
constexpr int kConfigHideNotification = 6;
constexpr int kConfigMuteAlert = 7;
} // namespace

namespace Utils {

WindowManagerChatHelper::WindowManagerChatHelper(NotificationManager* notifications, QObject* parent)
    : QObject(parent), m_Notifications(notifications)
{
}

void WindowManagerChatHelper::setup(QSharedPointer<Ulm::Contacts::Contacts>, Ulm::Sessions::SessionManagerBase* session,
                                    const Providers::Factory*)
{
    m_Session = session;
    if (!m_MessageSound)
        m_MessageSound = new Sounds::IncomingMessagePlayer(session, Ulm::Setting::UserKey(71),
                                                           QStringLiteral(":/sounds/incoming_message.wav"), this);
}

QString WindowManagerChatHelper::nameOf(CommunicationSessionUiData* uiData) const
{
    Ulm::Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    return session && session->getContact() ? session->getContact()->getDisplayName() : QString();
}

void WindowManagerChatHelper::setChatInComWin(CommunicationSessionUiData* uiData)
{
    m_Calls << QStringLiteral("setChatInComWin ") + nameOf(uiData);
    Ulm::Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    Ulm::Controllers::ChatInterface* chat = session ? session->chatObject() : nullptr;
    if (!chat)
        return;
    // The rows of this chat; the UI data keeps the ones it has when they already are this chat's.
    Models::Chat::MessageModel* current = uiData->chatMessageModel();
    uiData->setMessageModel(current && current->chat() == chat ? current : new Models::Chat::MessageModel(chat));
}

void WindowManagerChatHelper::showChatNotification(CommunicationSessionUiData* uiData, bool force, bool fromHistory)
{
    m_Calls << QStringLiteral("showChatNotification %1 %2 %3").arg(nameOf(uiData)).arg(force).arg(fromHistory);
    Ulm::Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    auto* chat = session ? qobject_cast<Ulm::Controllers::ChatInterface*>(session->getChat()) : nullptr;
    if (!chat) {
        qCCritical(appUi) << "session && session->getChat() failed";
        return;
    }
    int type = QML::CommunicationNotification::ChatNotification;
    if (chat->isLastFileTransferNewer())
        type = QML::CommunicationNotification::FiletransferNotification;
    else if (chat->isOwnVorraRoom())
        type = QML::CommunicationNotification::VorraNotification;
    // A one-to-one chat without text (only blanks count as none) has nothing to show.
    if (!chat->isMultiUserChat() && chat->getText().trimmed().isEmpty()
        && type != QML::CommunicationNotification::FiletransferNotification)
        return;
    const QString hide = m_Session ? m_Session->config()->value(kConfigHideNotification).toString() : QString();
    if (hide == QLatin1String("all") || hide == QLatin1String("message")) {
        playIncomingMessageSound();
        return;
    }
    if (force) {
        if (fromHistory)
            playIncomingMessageSound();
        session->ignoreChat();
        return;
    }
    QML::CommunicationNotification* toast = m_Notifications ? m_Notifications->showNotification(uiData, type) : nullptr;
    if (!toast)
        return;
    toast->setTitle(nameOf(uiData));
    toast->setPlainText(chat->getText());
    playIncomingMessageSound();
    connect(uiData, &CommunicationSessionUiData::chatNotificationAccepted, this,
            &WindowManagerChatHelper::chatNotificationAccepted, Qt::UniqueConnection);
    connect(uiData, &CommunicationSessionUiData::chatNotificationIgnored, session,
            &Ulm::Controllers::CommunicationSession::ignoreChat, Qt::UniqueConnection);
    connect(uiData, &CommunicationSessionUiData::chatNotificationAccepted, session,
            &Ulm::Controllers::CommunicationSession::acceptChat, Qt::UniqueConnection);
    connect(chat, &Ulm::Controllers::ChatInterface::closed, toast, &QML::CommunicationNotification::close);
}

void WindowManagerChatHelper::chatNotificationAccepted()
{
    auto* uiData = qobject_cast<CommunicationSessionUiData*>(sender());
    if (uiData && uiData->getSession())
        emit chatAccepted(uiData->getSession(), false);
}

void WindowManagerChatHelper::playIncomingMessageSound()
{
    m_Calls << QStringLiteral("playIncomingMessageSound");
    Ulm::Controllers::CallController* calls = m_Session ? m_Session->callController() : nullptr;
    if (calls && calls->hasCurrentCall()) {
        qCInfo(appUi) << "Not playing incoming message sound when there exists an open call";
        return;
    }
    const QString mute = m_Session ? m_Session->config()->value(kConfigMuteAlert).toString() : QString();
    if (mute == QLatin1String("all") || mute == QLatin1String("message")) {
        qCDebug(appUi).noquote() << QStringLiteral("muteAlert is ") + mute + QStringLiteral(" -> not playing sound");
        return;
    }
    if (m_MessageSound && !m_MessageSound->isPlaying())
        m_MessageSound->play();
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
