#pragma once

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Actions/Source.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/CommsSessionParticipants.h"

#include <QFlags>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariantList>

#include <utility>

namespace Ulm {
namespace Configuration {
class Config;
}

// A chat identifier without its resource ("ann@example.com/desk" → "ann@example.com"), lower case.
inline QString jidToBareJid(const QString& id)
{
    const int slash = id.indexOf(QLatin1Char('/'));
    return (slash < 0 ? id : id.left(slash)).trimmed().toLower();
}

namespace Controllers {

// One call, chat, conference, room or history entry with a contact; an action source of the
// active communications. The stand-in keeps its state in memory; tests and the session script
// drive it through the control surface at the end.
class CommunicationSession : public QObject, public Actions::Source {
    Q_OBJECT
    Q_PROPERTY(uint state READ getState NOTIFY stateChanged)
    Q_PROPERTY(bool chatActive READ isChatActive NOTIFY chatActiveChanged)
    // What the session views read.
    Q_PROPERTY(QObject* chat READ getChat NOTIFY stateChanged)
    Q_PROPERTY(QObject* call READ callObject NOTIFY callChanged)
    Q_PROPERTY(QObject* contact READ contactObject NOTIFY contactChanged)
    Q_PROPERTY(bool isGroup READ isGroup NOTIFY stateChanged)
    Q_PROPERTY(QObject* timeline READ timelineEntry NOTIFY timelineChanged)
    Q_PROPERTY(QVariantList groupChatContacts READ groupChatContacts NOTIFY participantUpdated)
    Q_PROPERTY(QStringList groupChatPhoneNumbers READ groupChatPhoneNumbers NOTIFY participantUpdated)
public:
    // The session's sub-states, as bits. QML reads them as CommunicationSession.Chat and so on.
    enum SessionSubStateFlag : uint {
        None = 0,
        Chat = 1,
        Call = 2,
        Share = 4,
        GroupChat = 8,
        Voicemail = 16,
        BLF = 32,
        Meetings = 64,
    };
    Q_ENUM(SessionSubStateFlag)
    Q_DECLARE_FLAGS(SessionSubState, SessionSubStateFlag)

    explicit CommunicationSession(Contacts::ContactPtr contact, QObject* parent = nullptr);
    ~CommunicationSession() override;

    Contacts::ContactPtr getContact() const { return m_Contact; }
    // Whether the session has a call, and that call's state (3: in the call).
    bool callActive() const;
    int getCallState() const;

    uint getState() const { return m_State; }
    MediaEngine::Call* getCall() const { return m_CallObject; }
    QObject* callObject() const;
    // The chat object, or null for a session without chat.
    QObject* getChat() const;
    bool isIncoming() const { return m_Incoming; }
    bool isTransferred() const { return m_Transferred; }
    // A call without video and without chat.
    bool isOnlyAudioCall() const;
    // The core shows this session without the program's own window (a call taken on another device).
    bool isUiSuppressed() const { return m_UiSuppressed; }
    // The core asks that this session's toast stay hidden (as a hidden call toast).
    bool shouldHideToast() const { return m_HideToast; }
    bool getHasAssociatedFirstCall() const { return m_HasAssociatedFirstCall; }
    bool hasAssociatedFirstCall() const { return m_HasAssociatedFirstCall; }
    bool isVorraSession() const { return m_Vorra; }
    // The user's own meeting room: a meeting session the user owns, or one set so by a script.
    bool isOwnVorraSession() const { return m_OwnVorra || (m_Vorra && m_SessionOwner); }
    bool isCrossLaunchSession() const { return m_CrossLaunch; }
    bool isChatActive() const { return m_ChatActive; }
    QObject* contactObject() const { return m_Contact.data(); }
    // The history entry that opened the session (voicemail, busy lamp or meeting room), or null.
    QObject* timelineEntry() const { return m_Timeline.data(); }
    void setTimelineEntry(QObject* entry)
    {
        m_Timeline = entry;
        emit timelineChanged();
    }
    QVariantList groupChatContacts() const
    {
        QVariantList list;
        if (m_Participants)
            for (Data::CommsSessionParticipant* entry : m_Participants->participants())
                if (entry && !entry->isOwnParticipant())
                    list << QVariant::fromValue<QObject*>(entry->getContact());
        return list;
    }
    QStringList groupChatPhoneNumbers() const
    {
        QStringList list;
        if (m_Participants)
            for (Data::CommsSessionParticipant* entry : m_Participants->participants())
                if (entry && !entry->isOwnParticipant())
                    list << (entry->getContact() ? entry->getContact()->defaultPhoneNumber() : QString());
        return list;
    }
    Q_INVOKABLE bool networkAvailable() const { return m_NetworkAvailable; }
    void setNetworkAvailable(bool available) { m_NetworkAvailable = available; }
    // What the chat view asks the core to delete.
    // The chat drops them (and the messaging library's store, for the library's messages).
    Q_INVOKABLE void deleteKrwMessage(const QString& id);
    // Sends a message of the chat that failed once more.
    Q_INVOKABLE void resendKrwMessage(const QString& id);
    Q_INVOKABLE void deleteKrwAttachment(const QString& id);
    void setChatActive(bool active);
    void acceptChat() { m_Calls << QStringLiteral("acceptChat"); }
    void ignoreChat() { m_Calls << QStringLiteral("ignoreChat"); }
    void closeChat() { m_Calls << QStringLiteral("closeChat"); }
    void deleteChatHistory() { m_Calls << QStringLiteral("deleteChatHistory"); }
    // Taking a pending invitation makes its share active in the session.
    void acceptExternalShareInvitation()
    {
        m_Calls << QStringLiteral("acceptExternalShareInvitation");
        if (!std::exchange(m_ShareInvitationPending, false))
            return;
        m_ExternalShareActive = true;
        emit handleShareActivation();
    }
    bool externalShareActive() const { return m_ExternalShareActive; }
    // The user shares the desktop in the session (the core's Start Sharing): the share becomes
    // active in it, until it ends (the session's call ends).
    void startShare()
    {
        m_Calls << QStringLiteral("startShare");
        if (std::exchange(m_Sharing, true))
            return;
        emit handleShareActivation();
    }
    bool endShare() { return std::exchange(m_Sharing, false); }
    bool isSharing() const { return m_Sharing; }
    // Control surface: someone outside the session invites the user to a share.
    void inviteToExternalShare()
    {
        m_ShareInvitationPending = true;
        emit externalShareInvitationReceived();
    }
    void setActionsProvider(Actions::Provider* provider);
    Actions::Provider* actionsProvider() const { return m_ActionsProvider; }

    // Control surface.
    void setCall(bool active, int state);
    // Gives the session a call object (owned) or a chat object (owned); null removes it.
    void setCallObject(MediaEngine::Call* call);
    void setChatObject(ChatInterface* chat);
    ChatInterface* chatObject() const { return m_ChatObject; }
    ChatInterface* getChatInterface() const { return m_ChatObject; }
    // A participant identifier of this session's chat as a bare chat address.
    QString getBareJid(const QString& id) const { return jidToBareJid(id); }
    // The session's participants (owned by the session).
    Models::CommsSessionParticipants* getParticipants() const { return m_Participants; }
    // Replaces the participant model (owned from here on; the old one goes later); null keeps none.
    void setParticipants(Models::CommsSessionParticipants* participants);
    bool isGroup() const { return m_State & GroupChat; }
    // Adds the contacts of the comma-separated ids (the address for a contact the core does not
    // store) to the session; the stand-in records "addParticipants <ids> <address>".
    void addParticipants(const QString& ids, const QString& address)
    {
        m_Calls << QStringLiteral("addParticipants %1 %2").arg(ids, address);
    }
    // The address as the contact store keys it (the UCaaS core drops a "sip:" scheme).
    QString convertAddressForContactLookup(const QString& address) const;
    // The user closed the session's window or tab: the core ends a session it started.
    void close();
    // Sends a chat message with files; the stand-in records "sendMessage <text> <file count>".
    void sendMessage(const QString& text, const QList<QUrl>& attachments)
    {
        m_Calls << QStringLiteral("sendMessage %1 %2").arg(text).arg(attachments.size());
    }
    // Invitations, ownership and conferences, as the core reports them (set by tests).
    bool isSessionOwner() const { return m_SessionOwner; }
    void setSessionOwner(bool owner) { m_SessionOwner = owner; }
    bool isGroupChatEnabled() const { return m_GroupChatEnabled; }
    void setGroupChatEnabled(bool enabled) { m_GroupChatEnabled = enabled; }
    void addToConference(CommunicationSession* session)
    {
        m_Calls << QStringLiteral("addToConference %1").arg(session == this ? QStringLiteral("self") : QStringLiteral("other"));
    }
    // Transfer between two sessions: the stand-in records both steps.
    void setCallTransferAssociatedSession(CommunicationSession* session, bool target)
    {
        m_Calls << QStringLiteral("setCallTransferAssociatedSession %1 %2")
                       .arg(session && session->getContact() ? session->getContact()->getId() : QString())
                       .arg(target);
    }
    void transferCall(const QString& number) { m_Calls << QStringLiteral("transferCall ") + number; }
    // Control surface: a participant's contact card is asked for; the share's presenter changes.
    void requestParticipantContactCard(const Contacts::ContactPtr& contact, int mode)
    {
        emit showParticipantContactCard(contact, mode);
    }
    void changeSharer(const QString& sharer)
    {
        const QString old = m_Sharer;
        m_Sharer = sharer;
        emit currentSharerChanged(old, sharer);
    }
    void setIncoming(bool incoming) { m_Incoming = incoming; }
    void setTransferred(bool transferred) { m_Transferred = transferred; }
    void setUiSuppressed(bool suppressed) { m_UiSuppressed = suppressed; }
    void setHideToast(bool hide) { m_HideToast = hide; }
    void setHasAssociatedFirstCall(bool has);
    void setVorraSession(bool on) { m_Vorra = on; }
    void setOwnVorraSession(bool on) { m_OwnVorra = on; }
    void setCrossLaunchSession(bool on) { m_CrossLaunch = on; }
    // Moves the session to a new state and announces it with the old one.
    void changeState(uint newState);
    // Sets the state without announcing it (a session as the core creates it), and announces the
    // state it has as a change from oldState.
    void setInitialState(uint state) { m_State = state; }
    void announceStateFrom(uint oldState);
    // The session ends: it announces that, then goes on the next turn of the event loop.
    void end();
    bool hasEnded() const { return m_Ended; }
    // What the program asked of the session, in order.
    QStringList calls() const { return m_Calls; }

    // What the session's menus ask: whether the chat or the call is active, the session's chat
    // and call addresses, its service configuration (null: every value unset), whether the user
    // may transfer the call and to which session, whether participants may be invited, how the
    // other session could be conferenced in (0: not at all; the identity is the user's own), and
    // whether the session is being added to a conference.
    bool chatActive() const { return m_ChatActive; }
    QString jid() const { return m_Jid; }
    QString uri() const { return m_Uri; }
    Configuration::Config* getConfig() const { return m_Config; }
    bool canTransferBySelf() const { return m_CanTransferBySelf; }
    bool isAllowedToInvite() const { return m_AllowedToInvite; }
    bool canTransferWith(const CommunicationSession* other) const
    {
        return other && other != this && m_TransferTargets.contains(other);
    }
    int getConferencingOptions(const CommunicationSession* other, const QString& identity) const
    {
        Q_UNUSED(identity)
        return other ? m_ConferencingOptions.value(other, 0) : 0;
    }
    bool isBeingAddedToConference() const { return m_BeingAddedToConference; }
    // Control surface of the above.
    void setAddresses(const QString& jid, const QString& uri)
    {
        m_Jid = jid;
        m_Uri = uri;
    }
    void setConfig(Configuration::Config* config) { m_Config = config; }
    void setCanTransferBySelf(bool can) { m_CanTransferBySelf = can; }
    void setAllowedToInvite(bool allowed)
    {
        if (allowed == m_AllowedToInvite)
            return;
        m_AllowedToInvite = allowed;
        emit allowedToInviteChanged();
    }
    void setTransferTargets(const QList<const CommunicationSession*>& targets) { m_TransferTargets = targets; }
    void setConferencingOption(const CommunicationSession* other, int option) { m_ConferencingOptions.insert(other, option); }
    void setBeingAddedToConference(bool being) { m_BeingAddedToConference = being; }

public slots:
    // The owner admits, or turns away, everyone who waits to join the room.
    void handleAllPendingRequestsAccepted() { m_Calls << QStringLiteral("handleAllPendingRequestsAccepted"); }
    void handleAllPendingRequestsRejected() { m_Calls << QStringLiteral("handleAllPendingRequestsRejected"); }

signals:
    void allowedToInviteChanged();
    void callRecordingStateChanged();
    // (session, old state, new state, incoming, transferred); queued receivers need the
    // registered metatypes, which the constructor makes sure of.
    void sessionStateChanged(Ulm::Controllers::CommunicationSession* session, uint oldState, uint newState,
                             bool incoming, bool transferred);
    void stateChanged();
    void aboutToBeDestroyed();
    void chatActiveChanged(bool active);
    void hasAssociatedFirstCallChanged();
    void callStateChanged(Ulm::MediaEngine::Call* call);
    // Events of the session's call: the far end rings, early media arrive, a transfer failed with
    // a SIP status code, the video state changed, the far end asks for video.
    void ringing(Ulm::MediaEngine::Call* call);
    void earlymediaReceived();
    void transferFailed(Ulm::MediaEngine::Call* call, int code);
    void videoStateChanged(Ulm::MediaEngine::Call* call);
    void addVideoRequest(Ulm::MediaEngine::Call* call);
    void callChanged();
    void callTypeChanged();
    // The call's outgoing video was blocked or released by the far end.
    void outgoingVideoBlockedChanged();
    void contactChanged();
    void participantUpdated();
    void activated();
    void dismissed(uint where, QString byName);
    void contactCardModeChanged(int mode);
    void showContactUrl();
    void videoCallDowngraded();
    void showChatInRightPane(bool visible);
    void showGuestNotification(Ulm::Controllers::CommunicationSession* session, Ulm::Contacts::ContactPtr contact,
                               bool isGuest);
    void hideGuestNotification(Ulm::Controllers::CommunicationSession* session, Ulm::Contacts::ContactPtr contact);
    void callOpened();
    void callClosed();
    void timelineChanged();
    void showParticipantContactCard(Ulm::Contacts::ContactPtr contact, int mode);
    void currentSharerChanged(const QString& oldSharer, const QString& newSharer);
    // The core asks to bring the session's window forward from the background, or tells that a
    // share became active in it.
    void backgroundActiveChanged();
    void handleShareActivation();
    void externalShareInvitationReceived();

private:
    Contacts::ContactPtr m_Contact;
    bool m_CallActive = false;
    bool m_ShareInvitationPending = false;
    bool m_ExternalShareActive = false;
    bool m_Sharing = false;
    int m_CallState = 0;
    uint m_State = None;
    QPointer<MediaEngine::Call> m_CallObject;
    QPointer<ChatInterface> m_ChatObject;
    QPointer<Models::CommsSessionParticipants> m_Participants;
    QString m_Sharer;
    QPointer<Actions::Provider> m_ActionsProvider;
    bool m_Incoming = false;
    bool m_Transferred = false;
    bool m_UiSuppressed = false;
    bool m_HideToast = false;
    bool m_HasAssociatedFirstCall = false;
    bool m_Vorra = false;
    bool m_CrossLaunch = false;
    bool m_OwnVorra = false;
    bool m_ChatActive = false;
    bool m_Ended = false;
    bool m_SessionOwner = false;
    bool m_GroupChatEnabled = false;
    QPointer<QObject> m_Timeline;
    bool m_NetworkAvailable = true;

    QStringList m_Calls;
    QString m_Jid;
    QString m_Uri;
    Configuration::Config* m_Config = nullptr;
    bool m_CanTransferBySelf = false;
    bool m_AllowedToInvite = false;
    QList<const CommunicationSession*> m_TransferTargets;
    QHash<const CommunicationSession*, int> m_ConferencingOptions;
    bool m_BeingAddedToConference = false;

    // ---- Ownership as a property, and the UVS kind of meeting, for the participant menus ----
public:
    Q_PROPERTY(bool isSessionOwner READ isSessionOwner NOTIFY sessionOwnerChanged)
    // Control surface: the user becomes or stops being the session's owner (announced).
    void changeSessionOwner(bool owner)
    {
        if (owner == m_SessionOwner)
            return;
        m_SessionOwner = owner;
        emit sessionOwnerChanged();
    }
    // A meeting of the UVS service; set by tests.
    bool isUvsSession() const { return m_Uvs; }
    void setUvsSession(bool uvs) { m_Uvs = uvs; }

signals:
    void sessionOwnerChanged();

private:
    bool m_Uvs = false;
};

} // namespace Controllers
} // namespace Ulm

Q_DECLARE_OPERATORS_FOR_FLAGS(Ulm::Controllers::CommunicationSession::SessionSubState)
Q_DECLARE_METATYPE(Ulm::Controllers::CommunicationSession*)
