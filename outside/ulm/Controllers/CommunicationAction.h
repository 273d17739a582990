#pragma once

#include <QAction>
#include <QPointer>

namespace Ulm {
namespace Controllers {

class CommunicationSession;

// An entry of a transfer or conference list: the core action it stands for (39 conference, 40
// transfer, 47 adding to a conference), the session it acts on and the other session.
class CommunicationAction : public QAction {
    Q_OBJECT
public:
    CommunicationAction(const QString& text, int actionId, CommunicationSession* session,
                        CommunicationSession* otherSession, QObject* parent)
        : QAction(text, parent), m_ActionId(actionId), m_Session(session), m_OtherSession(otherSession)
    {
    }

    int getActionId() const { return m_ActionId; }
    CommunicationSession* getSession() const { return m_Session.data(); }
    CommunicationSession* getOtherSession() const { return m_OtherSession.data(); }

private:
    int m_ActionId;
    QPointer<CommunicationSession> m_Session;
    QPointer<CommunicationSession> m_OtherSession;
};

} // namespace Controllers
} // namespace Ulm
