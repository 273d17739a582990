#pragma once

#include "ui/pc/libqml/window/CommunicationNotification.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace Providers {
class Factory;
}
namespace Ulm {
namespace Controllers {
class CommunicationSession;
}
namespace Models {
class NotificationsModel;
class SortedNotificationsModel;
} // namespace Models
} // namespace Ulm
namespace Utils {
class CommunicationSessionUiData;
}

// The toasts of incoming calls, chats, file transfers, guests, meeting rooms and shares. Every
// toast is entered in the manager's model, whose sorted view gives it its place in the bottom-right
// corner of the main window's screen: stacked in a column, or overlapped from three toasts on
// (unless single-click mode is on). A session has at most one toast of each type (guest toasts
// excepted); all toasts go at session end, sign-out and quit.
class NotificationManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(int notificationsCount READ notificationsCount NOTIFY notificationsCountChanged)
public:
    using NotificationType = QML::CommunicationNotification::NotificationType;

    NotificationManager();
    ~NotificationManager() override;

    // The session's action-provider factory, which the toasts need; null while nobody is signed in.
    QPointer<Providers::Factory> m_ProviderFactory;
    bool singleClickMode() const { return m_SingleClickMode; }

    // A new toast of the type for the UI data's session, entered in the model and shown; null
    // without a provider factory, or when the session has a toast of that type already.
    QML::CommunicationNotification* showNotification(Utils::CommunicationSessionUiData* uiData, NotificationType type);
    // The first open toast in the sorted order for which the predicate holds, or null.
    QML::CommunicationNotification*
    getNotification(const std::function<bool(QML::CommunicationNotification*)>& predicate) const;
    QML::CommunicationNotification* getNotificationForSession(const Ulm::Controllers::CommunicationSession* session,
                                                              NotificationType type) const;
    QML::CommunicationNotification* notification(const Ulm::Controllers::CommunicationSession* session,
                                                 NotificationType type) const
    {
        return getNotificationForSession(session, type);
    }
    void closeNotification(const Ulm::Controllers::CommunicationSession* session, NotificationType type);
    // The open toasts in the sorted order, the bottom one first.
    QList<QML::CommunicationNotification*> notifications() const;
    int notificationsCount() const;
    Ulm::Models::SortedNotificationsModel* sortedModel() const { return m_SortedNotificationsModel; }

public slots:
    // Deletes every toast.
    void removeNotifications();
    void setSingleClickMode(bool enabled);

signals:
    void notificationsCountChanged();

private slots:
    void closed(QObject* n);
    void layoutChanged();

private:
    QML::CommunicationNotification* toastAt(int row) const;

    Ulm::Models::NotificationsModel* m_NotificationsModel;
    Ulm::Models::SortedNotificationsModel* m_SortedNotificationsModel;
    bool m_SingleClickMode = false;
};
