#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace Ulm {
namespace Controllers {
class CommunicationSession;
}
} // namespace Ulm

namespace Utils {

// A pending addition of people to a session, carried out when the user clicks the button it is
// bound to; aborted (and then deleted by its creator) when the question box goes.
class DelayedAddParticipant : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void setSession(Ulm::Controllers::CommunicationSession* session) { m_Session = session; }
    void setIds(const QString& ids) { m_Ids = ids; }
    Ulm::Controllers::CommunicationSession* session() const { return m_Session.data(); }
    QString ids() const { return m_Ids; }

signals:
    void participantsAdded();
    void aborted();

public slots:
    // Hands the ids to the session once; nothing after abort or once the session has gone.
    void addParticipants();
    void abort();

private:
    QPointer<Ulm::Controllers::CommunicationSession> m_Session;
    QString m_Ids;
};

} // namespace Utils
