#pragma once

#include "outside/ulm/Contacts/IContact.h"
#include "ui/pc/Dialogs/MessageWindow.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <memory>

class NotificationManager;
class QAction;

namespace Providers {
class Factory;
}
namespace QML {
class CommunicationNotification;
class MainWindow;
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
namespace Utils {
class SipUriParser;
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
// shown for the caller, the incoming ringer and the ring-back of an outgoing call, and the popups
// and carrier dialogs of the call and audio engines' errors. It also keeps what it was asked, in
// order, so the window manager's decisions can be followed.
class WindowManagerCallHelper : public QObject {
    Q_OBJECT
public:
    explicit WindowManagerCallHelper(QObject* parent = nullptr);
    ~WindowManagerCallHelper() override;

    bool Initialize(Ulm::Sessions::SessionManagerBase* session, const Providers::Factory* factory,
                    CommunicationsWindowManager* manager, NotificationManager* notifications);
    void showCallNotification(CommunicationSessionUiData* uiData, bool suppress);
    bool setCallInComWin(CommunicationSessionUiData* uiData);
    void handleNotificationAccepted(Ulm::Controllers::CommunicationSession* session);
    void setCallerName(const Ulm::Controllers::CommunicationSession* session);
    // The name shown for the remote party; fallback tells that no real name was found.
    QString getDisplayName(const Ulm::MediaEngine::Call* call, bool& fallback) const;
    // The contact of the call's remote party, found by number or address; null when none.
    Ulm::Contacts::ContactPtr getContact(const Ulm::MediaEngine::Call* call) const;
    void connectCallNotificationSignals(CommunicationSessionUiData* uiData);

    Sounds::IncomingCallPlayer* incomingSound() const { return m_IncomingSound; }
    Sounds::TemporaryFilePlayer* outgoingSound() const { return m_OutgoingSound; }
    Dialogs::MessageWindow* devicePopup(int kind) const { return kind >= 0 && kind < 3 ? m_DevicePopups[kind] : nullptr; }
    Dialogs::MessageWindow* debugPopup() const { return m_DebugPopup; }
    Ulm::MediaEngine::Call* pendingCall() const { return m_PendingCall; }

signals:
    void preferencesChanged();
    void playingIncomingCallAlert();
    void stoppingIncomingCallAlert();

public slots:
    void connectSignals(Ulm::Controllers::CommunicationSession* session);
    void startIncomingRinger(Ulm::MediaEngine::Call* call);
    void onPreferencesChanged();
    void notificationAccepted();
    void failedToStartVideo();
    void confirmIncomingCall(Ulm::MediaEngine::Call* first, Ulm::MediaEngine::Call* second);
    void onTransferFailed(Ulm::MediaEngine::Call* call, int code);
    void cbCallOpened();
    void addVideoRequest(Ulm::MediaEngine::Call* call);
    void ringing(Ulm::MediaEngine::Call* call);
    void callStateChanged(Ulm::MediaEngine::Call* call);
    void videoStateChanged(Ulm::MediaEngine::Call* call);
    void emergencyCallNotification();
    void handleCallAccepted();
    void stopIncomingRinger();
    void callTransferredTo(Ulm::Controllers::CommunicationSession* session);
    // Audio device errors: 0 no device, 1 no output, 2 no input. One popup per kind; a repeated
    // error only brings the open one forward.
    void onAudioDeviceErrorWithAvailableDevices(int availableDevices);
    void onAudioDeviceErrorWithAvailableDevices() { onAudioDeviceErrorWithAvailableDevices(0); }
    void onAudioDeviceError() { onAudioDeviceErrorWithAvailableDevices(0); }
    // A line of the media engine: a popup while application setting 69 is on, else a log line.
    void onDebugMessage(const QString& msg);
    void onAudioOutputSampleRateNotSupported();
    void handleSipCallError(int errorCode, const QString& userdata);
    // The contact's room could not be joined: a warning popup.
    void errorJoiningRoom(const Ulm::Contacts::IContact* contact);

private:
    // The call toast's name and number lines.
    static void showCaller(QML::CommunicationNotification* toast, const Ulm::MediaEngine::Call* call);
    QString configText(int key) const;
    bool windowsOnTop() const;
    QML::MainWindow* mainWindow() const;
    // A carrier dialog under tag with the texts of the dialog information infoTag.
    void showCarrierDialog(int tag, int infoTag);
    void ringerStopped(Ulm::MediaEngine::Call* call);

    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    std::unique_ptr<Ulm::Utils::SipUriParser> m_UriParser;
    Sounds::IncomingCallPlayer* m_IncomingSound = nullptr;
    QAction* m_PlayIncomingSound = nullptr;
    QAction* m_StopIncomingSound = nullptr;
    Sounds::TemporaryFilePlayer* m_OutgoingSound = nullptr;
    QAction* m_PlayOutgoingSound = nullptr;
    QAction* m_StopOutgoingSound = nullptr;
    const Providers::Factory* m_Factory = nullptr;
    QPointer<CommunicationsWindowManager> m_Manager;
    QPointer<NotificationManager> m_Notifications;
    QPointer<Ulm::MediaEngine::Call> m_PendingCall;
    QPointer<Dialogs::MessageWindow> m_DevicePopups[3];
    QPointer<Dialogs::MessageWindow> m_DebugPopup;
    // The incoming calls the ringer rings for; it stops when the last one is answered or gone.
    QList<QPointer<Ulm::MediaEngine::Call>> m_RingingCalls;
    QList<QPointer<Ulm::Controllers::CommunicationSession>> m_Connected;
};

} // namespace Utils
