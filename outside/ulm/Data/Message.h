#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QVariantList>

namespace Ulm {
namespace Data {
namespace Message {

// One chat message as the core keeps it: who sent it, which way it went, its text and times.
class Data {
public:
    // The message's direction: 0 sent by the user, 1 received.
    enum Direction : int { Outgoing = 0, Incoming = 1 };

    Data() = default;
    Data(const QString& id, const QString& sender, const QString& content, int direction, const QDateTime& utc)
        : m_Id(id), m_Sender(sender), m_Content(content), m_Direction(direction), m_Utc(utc.toUTC()),
          m_Local(m_Utc.toLocalTime())
    {
    }

    QString getId() const { return m_Id; }
    QString getSender() const { return m_Sender; }
    QString getContent() const { return m_Content; }
    int getDirection() const { return m_Direction; }
    QDateTime getUtcTimestamp() const { return m_Utc; }
    QDateTime getLocalTimestamp() const { return m_Local; }
    // Attachment descriptions (maps with attachmentId, filename, fullpath, filesize, mimetype,
    // status, progress), as the chat view lists them.
    QVariantList getAttachments() const { return m_Attachments; }
    int getCallLogType() const { return m_CallLogType; }
    QString getStatus() const { return m_Status; }
    QString getDeletingStatus() const { return m_DeletingStatus; }
    bool isUnsupportedFeature() const { return m_Unsupported; }
    int getSendingStatus() const { return m_SendingStatus; }

    void setId(const QString& id) { m_Id = id; }
    void setAttachments(const QVariantList& attachments) { m_Attachments = attachments; }
    void setCallLogType(int type) { m_CallLogType = type; }
    void setStatus(const QString& status) { m_Status = status; }
    void setDeletingStatus(const QString& status) { m_DeletingStatus = status; }
    void setUnsupportedFeature(bool on) { m_Unsupported = on; }
    void setSendingStatus(int status) { m_SendingStatus = status; }

private:
    QString m_Id;
    QString m_Sender;
    QString m_Content;
    int m_Direction = Outgoing;
    QDateTime m_Utc;
    QDateTime m_Local;
    QVariantList m_Attachments;
    int m_CallLogType = 0;
    QString m_Status;
    QString m_DeletingStatus;
    bool m_Unsupported = false;
    int m_SendingStatus = 0;
};

} // namespace Message
} // namespace Data
} // namespace Ulm

Q_DECLARE_METATYPE(Ulm::Data::Message::Data)
