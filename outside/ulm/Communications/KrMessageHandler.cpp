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
#include <QSet>
#include <QTimer>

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

// The library makes one client of each type per process: one handler at a time holds it.
const QObject* libraryHolder = nullptr;

} // namespace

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
    return m_Library != nullptr;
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

void KrMessageHandler::stopLibrary()
{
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
    if (!usesLibrary())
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
    if (!usesLibrary())
        return QString();
    return m_Library->send(text, recipients);
}

void KrMessageHandler::attachChat(Controllers::ChatInterface* chat, const QString& number)
{
    if (!chat || number.isEmpty())
        return;
    auto sent = std::make_shared<QSet<QString>>();
    connect(chat, &Controllers::ChatInterface::messageSent, this, [this, chat, number, sent](const QString& text) {
        const QString id = sendChat(text, {number});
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
}

void KrMessageHandler::sendTyping(const QString& conversationId, bool typing)
{
    if (!usesLibrary())
        return;
    m_Library->sendTyping(conversationId, typing);
}

void KrMessageHandler::deleteConversation(const QString& conversationId)
{
    m_Calls << QStringLiteral("deleteConversation ") + conversationId;
    if (!usesLibrary())
        return;
    m_Library->deleteConversation(conversationId);
}

void KrMessageHandler::addAttachment(const KorvelMessaging::Data::KrAttachment& attachment, const QByteArray& content)
{
    m_Attachments.insert(QString::fromStdString(attachment.getId()), Stored{attachment, content});
}

KorvelMessaging::Data::KrAttachment KrMessageHandler::getAttachment(const QString& id) const
{
    if (usesLibrary())
        return m_Library->attachment(id);
    const auto found = m_Attachments.constFind(id);
    return found == m_Attachments.constEnd() ? KorvelMessaging::Data::KrAttachment() : found->record;
}

QByteArray KrMessageHandler::getAttachmentContent(const QString& id) const
{
    if (usesLibrary())
        return m_Library->attachmentContent(id);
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
    return QStringLiteral("conv:") + Utils::PhoneNumberParser::normalizePhoneNumber(number);
}

bool KrMessageHandler::markAllMessagesReadForConversation(const QString& conversationId)
{
    m_Calls << QStringLiteral("markAllMessagesReadForConversation ") + conversationId;
    m_MarkedRead << conversationId;
    if (usesLibrary())
        m_Library->markAllRead(conversationId);
    return true;
}

bool KrMessageHandler::markMessageAsRead(const QString& messageId)
{
    m_Calls << QStringLiteral("markMessageAsRead ") + messageId;
    if (usesLibrary())
        m_Library->markRead(messageId);
    return true;
}

} // namespace Communications
} // namespace Ulm
