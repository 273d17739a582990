#pragma once

#include "outside/ulm/Data/Comms.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace Ulm {
namespace Contacts {
class IContact;
}
namespace Models {

// One entry of the core's history (timeline): a call, a chat or a voicemail.
class TimelineEntry : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int type READ getType CONSTANT)
    Q_PROPERTY(int subType READ getSubType CONSTANT)

public:
    enum Type { Call = 0, Chat = 1, VoiceMail = 2, Meeting = 4 };
    Q_ENUM(Type)
    // The media of an entry; a voicemail's subtype tells audio, video or fax.
    enum SubType { Audio = 0, Video = 1, Fax = 2 };
    Q_ENUM(SubType)

    TimelineEntry(Type type, QObject* parent = nullptr);

    int getType() const { return m_Type; }
    int getSubType() const { return m_SubType; }
    void setSubType(int subType) { m_SubType = subType; }

    Data::Comms::Direction direction() const { return m_Direction; }
    void setDirection(Data::Comms::Direction direction) { m_Direction = direction; }

    // The remote party's address (number or SIP address) of the entry.
    QString getRemoteAddress() const { return m_RemoteAddress; }
    void setRemoteAddress(const QString& address) { m_RemoteAddress = address; }

    // The contact the core matched to the remote address, or null.
    Contacts::IContact* getContact() const;
    void setContact(Contacts::IContact* contact);

    // Whether the entry holds calls, messages or voicemails the user has not seen.
    bool hasNewComms() const { return m_HasNewComms; }
    void setHasNewComms(bool hasNew) { m_HasNewComms = hasNew; }

private:
    Type m_Type;
    int m_SubType = Audio;
    Data::Comms::Direction m_Direction = Data::Comms::Outgoing;
    QString m_RemoteAddress;
    QPointer<QObject> m_Contact;
    bool m_HasNewComms = false;
};

} // namespace Models
} // namespace Ulm
