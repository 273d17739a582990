#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QString>

namespace Ulm {
namespace Controllers {
class CommunicationSession;
}
namespace Models {
class TimelineEntry;
}
namespace Sessions {

class SessionManagerBase;

// Plays calls and chats on a signed-in session as the network would, through the event loop:
// each step runs stepDelayMs after the one before. Steps, comma-separated:
//   incomingCall:<name>   outgoingCall:<name>   outgoingVideoCall:<name>
//   incomingChat:<name>   outgoingChat:<name>
//   incomingRoom:<name>   (an invitation to the user's own meeting room, from <name>)
//   guest:<name>          (a guest waits to be admitted to the newest session's room)
//   roomError:<name>      (the room of <name> cannot be joined)
//   answer  (the newest session's call is connected)   hold   end (the newest session ends)
//   wait    (one step of nothing)
//   incomingFile:<file name>  (the newest session's peer sends a file)
//   wait    (one step of nothing)   send:<text> (the newest session's chat sends the text)
//   invite  (the user may add participants to the newest session)
//   join:<name or number>  (the newest session becomes a group session, and that party joins it)
// From its first step that is not a wait, the script watches the event loop: after the last step it
// logs the longest time the loop was kept from running
// ("core: session script done, longest GUI-thread stall <n> ms").
// A session's contact is the session's contact of that name, made when missing.
// More call steps: incomingVideoCall:<name>; transferFailed:<code> (a transfer of the newest
// session's call fails with that SIP code); confirm (the call controller asks to confirm the
// newest session's call, the one before second); transferredIn (the newest session's call was
// transferred to the user and waits for the program to take it over). An answered video call
// sends and receives video.
class SessionScript : public QObject {
    Q_OBJECT
public:
    SessionScript(SessionManagerBase* session, const QString& script, int stepDelayMs, QObject* parent = nullptr);

    // Starts the first step; the script deletes itself after the last one or when the session goes.
    void start();

    // The single steps, also for tests. Each returns the session it made or acted on. An incoming
    // call makes none while the user's do not disturb or forwarding of every call is on.
    static Controllers::CommunicationSession* startCall(SessionManagerBase* session, const QString& name,
                                                        bool incoming, bool video);
    static Controllers::CommunicationSession* startChat(SessionManagerBase* session, const QString& name,
                                                        bool incoming);
    static Controllers::CommunicationSession* startRoom(SessionManagerBase* session, const QString& name);
    // A group chat the user starts with these numbers (the messaging library's conversation of the
    // same people, when it has one, brings its messages).
    static Controllers::CommunicationSession* startGroupChat(SessionManagerBase* session, const QStringList& numbers);
    static void guestWaiting(SessionManagerBase* session, Controllers::CommunicationSession* room, const QString& name);
    static void roomError(SessionManagerBase* session, const QString& name);
    static void answer(Controllers::CommunicationSession* session);
    // The peer of the session's chat sends a file of that name; files the program sends the
    // peer are taken as they come.
    static void receiveFile(Controllers::CommunicationSession* session, const QString& fileName);
    static void join(SessionManagerBase* manager, Controllers::CommunicationSession* session, const QString& name);
    static void end(SessionManagerBase* manager, Controllers::CommunicationSession* session);
    // From now on a call or chat the program starts on this session (its communicationStarted)
    // becomes an outgoing session of the simulated network, with a contact named by the number.
    static void followStartedCommunications(SessionManagerBase* session);
    // The user starts sharing the desktop in a communication with a call under way: the share is
    // active in it and the session manager tells that a share is on, until the call ends (then it
    // tells the share is off, when no other communication shares). False for a communication
    // without a call under way.
    static bool startShare(SessionManagerBase* session, Controllers::CommunicationSession* shared);
    // Whether a communication of the session shares the desktop.
    static bool anyShare(SessionManagerBase* session);
    // The panel of a history entry (a voicemail's, a busy-lamp contact's, a meeting room's) for
    // its panel action: a session in that state with the entry, one per kind (a further entry of
    // the kind shows in it); null for any other action or entry.
    static Controllers::CommunicationSession* showEntryPanel(SessionManagerBase* session, Models::TimelineEntry* entry,
                                                             int actionId);
    static void failTransfer(Controllers::CommunicationSession* session, int code);
    static void confirmIncomingCall(SessionManagerBase* manager, Controllers::CommunicationSession* first,
                                    Controllers::CommunicationSession* second);
    static void transferIn(SessionManagerBase* manager, Controllers::CommunicationSession* session);
    // The network moves the session's call to another party: the call leaves this client (the
    // session ends, marked transferred).
    // A feature code of the carrier's call services dialled by the user (call park "**25" and
    // "**58", the pick-up of a parked call "**88"): the service answers and acts. False for any
    // other number.
    static bool runServiceCode(SessionManagerBase* manager, const QString& code);
    static void transferAway(SessionManagerBase* manager, Controllers::CommunicationSession* session);
    // A consultation before a transfer: the session's call is held and the number is called; the
    // new session is returned (it answers as any call the user places).
    static Controllers::CommunicationSession* startConsultation(SessionManagerBase* manager,
                                                                Controllers::CommunicationSession* first,
                                                                const QString& number);

private:
    void runStep();

    QPointer<SessionManagerBase> m_Session;
    QStringList m_Steps;
    int m_Delay;
    QPointer<Controllers::CommunicationSession> m_Last;
    QPointer<Controllers::CommunicationSession> m_Previous;
    // The stall watch: a short timer whose lateness is the time the loop was busy elsewhere.
    QTimer m_Probe;
    QElapsedTimer m_SinceTick;
    qint64 m_LongestStallMs = 0;
};

} // namespace Sessions
} // namespace Ulm
