#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace Ulm {
namespace Data {

// A file transfer of a chat; QML reads its states. The stand-in holds what a test sets.
class FTAdapter : public QObject {
    Q_OBJECT
    // What the chat view reads of a transfer.
    Q_PROPERTY(int state READ stateValue NOTIFY stateChanged)
    Q_PROPERTY(bool isValid READ isValid NOTIFY stateChanged)
    Q_PROPERTY(int progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(qlonglong size READ getFileSize CONSTANT)
    Q_PROPERTY(qlonglong bytesTransferred READ bytesTransferred NOTIFY progressChanged)
    Q_PROPERTY(bool fileExists READ checkFileExistence NOTIFY stateChanged)
    Q_PROPERTY(bool isRejectedFileType READ isRejectedFileType NOTIFY stateChanged)
    Q_PROPERTY(QString transferId READ objectName CONSTANT)
    Q_PROPERTY(QString filename READ getFileName CONSTANT)
public:
    // Pending: offered, not yet answered; Offered: the user is asked; Accepted: the file is being
    // prepared; Starting: the first bytes are due; InProgress and Sending: bytes flow; Received:
    // an incoming file is stored; Completed: an outgoing file arrived.
    enum State : int {
        Pending = 0,
        InProgress = 1,
        Completed = 2,
        Failed = 3,
        Cancelled = 4,
        Rejected = 5,
        Offered = 6,
        Accepted = 7,
        Starting = 8,
        RemoteFailure = 9,
        EncryptionRequired = 10,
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

    int stateValue() const { return m_State; }
    qlonglong bytesTransferred() const { return m_Transferred; }
    int progress() const { return m_Size > 0 ? int(m_Transferred * 100 / m_Size) : 0; }
    bool isRejectedFileType() const { return m_RejectedFileType; }

    // The user declines or stops the transfer; accepts it into the file at the URL. The stand-in
    // records both.
    Q_INVOKABLE void cancel()
    {
        m_Requests << QStringLiteral("cancel");
        setState(Cancelled);
    }
    Q_INVOKABLE void accept(const QUrl& file)
    {
        m_Requests << QStringLiteral("accept ") + file.toString();
        m_AcceptedFile = file;
        setState(Accepted);
    }
    // Where an accepted incoming file goes.
    QUrl acceptedFile() const { return m_AcceptedFile; }
    QStringList requests() const { return m_Requests; }

    // Control surface.
    void setState(State state)
    {
        if (state == m_State)
            return;
        m_State = state;
        emit stateChanged();
    }
    void setTransferred(qlonglong bytes)
    {
        m_Transferred = bytes;
        emit progressChanged();
    }
    void setRejectedFileType(bool rejected)
    {
        m_RejectedFileType = rejected;
        emit stateChanged();
    }
    void setFile(const QString& sender, const QString& fileName, qlonglong size, const QString& path)
    {
        m_Sender = sender;
        m_FileName = fileName;
        m_Size = size;
        m_Path = path;
    }
    void setDateTime(const QDateTime& time) { m_Time = time; }
    void setValid(bool valid)
    {
        m_Valid = valid;
        emit stateChanged();
    }
    void setFileExists(bool exists)
    {
        m_Exists = exists;
        emit stateChanged();
    }
    void setSizeLimits(qlonglong incoming, qlonglong outgoing)
    {
        m_MaxIncoming = incoming;
        m_MaxOutgoing = outgoing;
    }

signals:
    void stateChanged();
    void progressChanged();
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
    bool m_RejectedFileType = false;
    qlonglong m_Transferred = 0;
    QStringList m_Requests;
    QUrl m_AcceptedFile;
    qlonglong m_MaxIncoming = 100LL * 1024 * 1024;
    qlonglong m_MaxOutgoing = 100LL * 1024 * 1024;
};

} // namespace Data
} // namespace Ulm
