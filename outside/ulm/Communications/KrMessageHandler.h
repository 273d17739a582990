#pragma once

#include "messaging/api/Data/KrAttachment.h"
#include "outside/ulm/Communications/LibraryRecords.h"
#include "outside/ulm/Communications/LibraryTasks.h"
#include "outside/ulm/Data/MessageWithContext.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <atomic>
#include <functional>
#include <memory>

namespace Ulm {
namespace Controllers {
class ChatInterface;
}
namespace Communications {

struct LibrarySetup;

// The session's chat messages as the views see them: conversations change and load, attachments
// fail, and the badge of the user's own messages resets. Attachments are the messaging library's
// records; without a library behind the handler a test or the demo adds them with their plain
// content. With one (startLibrary) the handler is a thin adapter over the messaging library's
// client: its events become conversation summaries for the history and conversation updates for
// the chats, and the program's actions go to the client.
class KrMessageHandler : public QObject {
    Q_OBJECT
    // Whether the messaging client is connected; the chat input sends only while it is.
    Q_PROPERTY(bool messagingClientConnected READ messagingClientConnected NOTIFY messagingClientConnectedChanged)

public:
    explicit KrMessageHandler(QObject* parent = nullptr);
    ~KrMessageHandler() override;
    bool messagingClientConnected() const { return m_MessagingClientConnected; }
    // Whether the messaging service is provisioned for the user, and whether the service wants a
    // newer client; control surface beside.
    bool isProvisioned() const { return m_Provisioned; }
    void setProvisioned(bool provisioned) { m_Provisioned = provisioned; }
    bool appUpgradeAvailable() const { return m_AppUpgradeAvailable; }
    void setAppUpgradeAvailable(bool available) { m_AppUpgradeAvailable = available; }
    void setMessagingClientConnected(bool connected)
    {
        if (connected == m_MessagingClientConnected)
            return;
        m_MessagingClientConnected = connected;
        emit messagingClientConnectedChanged();
    }

    // The record of an attachment id; an empty record for an unknown id.
    KorvelMessaging::Data::KrAttachment getAttachment(const QString& id) const;
    QByteArray getAttachmentContent(const QString& id) const;
    // The content of an attachment record, ready for display; empty when not downloaded or unknown.
    QByteArray getAttachmentContent(KorvelMessaging::Data::KrAttachment attachment) const
    {
        return getAttachmentContent(QString::fromStdString(attachment.getId()));
    }
    // Writes the plain content of the attachment at its path and returns it (empty when unknown
    // or when the file cannot be written).
    QByteArray decryptAttachment(KorvelMessaging::Data::KrAttachment attachment);
    // The conversation with one number: the messaging library's one-to-one conversation with it
    // when the last loaded list holds one, else "conv:" and the normalised number.
    QString getConversationId(const QString& number) const;
    // Whether the messaging library holds a one-to-one conversation with the number.
    bool holdsConversation(const QString& number) const;
    // Marking all messages of a conversation, or one message, read (recorded for tests).
    bool markAllMessagesReadForConversation(const QString& conversationId);
    bool markMessageAsRead(const QString& messageId);
    QStringList markedRead() const { return m_MarkedRead; }
    // Drops the messaging data kept on this computer (noted in calls()).
    void resetMessageData()
    {
        m_Attachments.clear();
        m_Calls << QStringLiteral("resetMessageData");
    }

    // The failed attempts of the messaging client to connect (the library's line retries by
    // itself); recorded for tests, beside the one notice per outage.
    void noteConnectionFailure() { ++m_ConnectionFailures; }
    int connectionFailures() const { return m_ConnectionFailures; }

    // A file the user sent in a chat, known from then on by the id the chat shows it by (its
    // record and content answer getAttachment and getAttachmentContent). A file larger than
    // kMaximumSentFileSize is not kept.
    void addSentFile(const QString& attachmentId, const QString& path);
    static constexpr qint64 kMaximumSentFileSize = 64LL * 1024 * 1024;
    // An attachment of the library as the chat view lists it (for a contact card, with the name
    // of the person it holds).
    QVariantMap attachmentEntry(const ChatAttachment& attachment);
    // The library's content type of a file, by its name.
    static QString contentTypeOf(const QString& path);
    // A size as the chat view shows it ("12 KB").
    static QString sizeText(qint64 bytes);

    // The user deleted an attachment from its message in a chat: it shows no more, in this run and
    // the next (the library has no call to delete one attachment: the handler keeps the ids it
    // deleted beside the library's store, "deleted-attachments.ini"), and the library's downloaded
    // file of it (and its thumbnail) is deleted from disk. A file the user sent without the library
    // is only forgotten: the file is the user's own.
    void deleteAttachment(const QString& attachmentId);
    bool isAttachmentDeleted(const QString& attachmentId) const { return m_DeletedAttachments.contains(attachmentId); }

    // Control surface.
    void addAttachment(const KorvelMessaging::Data::KrAttachment& attachment, const QByteArray& content);
    QStringList calls() const { return m_Calls; }

    // ---- The messaging library ----
    // Makes the client through the library's factory (simulated or real, by the setup),
    // registers the listeners, provisions and connects it; the conversations follow through
    // chatsLoaded. False when the client cannot be made (libraryFailed says why).
    bool startLibrary(const LibrarySetup& setup);
    // The same once the library module has loaded on a thread of its own (LibraryModule::
    // whenLoaded); until then the handler counts as using the library, and a call that needs the
    // client makes it at once (waiting for the rest of the load).
    void startLibraryWhenLoaded(const LibrarySetup& setup);
    // Unregisters and hands the client back to the factory (waits for the handler's own work).
    void stopLibrary();
    bool usesLibrary() const;
    // Whether the session runs on the user's own accounts (an accounts file exists, used or
    // refused): then nothing of the demo's simulated traffic or data reaches the views.
    bool ownAccounts() const { return m_OwnAccounts; }
    void setOwnAccounts(bool own) { m_OwnAccounts = own; }
    QString ownNumber() const { return m_OwnNumber; }
    // Asks the client for every conversation, newest first (chatsLoaded).
    void reloadChats();
    // Sends a text to the numbers; the message's id, or empty when the client refused it. Its
    // state follows through sendStateChanged.
    QString sendChat(const QString& text, const QStringList& recipients);
    void sendTyping(const QString& conversationId, bool typing);
    // A chat of the session with one number: what it sends goes out through the library, and the
    // sent messages' states come back to it (ChatInterface::messageStateChanged). When the library
    // holds a conversation with the number, the chat takes its id and its stored messages as the
    // chat's history, and the conversation's new messages arrive in the chat (read at once while
    // the chat's window is the active one).
    void attachChat(Controllers::ChatInterface* chat, const QString& number);
    // A group chat with these people: their conversation of the library, when there is one.
    void attachChat(Controllers::ChatInterface* chat, const QStringList& numbers);
    void deleteConversation(const QString& conversationId);
    // Searches the library's stored messages (LibraryModule.h, Library::searchMessages); done
    // hears the messages found, on this thread (nothing found without a library). The numbers of
    // the conversation of each message found are kept for conversationOfFound.
    void searchMessages(const QString& needle, const QSet<QString>& numberKeys, int maxResults,
                        std::function<void(const QList<Ulm::Communications::FoundChatMessage>&)> done);
    // The other parties' numbers of the conversation of a message a search found; empty for a
    // message no search found.
    QStringList conversationOfFound(const QString& messageId) const { return m_FoundConversations.value(messageId); }
    // The digits that name a number whether or not the country code is written.
    static QString numberKey(const QString& number);
    // An error notice (showFileError) for the user; one raised before the program listens waits
    // until it does.
    void queueNotice(const QString& title, const QString& text);
    // The one notice of a messaging outage: shown when the line fails, its text replaced when the
    // cause changes, taken away (an empty text) when the line is up again. The program shows it
    // through showLineNotice; the state set before it listens reaches it when it does.
    void setLineNotice(const QString& text);
    QString lineNotice() const { return m_LineNotice; }

signals:
    // The outage notice's title and text; an empty text: the line is up, the notice goes.
    void showLineNotice(QString title, QString text);
    void messagingClientConnectedChanged();
    void krConversationUpdated(const Ulm::Data::MessageWithContext::Data& data);
    void krConversationLoaded(const Ulm::Data::MessageWithContext::Data& data);
    void showFileError(QString title, QString text);
    void showAppUpgradePopup(QString title, QString text);
    void resetSelfBadgeCount(QString conversationId);
    void chatsLoaded(const QList<Ulm::Communications::ChatSummary>& chats);
    // The client's first list with conversations, before its unread messages' ids are read (their
    // counts are there): chatsLoaded follows with the ids.
    void chatsListed(const QList<Ulm::Communications::ChatSummary>& chats);
    // A message from someone else arrived in a conversation of the library (not one the user sent
    // or one read from the store).
    void messageArrived(QString sender, QStringList receivers, QString conversationId, QString text);
    void chatRemoved(const QString& conversationId);
    // An attachment of a message of the library arrived in the store (after its message).
    void attachmentArrived(const Ulm::Communications::ChatAttachment& attachment);
    // A sent message's state: 1 sending, 2 sent, 3 failed (the library's send states).
    void sendStateChanged(const QString& messageId, int state);
    void libraryFailed(const QString& text);

protected:
    void connectNotify(const QMetaMethod& signal) override;

public:
    // The library's client behind the handler (LibraryModule.h).
    struct Library;

private:
    friend struct Library;
    bool m_MessagingClientConnected = true;
    bool m_Provisioned = true;
    bool m_AppUpgradeAvailable = false;
    int m_ConnectionFailures = 0;
    void run(std::function<void()> work);
    void reloadSoon();

    struct Stored {
        KorvelMessaging::Data::KrAttachment record;
        QByteArray content;
    };
    QHash<QString, Stored> m_Attachments;
    // The attachments the user deleted, kept in that file; the library's folder of attachment files.
    QSet<QString> m_DeletedAttachments;
    QString m_DeletedAttachmentsFile;
    QString m_AttachmentFolder;
    void readDeletedAttachments();
    void writeDeletedAttachments();
    // Deletes a file of the library's attachment folder (nothing outside it).
    bool removeAttachmentFile(const QString& folder, const QString& name) const;
    QStringList m_Calls;
    QStringList m_MarkedRead;
    QString m_OwnNumber;
    // The one-to-one conversations of the last loaded list, by the other party's digits.
    QHash<QString, QString> m_ConversationOfNumber;
    // The ids of the conversations of the last list loaded.
    QSet<QString> m_HeldConversations;
    // The time each message of a chat's history was first shown with, by message id.
    QHash<QString, QDateTime> m_MessageTimes;
    // The numbers of the conversations of the messages searches found, by message id.
    QHash<QString, QStringList> m_FoundConversations;
    QList<QPair<QString, QString>> m_Notices;
    QString m_LineNotice;
    std::unique_ptr<Library> m_Library;
    bool m_OwnAccounts = false;
    // The setup of a client that waits for the library module, and whether a reload was asked
    // for meanwhile.
    std::unique_ptr<LibrarySetup> m_Waiting;
    bool m_ReloadWanted = false;
    // A client being made on the handler's thread, handed over on the handler's own. The making
    // waits for the module's load (which whenLoaded starts) unless it is wanted now or abandoned.
    // listWanted: a reload asked for while it is made, which the making task lists at once.
    struct Making {
        std::unique_ptr<Library> library;
        QString why;
        std::atomic<bool> now{false};
        std::atomic<bool> abandoned{false};
        std::atomic<bool> listWanted{false};
    };
    std::shared_ptr<Making> m_Making;
    // The client, made now when it was waiting for the module (or waited for while it is being
    // made); null without one.
    Library* library();
    void startWaiting();
    void takeMade(const std::shared_ptr<Making>& making);
    // Holds a made client (provisioning it) or tells why there is none; false without one.
    bool adoptLibrary(std::unique_ptr<Library> library, const QString& why, const LibrarySetup& setup);
    // The handler's own waits on the client's futures; drained before the client goes.
    LibraryTasks m_Tasks{"messaging library:"};
};

} // namespace Communications
} // namespace Ulm
