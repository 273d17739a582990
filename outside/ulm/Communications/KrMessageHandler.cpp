#include "outside/ulm/Communications/KrMessageHandler.h"

#include "outside/ulm/Communications/LibrarySetup.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"

#include "messaging/api/IKrMessagingClient.h"
#include "messaging/api/KrMessagingClientFactory.h"

#include <QDateTime>
#include <QFile>
#include <QMetaMethod>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <exception>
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

QString digits(const QString& number)
{
    QString only;
    for (const QChar c : number)
        if (c.isDigit())
            only += c;
    return only;
}

// The digits that name a number whether or not the country code is written.
QString numberKey(const QString& number)
{
    const QString only = digits(number);
    return only.size() == 11 && only.startsWith(QLatin1Char('1')) ? only.mid(1) : only;
}

std::uint64_t farFuture()
{
    return static_cast<std::uint64_t>(QDateTime::currentSecsSinceEpoch() + 86400);
}

// The library makes one client of each type per process: one handler at a time holds it.
const QObject* libraryHolder = nullptr;

} // namespace

// The client and the listeners the library calls on its own threads; every event is handed to
// the handler's thread before it touches anything.
struct KrMessageHandler::Library : Msg::Events::IMessageManagement,
                                   Msg::Events::IProvisioning,
                                   Msg::Events::IMessagingConnection,
                                   Msg::Events::ISendMessage {
    KrMessageHandler* owner = nullptr;
    Msg::KrMessagingClientFactory factory;
    Msg::Enums::ClientType type = Msg::Enums::ClientType::Test;
    Msg::IKrMessagingClient* client = nullptr;
    std::string token;
    bool connected = false;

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
        KrMessageHandler* handler = owner;
        post([handler, data, added] {
            if (added)
                emit handler->krConversationLoaded(data);
            emit handler->krConversationUpdated(data);
            handler->reloadSoon();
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
                handler->reloadSoon();
        });
    }
    void handleAttachmentEvent(const void*, Msg::Events::MessageManagementAttachmentEventArgs&) override {}
    void handleProvisioningEvent(const void*, Msg::Events::ProvisioningEventArgs& args) override
    {
        const Msg::Enums::ProvisioningState state = args.getProvisioningState();
        KrMessageHandler* handler = owner;
        post([handler, state] {
            if (!handler->m_Library)
                return;
            if (state == Msg::Enums::ProvisioningState::Provisioned) {
                qCInfo(appUi).noquote() << "messaging library: provisioned";
                Msg::IKrMessagingClient* client = handler->m_Library->client;
                handler->run([client] { client->messagingConnect(); });
            } else if (state == Msg::Enums::ProvisioningState::ProvisionError) {
                emit handler->libraryFailed(QStringLiteral("Messaging account not provisioned"));
            }
        });
    }
    void handleMessagingConnectionEvent(const void*, Msg::Events::MessagingConnectionEventArgs& args) override
    {
        const auto state = args.getMessagingConnectionState();
        const auto type = args.getMessagingConnectionType();
        KrMessageHandler* handler = owner;
        post([handler, state, type] {
            if (!handler->m_Library)
                return;
            Msg::IKrMessagingClient* client = handler->m_Library->client;
            const bool both = client->getMessagingConnectionState(Msg::Enums::MessagingConnectionType::MSA)
                    == Msg::Enums::MessagingConnectionState::Connected
                && client->getMessagingConnectionState(Msg::Enums::MessagingConnectionType::NIM)
                    == Msg::Enums::MessagingConnectionState::Connected;
            if (both && !handler->m_Library->connected) {
                handler->m_Library->connected = true;
                qCInfo(appUi).noquote() << "messaging library: connected";
                handler->reloadChats();
            } else if (state == Msg::Enums::MessagingConnectionState::ConnectError) {
                emit handler->libraryFailed(
                    QStringLiteral("Messaging connection failed (link %1)").arg(static_cast<int>(type)));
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
};

KrMessageHandler::KrMessageHandler(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<Ulm::Data::MessageWithContext::Data>("Ulm::Data::MessageWithContext::Data");
    qRegisterMetaType<ChatSummary>();
    qRegisterMetaType<QList<ChatSummary>>();
}

KrMessageHandler::~KrMessageHandler()
{
    stopLibrary();
}

bool KrMessageHandler::usesLibrary() const
{
    return m_Library && m_Library->client;
}

void KrMessageHandler::run(std::function<void()> work)
{
    m_Tasks.run(std::move(work));
}

bool KrMessageHandler::startLibrary(const LibrarySetup& setup)
{
    stopLibrary();
    if (libraryHolder) {
        emit libraryFailed(QStringLiteral("Messaging unavailable: the library is in use by another session"));
        return false;
    }
    auto library = std::make_unique<Library>();
    library->owner = this;
    library->type = setup.simulated ? Msg::Enums::ClientType::Test : Msg::Enums::ClientType::Real;
    library->token = setup.simulated ? std::string(SimulatedAnswers) : text(setup.messagingToken);
    Msg::KrMessagingClientFactory::ConfigMap config;
    config[Msg::Enums::ConfigKey::AttachmentDirectory] = text(setup.messagingFolder);
    config[Msg::Enums::ConfigKey::DbDirectory] = text(setup.messagingStoreFolder);
    if (!setup.simulated) {
        config[Msg::Enums::ConfigKey::CertAuthLocation] = text(setup.caFile);
        config[Msg::Enums::ConfigKey::CryptoKey] = text(setup.storeKey);
    }
    try {
        library->client = library->factory.createKrMessagingClient(library->type, config);
    } catch (const std::exception& e) {
        const QString why = QString::fromStdString(e.what());
        qCWarning(appUi).noquote() << "messaging library: no client:" << why;
        emit libraryFailed(QStringLiteral("Messaging unavailable: ") + why);
        return false;
    }
    if (!library->client)
        return false;
    library->client->registerProvisioningEvents(library.get());
    library->client->registerMessageManagementEvents(library.get());
    library->client->registerMessagingConnectionEvents(library.get());
    library->client->registerSendMessageEvents(library.get());
    m_OwnNumber = setup.ownNumber;
    m_Library = std::move(library);
    libraryHolder = this;
    Msg::IKrMessagingClient* client = m_Library->client;
    const std::string token = m_Library->token;
    const std::string mdn = text(setup.ownNumber);
    run([client, token, mdn] { client->provision(token, mdn); });
    return true;
}

void KrMessageHandler::stopLibrary()
{
    if (!m_Library)
        return;
    m_Tasks.waitForDone();
    if (Msg::IKrMessagingClient* client = m_Library->client) {
        client->unregisterProvisioningEvents(m_Library.get());
        client->unregisterMessageManagementEvents(m_Library.get());
        client->unregisterMessagingConnectionEvents(m_Library.get());
        client->unregisterSendMessageEvents(m_Library.get());
        try {
            m_Library->factory.deleteKrMessagingClient(m_Library->type, client);
        } catch (const std::exception& e) {
            qCWarning(appUi).noquote() << "messaging library:" << e.what();
        }
    }
    m_Library.reset();
    libraryHolder = nullptr;
}

void KrMessageHandler::reloadSoon()
{
    // A burst of events (a synchronisation's) reloads once.
    m_Tasks.coalesce(this, [this] { reloadChats(); });
}

void KrMessageHandler::reloadChats()
{
    if (!usesLibrary())
        return;
    Msg::IKrMessagingClient* client = m_Library->client;
    const QString own = digits(m_OwnNumber);
    run([this, client, own] {
        const std::vector<Msg::Data::KrConversation> conversations =
            client->getConversationsAsync(0, farFuture(), Msg::Enums::OrderByType::Descending, 0).get();
        QList<ChatSummary> chats;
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
            if (conversation.getUnreadCount() > 0) {
                const auto messages = client->getMessagesForConversationAsync(
                                              conversation.getId(), 0, farFuture(), Msg::Enums::TimestampType::Update,
                                              Msg::Enums::OrderByType::Ascending, 0)
                                          .get();
                for (const Msg::Data::KrMessage& message : messages)
                    if (message.isUnreadFlag())
                        chat.unreadMessageIds << QString::fromStdString(message.getId());
            }
            chats << chat;
        }
        QMetaObject::invokeMethod(
            this,
            [this, chats] {
                m_ConversationOfNumber.clear();
                for (const ChatSummary& chat : chats)
                    if (chat.numbers.size() == 1)
                        m_ConversationOfNumber.insert(numberKey(chat.numbers.first()), chat.id);
                emit chatsLoaded(chats);
            },
            Qt::QueuedConnection);
    });
}

void KrMessageHandler::queueNotice(const QString& title, const QString& text)
{
    if (isSignalConnected(QMetaMethod::fromSignal(&KrMessageHandler::showFileError))) {
        emit showFileError(title, text);
        return;
    }
    m_Notices.append({title, text});
}

void KrMessageHandler::connectNotify(const QMetaMethod& signal)
{
    if (signal != QMetaMethod::fromSignal(&KrMessageHandler::showFileError) || m_Notices.isEmpty())
        return;
    // Told once the connection is complete.
    QTimer::singleShot(0, this, [this] {
        const QList<QPair<QString, QString>> notices = std::exchange(m_Notices, {});
        for (const auto& notice : notices)
            emit showFileError(notice.first, notice.second);
    });
}

QString KrMessageHandler::sendChat(const QString& text, const QStringList& recipients)
{
    m_Calls << QStringLiteral("sendChat ") + recipients.join(QLatin1Char(','));
    if (!usesLibrary())
        return QString();
    std::vector<std::string> to;
    for (const QString& number : recipients)
        to.push_back(number.toStdString());
    try {
        return QString::fromStdString(m_Library->client->sendMessage(text.toStdString(), to));
    } catch (const std::exception& e) {
        qCWarning(appUi).noquote() << "messaging library: send refused:" << e.what();
        return QString();
    }
}

void KrMessageHandler::attachChat(Controllers::ChatInterface* chat, const QString& number)
{
    if (!chat || number.isEmpty())
        return;
    auto sent = std::make_shared<QSet<QString>>();
    connect(chat, &Controllers::ChatInterface::messageSent, this, [this, chat, number, sent](const QString& text) {
        const QString id = sendChat(text, {number});
        if (id.isEmpty()) {
            emit chat->messageStateChanged(QString(), static_cast<int>(Msg::Enums::SendMessageState::Failed));
            return;
        }
        sent->insert(id);
    });
    connect(this, &KrMessageHandler::sendStateChanged, chat, [chat, sent](const QString& id, int state) {
        if (sent->contains(id))
            emit chat->messageStateChanged(id, state);
    });

    const QString conversation = m_ConversationOfNumber.value(numberKey(number));
    if (!usesLibrary() || conversation.isEmpty())
        return;
    chat->setIdentity(conversation, chat->contactName(), chat->contactAddress(), chat->chatPhoneNumber());
    // The messages the chat shows, by id: a message the history and an arrival both carry shows once.
    auto shown = std::make_shared<QSet<QString>>();
    // Arrivals while the chat's window is not the active one; read once it is.
    auto unread = std::make_shared<QStringList>();
    connect(this, &KrMessageHandler::krConversationLoaded, chat,
            [this, chat, conversation, sent, shown, unread](const Ulm::Data::MessageWithContext::Data& data) {
                if (data.conversationId != conversation || sent->contains(data.messageId)
                    || shown->contains(data.messageId))
                    return;
                shown->insert(data.messageId);
                chat->receive(data.text);
                if (chat->isChatWindowActive())
                    markMessageAsRead(data.messageId);
                else
                    unread->append(data.messageId);
            });
    connect(chat, &Controllers::ChatInterface::chatWindowActiveChanged, this, [this, unread](bool active) {
        if (!active)
            return;
        for (const QString& id : std::exchange(*unread, {}))
            markMessageAsRead(id);
    });
    Msg::IKrMessagingClient* client = m_Library->client;
    const QString own = numberKey(m_OwnNumber);
    const QPointer<Controllers::ChatInterface> guarded(chat);
    run([this, client, conversation, own, guarded, shown, unread] {
        const std::vector<Msg::Data::KrMessage> stored =
            client->getMessagesForConversationAsync(text(conversation), 0, farFuture(),
                                                    Msg::Enums::TimestampType::Update,
                                                    Msg::Enums::OrderByType::Ascending, 0)
                .get();
        QList<Controllers::ChatInterface::HistoryEntry> history;
        QStringList unreadStored;
        for (const Msg::Data::KrMessage& message : stored) {
            if (message.isUnreadFlag())
                unreadStored << QString::fromStdString(message.getId());
            // Texts only: a message of attachments alone has nothing to show here.
            if (message.getText().empty())
                continue;
            const QString from = QString::fromStdString(message.getFromEndpoint());
            // The time it was written; a store without one has only the time of its last change.
            const std::uint64_t secs = message.getInitialTimeSecs() ? message.getInitialTimeSecs()
                                                                    : message.getUpdateTimeSecs();
            history << Controllers::ChatInterface::HistoryEntry{
                QString::fromStdString(message.getId()), numberKey(from) == own ? QString() : from,
                QString::fromStdString(message.getText()), QDateTime::fromSecsSinceEpoch(static_cast<qint64>(secs))};
        }
        QMetaObject::invokeMethod(
            this,
            [this, guarded, history, shown, unread, unreadStored] {
                if (!guarded)
                    return;
                // The chat shows them: those still unread (one came after the conversation was
                // marked read as it opened) are read as arrivals are.
                for (const QString& id : unreadStored) {
                    if (guarded->isChatWindowActive())
                        markMessageAsRead(id);
                    else if (!unread->contains(id))
                        unread->append(id);
                }
                QList<Controllers::ChatInterface::HistoryEntry> unseen;
                for (Controllers::ChatInterface::HistoryEntry entry : history) {
                    // Marking a message read changes it: it keeps the time it was first shown with.
                    const auto first = m_MessageTimes.constFind(entry.id);
                    if (first != m_MessageTimes.constEnd())
                        entry.time = *first;
                    else
                        m_MessageTimes.insert(entry.id, entry.time);
                    if (!shown->contains(entry.id)) {
                        shown->insert(entry.id);
                        unseen << entry;
                    }
                }
                std::stable_sort(unseen.begin(), unseen.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
                guarded->setHistory(unseen);
            },
            Qt::QueuedConnection);
    });
}

void KrMessageHandler::sendTyping(const QString& conversationId, bool typing)
{
    if (!usesLibrary())
        return;
    Msg::IKrMessagingClient* client = m_Library->client;
    const std::string id = text(conversationId);
    run([client, id, typing] {
        if (typing)
            client->sendTypingStartedAsync(id).get();
        else
            client->sendTypingStoppedAsync(id).get();
    });
}

void KrMessageHandler::deleteConversation(const QString& conversationId)
{
    m_Calls << QStringLiteral("deleteConversation ") + conversationId;
    if (!usesLibrary())
        return;
    Msg::IKrMessagingClient* client = m_Library->client;
    const std::string id = text(conversationId);
    run([client, id] { client->deleteConversationAsync(id).get(); });
}

void KrMessageHandler::addAttachment(const KorvelMessaging::Data::KrAttachment& attachment, const QByteArray& content)
{
    m_Attachments.insert(QString::fromStdString(attachment.getId()), Stored{attachment, content});
}

KorvelMessaging::Data::KrAttachment KrMessageHandler::getAttachment(const QString& id) const
{
    if (usesLibrary()) {
        try {
            return m_Library->client->getAttachmentAsync(text(id)).get();
        } catch (const std::exception& e) {
            qCWarning(appUi).noquote() << "messaging library: attachment" << id << e.what();
            return KorvelMessaging::Data::KrAttachment();
        }
    }
    const auto found = m_Attachments.constFind(id);
    return found == m_Attachments.constEnd() ? KorvelMessaging::Data::KrAttachment() : found->record;
}

QByteArray KrMessageHandler::getAttachmentContent(const QString& id) const
{
    if (usesLibrary()) {
        try {
            const auto bytes = m_Library->client->getAttachmentContentAsync(text(id)).get();
            return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
        } catch (const std::exception& e) {
            qCWarning(appUi).noquote() << "messaging library: attachment content" << id << e.what();
            return QByteArray();
        }
    }
    return m_Attachments.value(id).content;
}

QByteArray KrMessageHandler::decryptAttachment(KorvelMessaging::Data::KrAttachment attachment)
{
    const QString id = QString::fromStdString(attachment.getId());
    m_Calls << QStringLiteral("decryptAttachment ") + id;
    if (usesLibrary()) {
        const QByteArray content = getAttachmentContent(id);
        QFile file(QString::fromStdString(attachment.getPath()));
        if (content.isEmpty() || attachment.getPath().empty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(content) != content.size())
            return QByteArray();
        return content;
    }
    const auto found = m_Attachments.constFind(id);
    if (found == m_Attachments.constEnd() || attachment.getPath().empty())
        return QByteArray();
    QFile file(QString::fromStdString(attachment.getPath()));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(found->content) != found->content.size())
        return QByteArray();
    return found->content;
}

QString KrMessageHandler::getConversationId(const QString& number) const
{
    const QString conversation = m_ConversationOfNumber.value(numberKey(number));
    if (usesLibrary() && !conversation.isEmpty())
        return conversation;
    return QStringLiteral("conv:") + Utils::PhoneNumberParser::normalizePhoneNumber(number);
}

bool KrMessageHandler::holdsConversation(const QString& number) const
{
    return usesLibrary() && m_ConversationOfNumber.contains(numberKey(number));
}

bool KrMessageHandler::markAllMessagesReadForConversation(const QString& conversationId)
{
    m_Calls << QStringLiteral("markAllMessagesReadForConversation ") + conversationId;
    m_MarkedRead << conversationId;
    if (usesLibrary()) {
        Msg::IKrMessagingClient* client = m_Library->client;
        const std::string id = text(conversationId);
        run([client, id] { client->markAllMessagesReadForConversationAsync(id).get(); });
    }
    return true;
}

bool KrMessageHandler::markMessageAsRead(const QString& messageId)
{
    m_Calls << QStringLiteral("markMessageAsRead ") + messageId;
    if (usesLibrary()) {
        Msg::IKrMessagingClient* client = m_Library->client;
        const std::string id = text(messageId);
        run([client, id] { client->markMessageReadAsync(id).get(); });
    }
    return true;
}

} // namespace Communications
} // namespace Ulm
