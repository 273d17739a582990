#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

namespace Ulm {
namespace Data {
class CommsSessionParticipant;
}
namespace Communications {

// Runs the moderator's actions on a conference's participants (mute, dismiss, lock). The
// stand-in records each call as a line: "dismiss <ids>", "lock <0|1>", "mute <ids> <unmute 0|1>",
// the ids being the participants' getId() joined by ",".
class CallActionsHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void dismissParticipants(const QList<Data::CommsSessionParticipant*>& participants);
    void lockConference(bool lock);
    // The second argument is the core's: false mutes, true unmutes.
    void muteParticipants(const QList<Data::CommsSessionParticipant*>& participants, bool unmute);

    QStringList calls() const { return m_Calls; }
    void clearCalls() { m_Calls.clear(); }

private:
    QStringList m_Calls;
};

} // namespace Communications
} // namespace Ulm
