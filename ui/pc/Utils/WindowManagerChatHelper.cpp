/*
 * Turns chat and guest events into toasts, a sound and error popups for the window manager. The
 * constructor supplies the notification manager, and setup() must follow before a sound can play
 * or the hide and mute settings count, since both depend on the session given there. Chat and
 * guest toasts go through the same notification manager and sound check, and accepting either one
 * leads to chatNotificationAccepted(), which passes the session on through chatAccepted. The
 * session, factory and notification manager are held as guarded pointers, so they are tested at
 * each use. The error slots are independent of this path and share popup().
 */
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
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Checks.h"

namespace {
// Keys into the session's configuration. For both, the values "all" and "message" take effect
// here; any other value leaves toasts and sound on.
constexpr int kConfigHideNotification = 6;
constexpr int kConfigMuteAlert = 7;
} // namespace

namespace Utils {

WindowManagerChatHelper::WindowManagerChatHelper(NotificationManager* notifications, QObject* parent)
    : QObject(parent), m_Notifications(notifications)
{
}

void WindowManagerChatHelper::setup(QSharedPointer<Ulm::Contacts::Contacts>, Ulm::Sessions::SessionManagerBase* session,
                                    const Providers::Factory* factory)
{
    // Calling this again replaces the factory and session but keeps the existing player, which is
    // a child of this helper and is destroyed with it.
    m_Factory = factory;
    m_Session = session;
    if (!m_MessageSound)
        m_MessageSound = new Sounds::IncomingMessagePlayer(session, Ulm::Setting::UserKey(71),
                                                           QStringLiteral(":/sounds/incoming_message.wav"), this);
}

QString WindowManagerChatHelper::nameOf(CommunicationSessionUiData* uiData) const
{
    // Missing UI data, session or contact gives an empty name, so callers can use the result
    // without checks of their own.
    Ulm::Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    return session && session->getContact() ? session->getContact()->getDisplayName() : QString();
}

void WindowManagerChatHelper::setChatInComWin(CommunicationSessionUiData* uiData)
{
    Ulm::Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    Ulm::Controllers::ChatInterface* chat = session ? session->chatObject() : nullptr;
    if (!chat)
        return;
    // The rows of this chat; the UI data keeps the ones it has when they already are this chat's.
    Models::Chat::MessageModel* current = uiData->chatMessageModel();
    // The wrapped model is compared, not the wrapper, so repeated calls for the same chat leave
    // the rows and whatever is attached to them in place.
    if (current && current->chatModel() == chat->getMessageModel())
        return;
    auto* model = new Models::Chat::MessageModel(
        chat->getMessageModel(), Ulm::Setting::Settings::isUCaaSVariant() ? session : nullptr, uiData,
        m_Session ? m_Session->contactsManager() : QSharedPointer<Ulm::Contacts::Contacts>());
    // Participants are set before the model is handed over, so the UI data never receives a model
    // without them.
    model->setParticipants(session->getParticipants());
    uiData->setMessageModel(model);
}

void WindowManagerChatHelper::showChatNotification(CommunicationSessionUiData* uiData, bool force, bool fromHistory)
{
    Ulm::Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    auto* chat = session ? qobject_cast<Ulm::Controllers::ChatInterface*>(session->getChat()) : nullptr;
    if (!chat) {
        qCCritical(appUi) << "session && session->getChat() failed";
        return;
    }
    // A newer file transfer wins over the room type: an own room whose latest item is a file gets
    // the file-transfer toast. It is also the one type that lets a one-to-one chat without text
    // through the check below.
    QML::CommunicationNotification::NotificationType type = QML::CommunicationNotification::ChatNotification;
    if (chat->isLastFileTransferNewer())
        type = QML::CommunicationNotification::FiletransferNotification;
    else if (chat->isOwnVorraRoom())
        type = QML::CommunicationNotification::VorraNotification;
    // A one-to-one chat without text (only blanks count as none) has nothing to show.
    if (!chat->isMultiUserChat() && chat->getText().trimmed().isEmpty()
        && type != QML::CommunicationNotification::FiletransferNotification)
        return;
    // Read on each call, so a changed setting applies to the next message. Hiding drops just the
    // toast; the sound still goes through its own mute check.
    const QString hide = m_Session ? m_Session->config()->value(kConfigHideNotification).toString() : QString();
    if (hide == QLatin1String("all") || hide == QLatin1String("message")) {
        playIncomingMessageSound();
        return;
    }
    // With force no toast is shown and the chat is ignored at once, as if the user had dismissed
    // it; fromHistory decides whether it is still heard.
    if (force) {
        if (fromHistory)
            playIncomingMessageSound();
        session->ignoreChat();
        return;
    }
    // Without a toast the method ends here, so there is no sound and nothing gets connected.
    QML::CommunicationNotification* toast = m_Notifications ? m_Notifications->showNotification(uiData, type) : nullptr;
    if (!toast)
        return;
    toast->setTitle(nameOf(uiData));
    // This can be empty for a file transfer, which is exempt from the text check above.
    toast->setPlainText(chat->getText());
    playIncomingMessageSound();
    // Once per session, however many toasts it gets.
    connect(uiData, &CommunicationSessionUiData::chatNotificationAccepted, this,
            &WindowManagerChatHelper::chatNotificationAccepted, Qt::UniqueConnection);
    connect(uiData, &CommunicationSessionUiData::chatNotificationIgnored, session,
            &Ulm::Controllers::CommunicationSession::ignoreChat, Qt::UniqueConnection);
    ULM_CONNECT(uiData, &CommunicationSessionUiData::uiVisibleChanged, toast, &QML::CommunicationNotification::close);
    // Slots run in connection order, so on a first chat toast the helper's own slot, connected
    // above, emits chatAccepted before the session accepts the chat.
    connect(uiData, &CommunicationSessionUiData::chatNotificationAccepted, session,
            &Ulm::Controllers::CommunicationSession::acceptChat, Qt::UniqueConnection);
    connect(uiData, &CommunicationSessionUiData::chatNotificationAccepted, session,
            &Ulm::Controllers::CommunicationSession::acceptExternalShareInvitation, Qt::UniqueConnection);
    ULM_CONNECT(chat, &Ulm::Controllers::ChatInterface::closed, toast, &QML::CommunicationNotification::close);
}

void WindowManagerChatHelper::chatNotificationAccepted()
{
    // The UI data is taken from sender(), so this works only as a slot; a direct call finds no
    // sender and emits nothing. Chat and guest toasts make the same unique connection, so one
    // acceptance emits once even after both were shown.
    auto* uiData = qobject_cast<CommunicationSessionUiData*>(sender());
    if (uiData && uiData->getSession())
        emit chatAccepted(uiData->getSession(), false);
}

void WindowManagerChatHelper::playIncomingMessageSound()
{
    Ulm::Controllers::CallController* calls = m_Session ? m_Session->callController() : nullptr;
    if (calls && calls->hasCurrentCall()) {
        qCInfo(appUi) << "Not playing incoming message sound when there exists an open call";
        return;
    }
    // Without a session the text is empty and mutes nothing.
    const QString mute = m_Session ? m_Session->config()->value(kConfigMuteAlert).toString() : QString();
    if (mute == QLatin1String("all") || mute == QLatin1String("message")) {
        qCDebug(appUi).noquote() << QStringLiteral("muteAlert is ") + mute + QStringLiteral(" -> not playing sound");
        return;
    }
    // A message arriving while the sound still plays does not restart it, so a burst is heard as
    // one alert.
    if (m_MessageSound && !m_MessageSound->isPlaying())
        m_MessageSound->play();
}

void WindowManagerChatHelper::showGuestNotification(CommunicationSessionUiData* uiData, Ulm::Contacts::ContactPtr contact,
                                                    bool isGuest, bool suppressToast)
{
    // Played before the toast is decided on, so a suppressed or failed guest toast is still heard,
    // unlike a failed chat toast.
    playIncomingMessageSound();
    if (suppressToast || !m_Notifications)
        return;
    QML::CommunicationNotification* toast =
        m_Notifications->showNotification(uiData, QML::CommunicationNotification::GuestNotification);
    if (!toast)
        return;
    toast->setContact(contact);
    toast->setIsGuest(isGuest);
    toast->setTitle(contact ? contact->getDisplayName() : QString());
    // The title names the guest and the text names the session's contact: guest "A" at room "B"
    // reads "A" with "Waiting to join B".
    toast->setPlainText(tr("Waiting to join %1").arg(nameOf(uiData)));
    // Emitted by hand after the setters, so listeners read the final contact, guest flag and
    // texts.
    emit toast->guestContactChanged();
    Ulm::Controllers::CommunicationSession* session = uiData->getSession();
    if (auto* chat = session ? qobject_cast<Ulm::Controllers::ChatInterface*>(session->getChat()) : nullptr)
        ULM_CONNECT(chat, &Ulm::Controllers::ChatInterface::closed, toast, &QML::CommunicationNotification::close);
    ULM_CONNECT(uiData, &CommunicationSessionUiData::uiVisibleChanged, toast, &QML::CommunicationNotification::close);
    // Showing the guest's toast brings up the room, where the guest is admitted.
    connect(uiData, &CommunicationSessionUiData::chatNotificationAccepted, this,
            &WindowManagerChatHelper::chatNotificationAccepted, Qt::UniqueConnection);
}

Dialogs::MessageWindow* WindowManagerChatHelper::popup(bool critical, const QString& title, const QString& text)
{
    // Without a factory the popup is an ordinary window, not kept on top.
    const bool onTop = m_Factory && m_Factory->isWindowAlwaysOnTop();
    Dialogs::MessageWindow* window = critical ? Dialogs::MessageWindow::showCritical(title, text, onTop)
                                              : Dialogs::MessageWindow::showWarning(title, text, onTop);
    if (window) {
        // The window deletes itself once closed, so a caller must not keep the returned pointer as
        // a plain one.
        connect(window, &Dialogs::MessageWindow::closed, window, &QObject::deleteLater);
        // The window is the receiver in both cases, so a popup already gone is simply disconnected
        // when the helper dies.
        if (critical)
            connect(this, &QObject::destroyed, window, &QWidget::close);
        else
            connect(this, &QObject::destroyed, window, &QObject::deleteLater);
    }
    return window;
}

void WindowManagerChatHelper::roomDestructionFailed()
{
    popup(true, tr("Error Deleting Room"),
          tr("You are not the owner of this room. Only the owner can delete the room."));
}

void WindowManagerChatHelper::roomConfigurationForbidden()
{
    popup(true, tr("Error Editing Room"), tr("You are not the owner of this room. Only the owner can edit the room."));
}

void WindowManagerChatHelper::failedToAddContacts(const QStringList& contacts)
{
    // Names are listed one per line. A single arg() call inserts them, so a "%1" inside a name
    // stays as typed.
    popup(true, tr("Error adding people"),
          tr("Unable to add the following people to the session because they have no IM address:\n%1")
              .arg(contacts.join(QLatin1Char('\n'))));
}

void WindowManagerChatHelper::onMessageSendingFailed()
{
    // Shown as a warning, unlike the room and contact errors, so it is deleted with the helper
    // rather than closed.
    popup(false, tr("Error Sending Message"),
          tr("Your message could not be sent due to a network issue. Because of this some chat messages might not "
             "be visible in the history."));
}

} // namespace Utils
