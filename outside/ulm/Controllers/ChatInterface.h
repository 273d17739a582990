#pragma once

#include "outside/ulm/Data/FTAdapter.h"
#include "outside/ulm/Models/ChatModel.h"
#include "outside/ulm/Models/FTModel.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace Ulm {
namespace Controllers {

// The chat of a communication session in the stand-in core: its kind, the yes/no queries the
// program asks of it, and its messages (getMessageModel): what is sent or received becomes a row
// there; a test or the session script sets the answers.
class ChatInterface : public QObject {
    Q_OBJECT
    // What the chat view reads and writes.
    Q_PROPERTY(QString chatId READ chatId NOTIFY chatIdChanged)
    Q_PROPERTY(QString contactName READ contactName NOTIFY contactChanged)
    Q_PROPERTY(QString chatPhoneNumber READ chatPhoneNumber NOTIFY contactChanged)
    Q_PROPERTY(bool isTyping READ isTyping WRITE setTyping NOTIFY isTypingChanged)
    Q_PROPERTY(bool roomNotExistent READ roomNotExistent CONSTANT)
    Q_PROPERTY(bool isBroadcast READ isBroadcast CONSTANT)
public:
    explicit ChatInterface(int chatType = 0, QObject* parent = nullptr) : QObject(parent), m_ChatType(chatType) {}

    // One message of the chat's stored history (oldest first), as the core hands it to the view.
    struct HistoryEntry {
        QString id;
        // The sender's chat address; empty for the user's own messages.
        QString sender;
        QString text;
        QDateTime time;
        // Its attachments, as the chat view lists them.
        QVariantList attachments;
        // Of the user's own messages: the messaging core's send state (1 sending, 2 sent, 3
        // failed; 0 none).
        int sendingStatus = 0;
    };

    QString chatId() const { return m_ChatId; }
    QString contactName() const { return m_ContactName; }
    QString chatPhoneNumber() const { return m_PhoneNumber; }
    // The other party's chat address.
    QString contactAddress() const { return m_ContactAddress; }
    bool isTyping() const { return m_Typing; }
    void setTyping(bool typing)
    {
        if (typing == m_Typing)
            return;
        m_Typing = typing;
        m_Calls << QStringLiteral("isTyping %1").arg(typing);
        emit isTypingChanged();
    }
    bool roomNotExistent() const { return false; }
    QList<HistoryEntry> history() const { return m_History; }
    // The chat's messages (owned by the chat).
    Models::ChatModel* getMessageModel()
    {
        if (!m_Messages)
            m_Messages = new Models::ChatModel(this);
        return m_Messages;
    }
    // The chat's file transfers (owned by the chat).
    Models::FTModel* getFTModel()
    {
        if (!m_Transfers)
            m_Transfers = new Models::FTModel(this);
        return m_Transfers;
    }
    // A file attached to a message of the composer: it goes as the message's attachment.
    Q_INVOKABLE void sendAttachmentFileUrl(const QUrl& url)
    {
        const QString path = url.toLocalFile();
        m_Calls << QStringLiteral("sendFile ") + path;
        const QVariantMap entry = fileEntry(path);
        addMessage(QString(), false, {entry});
        emit fileAttached(entry.value(QStringLiteral("attachmentId")).toString(), path);
        emit fileSent(path);
    }
    Q_INVOKABLE void shareLocation(const QString& house, const QString& street, const QString& location,
                                   const QString& city, const QString& state, const QString& zip)
    {
        m_Calls << QStringList{QStringLiteral("shareLocation"), house, street, location, city, state, zip}.join(
            QLatin1Char(' '));
    }
    Q_INVOKABLE QString getFormattedChatPhoneNumbers(bool toSide, bool group, bool outgoing, const QString& sender) const
    {
        Q_UNUSED(group)
        if (toSide == outgoing)
            return m_PhoneNumber;
        return sender.isEmpty() ? QStringLiteral("Me") : sender;
    }

    // Controllers::ChatType::Type: 0 one-to-one, 1 group, 2 room, 3 SMS.
    int getChatType() const { return m_ChatType; }
    bool isMultiUserChat() const { return m_MultiUser; }
    // A room of the kind that also withholds the room-configuration action.
    bool isPersistentRoom() const { return m_PersistentRoom; }
    // The user's own meeting room.
    bool isOwnVorraRoom() const { return m_OwnVorraRoom; }
    bool isBroadcast() const { return m_Broadcast; }
    // Whether the chat can send now.
    bool getChatState() const { return m_ChatState; }
    // Whether the chat's window is the one in front (the program clears it for a new session).
    void setChatWindowActive(bool active)
    {
        const bool changed = active != m_WindowActive;
        m_WindowActive = active;
        m_Calls << QStringLiteral("setChatWindowActive %1").arg(active);
        if (changed)
            emit chatWindowActiveChanged(active);
    }
    bool isChatWindowActive() const { return m_WindowActive; }
    // The text of the newest message, and whether a file transfer came after it.
    QString getText() const { return m_Text; }
    bool isLastFileTransferNewer() const { return m_FileTransferNewer; }
    // Sending: the core queues the message or file; the stand-in records it.
    Q_INVOKABLE void sendMessage(const QString& text)
    {
        m_Calls << QStringLiteral("sendMessage ") + text;
        m_LastSentId = addMessage(text, false, QVariantList());
        emit messageSent(text);
        if (m_ReplyDelayMs >= 0 && !m_Reply.isEmpty()) {
            const QString reply = m_Reply;
            QTimer::singleShot(m_ReplyDelayMs, this, [this, reply] { receive(reply); });
        }
    }
    // A file sent on its own: a file transfer of the chat, which the peer's device takes at once
    // (starting, then sending, then sent, a step every transferStepMs).
    void sendFile(const QString& path)
    {
        m_Calls << QStringLiteral("sendFile ") + path;
        const QFileInfo info(path);
        auto* ft = new Data::FTAdapter(getFTModel());
        ft->setObjectName(QStringLiteral("ft%1").arg(m_NextId++));
        ft->setFile(QString(), info.fileName(), info.size(), info.absoluteFilePath());
        ft->setDateTime(QDateTime::currentDateTimeUtc());
        ft->setFileExists(info.exists());
        ft->setState(Data::FTAdapter::Starting);
        getFTModel()->addTransfer(ft, false);
        emit fileSent(path);
        const QPointer<Data::FTAdapter> guarded(ft);
        QTimer::singleShot(m_TransferStepMs, ft, [guarded] {
            if (!guarded || guarded->getState() != Data::FTAdapter::Starting)
                return;
            guarded->setTransferred(guarded->getFileSize() / 2);
            guarded->setState(Data::FTAdapter::Sending);
        });
        QTimer::singleShot(2 * m_TransferStepMs, ft, [guarded] {
            if (!guarded || guarded->getState() != Data::FTAdapter::Sending)
                return;
            guarded->setTransferred(guarded->getFileSize());
            guarded->setState(Data::FTAdapter::Completed);
        });
    }
    // How long each step of a transfer takes in the stand-in.
    void setTransferStepMs(int ms) { m_TransferStepMs = ms; }

    // The room's subject, and the addresses of the chat's participants.
    QString getSubject() const { return m_Subject; }
    // Whether the user owns the chat.
    bool isOwner() const { return m_Owner; }
    QStringList getParticipantAddresses() const { return m_ParticipantAddresses; }
    // Opens the room's settings for its owner; the stand-in records it.
    void requestRoomConfiguration() { m_Calls << QStringLiteral("requestRoomConfiguration"); }
    // Asks the peer whether one of its devices takes files: the answer comes as
    // fileTransferSupportConfirmed, or noResourcesSupportingFileTransferFound when none does.
    void checkFileTransferSupport()
    {
        m_Calls << QStringLiteral("checkFileTransferSupport");
        if (m_FileTransferSupported)
            emit fileTransferSupportConfirmed();
        else
            emit noResourcesSupportingFileTransferFound();
    }

    // Control surface.
    void setSubject(const QString& subject)
    {
        if (subject == m_Subject)
            return;
        m_Subject = subject;
        emit subjectChanged();
    }
    void setParticipantAddresses(const QStringList& addresses) { m_ParticipantAddresses = addresses; }
    void setFileTransferSupported(bool on) { m_FileTransferSupported = on; }
    void setChatType(int type) { m_ChatType = type; }
    void setIdentity(const QString& chatId, const QString& contactName, const QString& contactAddress,
                     const QString& phoneNumber)
    {
        m_ChatId = chatId;
        m_ContactName = contactName;
        m_ContactAddress = contactAddress;
        m_PhoneNumber = phoneNumber;
        emit chatIdChanged();
        emit contactChanged();
    }
    void setHistory(const QList<HistoryEntry>& history)
    {
        m_History = history;
        QList<Data::Message::Data> older;
        for (const HistoryEntry& entry : history) {
            older << Data::Message::Data(entry.id, entry.sender.isEmpty() ? m_OwnAddress : entry.sender, entry.text,
                                         entry.sender.isEmpty() ? Data::Message::Data::Outgoing
                                                                : Data::Message::Data::Incoming,
                                         entry.time);
            older.last().setAttachments(entry.attachments);
            older.last().setSendingStatus(entry.sendingStatus);
        }
        getMessageModel()->setHistory(older);
    }
    // Where the core sends through the messaging library. The message just sent takes the id the
    // library gave it, in the sending state.
    void takeSentMessageId(const QString& id)
    {
        if (m_LastSentId.isEmpty() || id.isEmpty())
            return;
        getMessageModel()->setMessageId(std::exchange(m_LastSentId, QString()), id);
        // The library's own Sending event follows (messageStateChanged).
        showMessageState(id, SendingState);
    }
    // A sent message's state (1 sending, 2 sent, 3 failed); an empty id names the message just
    // sent, which the library refused.
    void setMessageState(const QString& id, int state)
    {
        const QString row = id.isEmpty() ? std::exchange(m_LastSentId, QString()) : id;
        if (!row.isEmpty())
            showMessageState(row, state);
        emit messageStateChanged(id, state);
    }
    // The user sends a message that failed once more: it goes again as the message it is (its
    // row stays, and takes the new id through replaceSentMessageId).
    Q_INVOKABLE void resendMessage(const QString& id)
    {
        m_Calls << QStringLiteral("resendMessage ") + id;
        const auto& messages = getMessageModel()->getMessages();
        for (const Data::Message::Data& message : messages)
            if (message.getId() == id && message.getDirection() == Data::Message::Data::Outgoing
                && message.getSendingStatus() == FailedState) {
                emit messageResendRequested(id, message.getContent());
                return;
            }
    }
    // A resent message's new id, in the sending state.
    void replaceSentMessageId(const QString& id, const QString& newId)
    {
        getMessageModel()->setMessageId(id, newId);
        for (HistoryEntry& entry : m_History)
            if (entry.id == id)
                entry.id = newId;
        showMessageState(newId, SendingState);
    }
    // The user deletes a message or one attachment of a message: it leaves the chat (a message left
    // with neither text nor attachment goes too); the messaging library hears of a message.
    void deleteMessage(const QString& id)
    {
        for (int i = 0; i < m_History.size(); ++i)
            if (m_History.at(i).id == id)
                m_History.removeAt(i--);
        getMessageModel()->removeMessage(id);
        emit messageDeleted(id);
    }
    void deleteAttachment(const QString& attachmentId)
    {
        QString emptied;
        getMessageModel()->removeAttachment(attachmentId, &emptied);
        const auto holds = [&attachmentId](const QVariant& a) {
            return a.toMap().value(QStringLiteral("attachmentId")).toString() == attachmentId;
        };
        for (HistoryEntry& entry : m_History)
            entry.attachments.erase(std::remove_if(entry.attachments.begin(), entry.attachments.end(), holds),
                                    entry.attachments.end());
        emit attachmentDeleted(attachmentId);
        // The message it was all of goes with it.
        if (!emptied.isEmpty()) {
            for (int i = 0; i < m_History.size(); ++i)
                if (m_History.at(i).id == emptied)
                    m_History.removeAt(i--);
            emit messageDeleted(emptied);
        }
    }
    // The user's own chat address, the sender of the user's messages.
    void setOwnAddress(const QString& address) { m_OwnAddress = address; }
    // The other party answers every sent message with this text after the delay (negative: never).
    void setAutoReply(const QString& text, int delayMs)
    {
        m_Reply = text;
        m_ReplyDelayMs = delayMs;
    }
    void setMultiUserChat(bool on) { m_MultiUser = on; }
    // The user's own affiliation in the room (the participants' range; 0 outside a room) and the
    // room's address.
    int getOwnAffiliation() const { return m_OwnAffiliation; }
    void setOwnAffiliation(int affiliation) { m_OwnAffiliation = affiliation; }
    QString getRoomJid() const { return m_RoomJid; }
    void setRoomJid(const QString& jid) { m_RoomJid = jid; }
    void setPersistentRoom(bool on) { m_PersistentRoom = on; }
    void setOwnVorraRoom(bool on) { m_OwnVorraRoom = on; }
    void setBroadcast(bool on) { m_Broadcast = on; }
    void setChatState(bool on) { m_ChatState = on; }
    void setOwner(bool owner)
    {
        if (owner == m_Owner)
            return;
        m_Owner = owner;
        emit roomOwnerChanged();
    }
    // A message arrives: its text, or a file transfer newer than the last text.
    // In a group, the sender's address says who wrote it (empty: the chat's other party).
    void receive(const QString& text, bool fileTransfer = false, const QString& sender = QString())
    {
        m_Text = text;
        m_FileTransferNewer = fileTransfer;
        if (fileTransfer)
            offerFile(text);
        else
            addMessage(text, true, QVariantList(), sender);
        emit messageReceived();
    }
    // A stored message of the core arrives under its own id (its attachments may follow, by that
    // id, through addAttachment).
    void receiveStored(const QString& id, const QString& text, const QString& sender,
                       const QVariantList& attachments = QVariantList())
    {
        m_Text = text;
        m_FileTransferNewer = false;
        addMessage(text, true, attachments, sender, id);
        emit messageReceived();
    }
    // An attachment of a message of the chat arrived (a message not shown yet is skipped).
    void addAttachment(const QString& messageId, const QVariantMap& attachment)
    {
        getMessageModel()->addAttachment(messageId, attachment);
    }
    QStringList calls() const { return m_Calls; }
    // The time of the chat's latest activity (invalid: none known).
    QDateTime getDateTime() const { return m_DateTime; }
    void setDateTime(const QDateTime& time) { m_DateTime = time; }

signals:
    void messageReceived();
    void messageSent(const QString& text);
    // Where the core sends through the messaging library: the sent message's id and its state
    // (1 sending, 2 sent, 3 failed; an empty id when the library refused the message).
    void messageStateChanged(const QString& messageId, int state);
    // The user asked to send a failed message again (resendMessage).
    void messageResendRequested(const QString& messageId, const QString& text);
    void messageDeleted(const QString& messageId);
    void attachmentDeleted(const QString& attachmentId);
    void fileSent(const QString& path);
    // A file the user attached in the composer went as a message of its own: the attachment id
    // its row shows it by, and its path.
    void fileAttached(const QString& attachmentId, const QString& path);
    void closed();
    void chatIdChanged();
    void contactChanged();
    void chatWindowActiveChanged(bool active);
    void isTypingChanged();
    void subjectChanged();
    void fileTransferSupportConfirmed();
    void noResourcesSupportingFileTransferFound();
    void roomOwnerChanged();

private:
    // The peer offers a file: the user is asked; accepted, it arrives in the chosen file.
    void offerFile(const QString& fileName)
    {
        auto* ft = new Data::FTAdapter(getFTModel());
        ft->setObjectName(QStringLiteral("ft%1").arg(m_NextId++));
        const QByteArray content = QByteArrayLiteral("A file of the demo's peer.\n").repeated(1000);
        ft->setFile(m_ContactAddress.isEmpty() ? m_ContactName : m_ContactAddress, fileName, content.size(), QString());
        ft->setDateTime(QDateTime::currentDateTimeUtc());
        ft->setState(Data::FTAdapter::Offered);
        const QPointer<Data::FTAdapter> guarded(ft);
        const int step = m_TransferStepMs;
        connect(ft, &Data::FTAdapter::stateChanged, ft, [guarded, content, step] {
            if (!guarded || guarded->getState() != Data::FTAdapter::Accepted)
                return;
            QTimer::singleShot(step, guarded, [guarded, content] {
                if (!guarded || guarded->getState() != Data::FTAdapter::Accepted)
                    return;
                guarded->setTransferred(content.size() / 2);
                guarded->setState(Data::FTAdapter::InProgress);
                QFile file(guarded->acceptedFile().toLocalFile());
                const bool stored = file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
                file.close();
                guarded->setFile(guarded->getSender(), guarded->getFileName(), content.size(), file.fileName());
                guarded->setTransferred(content.size());
                guarded->setFileExists(stored);
                guarded->setState(stored ? Data::FTAdapter::Received : Data::FTAdapter::Failed);
            });
        });
        getFTModel()->addTransfer(ft, true);
    }
    QVariantMap fileEntry(const QString& path) const
    {
        const QFileInfo info(path);
        // Unique in the process: the core answers for the file by this id whichever chat asks.
        static qint64 next = 0;
        return {{QStringLiteral("attachmentId"), QStringLiteral("f%1").arg(++next)},
                {QStringLiteral("filename"), info.fileName()},
                {QStringLiteral("fullpath"), path},
                {QStringLiteral("filesize"), info.size() < 1024 ? QStringLiteral("%1 B").arg(info.size())
                                                                : QStringLiteral("%1 KB").arg((info.size() + 512) / 1024)},
                {QStringLiteral("mimetype"),
                 QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name()},
                {QStringLiteral("status"), QStringLiteral("attachment added")},
                {QStringLiteral("progress"), 100}};
    }
    // The id of the message added.
    QString addMessage(const QString& text, bool incoming, const QVariantList& attachments,
                       const QString& sender = QString(), const QString& id = QString())
    {
        const QString from = !incoming ? m_OwnAddress : !sender.isEmpty() ? sender : m_ContactAddress;
        Data::Message::Data message(!id.isEmpty() ? id : QStringLiteral("c%1").arg(m_NextId++), from,
                                    text,
                                    incoming ? Data::Message::Data::Incoming : Data::Message::Data::Outgoing,
                                    QDateTime::currentDateTimeUtc());
        message.setAttachments(attachments);
        getMessageModel()->addMessage(message);
        return message.getId();
    }

    // The message's row shows the state (the model and the stored history).
    void showMessageState(const QString& id, int state)
    {
        getMessageModel()->setSendingStatus(id, state);
        for (HistoryEntry& entry : m_History)
            if (entry.id == id)
                entry.sendingStatus = state;
    }

    // The messaging library's send states.
    static constexpr int SendingState = 1;
    static constexpr int FailedState = 3;
    // The row of the message sendMessage added last, until the library names its id.
    QString m_LastSentId;

    Models::ChatModel* m_Messages = nullptr;
    Models::FTModel* m_Transfers = nullptr;
    int m_TransferStepMs = 400;
    QString m_OwnAddress;
    qint64 m_NextId = 1;
    int m_ChatType;
    QString m_Text;
    QString m_Subject;
    QStringList m_ParticipantAddresses;
    bool m_FileTransferSupported = true;
    bool m_FileTransferNewer = false;
    bool m_MultiUser = false;
    int m_OwnAffiliation = 0;
    QString m_RoomJid;
    bool m_PersistentRoom = false;
    bool m_OwnVorraRoom = false;
    bool m_Broadcast = false;
    bool m_ChatState = true;
    bool m_WindowActive = true;
    bool m_Owner = false;
    QString m_ChatId;
    QString m_ContactName;
    QString m_ContactAddress;
    QString m_PhoneNumber;
    bool m_Typing = false;
    QList<HistoryEntry> m_History;
    QString m_Reply;
    int m_ReplyDelayMs = -1;
    QStringList m_Calls;
    QDateTime m_DateTime;
};

} // namespace Controllers

namespace Communications {
// The core names the same chat interface in its communications namespace.
using ChatInterface = Controllers::ChatInterface;
} // namespace Communications
} // namespace Ulm
