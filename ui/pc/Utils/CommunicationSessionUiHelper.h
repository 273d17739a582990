#pragma once

#include <QObject>
#include <QPointer>

namespace Ulm {
namespace Actions {
class CallServicesEnabler;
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

private:
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    QPointer<CommunicationsWindowManager> m_WindowManager;
    QPointer<Ulm::Actions::CallServicesEnabler> m_CallServicesEnabler;
};

} // namespace Utils
