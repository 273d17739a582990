#pragma once

#include <QObject>
#include <QPointer>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {

// The window-side state of one communication (a call, a chat, a share). This is the part that
// sign-out and quit ask: whether the communication may end without the user confirming.
class CommunicationSessionUiData : public QObject {
    Q_OBJECT
public:
    CommunicationSessionUiData(Ulm::Sessions::SessionManagerBase* session, int callId, QObject* parent = nullptr);

    int callId() const { return m_CallId; }
    // A call or a share is under way.
    void setActive(bool active) { m_Active = active; }
    bool isActive() const { return m_Active; }
    // False while a call or share is active and user setting 35 (confirm before ending active
    // communications, default true) asks for the confirmation.
    bool canCloseWithoutConfirmation() const;

private:
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    int m_CallId;
    bool m_Active = false;
};

} // namespace Utils
