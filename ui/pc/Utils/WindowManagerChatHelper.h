#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>

class NotificationManager;

namespace Dialogs {
class MessageWindow;
}

namespace Providers {
class Factory;
}
namespace Ulm {
namespace Contacts {
class Contacts;
}
namespace Controllers {
class CommunicationSession;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {

class CommunicationSessionUiData;
namespace Sounds {
class IncomingMessagePlayer;
}

// The chat side of the communications window manager: chat, file-transfer, meeting-room and guest
// toasts, the incoming-message sound, attaching a chat to its window and the popups of room and
// chat errors. It also keeps what it was asked, in order.
class WindowManagerChatHelper : public QObject {
    Q_OBJECT
public:
    explicit WindowManagerChatHelper(NotificationManager* notifications, QObject* parent = nullptr);

    void setup(QSharedPointer<Ulm::Contacts::Contacts> contacts, Ulm::Sessions::SessionManagerBase* session,
               const Providers::Factory* factory);
    void setChatInComWin(CommunicationSessionUiData* uiData);
    void showChatNotification(CommunicationSessionUiData* uiData, bool force, bool fromHistory);
    void playIncomingMessageSound();
    void showGuestNotification(CommunicationSessionUiData* uiData, Ulm::Contacts::ContactPtr contact, bool isGuest,
                               bool suppressToast);

    Sounds::IncomingMessagePlayer* messageSound() const { return m_MessageSound; }

signals:
    void passwordEntered(QString roomJid, QString password);
    void passwordEnterCanceled(QString roomJid);
    void xmppRoomListFetched(QMap<QString, QString> rooms);
    void projectRoomCreated();
    void chatAccepted(Ulm::Controllers::CommunicationSession* session, bool forceShowWindow = false);

public slots:
    void roomConfigDestroyed(QObject*) {}
    void deleteRoom(QString, QString) {}
    void roomDestructionFailed();
    void roomConfigurationForbidden();
    void failedToAddContacts(const QStringList& contacts);
    void onMemberListReceived(QString, QStringList) {}
    void onMessageSendingFailed();
    void showUCaaSVorraNotification(Ulm::Contacts::ContactPtr) {}
    void chatNotificationAccepted();

private:
    QString nameOf(CommunicationSessionUiData* uiData) const;
    // A non-modal popup with OK; the critical ones close with the helper.
    Dialogs::MessageWindow* popup(bool critical, const QString& title, const QString& text);

    QPointer<NotificationManager> m_Notifications;
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    QPointer<const Providers::Factory> m_Factory;
    Sounds::IncomingMessagePlayer* m_MessageSound = nullptr;
};

} // namespace Utils
