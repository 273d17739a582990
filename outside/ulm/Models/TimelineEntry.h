#pragma once

#include "outside/ulm/Actions/Source.h"
#include "outside/ulm/Data/Comms.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Contacts {
class IContact;
}
namespace Models {

// One entry of the core's history (timeline): a call, a chat, a voicemail, a busy-lamp contact or
// a meeting room. Tests, the demo data and the simulator fill in the fields through the setters.
class TimelineEntry : public QObject, public Actions::Source
{
    Q_OBJECT
    Q_PROPERTY(int type READ getType CONSTANT)
    Q_PROPERTY(int subType READ getSubType CONSTANT)
    Q_PROPERTY(QString messageId READ getMessageId CONSTANT)
    Q_PROPERTY(QString chatId READ getChatId CONSTANT)
    Q_PROPERTY(QStringList phoneNumbers READ getEntryPhoneNumbers CONSTANT)
    Q_PROPERTY(QString userName READ getUserName CONSTANT)
    Q_PROPERTY(QString threadTitle READ getThreadTitle CONSTANT)
    Q_PROPERTY(QDateTime timestamp READ getTimestamp NOTIFY timestampChanged)
    Q_PROPERTY(QString dateGroupingHeader READ dateGroupingHeader NOTIFY timestampChanged)
    Q_PROPERTY(QString latestMessage READ getLatestMessage NOTIFY latestMessageChanged)
    Q_PROPERTY(int duration READ getDuration CONSTANT)
    Q_PROPERTY(bool hasNewComms READ hasNewComms NOTIFY hasNewCommsChanged)
    Q_PROPERTY(int deleteStatus READ deleteStatus NOTIFY deleteStatusChanged)
    Q_PROPERTY(bool isConference READ isConference CONSTANT)
    Q_PROPERTY(QObject* contact READ contactObject CONSTANT)

public:
    enum Type { Call = 0, Chat = 1, VoiceMail = 2, BLF = 3, Meeting = 4, Meetings = Meeting };
    Q_ENUM(Type)
    // The media of a voicemail (audio, video or fax) or the kind of a chat (a group chat, a chat
    // with one other party, a broadcast to a group, a chat with a group's alias).
    enum SubType { Audio = 0, Video = 1, Fax = 2, GroupChat = 6, SingleChat = 7, GroupAlertChat = 8, GroupAliasChat = 9 };
    Q_ENUM(SubType)
    // Where a deletion of the entry stands (the values of Ulm::Communications::DeleteStatus).
    enum DeleteState { DeleteNone = 0, Deleting = 1, Deleted = 2, DeleteFailed = 3 };
    Q_ENUM(DeleteState)

    TimelineEntry(Type type, QObject* parent = nullptr);
    // Timeline entries are action sources of type 9 unless the core says otherwise.
    int getSourceType() const override { return m_SourceType; }
    void setSourceType(int type) { m_SourceType = type; }
    // The entry's own addresses (SIP or chat), as the core recorded them.
    QStringList getAddresses() const { return m_Addresses; }
    void setAddresses(const QStringList& addresses) { m_Addresses = addresses; }

    int getType() const { return m_Type; }
    // The entry's kind as the contact actions ask it: 9 for a chat entry, else the type.
    int getEntryKind() const { return m_Type == Chat ? 9 : int(m_Type); }
    int getSubType() const { return m_SubType; }
    void setSubType(int subType) { m_SubType = subType; }
    Data::Comms::Direction direction() const { return m_Direction; }
    void setDirection(Data::Comms::Direction direction) { m_Direction = direction; }
    // The remote party's address (number or SIP address) of the entry.
    QString getRemoteAddress() const { return m_RemoteAddress; }
    void setRemoteAddress(const QString& address) { m_RemoteAddress = address; }
    // The contact the core matched to the remote address, or null.
    Contacts::IContact* getContact() const;
    QObject* contactObject() const { return m_Contact.data(); }
    void setContact(Contacts::IContact* contact);
    // Whether the entry holds calls, messages or voicemails the user has not seen.
    bool hasNewComms() const { return m_HasNewComms; }
    void setHasNewComms(bool hasNew);

    QString getMessageId() const { return m_MessageId; }
    void setMessageId(const QString& id) { m_MessageId = id; }
    QString getChatId() const { return m_ChatId; }
    void setChatId(const QString& id) { m_ChatId = id; }
    QStringList getEntryPhoneNumbers() const { return m_PhoneNumbers; }
    void setEntryPhoneNumbers(const QStringList& numbers) { m_PhoneNumbers = numbers; }
    QString getUserName() const { return m_UserName; }
    void setUserName(const QString& name) { m_UserName = name; }
    QString getThreadTitle() const { return m_ThreadTitle; }
    void setThreadTitle(const QString& title) { m_ThreadTitle = title; }
    QDateTime getTimestamp() const { return m_Timestamp; }
    void setTimestamp(const QDateTime& time)
    {
        if (time == m_Timestamp)
            return;
        m_Timestamp = time;
        emit timestampChanged();
    }
    // "Today", "Yesterday" or the entry's date: the header of the entry's group in the list.
    QString dateGroupingHeader() const;
    QString getLatestMessage() const { return m_LatestMessage; }
    void setLatestMessage(const QString& text);
    int getDuration() const { return m_Duration; }
    void setDuration(int seconds) { m_Duration = seconds; }
    int deleteStatus() const { return m_DeleteStatus; }
    void setDeleteStatus(int status);
    bool isConference() const { return m_Conference; }
    void setConference(bool conference) { m_Conference = conference; }
    // Messages not read yet, by id.
    QStringList unreadMessageIds() const { return m_UnreadIds; }
    void setUnreadMessageIds(const QStringList& ids) { m_UnreadIds = ids; }

    Q_INVOKABLE void markAsRead();
    Q_INVOKABLE void resetMissedCalls() { setHasNewComms(false); }
    // Marks the entry's unread messages as read without opening the chat.
    Q_INVOKABLE void dismissUnreadMessages() { markAsRead(); }

signals:
    // The actions the core offers for the entry changed.
    void actionsChanged();
    void hasNewCommsChanged();
    void deleteStatusChanged();
    void latestMessageChanged();
    void timestampChanged();

private:
    Type m_Type;
    int m_SubType = Audio;
    Data::Comms::Direction m_Direction = Data::Comms::Outgoing;
    QString m_RemoteAddress;
    QPointer<QObject> m_Contact;
    bool m_HasNewComms = false;
    QString m_MessageId;
    QString m_ChatId;
    QStringList m_PhoneNumbers;
    QString m_UserName;
    QString m_ThreadTitle;
    QDateTime m_Timestamp;
    QString m_LatestMessage;
    int m_Duration = 0;
    int m_DeleteStatus = DeleteNone;
    bool m_Conference = false;
    QStringList m_UnreadIds;
    int m_SourceType = 9;
    QStringList m_Addresses;
};

} // namespace Models
} // namespace Ulm
