#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QObject>
#include <QPointer>

namespace Ulm {
namespace Data {

// A participant of a call or chat; its contact is the core's entry for the participant's address.
class CommsSessionParticipant : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool inCall READ isInCall NOTIFY inCallChanged)
    Q_PROPERTY(bool muted READ isMuted NOTIFY mutedChanged)
public:
    // The participant's part in the call: 2 and 3 are on the call.
    enum CallParticipantRole { NoCallRole = 0, InvitedRole = 1, CallMemberRole = 2, CallModeratorRole = 3 };
    Q_ENUM(CallParticipantRole)
    // A chat participant's standing in the room: 2 is the room owner's side (a guest asking in).
    enum ChatAffiliation : int { AffiliationNone = 0, AffiliationMember = 1, AffiliationOwner = 2 };
    Q_ENUM(ChatAffiliation)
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

    // Control surface.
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
    }

signals:
    void inCallChanged();
    void mutedChanged();

private:
    QPointer<Contacts::IContact> m_Contact;
    int m_Id = 0;
    bool m_Own = false;
    bool m_Muted = false;
    CallParticipantRole m_Role = NoCallRole;
};

} // namespace Data

namespace Models {
// The core names the participant in its models namespace as well.
using CommsSessionParticipant = Data::CommsSessionParticipant;
} // namespace Models
} // namespace Ulm
