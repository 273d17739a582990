#include "outside/ulm/Communications/KrMessageHandler.h"

#include "outside/ulm/Communications/LibraryModule.h"
#include "outside/ulm/Communications/LibrarySetup.h"
#include "outside/ulm/Contacts/VcardReader.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"

#include "messaging/api/Enums.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMetaMethod>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <optional>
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


QString numberKey(const QString& number)
{
    return KrMessageHandler::numberKey(number);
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

// Bounds of the kept list of deleted attachments.
constexpr int MaxDeletedAttachments = 10000;
constexpr int MaxAttachmentIdLength = 256;

// The library makes one client of each type per process: one handler at a time holds it.
const QObject* libraryHolder = nullptr;

} // namespace

KrMessageHandler::KrMessageHandler(QObject* parent) : QObject(parent)
{
    qRegisterMetaType<Ulm::Data::MessageWithContext::Data>("Ulm::Data::MessageWithContext::Data");
    qRegisterMetaType<ChatSummary>();
    qRegisterMetaType<ChatAttachment>();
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
    return adoptLibrary(std::move(library), why, setup);
}

bool KrMessageHandler::adoptLibrary(std::unique_ptr<Library> library, const QString& why, const LibrarySetup& setup)
{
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
    m_AttachmentFolder = setup.messagingFolder;
    m_DeletedAttachmentsFile = setup.messagingStoreFolder.isEmpty()
                                   ? QString()
                                   : QDir(setup.messagingStoreFolder).filePath(QStringLiteral("deleted-attachments.ini"));
    readDeletedAttachments();
    m_Library->provision();
    return true;
}

void KrMessageHandler::startLibraryWhenLoaded(const LibrarySetup& setup)
{
    stopLibrary();
    m_Waiting = std::make_unique<LibrarySetup>(setup);
    // The client is made on the handler's thread as soon as the module is in, without waiting for
    // the GUI thread, which is still busy with the opening windows then.
    if (LibraryModule::isLoaded()) {
        startWaiting();
        return;
    }
    if (!libraryHolder)
        startWaiting();
    LibraryModule::whenLoaded(this, [this] { startWaiting(); });
}

void KrMessageHandler::startWaiting()
{
    if (!m_Waiting || m_Making)
        return;
    if (libraryHolder) {
        m_Waiting.reset();
        m_ReloadWanted = false;
        emit libraryFailed(QStringLiteral("Messaging unavailable: the library is in use by another session"));
        return;
    }
    // The client opens its store (a key derivation, the store's checks) on a thread of the
    // handler's: the window that waits for its conversations goes on drawing meanwhile. A reload
    // asked for before it is made lists the conversations from that thread at once.
    auto making = std::make_shared<Making>();
    making->listWanted = std::exchange(m_ReloadWanted, false);
    m_Making = making;
    const LibrarySetup setup = *m_Waiting;
    LibraryModule::messagingMakingBegins();
    m_Tasks.run([this, making, setup] {
        // Told when this making ends, however it ends.
        struct Ends {
            ~Ends() { LibraryModule::messagingMakingEnds(); }
        };
        std::optional<Ends> ends(std::in_place);
        while (!LibraryModule::waitToMakeClients(5)) {
            if (making->abandoned)
                return;
            if (making->now)
                break;
        }
        making->library = LibraryModule::makeMessaging(this, setup, &making->why);
        ends.reset();
        // Held by the handler from takeMade on, or by the making until a stop, which waits for
        // this task before it deletes the client.
        Library* made = making->library.get();
        QMetaObject::invokeMethod(this, [this, making] { takeMade(making); }, Qt::QueuedConnection);
        if (made && !making->abandoned && making->listWanted.exchange(false))
            made->reloadChats(digits(setup.ownNumber));
    });
}

void KrMessageHandler::takeMade(const std::shared_ptr<Making>& making)
{
    // A stop, or a call that needed the client at once, took it before.
    if (m_Making != making)
        return;
    m_Making.reset();
    const std::unique_ptr<LibrarySetup> setup = std::move(m_Waiting);
    const bool reload = making->listWanted.exchange(false) || std::exchange(m_ReloadWanted, false);
    if (adoptLibrary(std::move(making->library), making->why, *setup) && reload)
        reloadChats();
}

KrMessageHandler::Library* KrMessageHandler::library()
{
    startWaiting();
    if (std::shared_ptr<Making> making = m_Making) {
        // Needed now: the client being made is waited for (the module loaded now if need be).
        making->now = true;
        m_Tasks.waitForDone();
        takeMade(making);
    }
    return m_Library.get();
}

void KrMessageHandler::stopLibrary()
{
    m_Waiting.reset();
    m_ReloadWanted = false;
    if (std::shared_ptr<Making> making = std::exchange(m_Making, {})) {
        making->abandoned = true;
        m_Tasks.waitForDone();
        making->library.reset();
    }
    if (!m_Library)
        return;
    m_Tasks.waitForDone();
    m_Library.reset();
    libraryHolder = nullptr;
    // A stopped line has no outage to tell.
    if (!m_LineNotice.isEmpty()) {
        m_LineNotice.clear();
        emit showLineNotice(QStringLiteral("Service unavailable"), QString());
    }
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
        if (m_Making)
            m_Making->listWanted = true;
        else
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

void KrMessageHandler::setLineNotice(const QString& text)
{
    if (text == m_LineNotice)
        return;
    m_LineNotice = text;
    if (text.isEmpty())
        qCInfo(appUi).noquote() << "libraries: the messaging line is up again";
    else
        qCWarning(appUi).noquote() << "libraries:" << text;
    emit showLineNotice(QStringLiteral("Service unavailable"), text);
}

void KrMessageHandler::connectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&KrMessageHandler::showLineNotice) && !m_LineNotice.isEmpty()) {
        // An outage that began before the program listened.
        QTimer::singleShot(0, this, [this] {
            if (!m_LineNotice.isEmpty())
                emit showLineNotice(QStringLiteral("Service unavailable"), m_LineNotice);
        });
        return;
    }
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
    // The user's messages of this chat, by id: the ones sent now and the stored ones it shows.
    auto sent = std::make_shared<QSet<QString>>();
    const int failed = static_cast<int>(KorvelMessaging::Enums::SendMessageState::Failed);
    connect(chat, &Controllers::ChatInterface::messageSent, this, [this, chat, numbers, sent, failed](const QString& text) {
        const QString id = sendChat(text, numbers);
        if (id.isEmpty()) {
            chat->setMessageState(QString(), failed);
            return;
        }
        sent->insert(id);
        chat->takeSentMessageId(id);
    });
    // A file attached in the composer goes out through the library as a message of its own.
    // The library's messages of each file sent so, by the id the chat shows the file by.
    auto fileMessages = std::make_shared<QHash<QString, QStringList>>();
    connect(chat, &Controllers::ChatInterface::fileAttached, this,
            [this, numbers, sent, fileMessages](const QString& attachmentId, const QString& path) {
                Library* client = library();
                if (!client)
                    return;
                const QStringList ids = client->sendFile(path, contentTypeOf(path), numbers);
                for (const QString& id : ids)
                    sent->insert(id);
                if (!ids.isEmpty())
                    fileMessages->insert(attachmentId, ids);
            });
    // A failed message sent again goes as a new message of the library; the failed one leaves
    // the library's store, and the chat's row takes the new id.
    connect(chat, &Controllers::ChatInterface::messageResendRequested, this,
            [this, chat, numbers, sent, failed](const QString& id, const QString& text) {
                const QString newId = sendChat(text, numbers);
                if (newId.isEmpty()) {
                    chat->setMessageState(id, failed);
                    return;
                }
                sent->remove(id);
                sent->insert(newId);
                if (Library* client = library())
                    client->deleteMessage(id);
                chat->replaceSentMessageId(id, newId);
            });
    // The library raises each event on a thread of its own, so a message's Sending may come after
    // its Sent: a message the store took stays sent.
    auto delivered = std::make_shared<QSet<QString>>();
    connect(this, &KrMessageHandler::sendStateChanged, chat, [chat, sent, delivered](const QString& id, int state) {
        if (!sent->contains(id))
            return;
        if (state == static_cast<int>(KorvelMessaging::Enums::SendMessageState::Sent))
            delivered->insert(id);
        else if (state == static_cast<int>(KorvelMessaging::Enums::SendMessageState::Sending) && delivered->contains(id))
            return;
        chat->setMessageState(id, state);
    });
    // A message the user deletes in the chat goes from the library's store too.
    connect(chat, &Controllers::ChatInterface::messageDeleted, this, [this](const QString& id) {
        m_Calls << QStringLiteral("deleteMessage ") + id;
        if (Library* client = library())
            client->deleteMessage(id);
    });
    // A deleted attachment goes; a file sent from this chat went as a message of its own, which
    // goes from the library's store with it.
    connect(chat, &Controllers::ChatInterface::attachmentDeleted, this, [this, fileMessages](const QString& id) {
        deleteAttachment(id);
        const QStringList messages = fileMessages->take(id);
        if (Library* client = messages.isEmpty() ? nullptr : library())
            for (const QString& message : messages) {
                m_Calls << QStringLiteral("deleteMessage ") + message;
                client->deleteMessage(message);
            }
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
                chat->receiveStored(data.messageId, data.text, data.sender);
                seen(data.messageId);
            });
    // An attachment comes after its message: the message's row shows it then.
    connect(this, &KrMessageHandler::attachmentArrived, chat, [this, chat, shown](const ChatAttachment& attachment) {
        if (shown->contains(attachment.messageId) && !m_DeletedAttachments.contains(attachment.id))
            chat->addAttachment(attachment.messageId, attachmentEntry(attachment));
    });
    connect(chat, &Controllers::ChatInterface::chatWindowActiveChanged, this, [this, unread](bool active) {
        if (!active)
            return;
        for (const QString& id : std::exchange(*unread, {}))
            markMessageAsRead(id);
    });
    const QString own = numberKey(m_OwnNumber);
    const QPointer<Controllers::ChatInterface> guarded(chat);
    client->loadMessages(conversation, [this, guarded, own, shown, seen, sent](const QList<StoredChatMessage>& stored) {
        if (!guarded)
            return;
        QList<Controllers::ChatInterface::HistoryEntry> history;
        for (const StoredChatMessage& message : stored) {
            // The chat shows it: one still unread (it came after the conversation was marked read
            // as it opened) is read as an arrival is.
            if (message.unread)
                seen(message.id);
            QVariantList attachments;
            for (const ChatAttachment& attachment : message.attachments)
                if (!m_DeletedAttachments.contains(attachment.id))
                    attachments << attachmentEntry(attachment);
            if ((message.text.isEmpty() && attachments.isEmpty()) || shown->contains(message.id))
                continue;
            shown->insert(message.id);
            // Marking a message read changes it: it keeps the time it was first shown with.
            const auto first = m_MessageTimes.constFind(message.id);
            const QDateTime time = first != m_MessageTimes.constEnd() ? *first : message.time;
            m_MessageTimes.insert(message.id, time);
            const bool mine = numberKey(message.from) == own;
            // The user's own stored messages show their send state, and follow it from here on
            // (one an earlier run left unsent goes when the line is up).
            if (mine)
                sent->insert(message.id);
            history << Controllers::ChatInterface::HistoryEntry{message.id, mine ? QString() : message.from,
                                                                message.text, time, attachments,
                                                                mine ? message.sendState : 0};
        }
        std::stable_sort(history.begin(), history.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
        guarded->setHistory(history);
    });
}

QString KrMessageHandler::numberKey(const QString& number)
{
    const QString only = digits(number);
    return only.size() == 11 && only.startsWith(QLatin1Char('1')) ? only.mid(1) : only;
}

void KrMessageHandler::searchMessages(const QString& needle, const QSet<QString>& numberKeys, int maxResults,
                                      std::function<void(const QList<FoundChatMessage>&)> done)
{
    Library* client = library();
    if (!client) {
        QTimer::singleShot(0, this, [done] { done({}); });
        return;
    }
    const QPointer<KrMessageHandler> guarded(this);
    client->searchMessages(needle, numberKeys, digits(m_OwnNumber), maxResults,
                           [guarded, done](const QList<FoundChatMessage>& found) {
                               if (guarded) {
                                   // Kept for the roads into the conversations found; a long run
                                   // keeps the latest searches only.
                                   if (guarded->m_FoundConversations.size() > 4096)
                                       guarded->m_FoundConversations.clear();
                                   for (const FoundChatMessage& message : found)
                                       guarded->m_FoundConversations.insert(message.messageId, message.numbers);
                               }
                               done(found);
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
    // A file the user sent is known here by the id its chat shows it by.
    const auto found = m_Attachments.constFind(id);
    if (found != m_Attachments.constEnd())
        return found->record;
    if (Library* client = const_cast<KrMessageHandler*>(this)->library())
        return client->attachment(id);
    return KorvelMessaging::Data::KrAttachment();
}

QByteArray KrMessageHandler::getAttachmentContent(const QString& id) const
{
    if (m_DeletedAttachments.contains(id))
        return QByteArray();
    const auto found = m_Attachments.constFind(id);
    if (found != m_Attachments.constEnd())
        return found->content;
    if (Library* client = const_cast<KrMessageHandler*>(this)->library())
        return client->attachmentContent(id);
    return QByteArray();
}

void KrMessageHandler::deleteAttachment(const QString& attachmentId)
{
    m_Calls << QStringLiteral("deleteAttachment ") + attachmentId;
    if (attachmentId.isEmpty() || attachmentId.size() > MaxAttachmentIdLength)
        return;
    if (m_Attachments.remove(attachmentId) > 0 && !usesLibrary())
        return;
    Library* client = library();
    if (!client)
        return;
    const KorvelMessaging::Data::KrAttachment record = client->attachment(attachmentId);
    if (!record.getId().empty()) {
        removeAttachmentFile(QString::fromStdString(record.getPath()), QString::fromStdString(record.getFilename()));
        removeAttachmentFile(QString::fromStdString(record.getThumbnailPath()),
                             QString::fromStdString(record.getThumbnailFilename()));
    }
    if (!m_DeletedAttachments.contains(attachmentId) && m_DeletedAttachments.size() < MaxDeletedAttachments) {
        m_DeletedAttachments.insert(attachmentId);
        writeDeletedAttachments();
    }
}

bool KrMessageHandler::removeAttachmentFile(const QString& folder, const QString& name) const
{
    if (folder.isEmpty() || name.isEmpty() || m_AttachmentFolder.isEmpty())
        return false;
    const QFileInfo file(QDir(folder).filePath(name));
    const QString within = QFileInfo(m_AttachmentFolder).canonicalFilePath();
    const QString path = file.canonicalFilePath();
    // The store's record names the file; only a regular file inside the library's own folder goes.
    if (within.isEmpty() || path.isEmpty() || !file.isFile() || !path.startsWith(within + QLatin1Char('/')))
        return false;
    if (!QFile::remove(path)) {
        qCWarning(appUi).noquote() << "messaging library: the deleted attachment's file cannot be removed:" << path;
        return false;
    }
    return true;
}

void KrMessageHandler::readDeletedAttachments()
{
    m_DeletedAttachments.clear();
    if (m_DeletedAttachmentsFile.isEmpty() || !QFileInfo::exists(m_DeletedAttachmentsFile))
        return;
    // Written by this handler, still read with bounds.
    if (QFileInfo(m_DeletedAttachmentsFile).size() > 1024 * 1024) {
        qCWarning(appUi).noquote() << "messaging library: the deleted attachments' list is too large, left unread:"
                                   << m_DeletedAttachmentsFile;
        return;
    }
    QSettings file(m_DeletedAttachmentsFile, QSettings::IniFormat);
    const int size = std::min(file.beginReadArray(QStringLiteral("deleted")), MaxDeletedAttachments);
    for (int i = 0; i < size; ++i) {
        file.setArrayIndex(i);
        const QString id = file.value(QStringLiteral("id")).toString();
        if (!id.isEmpty() && id.size() <= MaxAttachmentIdLength)
            m_DeletedAttachments.insert(id);
    }
    file.endArray();
}

void KrMessageHandler::writeDeletedAttachments()
{
    if (m_DeletedAttachmentsFile.isEmpty())
        return;
    {
        QSettings file(m_DeletedAttachmentsFile, QSettings::IniFormat);
        file.clear();
        file.beginWriteArray(QStringLiteral("deleted"), m_DeletedAttachments.size());
        int i = 0;
        for (const QString& id : qAsConst(m_DeletedAttachments)) {
            file.setArrayIndex(i++);
            file.setValue(QStringLiteral("id"), id);
        }
        file.endArray();
        file.sync();
        if (file.status() != QSettings::NoError)
            qCWarning(appUi).noquote() << "messaging library: the deleted attachments cannot be written to"
                                       << m_DeletedAttachmentsFile;
    }
    QFile::setPermissions(m_DeletedAttachmentsFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void KrMessageHandler::addSentFile(const QString& attachmentId, const QString& path)
{
    const QFileInfo info(path);
    if (attachmentId.isEmpty() || !info.isFile() || info.size() > kMaximumSentFileSize)
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray content = file.read(kMaximumSentFileSize);
    const KorvelMessaging::Data::KrAttachment record(
            attachmentId.toStdString(), info.absolutePath().toStdString(), info.fileName().toStdString(),
            contentTypeOf(path).toStdString(), static_cast<uint32_t>(content.size()), std::string());
    addAttachment(record, content);
}

QString KrMessageHandler::contentTypeOf(const QString& path)
{
    const QString type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension).name();
    // The library's name of a contact card.
    return type == QLatin1String("text/x-vcard") ? QStringLiteral("text/vcard") : type;
}

QVariantMap KrMessageHandler::attachmentEntry(const ChatAttachment& attachment)
{
    QVariantMap entry{{QStringLiteral("attachmentId"), attachment.id},
                      {QStringLiteral("filename"), attachment.filename},
                      {QStringLiteral("fullpath"), QDir(attachment.path).filePath(attachment.filename)},
                      {QStringLiteral("filesize"), sizeText(attachment.size)},
                      {QStringLiteral("mimetype"), attachment.contentType == QLatin1String("text/x-vcard")
                                                           ? QStringLiteral("text/vcard")
                                                           : attachment.contentType},
                      {QStringLiteral("status"), QStringLiteral("attachment added")},
                      {QStringLiteral("progress"), 100}};
    // A card shows the name of the person it holds.
    if (attachment.contentType == QLatin1String("text/vcard") || attachment.contentType == QLatin1String("text/x-vcard")) {
        Contacts::VcardData card;
        if (Contacts::VcardReader::read(getAttachmentContent(attachment.id), &card)) {
            QString name = card.formattedName;
            if (name.isEmpty())
                name = QStringList{card.givenName, card.familyName}.join(QLatin1Char(' ')).trimmed();
            entry.insert(QStringLiteral("vcfContactName"), name);
        }
    }
    return entry;
}

QString KrMessageHandler::sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg((bytes + 512) / 1024);
    return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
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
