#include "outside/ulm/Communications/KrMessageHandler.h"

#include "outside/ulm/Utils/PhoneNumberParser.h"

#include <QFile>

namespace Ulm {
namespace Communications {

void KrMessageHandler::addAttachment(const KorvelMessaging::Data::KrAttachment& attachment, const QByteArray& content)
{
    m_Attachments.insert(QString::fromStdString(attachment.getId()), Stored{attachment, content});
}

KorvelMessaging::Data::KrAttachment KrMessageHandler::getAttachment(const QString& id) const
{
    const auto found = m_Attachments.constFind(id);
    return found == m_Attachments.constEnd() ? KorvelMessaging::Data::KrAttachment() : found->record;
}

QByteArray KrMessageHandler::getAttachmentContent(const QString& id) const
{
    return m_Attachments.value(id).content;
}

QByteArray KrMessageHandler::decryptAttachment(KorvelMessaging::Data::KrAttachment attachment)
{
    const QString id = QString::fromStdString(attachment.getId());
    m_Calls << QStringLiteral("decryptAttachment ") + id;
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
    return true;
}

bool KrMessageHandler::markMessageAsRead(const QString& messageId)
{
    m_Calls << QStringLiteral("markMessageAsRead ") + messageId;
    return true;
}

} // namespace Communications
} // namespace Ulm
