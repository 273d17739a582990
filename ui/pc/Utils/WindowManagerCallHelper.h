#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class NotificationManager;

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

// The call side of the communications window manager: call toasts, the ringer and attaching a
// call to its window. The toasts and ringer come with their own work; for now the helper keeps
// what it was asked, in order, so the window manager's decisions can be followed.
class WindowManagerCallHelper : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void Initialize(Ulm::Sessions::SessionManagerBase* session, const Providers::Factory* factory,
                    CommunicationsWindowManager* manager, NotificationManager* notifications);
    void connectSignals(Ulm::Controllers::CommunicationSession* session);
    void showCallNotification(CommunicationSessionUiData* uiData, bool force);
    void setCallInComWin(CommunicationSessionUiData* uiData);
    void startIncomingRinger(Ulm::MediaEngine::Call* call);

    QStringList calls() const { return m_Calls; }

public slots:
    void onPreferencesChanged() { m_Calls << QStringLiteral("onPreferencesChanged"); }

private:
    QString nameOf(CommunicationSessionUiData* uiData) const;

    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    QPointer<CommunicationsWindowManager> m_Manager;
    QStringList m_Calls;
};

} // namespace Utils
