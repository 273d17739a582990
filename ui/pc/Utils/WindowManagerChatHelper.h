#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>

class NotificationManager;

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

// The chat side of the communications window manager: chat and guest toasts, the incoming-message
// sound and attaching a chat to its window. It also keeps what it was asked, in order.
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
    QStringList calls() const { return m_Calls; }

signals:
    void chatAccepted(Ulm::Controllers::CommunicationSession* session, bool forceShowWindow);
    void projectRoomCreated();

public slots:
    void failedToAddContacts(const QStringList& contacts);
    void chatNotificationAccepted();

private:
    QString nameOf(CommunicationSessionUiData* uiData) const;

    QPointer<NotificationManager> m_Notifications;
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    Sounds::IncomingMessagePlayer* m_MessageSound = nullptr;
    QStringList m_Calls;
};

} // namespace Utils
