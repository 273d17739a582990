#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace Ulm {
namespace Data {

// A participant of a call or chat; its contact is the core's entry for the participant's address.
// An action source: a provider pointed at it offers the actions on the participant's contact.
class CommsSessionParticipant : public QObject, public Actions::Source {
    Q_OBJECT
    Q_PROPERTY(bool inCall READ isInCall NOTIFY inCallChanged)
    Q_PROPERTY(bool muted READ isMuted NOTIFY mutedChanged)
    Q_PROPERTY(bool ownParticipant READ isOwnParticipant CONSTANT)
public:
    // The participant's part in the call: 2 and 3 are on the call.
    enum CallParticipantRole { NoCallRole = 0, InvitedRole = 1, CallMemberRole = 2, CallModeratorRole = 3 };
    Q_ENUM(CallParticipantRole)
    // A chat participant's standing in the room: 2 is the room owner's side (a guest asking in).
    // The participant menus read the core's full range through getChatAffiliation(): 2 a guest,
    // 3 waiting to be admitted, 4 a guest waiting to be admitted, 5 a member, 6 a moderator, 7 the
    // room's owner.
    enum ChatAffiliation : int { AffiliationNone = 0, AffiliationMember = 1, AffiliationOwner = 2 };
    Q_ENUM(ChatAffiliation)
    // The range of getChatAffiliation().
    enum RoomAffiliation : int { RoomGuest = 2, RoomPending = 3, RoomGuestPending = 4, RoomMember = 5,
                                 RoomModerator = 6, RoomOwner = 7 };
    Q_ENUM(RoomAffiliation)
    // Flags of getState(): in the chat, in the call.
    enum StateFlag : int { InChatState = 1, InCallState = 2 };
    // Flag of getParticipantCallState(): the participant's call audio is muted.
    enum CallStateFlag : int { CallMutedState = 2 };
    // Why a participant left a chat: 0 left on its own, 1 removed, 2 a server error.
    enum ParticipantLeaveReason : int { LeaveLeft = 0, LeaveKicked = 1, LeaveServerError = 2 };
    Q_ENUM(ParticipantLeaveReason)

    explicit CommsSessionParticipant(Contacts::IContact* contact, QObject* parent = nullptr)
        : QObject(parent), m_Contact(contact)
    {
    }
    Contacts::IContact* getContact() const { return m_Contact.data(); }
    int getId() const { return m_Id; }
    bool isOwnParticipant() const { return m_Own; }
    CallParticipantRole getCallParticipantRole() const { return m_Role; }
    bool isInCall() const { return m_Role == CallMemberRole || m_Role == CallModeratorRole; }
    bool isMuted() const { return m_Muted; }
    // Whether the participant is in the chat (1) and in the call (2).
    int getState() const { return (m_InChat ? InChatState : 0) | (isInCall() ? InCallState : 0); }
    int getParticipantCallState() const { return m_Muted ? CallMutedState : 0; }
    int getChatAffiliation() const { return m_Affiliation; }
    // The affiliations of people who wait to be admitted to the room.
    static bool isPendingOrGuestPending(int affiliation)
    {
        return affiliation == RoomPending || affiliation == RoomGuestPending;
    }
    QString getChatUserId() const { return m_ChatUserId; }
    // The participant's leg in a conference call; empty when it has none.
    QString getCallHalfId() const { return m_CallHalfId; }
    void setParticipantLeaveReason(int reason)
    {
        m_LeaveReason = reason;
        ++m_LeaveReasonCalls;
    }
    // What the program set as leave reason (-1: nothing), and how often.
    int leaveReason() const { return m_LeaveReason; }
    int leaveReasonCalls() const { return m_LeaveReasonCalls; }

    // Control surface.
    void setInChat(bool inChat) { m_InChat = inChat; }
    // Both state flags at once: flag 2 puts the participant in the call as a member.
    void setState(int flags)
    {
        m_InChat = flags & InChatState;
        if (bool(flags & InCallState) != isInCall())
            setCallParticipantRole(flags & InCallState ? CallMemberRole : NoCallRole);
    }
    void setChatAffiliation(int affiliation) { m_Affiliation = affiliation; }
    void setChatUserId(const QString& id) { m_ChatUserId = id; }
    void setCallHalfId(const QString& id) { m_CallHalfId = id; }
    // The participant's call leg ends.
    void closeCall() { emit participantCallClosed(); }
    void setId(int id) { m_Id = id; }
    void setOwnParticipant(bool own) { m_Own = own; }
    void setCallParticipantRole(CallParticipantRole role)
    {
        const bool wasInCall = isInCall();
        m_Role = role;
        if (wasInCall != isInCall())
            emit inCallChanged();
    }
    void setMuted(bool muted)
    {
        if (muted == m_Muted)
            return;
        m_Muted = muted;
        emit mutedChanged();
        emit participantMuteChanged();
    }

signals:
    void inCallChanged();
    void mutedChanged();
    void participantMuteChanged();
    void participantCallClosed();
    // The actions the core offers for the participant changed.
    void actionsChanged();

private:
    QPointer<Contacts::IContact> m_Contact;
    int m_Id = 0;
    bool m_Own = false;
    bool m_Muted = false;
    bool m_InChat = false;
    int m_Affiliation = 0;
    QString m_ChatUserId;
    QString m_CallHalfId;
    int m_LeaveReason = -1;
    int m_LeaveReasonCalls = 0;
    CallParticipantRole m_Role = NoCallRole;
};

} // namespace Data

namespace Models {
// The core names the participant in its models namespace as well.
using CommsSessionParticipant = Data::CommsSessionParticipant;
} // namespace Models
} // namespace Ulm
