#pragma once

#include <QObject>
#include <QPointer>

namespace Ulm {
namespace Actions {
class CallServicesEnabler;
}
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

class CommunicationsWindowManager;

// Texts and icons of communication sessions for QML; each new communication window gets it.
class CommunicationSessionUiHelper : public QObject {
    Q_OBJECT
public:
    CommunicationSessionUiHelper(QObject* parent, Ulm::Sessions::SessionManagerBase* session,
                                 QPointer<CommunicationsWindowManager> windowManager,
                                 QPointer<Ulm::Actions::CallServicesEnabler> callServicesEnabler);

    // The title of a session's tab or window: for now the name of the session's contact.
    QString getFormCommunicationTitle(Ulm::Controllers::CommunicationSession* session) const;
    // Attaches a video item to the call's local or remote video (null detaches it).
    void setVideoRenderer(bool local, QObject* item, Ulm::MediaEngine::Call* call);
    int videoRendererChanges() const { return m_VideoRendererChanges; }

private:
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    QPointer<CommunicationsWindowManager> m_WindowManager;
    QPointer<Ulm::Actions::CallServicesEnabler> m_CallServicesEnabler;
    int m_VideoRendererChanges = 0;
};

} // namespace Utils
