#pragma once

#include "ui/pc/Dialogs/MessageWindow.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

class NotificationManager;
class QAction;

namespace Providers {
class Factory;
}
namespace Ulm {
namespace Controllers {
class CommunicationSession;
}
namespace MediaEngine {
class Call;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {

class CommunicationSessionUiData;
class CommunicationsWindowManager;
namespace Sounds {
class IncomingCallPlayer;
class TemporaryFilePlayer;
} // namespace Sounds

// The call side of the communications window manager: the toast of an incoming call, the name
// shown for the caller, the incoming ringer and the ring-back of an outgoing call. It also keeps
// what it was asked, in order, so the window manager's decisions can be followed.
class WindowManagerCallHelper : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    bool Initialize(Ulm::Sessions::SessionManagerBase* session, const Providers::Factory* factory,
                    CommunicationsWindowManager* manager, NotificationManager* notifications);
    void showCallNotification(CommunicationSessionUiData* uiData, bool suppress);
    bool setCallInComWin(CommunicationSessionUiData* uiData);
    void handleNotificationAccepted(Ulm::Controllers::CommunicationSession* session);
    void setCallerName(const Ulm::Controllers::CommunicationSession* session);
    // The name shown for the remote party; fallback tells that no real name was found.
    QString getDisplayName(const Ulm::MediaEngine::Call* call, bool& fallback) const;
    void connectCallNotificationSignals(CommunicationSessionUiData* uiData);

    Sounds::IncomingCallPlayer* incomingSound() const { return m_IncomingSound; }
    Sounds::TemporaryFilePlayer* outgoingSound() const { return m_OutgoingSound; }
    QStringList calls() const { return m_Calls; }
    Dialogs::MessageWindow* devicePopup(int kind) const { return kind >= 0 && kind < 3 ? m_DevicePopups[kind] : nullptr; }

signals:
    void preferencesChanged();
    void playingIncomingCallAlert();
    void stoppingIncomingCallAlert();

public slots:
    void connectSignals(Ulm::Controllers::CommunicationSession* session);
    void startIncomingRinger(Ulm::MediaEngine::Call* call);
    void stopIncomingRinger();
    void onPreferencesChanged();
    void notificationAccepted();
    // Audio device errors: 0 no device, 1 no output, 2 no input. One popup per kind; a repeated
    // error only brings the open one forward.
    void onAudioDeviceErrorWithAvailableDevices(int availableDevices);
    void onAudioDeviceError() { onAudioDeviceErrorWithAvailableDevices(0); }
    void handleSipCallError(int errorCode, const QString& userdata);

private:
    QString nameOf(CommunicationSessionUiData* uiData) const;
    QString configText(int key) const;
    void ringerStopped(Ulm::MediaEngine::Call* call);
    void sessionCallStateChanged();

    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    QPointer<CommunicationsWindowManager> m_Manager;
    QPointer<NotificationManager> m_Notifications;
    Sounds::IncomingCallPlayer* m_IncomingSound = nullptr;
    QAction* m_PlayIncomingSound = nullptr;
    QAction* m_StopIncomingSound = nullptr;
    Sounds::TemporaryFilePlayer* m_OutgoingSound = nullptr;
    QAction* m_PlayOutgoingSound = nullptr;
    QAction* m_StopOutgoingSound = nullptr;
    // The incoming calls the ringer rings for; it stops when the last one is answered or gone.
    QList<QPointer<Ulm::MediaEngine::Call>> m_RingingCalls;
    QList<QPointer<Ulm::Controllers::CommunicationSession>> m_Connected;
    QPointer<Dialogs::MessageWindow> m_DevicePopups[3];
    QStringList m_Calls;
};

} // namespace Utils
