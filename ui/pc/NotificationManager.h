#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

namespace Providers {
class Factory;
}
namespace QML {
class CommunicationNotification;
}
namespace Ulm {
namespace Controllers {
class CommunicationSession;
}
} // namespace Ulm
namespace Utils {
class CommunicationSessionUiData;
}

// The toasts of incoming calls and chats. Every toast is entered in the manager's list, which
// gives it its place in the stack; a session has at most one open toast (a newer one replaces
// the older), and all toasts close at session end, sign-out and quit.
class NotificationManager : public QObject {
    Q_OBJECT
public:
    explicit NotificationManager(QObject* parent = nullptr);
    ~NotificationManager() override;

    // The session's action-provider factory, which the toasts need; null while nobody is signed in.
    QPointer<Providers::Factory> m_ProviderFactory;
    bool singleClickMode() const { return m_SingleClickMode; }

    // A new toast of the type for the UI data's session, or null without UI data or session.
    QML::CommunicationNotification* showNotification(Utils::CommunicationSessionUiData* uiData, int type);
    // The open toast of that type for the session, or null.
    QML::CommunicationNotification* notification(const Ulm::Controllers::CommunicationSession* session,
                                                 int type) const;
    void closeNotification(const Ulm::Controllers::CommunicationSession* session, int type);
    // The open toasts, bottom first.
    QList<QML::CommunicationNotification*> notifications() const;

public slots:
    // Closes every toast of the ended session.
    void removeNotifications();
    void setSingleClickMode(bool enabled) { m_SingleClickMode = enabled; }

signals:
    void notificationsChanged();

private:
    void drop(QML::CommunicationNotification* toast);
    void restack();

    QList<QPointer<QML::CommunicationNotification>> m_Toasts;
    bool m_SingleClickMode = false;
};
