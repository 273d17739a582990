#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace MediaEngine {
class Call;
}
namespace Controllers {

class ChatInterface;
class CommunicationSession;

// Runs the communication sessions (calls, chats) of a signed-in session. The stand-in records
// what reaches its slots.
class CommsSessionController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Places the call of a tel: or callto: link; the stand-in logs and records the address and
    // gives the answer a test set (the scenario's callUrlAnswer, else true).
    bool handleTelAndCalltoUrl(const QString& url);
    static void setTelAndCalltoAnswer(bool answer);
    bool isApiInitiatingCommunication() const { return m_ApiInitiating; }
    QStringList calls() const { return m_Calls; }

    // Adds a contact to the session (a call becomes a conference, a chat a group chat); the
    // stand-in records "addParticipant <contact id>".
    void addParticipant(CommunicationSession* session, Contacts::IContact* contact)
    {
        m_Calls << QStringLiteral("addParticipant %1").arg(contact ? contact->getId() : QString());
        Q_UNUSED(session)
    }
    // The live sessions, in creation order.
    QList<CommunicationSession*> sessions() const;
    // The core brings the session up to date after the program handled a state change.
    void updateSession(CommunicationSession* session);

    // Control surface: a new session with the contact in the given state (sub-state bits, not
    // announced as a change) and its call and chat objects (taken over), announced with
    // sessionCreated(session, incoming, contact-card mode); and its end.
    CommunicationSession* startSession(Contacts::ContactPtr contact, uint state, bool incoming, int mode = 0,
                                       MediaEngine::Call* call = nullptr, ChatInterface* chat = nullptr);
    void endSession(CommunicationSession* session);
    // The live session that holds the call, or null.
    CommunicationSession* getSessionForCall(const MediaEngine::Call* call) const;
    // The live session whose contact has the integer id, or null.
    virtual CommunicationSession* getSessionForContactId(int contactId) const;
    // Opens or creates the chat with the contacts; the stand-in records "createChatSession <ids>
    // <kind>" and starts a chat session with the first contact, or answers null when a test made
    // chat creation fail (or no contact was given).
    virtual CommunicationSession* createChatSession(const QList<Contacts::ContactPtr>& contacts, int chatKind,
                                                    const QString& subject, const QString& roomJid, int arg1,
                                                    int arg2);
    void setChatCreationFails(bool fails) { m_ChatCreationFails = fails; }

    // The service configuration each new session reads (the signed-in session's).
    void setSessionConfig(Configuration::Config* config) { m_SessionConfig = config; }

    // The communications the user has now, in the core's order (the live sessions).
    QList<CommunicationSession*> commsList() const { return sessions(); }
    // Control surface: a session made elsewhere joins the list (not owned).
    void addSession(CommunicationSession* session);
    // While the user picks sessions to add to a conference.
    bool isAddingSessionsToConference() const { return m_AddingToConference; }
    bool isSessionBeingAddedToConference(const CommunicationSession* session) const
    {
        return session && m_BeingAdded.contains(session);
    }
    void setAddingSessionsToConference(bool adding)
    {
        if (adding == m_AddingToConference)
            return;
        m_AddingToConference = adding;
        emit addingSessionsToConferenceChanged();
    }
    void setSessionBeingAddedToConference(const CommunicationSession* session, bool being)
    {
        m_BeingAdded.removeAll(session);
        if (being)
            m_BeingAdded << session;
    }

signals:
    void addingSessionsToConferenceChanged();
    void sessionCreated(Ulm::Controllers::CommunicationSession* session, bool incoming, int mode);
    void showUiForSession(Ulm::Controllers::CommunicationSession* session, bool forceShowWindow);
    void sessionRemoved(Ulm::Controllers::CommunicationSession* session);
    void sessionModified(Ulm::Controllers::CommunicationSession* session);
    void failedToAddContacts(QStringList contacts);
    // The room of the contact could not be joined.
    void errorJoiningRoom(const Ulm::Contacts::IContact* contact);
    void changeHubVisibility(Ulm::Controllers::CommunicationSession* session, bool visible);
    void callStarting(int callId);
    void groupCommunicationError(int max, bool existingSession);
    // A communication asks to bring the program forward from the background.
    void handleBackgroundActivationChange();
    // Something was dropped on a communication's view (the view's drop reaches it).
    void droppedOnCommunication();
    // The chat in front changed (its address), and chat activity happened.
    void chatChanged(QString jid);
    void chatActivityChanged();
    // An emergency call is being placed; a call was transferred to a session of this user.
    void emergencyCallNotification();
    void callTransferred(Ulm::Controllers::CommunicationSession* session);

public slots:
    void preferencesChanged(bool) { m_Calls << QStringLiteral("preferencesChanged"); }
    void createCall(const QString& address) { m_Calls << QStringLiteral("createCall ") + address; }
    void createChat(const QString& address) { m_Calls << QStringLiteral("createChat ") + address; }
    // Opens a chat with the contacts, or a new room when none is given; the stand-in records
    // "createChat <addresses joined by ,>", or "createChat (new room)", and opens the chat with the
    // first party as the scripted core does (a number through the messaging library).
    void createChat(const QList<Ulm::Contacts::ContactPtr>& contacts, bool activate = true,
                    const QString& messageContext = QString(), const QString& roomName = QString(),
                    bool arg1 = false, bool arg2 = false);
    void handleActivateSessionOfCall(int callId) { m_Calls << QStringLiteral("activate %1").arg(callId); }
    void setApiCommunicationControls(const QString& mode) { m_Calls << QStringLiteral("controls ") + mode; }
    void setApiInitiatingCommunication(bool on) { m_ApiInitiating = on; }
    void closeLastSessionWithChatOnly() {}
    // Carries out a transfer or conference entry (the CommunicationAction that sent the signal);
    // the stand-in records "customAction <id> <other session's uri>".
    void handleCommsCustomActions();
    // Ends every communication session; the stand-in records it.
    void closeAllSessions() { m_Calls << QStringLiteral("closeAllSessions"); }
    // Opens the contact card of the contact (none: an empty new card), for editing or as a new
    // contact: as the core does, a session without a call or chat that shows the card, in add
    // mode (2) for a new or missing contact, edit mode (3) for editing, else view mode (1). The
    // stand-in records "showContactCard <id or none> <edit> <new> <arg>".
    void showContactCard(const Ulm::Contacts::ContactPtr& contact, bool edit, bool isNew, int arg = -1)
    {
        m_Calls << QStringLiteral("showContactCard %1 %2 %3 %4")
                       .arg(contact ? contact->getId() : QStringLiteral("none"))
                       .arg(int(edit))
                       .arg(int(isNew))
                       .arg(arg);
        m_CardContacts << contact;
        const int mode = (isNew || !contact) ? 2 : edit ? 3 : 1;
        startSession(contact, 0, false, mode);
    }
    // The contacts of the card requests, in order.
    QList<Contacts::ContactPtr> cardContacts() const { return m_CardContacts; }

private:
    bool m_ApiInitiating = false;
    bool m_ChatCreationFails = false;
    QStringList m_Calls;
    QList<QPointer<CommunicationSession>> m_Sessions;
    bool m_AddingToConference = false;
    Configuration::Config* m_SessionConfig = nullptr;
    QList<const CommunicationSession*> m_BeingAdded;
    QList<Contacts::ContactPtr> m_CardContacts;

    // The transfer and conference menus: every session, the action run between two sessions
    // (recorded as "handleActionWithId <id> <own contact id> <other contact id>"), and the
    // announcement that a session is ready.
public:
    QList<CommunicationSession*> getSessions() const { return sessions(); }
    void handleActionWithId(int id, CommunicationSession* own, CommunicationSession* other);
    // Control surface: a session is ready.
    void announceSessionReady(CommunicationSession* session) { emit sessionReady(session); }

signals:
    void sessionReady(Ulm::Controllers::CommunicationSession* session);

    // The number of the last call the user placed (empty before the first one); each new
    // outgoing call with a number is announced by sessionCreated after it is remembered.
public:
    QString getLastDialedNumber() const { return m_LastDialedNumber; }

private:
    QString m_LastDialedNumber;
};

} // namespace Controllers
} // namespace Ulm
