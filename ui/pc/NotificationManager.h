#pragma once

#include <QObject>
#include <QPointer>

namespace Providers {
class Factory;
}

// The toasts of incoming calls and chats. Only the clean-up at session end, sign-out and quit
// exists yet; the toasts come with the communication windows.
class NotificationManager : public QObject {
    Q_OBJECT
public:
    explicit NotificationManager(QObject* parent = nullptr);

    // The session's action-provider factory, which the toasts need; null while nobody is signed in.
    QPointer<Providers::Factory> m_ProviderFactory;
    bool singleClickMode() const { return m_SingleClickMode; }

public slots:
    // Closes every toast of the ended session.
    void removeNotifications();
    void setSingleClickMode(bool enabled) { m_SingleClickMode = enabled; }

private:
    bool m_SingleClickMode = false;
};
