// The call log of the stand-in core: each call the session plays becomes a history entry when its
// session ends, with its direction, how long it was connected and whether it was missed.
#include "outside/ulm/Models/Timeline.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/TimelineEntryCall.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"

#include <QElapsedTimer>

#include <memory>

namespace Ulm {
namespace Models {
namespace {

constexpr int kCallStateConnected = 3;

// What the core keeps of a call while it is played.
struct PlayedCall {
    // Taken when the record is made, which is when the session is created, so the entry's
    // timestamp is the start of ringing or dialling and not the moment of connecting.
    QDateTime start = QDateTime::currentDateTime();
    // Stays invalid until the call first connects; that is how a call that never connected is told
    // apart later.
    QElapsedTimer connected;
};

// Tries the call's own number, then the contact's first non-empty typed entry, then the remote
// user name. The result is empty when there is no call and the contact yields nothing.
QString numberOf(const Controllers::CommunicationSession& session)
{
    const MediaEngine::Call* call = session.getCall();
    if (call && !call->getPhoneNumber().isEmpty())
        return call->getPhoneNumber();
    if (const Contacts::IContact* contact = session.getContact().data()) {
        for (const auto& entry : contact->getTypedEntries())
            if (!entry.second.isEmpty())
                return entry.second;
    }
    return call ? call->remoteUserName() : QString();
}

} // namespace

void Timeline::connectCalls()
{
    Controllers::CommsSessionController* controller = m_Session ? m_Session->commsSessionController() : nullptr;
    if (!controller)
        return;
    connect(controller, &Controllers::CommsSessionController::sessionCreated, this,
            [this](Controllers::CommunicationSession* session, bool incoming, int) {
                MediaEngine::Call* call = session ? session->getCall() : nullptr;
                if (!call)
                    return;
                // Shared by the two handlers below, which outlive this lambda's run; the record
                // goes when the last of them is dropped.
                auto played = std::make_shared<PlayedCall>();
                const auto noteConnected = [played](int state) {
                    // Only the first connection starts the clock, so a call that leaves the
                    // connected state and comes back keeps its full length.
                    if (state == kCallStateConnected && !played->connected.isValid())
                        played->connected.start();
                };
                // The call may already be connected when the session is announced, and no further
                // signal would tell of that.
                noteConnected(call->getState());
                connect(call, &MediaEngine::Call::stateChanged, this, noteConnected);
                // The session is captured as a plain pointer, so it has to be read here, before
                // its destruction, and not from a later or queued handler.
                connect(session, &Controllers::CommunicationSession::aboutToBeDestroyed, this,
                        [this, session, incoming, played] {
                            // Whole seconds, rounded down: 2999 ms gives 2. A call connected for
                            // 400 ms gives 0, which still counts as answered, while -1 means never
                            // connected.
                            const int seconds =
                                    played->connected.isValid() ? int(played->connected.elapsed() / 1000) : -1;
                            recordCall(*session, incoming, played->start, seconds);
                        });
            });
}

void Timeline::recordCall(const Controllers::CommunicationSession& session, bool incoming, const QDateTime& start,
                          int connectedSeconds)
{
    static int made = 0;
    const QString number = numberOf(session);
    auto* entry = new TimelineEntryCall;
    // The counter keeps ids distinct when two calls start in the same millisecond.
    entry->setMessageId(QStringLiteral("call-%1-%2").arg(start.toMSecsSinceEpoch()).arg(++made));
    entry->setRemoteAddress(number);
    entry->setEntryPhoneNumbers({number});
    entry->setUserName(number);
    entry->setTimestamp(start);
    entry->setDuration(qMax(0, connectedSeconds));
    // An outgoing call that nobody answered is not missed; it is kept with a duration of 0.
    const bool missed = incoming && connectedSeconds < 0;
    entry->setMissed(missed);
    entry->setHasNewComms(missed);
    entry->setDirection(incoming ? Data::Comms::Incoming : Data::Comms::Outgoing);
    entry->setTransferred(session.isTransferred());
    // The call's stored contact is the entry's contact; else the contact of its number.
    Contacts::IContact* contact = session.getContact().data();
    if (contact && m_Contacts && m_Contacts->isStoredContact(contact))
        entry->setContact(contact);
    else
        entry->setContact(contactOf(number));
    // The filter reads the direction and the missed flag, so both must be set before this point.
    if (passesCallLogFilter(*entry)) {
        insertSorted(entry);
    } else {
        // No row shows this entry, so the timeline becomes its parent to own it; the held row
        // keeps only a weak pointer and the item type.
        entry->setParent(this);
        m_FilteredOut << Row{entry, 4};
    }
}

bool Timeline::passesCallLogFilter(const TimelineEntry& entry) const
{
    const auto* call = qobject_cast<const TimelineEntryCall*>(&entry);
    if (!call)
        return true;
    switch (m_CallLogDirection) {
    case Data::Comms::CallLogMissed:
        return call->isMissed();
    case Data::Comms::CallLogPlaced:
        return call->direction() == Data::Comms::Outgoing;
    // A missed call is incoming too, but it shows under the missed filter and not under this one.
    case Data::Comms::CallLogReceived:
        return call->direction() == Data::Comms::Incoming && !call->isMissed();
    default:
        return true;
    }
}

} // namespace Models
} // namespace Ulm
