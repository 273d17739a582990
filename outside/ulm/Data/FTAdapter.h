#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

namespace Ulm {
namespace Data {

// A file transfer of a chat; QML reads its states. The stand-in holds what a test sets.
class FTAdapter : public QObject {
    Q_OBJECT
public:
    enum State : int {
        Pending = 0,
        InProgress = 1,
        Completed = 2,
        Failed = 3,
        Cancelled = 4,
        Rejected = 5,
        Offered = 6,
        Accepted = 7,
        Received = 12,
        Sending = 14,
    };
    Q_ENUM(State)
    enum RejectReason : int { RejectUnknown = 0, RejectByPeer = 1, RejectFileType = 2, RejectFileInUse = 3 };
    Q_ENUM(RejectReason)
    enum PartialReason : int { PartialCorrupted = 0, PartialInterrupted = 1 };
    Q_ENUM(PartialReason)

    using QObject::QObject;

    State getState() const { return m_State; }
    QString getSender() const { return m_Sender; }
    QString getFileName() const { return m_FileName; }
    qlonglong getFileSize() const { return m_Size; }
    QString getLocalFilePath() const { return m_Path; }
    QDateTime getDateTime() const { return m_Time; }
    bool isValid() const { return m_Valid; }
    bool checkFileExistence() const { return m_Exists; }
    // Whether a file of this size may not go this way (outgoing: sent by the user).
    bool isFileSizeTooLarge(qlonglong size, bool outgoing) const
    {
        return size > (outgoing ? m_MaxOutgoing : m_MaxIncoming);
    }

    // Control surface.
    void setState(State state) { m_State = state; }
    void setFile(const QString& sender, const QString& fileName, qlonglong size, const QString& path)
    {
        m_Sender = sender;
        m_FileName = fileName;
        m_Size = size;
        m_Path = path;
    }
    void setDateTime(const QDateTime& time) { m_Time = time; }
    void setValid(bool valid) { m_Valid = valid; }
    void setFileExists(bool exists) { m_Exists = exists; }
    void setSizeLimits(qlonglong incoming, qlonglong outgoing)
    {
        m_MaxIncoming = incoming;
        m_MaxOutgoing = outgoing;
    }

signals:
    void transferRejected(Ulm::Data::FTAdapter::RejectReason reason);
    void transferPartial(Ulm::Data::FTAdapter::PartialReason reason);

private:
    State m_State = Pending;
    QString m_Sender;
    QString m_FileName;
    qlonglong m_Size = 0;
    QString m_Path;
    QDateTime m_Time;
    bool m_Valid = true;
    bool m_Exists = false;
    qlonglong m_MaxIncoming = 100LL * 1024 * 1024;
    qlonglong m_MaxOutgoing = 100LL * 1024 * 1024;
};

} // namespace Data
} // namespace Ulm
