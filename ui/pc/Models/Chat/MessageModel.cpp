#include "ui/pc/Models/Chat/MessageModel.h"

#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/LoggingCategories.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeDatabase>
#include <QUrl>

namespace Models {
namespace Chat {
namespace {

// Kinds of received files that the desktop may open without asking.
const QStringList& safeExtensions()
{
    static const QStringList list{"png", "jpg", "jpeg", "gif", "bmp", "wav", "mp3", "ogg",
                                  "amr", "mp4", "mov", "mpeg", "pdf", "txt"};
    return list;
}

bool isBidiControl(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F ||
           u == 0x061C;
}

// Where a link that starts at text[i] ends: at white space or a character that cannot be part of a
// link in running text.
int linkEnd(const QString& text, int i)
{
    int end = i;
    while (end < text.size()) {
        const QChar c = text.at(end);
        if (c.isSpace() || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('"'))
            break;
        ++end;
    }
    // Trailing punctuation belongs to the sentence.
    while (end > i && QStringLiteral(".,;:!?)'").contains(text.at(end - 1)))
        --end;
    return end;
}

int linkStart(const QString& text, int i)
{
    // Only at a word start.
    if (i > 0 && (text.at(i - 1).isLetterOrNumber() || text.at(i - 1) == QLatin1Char('/')))
        return 0;
    for (const char* prefix : {"https://", "http://", "mailto:", "www."}) {
        if (text.midRef(i).startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
            return int(qstrlen(prefix));
    }
    return 0;
}

} // namespace

MessageModel::MessageModel(Ulm::Controllers::ChatInterface* chat, QObject* parent)
    : QAbstractListModel(parent), m_Chat(chat)
{
    if (!chat)
        return;
    connect(chat, &Ulm::Controllers::ChatInterface::messageReceived, this, [this] {
        const bool fileTransfer = m_Chat && m_Chat->isLastFileTransferNewer();
        const QString text = m_Chat ? m_Chat->getText() : QString();
        const QString sender = m_Chat ? m_Chat->contactAddress() : QString();
        append(text, true, fileTransfer);
        if (fileTransfer)
            emit incomingFTMessage(sender, text, 0);
        else
            emit incomingMessage(text, sender);
    });
    connect(chat, &Ulm::Controllers::ChatInterface::messageSent, this, [this](const QString& text) {
        append(text, false, false);
        emit outgoingMessage(text);
    });
    connect(chat, &Ulm::Controllers::ChatInterface::fileSent, this,
            [this](const QString& path) { append(path, false, true); });
}

int MessageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Rows.size();
}

QVariant MessageModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Rows.size())
        return {};
    const Row& row = m_Rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return display(row);
    case TextRole:
        return row.text;
    case MessageIdRole:
        return row.id;
    case TimeRole:
        return row.time;
    case IncomingRole:
        return row.incoming;
    case FileTransferRole:
        return row.fileTransfer;
    case ItemTypeRole:
        return row.itemType;
    case SenderRole:
        return row.sender;
    case SenderContactRole:
    case ContactRole:
    case TransferRole:
        return QVariant::fromValue<QObject*>(nullptr);
    case DirectionRole:
        return row.incoming ? Incoming : Outgoing;
    case CallLogTypeRole:
        return row.callLogType;
    case ShowReadMoreLinkRole:
        return row.showReadMoreLink;
    default:
        return {};
    }
}

QHash<int, QByteArray> MessageModel::roleNames() const
{
    return {{Qt::DisplayRole, "display"},
            {MessageIdRole, "messageId"},
            {TextRole, "text"},
            {TimeRole, "timestamp"},
            {IncomingRole, "incoming"},
            {FileTransferRole, "fileTransfer"},
            {ItemTypeRole, "itemType"},
            {SenderRole, "sender"},
            {SenderContactRole, "senderContact"},
            {ContactRole, "contact"},
            {DirectionRole, "direction"},
            {CallLogTypeRole, "callLogTypeRole"},
            {ShowReadMoreLinkRole, "showReadMoreLink"},
            {TransferRole, "transfer"}};
}

void MessageModel::loadRecentMessages()
{
    ++m_Loads;
    if (m_Chat && m_Rows.isEmpty()) {
        for (const Ulm::Controllers::ChatInterface::HistoryEntry& entry : m_Chat->history())
            appendMessage(entry.id, entry.sender, entry.text, entry.time, !entry.sender.isEmpty());
    }
    emit krwMessageProcesseDone();
}

void MessageModel::setMaxMessageLength(int length)
{
    if (length == m_MaxMessageLength)
        return;
    m_MaxMessageLength = length;
    emit maxMessageLengthChanged();
}

QStringList MessageModel::parseExtensionList(const QString& text)
{
    QStringList extensions;
    QString current;
    const auto flush = [&] {
        QString e = current.trimmed().toLower();
        current.clear();
        while (e.startsWith(QLatin1Char('*')) || e.startsWith(QLatin1Char('.')))
            e.remove(0, 1);
        if (!e.isEmpty() && !extensions.contains(e))
            extensions << e;
    };
    for (const QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char(';') || c.isSpace())
            flush();
        else
            current += c;
    }
    flush();
    return extensions;
}

void MessageModel::setProhibitedExtensions(const QStringList& extensions)
{
    m_Prohibited.clear();
    for (const QString& e : extensions)
        m_Prohibited << parseExtensionList(e);
}

bool MessageModel::openLink(const QString& link) const
{
    const QUrl url = QUrl::fromUserInput(link.trimmed());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https") &&
                           scheme != QLatin1String("mailto"))) {
        qCWarning(appUi).noquote() << QStringLiteral("Link not opened, scheme not allowed: ") + scheme;
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool MessageModel::isSafeToOpen(const QString& path) const
{
    const QFileInfo info(path);
    const QString extension = info.suffix().toLower();
    if (!info.isFile() || extension.isEmpty() || !safeExtensions().contains(extension) ||
        m_Prohibited.contains(extension))
        return false;
    // The sender names the type; the content must agree with the extension.
    const QMimeDatabase db;
    const QMimeType byName = db.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    const QMimeType byContent = db.mimeTypeForFile(info, QMimeDatabase::MatchContent);
    return byName.isValid() && byContent.isValid() &&
           (byContent == byName || byContent.inherits(byName.name()) || byName.inherits(byContent.name()));
}

bool MessageModel::openAttachment(const QString& path, bool confirmed) const
{
    const QFileInfo info(path);
    if (!info.isFile() || m_Prohibited.contains(info.suffix().toLower())) {
        qCWarning(appUi) << "Attachment not opened: missing or prohibited type";
        return false;
    }
    if (!confirmed && !isSafeToOpen(path))
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(info.absoluteFilePath()));
}

QString MessageModel::messageHtml(const QString& text)
{
    QString html;
    html.reserve(text.size() + 16);
    const auto appendEscaped = [&html](QChar c) {
        if (isBidiControl(c))
            return;
        switch (c.unicode()) {
        case '<': html += QLatin1String("&lt;"); break;
        case '>': html += QLatin1String("&gt;"); break;
        case '&': html += QLatin1String("&amp;"); break;
        case '"': html += QLatin1String("&quot;"); break;
        case '\n': html += QLatin1String("<br>"); break;
        case '\r': break;
        default: html += c; break;
        }
    };
    int i = 0;
    while (i < text.size()) {
        const int prefix = linkStart(text, i);
        if (prefix > 0) {
            const int end = linkEnd(text, i);
            if (end > i + prefix) {
                // Invisible characters never reach the link target.
                QString target;
                for (int k = i; k < end; ++k) {
                    const QChar c = text.at(k);
                    if (!isBidiControl(c) && !(c.unicode() >= 0x200B && c.unicode() <= 0x200D) && c.unicode() != 0xFEFF)
                        target += c;
                }
                const QString href = target.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
                                         ? QStringLiteral("http://") + target
                                         : target;
                html += QStringLiteral("<a href=\"") + href.toHtmlEscaped() + QStringLiteral("\">");
                for (int k = i; k < end; ++k)
                    appendEscaped(text.at(k));
                html += QLatin1String("</a>");
                i = end;
                continue;
            }
        }
        appendEscaped(text.at(i));
        ++i;
    }
    return html;
}

QString MessageModel::display(const Row& row) const
{
    if (row.itemType == TypeInfoMessage)
        return row.text;
    QJsonObject object;
    object.insert(QStringLiteral("message"), messageHtml(row.text));
    object.insert(QStringLiteral("status"), row.status);
    object.insert(QStringLiteral("deletingStatus"), row.deletingStatus);
    if (!row.attachments.isEmpty())
        object.insert(QStringLiteral("attachmentlist"), QJsonArray::fromVariantList(row.attachments));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

void MessageModel::onVideoCallDowngraded()
{
    ++m_VideoDowngrades;
}

void MessageModel::onNoResourcesSupportingFileTransferFound()
{
    ++m_FileTransferRefusals;
}

void MessageModel::append(const QString& text, bool incoming, bool fileTransfer)
{
    Row r;
    r.id = QString::number(m_NextId++);
    r.text = text;
    r.time = QDateTime::currentDateTimeUtc();
    r.incoming = incoming;
    r.fileTransfer = fileTransfer;
    r.sender = incoming && m_Chat ? m_Chat->contactAddress() : QString();
    if (fileTransfer) {
        const QFileInfo info(text);
        r.text.clear();
        r.attachments << QVariantMap{{QStringLiteral("attachmentId"), r.id},
                                     {QStringLiteral("filename"), info.fileName()},
                                     {QStringLiteral("fullpath"), text},
                                     {QStringLiteral("filesize"), QString()},
                                     {QStringLiteral("mimetype"), QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension).name()},
                                     {QStringLiteral("status"), QStringLiteral("attachment added")},
                                     {QStringLiteral("progress"), 100}};
    }
    appendRow(r);
}

void MessageModel::appendMessage(const QString& id, const QString& sender, const QString& text, const QDateTime& time,
                                 bool incoming, const QVariantList& attachments, int callLogType)
{
    Row r;
    r.id = id.isEmpty() ? QString::number(m_NextId++) : id;
    r.sender = sender;
    r.text = text;
    r.time = time.isValid() ? time : QDateTime::currentDateTimeUtc();
    r.incoming = incoming;
    r.attachments = attachments;
    r.callLogType = callLogType;
    appendRow(r);
}

void MessageModel::appendInfoMessage(const QString& html, bool showReadMoreLink)
{
    Row r;
    r.id = QString::number(m_NextId++);
    r.itemType = TypeInfoMessage;
    r.text = html;
    r.time = QDateTime::currentDateTimeUtc();
    r.showReadMoreLink = showReadMoreLink;
    appendRow(r);
}

void MessageModel::appendRow(Row row)
{
    const int at = m_Rows.size();
    beginInsertRows(QModelIndex(), at, at);
    m_Rows.append(std::move(row));
    endInsertRows();
}

int MessageModel::rowOf(const QString& messageId) const
{
    for (int i = 0; i < m_Rows.size(); ++i)
        if (m_Rows.at(i).id == messageId)
            return i;
    return -1;
}

void MessageModel::setDeleting(const QString& messageId)
{
    const int row = rowOf(messageId);
    if (row < 0)
        return;
    m_Rows[row].deletingStatus = QStringLiteral("DELETING");
    emit dataChanged(index(row), index(row), {Qt::DisplayRole});
}

void MessageModel::setStatus(const QString& messageId, const QString& status)
{
    const int row = rowOf(messageId);
    if (row < 0)
        return;
    m_Rows[row].status = status;
    emit dataChanged(index(row), index(row), {Qt::DisplayRole});
}

} // namespace Chat
} // namespace Models
