#pragma once

#include <QObject>

// The toasts of incoming calls and chats. Only the clean-up at session end, sign-out and quit
// exists yet; the toasts come with the communication windows.
class NotificationManager : public QObject {
    Q_OBJECT
public:
    explicit NotificationManager(QObject* parent = nullptr);

public slots:
    // Closes every toast of the ended session.
    void removeNotifications();
};
