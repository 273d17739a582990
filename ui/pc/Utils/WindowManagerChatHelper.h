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

// The chat side of the communications window manager: chat and guest toasts, the incoming-message
// sound and attaching a chat to its window. The toasts and sounds come with their own work; for
// now the helper keeps what it was asked, in order.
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

    QStringList calls() const { return m_Calls; }

signals:
    void chatAccepted(Ulm::Controllers::CommunicationSession* session, bool forceShowWindow);
    void projectRoomCreated();

public slots:
    void failedToAddContacts(const QStringList& contacts);

private:
    QString nameOf(CommunicationSessionUiData* uiData) const;

    QPointer<NotificationManager> m_Notifications;
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    QStringList m_Calls;
};

} // namespace Utils
