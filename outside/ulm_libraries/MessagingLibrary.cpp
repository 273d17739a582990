#include "outside/ulm/Communications/LibraryModule.h"
#include "outside/ulm/Communications/LibrarySetup.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm_libraries/FailureCause.h"

#include "messaging/api/Data/ProvisioningInfo.h"
#include "messaging/api/IKrMessagingClient.h"
#include "messaging/api/KrMessagingClientFactory.h"

#include <algorithm>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace Ulm {
namespace Communications {

namespace Msg = KorvelMessaging;

namespace {

// The simulated client's scripted outcomes: everything succeeds at once, a sent message a moment
// later (so that the view sees it sending first).
const char* const SimulatedAnswers = "PR;S;0,MC;S;0,MD;S;0,AR;S;0,DC;S;0,DM;S;0,GA;S;0,GC;S;0,GD;S;0,GM;S;0,GS;S;0,"
                                     "IP;S;0,MR;S;0,RS;S;0,SA;S;0,SM;S;300,TP;S;0,TS;S;0,UC;S;0,UM;S;0,AC;S;0,TC;S;0";

std::string text(const QString& value)
{
    return value.toStdString();
}

// The record of an attachment as the chats show it.
ChatAttachment recordOf(const Msg::Data::KrAttachment& attachment)
{
    ChatAttachment record;
    record.id = QString::fromStdString(attachment.getId());
    record.messageId = QString::fromStdString(attachment.getMessageId());
    record.filename = QString::fromStdString(attachment.getFilename());
    record.path = QString::fromStdString(attachment.getPath());
    record.contentType = QString::fromStdString(attachment.getContentType());
    record.size = attachment.getSize();
    return record;
}

QString digits(const QString& number)
{
    QString only;
    for (const QChar c : number)
        if (c.isDigit())
            only += c;
    return only;
}

std::uint64_t farFuture()
{
    return static_cast<std::uint64_t>(QDateTime::currentSecsSinceEpoch() + 86400);
}

// The client and the listeners the library calls on its own threads; every event is handed to
// the handler's thread before it touches anything.
struct MessagingLibrary final : KrMessageHandler::Library,
                                Msg::Events::IMessageManagement,
                                Msg::Events::IProvisioning,
                                Msg::Events::IMessagingConnection,
                                Msg::Events::ISendMessage {
    KrMessageHandler* owner = nullptr;
    // The simulated client's folder, whose database keeps what the user deletes; empty for a real client.
    QString simulatedStore;
    Msg::KrMessagingClientFactory factory;
    Msg::Enums::ClientType type = Msg::Enums::ClientType::Test;
    Msg::IKrMessagingClient* client = nullptr;
    std::string token;
    std::string mdn;
    bool connected = false;
    // Whether a list with conversations went to the handler (set by the tasks that list them).
    std::shared_ptr<std::atomic<bool>> listed = std::make_shared<std::atomic<bool>>(false);
    // Lists are taken on two threads and can end out of order: each is numbered as it reads the
    // store, and one read before the last list the handler got is dropped (it would show the
    // conversations as they were, a message that arrived since missing or unread counts gone back).
    std::shared_ptr<std::atomic<quint64>> listsTaken = std::make_shared<std::atomic<quint64>>(0);
    quint64 listShown = 0;
    // Whether a failure to connect was told and the line has not been up since.
    bool outage = false;
    // The cloud store's messages the handler was shown, with their conversations: the cloud store
    // takes read marks per conversation (up to its newest message read), not per message.
    QHash<QString, QString> cloudConversationOf;
    // Read marks the line could not carry when they were taken (it was down): messages of the IMAP
    // store, conversations of the cloud store. They are kept in the store's folder, also across a
    // restart, and carried when the line is up again.
    QSet<QString> heldMessageReads;
    QSet<QString> heldConversationReads;
    QString heldFile;
    static constexpr int MaxHeldReads = 2000;
    // The last failure to provision that was told, and the pause before the next try.
    QString provisionFailure;
    int provisionRetrySeconds = 0;

    ~MessagingLibrary() override
    {
        if (!client)
            return;
        try {
            // A client that never opened its store refuses these too.
            client->unregisterProvisioningEvents(this);
            client->unregisterMessageManagementEvents(this);
            client->unregisterMessagingConnectionEvents(this);
            client->unregisterSendMessageEvents(this);
        } catch (const std::exception& e) {
            qCWarning(appUi).noquote() << "messaging library:" << e.what();
        }
        try {
            factory.deleteKrMessagingClient(type, client);
        } catch (const std::exception& e) {
            qCWarning(appUi).noquote() << "messaging library:" << e.what();
        }
    }

    // The handler's client while it holds this one.
    static MessagingLibrary* held(KrMessageHandler* handler) { return static_cast<MessagingLibrary*>(of(handler)); }

    template <class Work>
    void post(Work work)
    {
        QMetaObject::invokeMethod(owner, work, Qt::QueuedConnection);
    }

    void handleMessageEvent(const void*, Msg::Events::MessageManagementMessageEventArgs& args) override
    {
        const Msg::Data::KrMessage& message = args.getMessage();
        Data::MessageWithContext::Data data{QString::fromStdString(message.getConversationId()),
                                            QString::fromStdString(message.getId()),
                                            QString::fromStdString(message.getText())};
        const bool added = args.getType() == Msg::Enums::MessageManagementType::Add;
        const bool cloud = message.getMessageSource() == Msg::Enums::MessageSource::NIM;
        // A new unread message is one that arrived from someone else.
        const bool arrived = added && message.isUnreadFlag();
        const QString sender = QString::fromStdString(message.getFromEndpoint());
        data.sender = sender;
        QStringList endpoints{sender};
        for (const std::string& to : message.getToEndpoints())
            endpoints << QString::fromStdString(to);
        // A text message of the user's, as the store took it (the simulated store keeps it).
        LibrarySetup::SentMessage own;
        if (added && !arrived && message.getAttachmentIds().empty() && !simulatedStore.isEmpty()) {
            own.id = data.messageId;
            own.conversationId = data.conversationId;
            own.subject = QString::fromStdString(message.getSubject());
            own.text = data.text;
            own.from = sender;
            own.to = endpoints.mid(1);
            own.timeSecs = static_cast<qint64>(message.getUpdateTimeSecs());
        }
        KrMessageHandler* handler = owner;
        post([handler, data, added, arrived, sender, endpoints, cloud, own] {
            if (cloud)
                if (MessagingLibrary* library = held(handler))
                    library->noteCloudMessage(data.messageId, data.conversationId);
            if (!own.id.isEmpty() && !own.text.isEmpty() && digits(sender) == digits(handler->ownNumber()))
                if (MessagingLibrary* library = held(handler))
                    library->keepSent(own);
            if (added)
                emit handler->krConversationLoaded(data);
            emit handler->krConversationUpdated(data);
            if (arrived) {
                // Its receivers as the program reads them: the conversation's other people, the
                // sender among them (one for a conversation of two).
                const QString own = digits(handler->ownNumber());
                QStringList receivers;
                QSet<QString> seen;
                for (const QString& endpoint : endpoints) {
                    const QString number = digits(endpoint);
                    if (number.isEmpty() || number == own || seen.contains(number))
                        continue;
                    seen.insert(number);
                    receivers << endpoint;
                }
                emit handler->messageArrived(sender, receivers, data.conversationId, data.text);
            }
            reloadSoon(handler);
        });
    }
    void handleConversationEvent(const void*, Msg::Events::MessageManagementConversationEventArgs& args) override
    {
        const QString id = QString::fromStdString(args.getConversation().getId());
        const bool deleted = args.getType() == Msg::Enums::MessageManagementType::Delete;
        KrMessageHandler* handler = owner;
        post([handler, id, deleted] {
            if (deleted)
                emit handler->chatRemoved(id);
            else
                reloadSoon(handler);
        });
    }
    void handleAttachmentEvent(const void*, Msg::Events::MessageManagementAttachmentEventArgs& args) override
    {
        if (args.getType() != Msg::Enums::MessageManagementType::Add)
            return;
        const ChatAttachment attachment = recordOf(args.getAttachment());
        KrMessageHandler* handler = owner;
        post([handler, attachment] { emit handler->attachmentArrived(attachment); });
    }
    void handleProvisioningEvent(const void*, Msg::Events::ProvisioningEventArgs& args) override
    {
        const Msg::Enums::ProvisioningState state = args.getProvisioningState();
        QString cause = failureCause(args.getErrorText(), args.getErrorDescription(),
                                     QStringLiteral("the messaging back end"));
        // Else the back end's own answer (its status, never the token).
        if (cause.isEmpty() && !args.getErrorText().empty())
            cause = QStringLiteral("the back end refused the line (%1)")
                        .arg(QString::fromStdString(args.getErrorText()).left(200));
        KrMessageHandler* handler = owner;
        post([handler, state, cause] {
            MessagingLibrary* library = held(handler);
            if (!library)
                return;
            if (state == Msg::Enums::ProvisioningState::Provisioned) {
                qCInfo(appUi).noquote() << "messaging library: provisioned";
                library->provisionFailure.clear();
                // A back end that was out of reach answered at a later try: its notice goes.
                if (std::exchange(library->provisionRetrySeconds, 0) != 0)
                    handler->setLineNotice(QString());
                Msg::IKrMessagingClient* client = library->client;
                run(handler, [client] { client->messagingConnect(); });
            } else if (state == Msg::Enums::ProvisioningState::ProvisionError) {
                const QString told = QStringLiteral("Messaging account not provisioned")
                    + (cause.isEmpty() ? QString() : QStringLiteral(": ") + cause);
                const bool retried = cause.endsWith(QLatin1String("is not reachable"));
                // Told once, not at every try. A back end that cannot be reached is tried again, 5 s
                // after the first failure, twice as long after each next one, at most every 2
                // minutes: its notice is the line's, which goes when a try succeeds; a refusal
                // stays told.
                if (std::exchange(library->provisionFailure, told) != told) {
                    if (retried)
                        handler->setLineNotice(told);
                    else
                        emit handler->libraryFailed(told);
                }
                if (retried)
                    library->provisionLater();
            }
        });
    }
    void handleMessagingConnectionEvent(const void*, Msg::Events::MessagingConnectionEventArgs& args) override
    {
        const auto state = args.getMessagingConnectionState();
        QString cause = failureCause(args.getErrorText(), args.getErrorDescription(),
                                     QStringLiteral("the messaging server"));
        if (cause.isEmpty()) {
            switch (args.getMessagingConnectionCode()) {
            case Msg::Enums::MessagingConnectionCode::LoginFailed:
                cause = QStringLiteral("the messaging server refused the login");
                break;
            case Msg::Enums::MessagingConnectionCode::MissingLoginOrToken:
                cause = QStringLiteral("the line has no login or token yet");
                break;
            case Msg::Enums::MessagingConnectionCode::NotSubscriber:
                cause = QStringLiteral("the number is not a subscriber of the service");
                break;
            default:
                cause = QStringLiteral("the messaging server is not reachable");
                break;
            }
        }
        KrMessageHandler* handler = owner;
        post([handler, state, cause] {
            MessagingLibrary* library = held(handler);
            if (!library)
                return;
            Msg::IKrMessagingClient* client = library->client;
            const bool storeUp = client->getMessagingConnectionState(Msg::Enums::MessagingConnectionType::MSA)
                == Msg::Enums::MessagingConnectionState::Connected;
            const bool pushUp = client->getMessagingConnectionState(Msg::Enums::MessagingConnectionType::NIM)
                == Msg::Enums::MessagingConnectionState::Connected;
            // An outage ends when a connection of the line is up again (an IMAP line has no push
            // channel): its notice goes, the next failure is told anew.
            if ((storeUp || pushUp) && state == Msg::Enums::MessagingConnectionState::Connected
                && std::exchange(library->outage, false)) {
                qCInfo(appUi).noquote() << "messaging library: connected again";
                handler->setLineNotice(QString());
            }
            if (state == Msg::Enums::MessagingConnectionState::Connected)
                library->carryHeldReads(storeUp, pushUp);
            if (storeUp && pushUp) {
                if (!std::exchange(library->connected, true)) {
                    qCInfo(appUi).noquote() << "messaging library: connected";
                    handler->reloadChats();
                }
            } else if (state == Msg::Enums::MessagingConnectionState::ConnectError) {
                handler->noteConnectionFailure();
                library->connected = false;
                library->outage = true;
                // The line retries by itself: one notice per outage, not one per attempt; its text
                // follows the cause.
                handler->setLineNotice(QStringLiteral("Messaging connection failed: ") + cause);
            }
        });
    }
    void handleSendMessageEvent(const void*, Msg::Events::SendMessageEventArgs& args) override
    {
        const QString id = QString::fromStdString(args.getMessageId());
        const int state = static_cast<int>(args.getSendMessageState());
        KrMessageHandler* handler = owner;
        post([handler, id, state] { emit handler->sendStateChanged(id, state); });
    }

    // ---- What the handler asks ----
    // A line provisioned at an earlier start (its number and token kept in the client's store) is
    // only checked with the back end, which sends no events: the connection follows at once. Any
    // other answer, or a failed check, provisions the line anew. The simulated client keeps no line
    // from an earlier start: it is provisioned straight away.
    void provision() override
    {
        Msg::IKrMessagingClient* client = this->client;
        const std::string token = this->token;
        const std::string mdn = this->mdn;
        if (type == Msg::Enums::ClientType::Test) {
            run(owner, [client, token, mdn] { client->provision(token, mdn); });
            return;
        }
        KrMessageHandler* handler = owner;
        run(handler, [handler, client, token, mdn] {
            try {
                const Msg::Data::ProvisioningInfo info = client->checkProvisioningAsync(mdn).get();
                if (info.getProvisioningState() == Msg::Enums::ProvisioningState::Provisioned) {
                    qCInfo(appUi).noquote() << "messaging library: provisioned at an earlier start";
                    QMetaObject::invokeMethod(
                        handler,
                        [handler] {
                            if (MessagingLibrary* library = held(handler)) {
                                library->provisionFailure.clear();
                                if (std::exchange(library->provisionRetrySeconds, 0) != 0)
                                    handler->setLineNotice(QString());
                            }
                        },
                        Qt::QueuedConnection);
                    client->messagingConnect();
                    return;
                }
            } catch (const std::exception& e) {
                qCWarning(appUi).noquote() << "messaging library: provisioning not checked:" << e.what();
            }
            client->provision(token, mdn);
        });
    }

    void provisionLater()
    {
        provisionRetrySeconds = provisionRetrySeconds ? std::min(provisionRetrySeconds * 2, 120) : 5;
        qCInfo(appUi).noquote() << "messaging library: provisioning tried again in" << provisionRetrySeconds << "s";
        KrMessageHandler* handler = owner;
        // The timer goes with the handler; a client made since is not this one's.
        QTimer::singleShot(provisionRetrySeconds * 1000, handler, [handler, self = this] {
            if (held(handler) == self)
                self->provision();
        });
    }

    void reloadChats(const QString& own) override
    {
        KrMessageHandler* handler = owner;
        Msg::IKrMessagingClient* client = this->client;
        const std::shared_ptr<std::atomic<bool>> listed = this->listed;
        const std::shared_ptr<std::atomic<quint64>> taken = listsTaken;
        run(handler, [handler, client, own, listed, taken] {
            const quint64 number = ++*taken;
            const std::vector<Msg::Data::KrConversation> conversations =
                client->getConversationsAsync(0, farFuture(), Msg::Enums::OrderByType::Descending, 0).get();
            QList<ChatSummary> chats;
            bool unread = false;
            for (const Msg::Data::KrConversation& conversation : conversations) {
                ChatSummary chat;
                chat.id = QString::fromStdString(conversation.getId());
                for (const std::string& endpoint : conversation.getEndpoints()) {
                    const QString number = QString::fromStdString(endpoint);
                    if (digits(number) != own)
                        chat.numbers << number;
                }
                chat.latestMessage = QString::fromStdString(conversation.getLastMessage());
                chat.time = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(conversation.getUpdateTimeSecs()));
                // A latest message of attachments alone goes by the kind of its first file.
                if (chat.latestMessage.isEmpty()) {
                    try {
                        const auto newest = client->getMessagesForConversationAsync(
                                                      conversation.getId(), 0, farFuture(),
                                                      Msg::Enums::TimestampType::Update,
                                                      Msg::Enums::OrderByType::Descending, 1)
                                                  .get();
                        if (!newest.empty() && !newest.front().getAttachmentIds().empty()) {
                            const Msg::Data::KrAttachment attachment =
                                client->getAttachmentAsync(newest.front().getAttachmentIds().front()).get();
                            const QString type = QString::fromStdString(attachment.getContentType());
                            chat.latestMessage = type.startsWith(QLatin1String("image/")) ? QStringLiteral("Picture")
                                : type.startsWith(QLatin1String("audio/")) ? QStringLiteral("Audio")
                                : type.startsWith(QLatin1String("video/")) ? QStringLiteral("Video")
                                : type.contains(QLatin1String("vcard")) ? QStringLiteral("Contact card")
                                                                         : QStringLiteral("File");
                        }
                    } catch (const std::exception&) {
                    }
                }
                chat.unreadCount = std::max(0, static_cast<int>(conversation.getUnreadCount()));
                unread = unread || chat.unreadCount > 0;
                chats << chat;
            }
            // The first list with conversations is shown before its unread messages are read one
            // conversation after the other (every message of each is read for them).
            if (!chats.isEmpty() && !listed->exchange(true) && unread)
                QMetaObject::invokeMethod(
                    handler, [handler, chats] { emit handler->chatsListed(chats); }, Qt::QueuedConnection);
            for (ChatSummary& chat : chats) {
                if (chat.unreadCount == 0)
                    continue;
                const auto messages = client->getMessagesForConversationAsync(
                                              chat.id.toStdString(), 0, farFuture(), Msg::Enums::TimestampType::Update,
                                              Msg::Enums::OrderByType::Ascending, 0)
                                          .get();
                for (const Msg::Data::KrMessage& message : messages)
                    if (message.isUnreadFlag())
                        chat.unreadMessageIds << QString::fromStdString(message.getId());
                // The messages read are what counts from here on.
                chat.unreadCount = chat.unreadMessageIds.size();
            }
            QMetaObject::invokeMethod(
                handler,
                [handler, chats, number, taken] {
                    MessagingLibrary* library = held(handler);
                    if (library && library->listsTaken == taken) {
                        if (number < library->listShown)
                            return;
                        library->listShown = number;
                    }
                    emit handler->chatsLoaded(chats);
                },
                Qt::QueuedConnection);
        });
    }

    QStringList sendFile(const QString& path, const QString& contentType, const QStringList& recipients) override
    {
        std::vector<std::string> to;
        for (const QString& number : recipients)
            to.push_back(number.toStdString());
        const Msg::IKrMessagingClient::AttachmentDescriptions attachments{
            {{Msg::Data::KrAttachment::KeyContentType, contentType.toStdString()},
             {Msg::Data::KrAttachment::KeyDataFilePath, path.toStdString()}}};
        try {
            QStringList ids;
            for (const std::string& id : client->sendMessage(to, attachments))
                ids << QString::fromStdString(id);
            return ids;
        } catch (const std::exception& e) {
            qCWarning(appUi).noquote() << "messaging library: file refused:" << e.what();
            return QStringList();
        }
    }

    QString send(const QString& message, const QStringList& recipients) override
    {
        std::vector<std::string> to;
        for (const QString& number : recipients)
            to.push_back(number.toStdString());
        try {
            return QString::fromStdString(client->sendMessage(message.toStdString(), to));
        } catch (const std::exception& e) {
            qCWarning(appUi).noquote() << "messaging library: send refused:" << e.what();
            return QString();
        }
    }

    void sendTyping(const QString& conversationId, bool typing) override
    {
        Msg::IKrMessagingClient* client = this->client;
        const std::string id = text(conversationId);
        run(owner, [client, id, typing] {
            if (typing)
                client->sendTypingStartedAsync(id).get();
            else
                client->sendTypingStoppedAsync(id).get();
        });
    }

    void deleteConversation(const QString& conversationId) override
    {
        Msg::IKrMessagingClient* client = this->client;
        const std::string id = text(conversationId);
        run(owner, [client, id] { client->deleteConversationAsync(id).get(); });
    }

    void deleteMessage(const QString& messageId) override
    {
        Msg::IKrMessagingClient* client = this->client;
        const std::string id = text(messageId);
        const QString store = simulatedStore;
        run(owner, [client, id, store, messageId] {
            // The simulated store keeps what a server would: the message stays deleted.
            QString why;
            if (client->deleteMessageAsync(id).get() && !store.isEmpty()
                && !LibrarySetup::keepSimulatedMessageDeletion(store, messageId, &why))
                qCWarning(appUi).noquote() << "messaging library: the simulated store did not keep the deletion of"
                                           << messageId << why;
        });
    }

    bool up(Msg::Enums::MessagingConnectionType type) const
    {
        return client->getMessagingConnectionState(type) == Msg::Enums::MessagingConnectionState::Connected;
    }

    void noteCloudMessage(const QString& messageId, const QString& conversationId)
    {
        if (!messageId.isEmpty() && !conversationId.isEmpty())
            cloudConversationOf.insert(messageId, conversationId);
    }

    // Marks the conversation's messages read. A cloud-store line carries the mark when its push
    // channel is up; while it is down the conversation is held. Unread messages of the IMAP store
    // are marked one by one while the store cannot be reached (the store's copy of the mark would
    // otherwise be lost: the client marks them read locally only) and held.
    void markAllRead(const QString& conversationId) override
    {
        KrMessageHandler* handler = owner;
        Msg::IKrMessagingClient* client = this->client;
        const std::string id = text(conversationId);
        const bool storeUp = up(Msg::Enums::MessagingConnectionType::MSA);
        const bool pushUp = up(Msg::Enums::MessagingConnectionType::NIM);
        const QString store = simulatedStore;
        run(handler, [handler, client, id, conversationId, storeUp, pushUp, store] {
            const std::vector<Msg::Data::KrMessage> messages =
                client->getMessagesForConversationAsync(id, 0, farFuture(), Msg::Enums::TimestampType::Update,
                                                        Msg::Enums::OrderByType::Ascending, 0)
                    .get();
            QStringList offline;
            QStringList unread;
            bool cloudUnread = false;
            for (const Msg::Data::KrMessage& message : messages) {
                if (!message.isUnreadFlag())
                    continue;
                unread << QString::fromStdString(message.getId());
                if (message.getMessageSource() == Msg::Enums::MessageSource::NIM)
                    cloudUnread = true;
                else if (!storeUp)
                    offline << QString::fromStdString(message.getId());
            }
            // Held first: a line that is down may refuse the marks below.
            const bool holdConversation = cloudUnread && !pushUp;
            if (!offline.isEmpty() || holdConversation)
                QMetaObject::invokeMethod(
                    handler,
                    [handler, conversationId, offline, holdConversation] {
                        if (MessagingLibrary* library = held(handler))
                            library->holdReads(offline, holdConversation ? conversationId : QString());
                    },
                    Qt::QueuedConnection);
            for (const QString& message : offline)
                client->markMessageReadAsync(text(message)).get();
            if ((cloudUnread || offline.isEmpty()) && client->markAllMessagesReadForConversationAsync(id).get())
                keepRead(store, unread);
        });
    }

    // The simulated store keeps what the user did as a server would (its database is read again at
    // the next start); a real client's store keeps it by itself.
    void keepSent(const LibrarySetup::SentMessage& message)
    {
        const QString store = simulatedStore;
        run(owner, [store, message] {
            QString why;
            if (!LibrarySetup::keepSimulatedMessageSent(store, message, &why))
                qCWarning(appUi).noquote() << "messaging library: the simulated store did not keep the message"
                                           << message.id << why;
        });
    }
    static void keepRead(const QString& store, const QStringList& messages)
    {
        QString why;
        if (!store.isEmpty() && !messages.isEmpty() && !LibrarySetup::keepSimulatedMessagesRead(store, messages, &why))
            qCWarning(appUi).noquote() << "messaging library: the simulated store did not keep the read marks" << why;
    }

    void markRead(const QString& messageId) override
    {
        const QString conversation = cloudConversationOf.value(messageId);
        if (!conversation.isEmpty()) {
            markAllRead(conversation);
            return;
        }
        if (!up(Msg::Enums::MessagingConnectionType::MSA))
            holdReads({messageId}, QString());
        Msg::IKrMessagingClient* client = this->client;
        const std::string id = text(messageId);
        const QString store = simulatedStore;
        run(owner, [client, id, store, messageId] {
            if (client->markMessageReadAsync(id).get())
                keepRead(store, {messageId});
        });
    }

    void holdReads(const QStringList& messages, const QString& conversation)
    {
        for (const QString& message : messages)
            if (heldMessageReads.size() < MaxHeldReads)
                heldMessageReads.insert(message);
        if (!conversation.isEmpty() && heldConversationReads.size() < MaxHeldReads)
            heldConversationReads.insert(conversation);
        writeHeldReads();
    }

    // The held marks go to the line that is up; a mark the line drops again on its way is held
    // anew (the calls above look at the line as they are made).
    void carryHeldReads(bool storeUp, bool pushUp)
    {
        const QSet<QString> messages = storeUp ? std::exchange(heldMessageReads, {}) : QSet<QString>();
        const QSet<QString> conversations = pushUp ? std::exchange(heldConversationReads, {}) : QSet<QString>();
        if (messages.isEmpty() && conversations.isEmpty())
            return;
        qCInfo(appUi).noquote() << "messaging library: carrying" << messages.size() + conversations.size()
                                << "read marks taken while the line was down";
        writeHeldReads();
        for (const QString& message : messages)
            markRead(message);
        for (const QString& conversation : conversations)
            markAllRead(conversation);
    }

    void readHeldReads()
    {
        if (heldFile.isEmpty() || !QFileInfo::exists(heldFile))
            return;
        // Written here, still read with bounds.
        if (QFileInfo(heldFile).size() > 1024 * 1024) {
            qCWarning(appUi).noquote() << "messaging library: the held read marks are too large, left unread";
            return;
        }
        QSettings file(heldFile, QSettings::IniFormat);
        const auto read = [&file](const QString& name, QSet<QString>& into) {
            const int size = std::min(file.beginReadArray(name), MaxHeldReads);
            for (int i = 0; i < size; ++i) {
                file.setArrayIndex(i);
                const QString id = file.value(QStringLiteral("id")).toString();
                if (!id.isEmpty() && id.size() <= 256)
                    into.insert(id);
            }
            file.endArray();
        };
        read(QStringLiteral("messages"), heldMessageReads);
        read(QStringLiteral("conversations"), heldConversationReads);
    }

    void writeHeldReads()
    {
        if (heldFile.isEmpty())
            return;
        {
            QSettings file(heldFile, QSettings::IniFormat);
            file.clear();
            const auto write = [&file](const QString& name, const QSet<QString>& from) {
                file.beginWriteArray(name, from.size());
                int i = 0;
                for (const QString& id : from) {
                    file.setArrayIndex(i++);
                    file.setValue(QStringLiteral("id"), id);
                }
                file.endArray();
            };
            write(QStringLiteral("messages"), heldMessageReads);
            write(QStringLiteral("conversations"), heldConversationReads);
            file.sync();
            if (file.status() != QSettings::NoError)
                qCWarning(appUi).noquote() << "messaging library: the held read marks cannot be written";
        }
        QFile::setPermissions(heldFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void loadMessages(const QString& conversationId,
                      std::function<void(const QList<StoredChatMessage>&)> done) override
    {
        KrMessageHandler* handler = owner;
        Msg::IKrMessagingClient* client = this->client;
        const std::string id = text(conversationId);
        run(handler, [handler, client, id, done] {
            const std::vector<Msg::Data::KrMessage> stored =
                client->getMessagesForConversationAsync(id, 0, farFuture(), Msg::Enums::TimestampType::Update,
                                                        Msg::Enums::OrderByType::Ascending, 0)
                    .get();
            QList<StoredChatMessage> messages;
            QList<QPair<QString, QString>> cloud;
            for (const Msg::Data::KrMessage& message : stored) {
                if (message.getMessageSource() == Msg::Enums::MessageSource::NIM)
                    cloud << qMakePair(QString::fromStdString(message.getId()),
                                       QString::fromStdString(message.getConversationId()));
                const std::uint64_t secs =
                    message.getInitialTimeSecs() ? message.getInitialTimeSecs() : message.getUpdateTimeSecs();
                StoredChatMessage shown{QString::fromStdString(message.getId()),
                                        QString::fromStdString(message.getFromEndpoint()),
                                        QString::fromStdString(message.getText()),
                                        QDateTime::fromSecsSinceEpoch(static_cast<qint64>(secs)),
                                        message.isUnreadFlag(),
                                        {},
                                        static_cast<int>(message.getSendMessageState())};
                // An attachment the store does not hold (yet) is left out; it follows as it arrives.
                for (const std::string& attachmentId : message.getAttachmentIds()) {
                    try {
                        shown.attachments << recordOf(client->getAttachmentAsync(attachmentId).get());
                    } catch (const std::exception&) {
                    }
                }
                messages << shown;
            }
            QMetaObject::invokeMethod(
                handler,
                [handler, done, messages, cloud] {
                    if (MessagingLibrary* library = held(handler))
                        for (const auto& message : cloud)
                            library->noteCloudMessage(message.first, message.second);
                    done(messages);
                },
                Qt::QueuedConnection);
        });
    }

    void searchMessages(const QString& needle, const QSet<QString>& numberKeys, const QString& own, int maxResults,
                        std::function<void(const QList<FoundChatMessage>&)> done) override
    {
        KrMessageHandler* handler = owner;
        Msg::IKrMessagingClient* client = this->client;
        run(handler, [handler, client, needle, numberKeys, own, maxResults, done] {
            QList<FoundChatMessage> found;
            try {
                const std::vector<Msg::Data::KrConversation> conversations =
                    client->getConversationsAsync(0, farFuture(), Msg::Enums::OrderByType::Descending, 0).get();
                for (const Msg::Data::KrConversation& conversation : conversations) {
                    QStringList numbers;
                    for (const std::string& endpoint : conversation.getEndpoints()) {
                        const QString number = QString::fromStdString(endpoint);
                        if (digits(number) != own)
                            numbers << number;
                    }
                    QString key = numbers.size() == 1 ? digits(numbers.first()) : QString();
                    if (key.size() == 11 && key.startsWith(QLatin1Char('1')))
                        key = key.mid(1);
                    const bool byName = !key.isEmpty() && numberKeys.contains(key);
                    const std::vector<Msg::Data::KrMessage> messages = client->getMessagesForConversationAsync(
                            conversation.getId(), 0, farFuture(), Msg::Enums::TimestampType::Update,
                            Msg::Enums::OrderByType::Descending, 0).get();
                    for (size_t at = 0; at < messages.size(); ++at) {
                        const Msg::Data::KrMessage& message = messages[at];
                        const QString text = QString::fromStdString(message.getText());
                        const bool latest = byName && at == 0;
                        if (!latest && (needle.isEmpty() || !text.contains(needle, Qt::CaseInsensitive)))
                            continue;
                        const std::uint64_t secs =
                            message.getInitialTimeSecs() ? message.getInitialTimeSecs() : message.getUpdateTimeSecs();
                        found << FoundChatMessage{QString::fromStdString(conversation.getId()), numbers,
                                                  QString::fromStdString(message.getId()),
                                                  QString::fromStdString(message.getFromEndpoint()), text,
                                                  QDateTime::fromSecsSinceEpoch(static_cast<qint64>(secs)), latest};
                    }
                }
            } catch (const std::exception& e) {
                qCWarning(appUi).noquote() << "messaging library: search:" << e.what();
            }
            // A conversation found by its person first, then the messages, newest first.
            std::stable_sort(found.begin(), found.end(), [](const FoundChatMessage& a, const FoundChatMessage& b) {
                return a.byName != b.byName ? a.byName : a.time > b.time;
            });
            if (found.size() > maxResults)
                found.erase(found.begin() + maxResults, found.end());
            QMetaObject::invokeMethod(handler, [done, found] { done(found); }, Qt::QueuedConnection);
        });
    }

    Msg::Data::KrAttachment attachment(const QString& id) override
    {
        try {
            return client->getAttachmentAsync(text(id)).get();
        } catch (const std::exception& e) {
            qCWarning(appUi).noquote() << "messaging library: attachment" << id << e.what();
            return Msg::Data::KrAttachment();
        }
    }

    QByteArray attachmentContent(const QString& id) override
    {
        try {
            const auto bytes = client->getAttachmentContentAsync(text(id)).get();
            return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
        } catch (const std::exception& e) {
            qCWarning(appUi).noquote() << "messaging library: attachment content" << id << e.what();
            return QByteArray();
        }
    }
};

} // namespace

} // namespace Communications
} // namespace Ulm

// Makes the messaging library's client for a handler: null when the library made none (with the
// library's reason where it threw).
extern "C" __attribute__((visibility("default"))) Ulm::Communications::KrMessageHandler::Library*
ulmMakeMessagingLibrary(Ulm::Communications::KrMessageHandler* owner, const Ulm::Communications::LibrarySetup& setup,
                        QString* why)
{
    using namespace Ulm::Communications;
    auto library = std::make_unique<MessagingLibrary>();
    library->owner = owner;
    if (setup.simulated)
        library->simulatedStore = setup.messagingFolder;
    library->type = setup.simulated ? Msg::Enums::ClientType::Test : Msg::Enums::ClientType::Real;
    library->token = setup.simulated ? std::string(SimulatedAnswers) : text(setup.messagingToken);
    library->mdn = text(setup.ownNumber);
    if (!setup.simulated) {
        library->heldFile = QDir(setup.messagingStoreFolder).filePath(QStringLiteral("held-reads.ini"));
        library->readHeldReads();
    }
    Msg::KrMessagingClientFactory::ConfigMap config;
    config[Msg::Enums::ConfigKey::AttachmentDirectory] = text(setup.messagingFolder);
    config[Msg::Enums::ConfigKey::DbDirectory] = text(setup.messagingStoreFolder);
    if (!setup.simulated) {
        config[Msg::Enums::ConfigKey::CertAuthLocation] = text(setup.messagingCaFile);
        config[Msg::Enums::ConfigKey::CryptoKey] = text(setup.storeKey);
    }
    // Whatever the library throws, at its creation or as the listeners register, ends here: the
    // handler goes without a client and says why.
    try {
        library->client = library->factory.createKrMessagingClient(library->type, config);
        if (!library->client)
            return nullptr;
        if (library->client->getClientState() == Msg::Enums::ClientState::DbEncryptionError) {
            // The store stays as it is: the client that cannot open it is handed back at once.
            if (why)
                *why = QLatin1String(LibraryModule::StoreKeyRefused);
            return nullptr;
        }
        library->client->registerProvisioningEvents(library.get());
        library->client->registerMessageManagementEvents(library.get());
        library->client->registerMessagingConnectionEvents(library.get());
        library->client->registerSendMessageEvents(library.get());
    } catch (const std::exception& e) {
        if (why)
            *why = QString::fromStdString(e.what());
        return nullptr;
    } catch (...) {
        if (why)
            *why = QStringLiteral("the messaging library failed to start");
        return nullptr;
    }
    return library.release();
}

// The engine looks the entry point up by name and calls it through this type.
static_assert(std::is_same_v<decltype(&ulmMakeMessagingLibrary), Ulm::Communications::LibraryModule::MakeMessaging>);
