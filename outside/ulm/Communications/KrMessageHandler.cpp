#include "outside/ulm/Communications/KrMessageHandler.h"

#include "outside/ulm/Communications/LibraryModule.h"
#include "outside/ulm/Communications/LibrarySetup.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"

#include "messaging/api/Enums.h"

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

namespace {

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

// The key of a conversation's people (besides the user): their number keys, sorted.
QString peopleKey(const QStringList& numbers)
{
    QStringList keys;
    for (const QString& number : numbers)
        keys << numberKey(number);
    keys.sort();
    keys.removeDuplicates();
    return keys.join(QLatin1Char(','));
}

// The library makes one client of each type per process: one handler at a time holds it.
const QObject* libraryHolder = nullptr;

} // namespace

KrMessageHandler::KrMessageHandler(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<Ulm::Data::MessageWithContext::Data>("Ulm::Data::MessageWithContext::Data");
    qRegisterMetaType<ChatSummary>();
    qRegisterMetaType<QList<ChatSummary>>();
    // The conversations of each list loaded by their people, for the chats opened with their
    // numbers (connected first, so this runs before anyone else hears of the list).
    connect(this, &KrMessageHandler::chatsLoaded, this, [this](const QList<ChatSummary>& chats) {
        m_ConversationOfNumber.clear();
        m_HeldConversations.clear();
        for (const ChatSummary& chat : chats) {
            m_HeldConversations.insert(chat.id);
            if (!chat.numbers.isEmpty())
                m_ConversationOfNumber.insert(peopleKey(chat.numbers), chat.id);
        }
    });
}

KrMessageHandler::~KrMessageHandler()
{
    stopLibrary();
}

bool KrMessageHandler::usesLibrary() const
{
    return m_Library != nullptr || m_Waiting != nullptr;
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
    QString why;
    std::unique_ptr<Library> library = LibraryModule::makeMessaging(this, setup, &why);
    if (!library) {
        if (!why.isEmpty()) {
            qCWarning(appUi).noquote() << "messaging library: no client:" << why;
            emit libraryFailed(QStringLiteral("Messaging unavailable: ") + why);
        }
        return false;
    }
    m_OwnNumber = setup.ownNumber;
    m_Library = std::move(library);
    libraryHolder = this;
    m_Library->provision();
    return true;
}

void KrMessageHandler::startLibraryWhenLoaded(const LibrarySetup& setup)
{
    if (LibraryModule::isLoaded()) {
        startLibrary(setup);
        return;
    }
    stopLibrary();
    m_Waiting = std::make_unique<LibrarySetup>(setup);
    LibraryModule::whenLoaded(this, [this] { startWaiting(); });
}

void KrMessageHandler::startWaiting()
{
    if (!m_Waiting)
        return;
    const std::unique_ptr<LibrarySetup> setup = std::move(m_Waiting);
    const bool reload = std::exchange(m_ReloadWanted, false);
    if (startLibrary(*setup) && reload)
        reloadChats();
}

KrMessageHandler::Library* KrMessageHandler::library()
{
    startWaiting();
    return m_Library.get();
}

void KrMessageHandler::stopLibrary()
{
    m_Waiting.reset();
    m_ReloadWanted = false;
    if (!m_Library)
        return;
    m_Tasks.waitForDone();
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
    // The client that waits for the module loads its conversations as it starts.
    if (m_Waiting) {
        m_ReloadWanted = true;
        return;
    }
    if (!m_Library)
        return;
    m_Library->reloadChats(digits(m_OwnNumber));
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
    Library* client = library();
    if (!client)
        return QString();
    return client->send(text, recipients);
}

void KrMessageHandler::attachChat(Controllers::ChatInterface* chat, const QString& number)
{
    if (!number.isEmpty())
        attachChat(chat, QStringList{number});
}

void KrMessageHandler::attachChat(Controllers::ChatInterface* chat, const QStringList& numbers)
{
    if (!chat || numbers.isEmpty())
        return;
    auto sent = std::make_shared<QSet<QString>>();
    connect(chat, &Controllers::ChatInterface::messageSent, this, [this, chat, numbers, sent](const QString& text) {
        const QString id = sendChat(text, numbers);
        if (id.isEmpty()) {
            emit chat->messageStateChanged(QString(), static_cast<int>(KorvelMessaging::Enums::SendMessageState::Failed));
            return;
        }
        sent->insert(id);
    });
    connect(this, &KrMessageHandler::sendStateChanged, chat, [chat, sent](const QString& id, int state) {
        if (sent->contains(id))
            emit chat->messageStateChanged(id, state);
    });
    // A message the user deletes in the chat goes from the library's store too.
    connect(chat, &Controllers::ChatInterface::messageDeleted, this, [this](const QString& id) {
        m_Calls << QStringLiteral("deleteMessage ") + id;
        if (Library* client = library())
            client->deleteMessage(id);
    });

    const QString conversation = m_ConversationOfNumber.value(peopleKey(numbers));
    Library* client = conversation.isEmpty() ? nullptr : library();
    if (!client)
        return;
    chat->setIdentity(conversation, chat->contactName(), chat->contactAddress(), chat->chatPhoneNumber());
    // The messages the chat shows, by id: a message the history and an arrival both carry shows once.
    auto shown = std::make_shared<QSet<QString>>();
    // Shown while the chat's window is not the active one; read once it is.
    auto unread = std::make_shared<QStringList>();
    const auto seen = [this, chat, unread](const QString& id) {
        if (chat->isChatWindowActive())
            markMessageAsRead(id);
        else if (!unread->contains(id))
            unread->append(id);
    };
    connect(this, &KrMessageHandler::krConversationLoaded, chat,
            [chat, conversation, sent, shown, seen](const Ulm::Data::MessageWithContext::Data& data) {
                if (data.conversationId != conversation || sent->contains(data.messageId)
                    || shown->contains(data.messageId))
                    return;
                shown->insert(data.messageId);
                chat->receive(data.text, false, data.sender);
                seen(data.messageId);
            });
    connect(chat, &Controllers::ChatInterface::chatWindowActiveChanged, this, [this, unread](bool active) {
        if (!active)
            return;
        for (const QString& id : std::exchange(*unread, {}))
            markMessageAsRead(id);
    });
    const QString own = numberKey(m_OwnNumber);
    const QPointer<Controllers::ChatInterface> guarded(chat);
    client->loadMessages(conversation, [this, guarded, own, shown, seen](const QList<StoredChatMessage>& stored) {
        if (!guarded)
            return;
        QList<Controllers::ChatInterface::HistoryEntry> history;
        for (const StoredChatMessage& message : stored) {
            // The chat shows it: one still unread (it came after the conversation was marked read
            // as it opened) is read as an arrival is.
            if (message.unread)
                seen(message.id);
            // Texts only: a message of attachments alone has nothing to show here.
            if (message.text.isEmpty() || shown->contains(message.id))
                continue;
            shown->insert(message.id);
            // Marking a message read changes it: it keeps the time it was first shown with.
            const auto first = m_MessageTimes.constFind(message.id);
            const QDateTime time = first != m_MessageTimes.constEnd() ? *first : message.time;
            m_MessageTimes.insert(message.id, time);
            history << Controllers::ChatInterface::HistoryEntry{
                message.id, numberKey(message.from) == own ? QString() : message.from, message.text, time};
        }
        std::stable_sort(history.begin(), history.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        guarded->setHistory(history);
    });
}

void KrMessageHandler::sendTyping(const QString& conversationId, bool typing)
{
    if (Library* client = library())
        client->sendTyping(conversationId, typing);
}

void KrMessageHandler::deleteConversation(const QString& conversationId)
{
    m_Calls << QStringLiteral("deleteConversation ") + conversationId;
    if (Library* client = library())
        client->deleteConversation(conversationId);
}

void KrMessageHandler::addAttachment(const KorvelMessaging::Data::KrAttachment& attachment, const QByteArray& content)
{
    m_Attachments.insert(QString::fromStdString(attachment.getId()), Stored{attachment, content});
}

KorvelMessaging::Data::KrAttachment KrMessageHandler::getAttachment(const QString& id) const
{
    if (Library* client = const_cast<KrMessageHandler*>(this)->library())
        return client->attachment(id);
    const auto found = m_Attachments.constFind(id);
    return found == m_Attachments.constEnd() ? KorvelMessaging::Data::KrAttachment() : found->record;
}

QByteArray KrMessageHandler::getAttachmentContent(const QString& id) const
{
    if (Library* client = const_cast<KrMessageHandler*>(this)->library())
        return client->attachmentContent(id);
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
    const QString conversation = m_ConversationOfNumber.value(peopleKey({number}));
    if (usesLibrary() && !conversation.isEmpty())
        return conversation;
    return QStringLiteral("conv:") + Utils::PhoneNumberParser::normalizePhoneNumber(number);
}

bool KrMessageHandler::holdsConversation(const QString& number) const
{
    return usesLibrary() && m_ConversationOfNumber.contains(peopleKey({number}));
}

bool KrMessageHandler::markAllMessagesReadForConversation(const QString& conversationId)
{
    m_Calls << QStringLiteral("markAllMessagesReadForConversation ") + conversationId;
    m_MarkedRead << conversationId;
    // A conversation the library does not hold yet (a first message to a number is on its way)
    // has nothing to mark.
    if (Library* client = m_HeldConversations.contains(conversationId) ? library() : nullptr)
        client->markAllRead(conversationId);
    return true;
}

bool KrMessageHandler::markMessageAsRead(const QString& messageId)
{
    m_Calls << QStringLiteral("markMessageAsRead ") + messageId;
    if (Library* client = library())
        client->markRead(messageId);
    return true;
}

} // namespace Communications
} // namespace Ulm
