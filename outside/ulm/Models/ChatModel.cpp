/*
 * Holds a chat's messages as list rows, oldest history on top, and changes them by message id.
 * Older messages wait in m_History, unseen by views, until loadMoreMessages asks for them;
 * handOverHistory then puts them above the present rows. Methods that look up an id may therefore
 * have to search both lists, and only changes to rows are announced to views. Several methods also
 * log their call in m_Calls.
 */
#include "outside/ulm/Models/ChatModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Ulm {
namespace Models {
namespace {
// Shared by all chat models. While it is null, display() escapes the text as HTML.
ChatModel::TextFormatter g_Formatter = nullptr;
}

ChatModel::ChatModel(QObject* parent) : QAbstractListModel(parent)
{
    // Lets messages travel as arguments of queued signals, which need the type registered by name.
    qRegisterMetaType<Ulm::Data::Message::Data>("Ulm::Data::Message::Data");
}

void ChatModel::setTextFormatter(TextFormatter formatter)
{
    g_Formatter = formatter;
}

int ChatModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Messages.size();
}

// Packs what a view draws into one compact JSON text, so a change to any of these parts is a
// change of DisplayRole. Without a formatter the content a<b appears as a&lt;b. The attachmentlist
// key is left out when there are no attachments.
QString ChatModel::display(const Data::Message::Data& message) const
{
    QJsonObject object;
    object.insert(QStringLiteral("message"),
                  g_Formatter ? g_Formatter(message.getContent()) : message.getContent().toHtmlEscaped());
    object.insert(QStringLiteral("status"), message.getStatus());
    object.insert(QStringLiteral("deletingStatus"), message.getDeletingStatus());
    if (!message.getAttachments().isEmpty())
        object.insert(QStringLiteral("attachmentlist"), QJsonArray::fromVariantList(message.getAttachments()));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QVariant ChatModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_Messages.size())
        return {};
    const Data::Message::Data& m = m_Messages.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return display(m);
    case SendingStatusRole:
        return m.getSendingStatus();
    case SenderRole:
        return m.getSender();
    case LocalTimeRole:
        return m.getLocalTimestamp();
    case UtcTimeRole:
        return m.getUtcTimestamp();
    case DirectionRole:
        return m.getDirection();
    case MessageIdRole:
        return m.getId();
    case UnsupportedFeatureRole:
        return m.isUnsupportedFeature();
    case CallLogTypeRole:
        return m.getCallLogType();
    case TextRole:
        // The raw content, neither formatted nor escaped, unlike DisplayRole.
        return m.getContent();
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatModel::roleNames() const
{
    return {{Qt::DisplayRole, "display"},       {SendingStatusRole, "sendingStatus"},
            {SenderRole, "sender"},             {LocalTimeRole, "timestamp"},
            {UtcTimeRole, "utcTimestamp"},      {DirectionRole, "direction"},
            {MessageIdRole, "messageId"},       {UnsupportedFeatureRole, "unsupportedFeatureMessage"},
            {CallLogTypeRole, "callLogTypeRole"}, {TextRole, "text"}};
}

void ChatModel::setHistory(const QList<Data::Message::Data>& history)
{
    m_History = history;
    // If a request came before the history did, the rows are handed over now; otherwise they wait
    // for loadMoreMessages.
    if (m_HistoryAsked && !m_History.isEmpty()) {
        handOverHistory();
        emit messagesProcessed();
    }
}

void ChatModel::loadMoreMessages(const QString& messageId, int count)
{
    // The id and count are only logged: the whole waiting history is handed over, whatever count
    // says.
    m_Calls << QStringLiteral("loadMoreMessages %1 %2").arg(messageId).arg(count);
    m_HistoryAsked = true;
    handOverHistory();
    // Sent even when nothing was waiting, so the asker always gets an answer.
    emit messagesProcessed();
}

void ChatModel::handOverHistory()
{
    // An empty history must not get further: its last row would be -1, which beginInsertRows does
    // not accept.
    if (!m_History.isEmpty()) {
        m_Loading = true;
        emit loadingMoreHistoryChanged(true);
        const QList<Data::Message::Data> older = m_History;
        // Emptied before the insertion is announced, so a view that asks for more in response does
        // not get the same messages twice.
        m_History.clear();
        // Three older messages become rows 0 to 2, and the former row 0 becomes row 3.
        beginInsertRows(QModelIndex(), 0, older.size() - 1);
        m_Messages = older + m_Messages;
        endInsertRows();
        m_Loading = false;
        emit loadingMoreHistoryChanged(false);
    }
}

void ChatModel::setVisibleMessageIds(const QString& firstId, const QString& lastId, bool loadBackward)
{
    m_Calls << QStringLiteral("setVisibleMessageIds %1 %2 %3").arg(firstId, lastId).arg(loadBackward);
}

void ChatModel::setLastVisibleTime(const QDateTime& localTime)
{
    m_Calls << QStringLiteral("setLastVisibleTime ") + localTime.toString(Qt::ISODateWithMs);
    // Seeing the chat marks everything as read; the time itself goes only into the log.
    if (m_Unread != 0) {
        m_Unread = 0;
        emit unreadMessageCountChanged();
    }
}

void ChatModel::deleteHistory()
{
    m_Calls << QStringLiteral("deleteHistory");
    beginResetModel();
    m_Messages.clear();
    // The waiting history goes too, or the next loadMoreMessages would bring deleted messages
    // back. The unread count is left alone.
    m_History.clear();
    endResetModel();
}

void ChatModel::setMessageIdToShow(const QString& id)
{
    if (id == m_MessageIdToShow)
        return;
    m_MessageIdToShow = id;
    emit messageIdToShowChanged(id);
}

void ChatModel::addMessage(const Data::Message::Data& message)
{
    const int at = m_Messages.size();
    beginInsertRows(QModelIndex(), at, at);
    m_Messages.append(message);
    endInsertRows();
    // Sent after endInsertRows, so a listener already finds the message in its row.
    emit messageAdded(message);
    // Only incoming messages count as unread. Both values are updated before either signal, so a
    // listener to one can read the other.
    if (message.getDirection() == Data::Message::Data::Incoming) {
        m_LastReceived = message.getUtcTimestamp();
        ++m_Unread;
        emit lastMessageReceivedChanged();
        emit unreadMessageCountChanged();
    }
}

void ChatModel::setUnreadMessageCount(int count)
{
    if (count == m_Unread)
        return;
    m_Unread = count;
    emit unreadMessageCountChanged();
}

void ChatModel::removeMessages(int first, int last)
{
    // Both ends are included; a range that does not fit is ignored as a whole, not cut down.
    if (first < 0 || last < first || last >= m_Messages.size())
        return;
    beginRemoveRows(QModelIndex(), first, last);
    // erase() stops before its end, hence the + 1: first 2 and last 4 remove three messages.
    m_Messages.erase(m_Messages.begin() + first, m_Messages.begin() + last + 1);
    endRemoveRows();
}

bool ChatModel::removeMessage(const QString& messageId)
{
    bool removed = false;
    for (int i = 0; i < m_History.size(); ++i)
        if (m_History.at(i).getId() == messageId) {
            // Stepping back makes the loop check the message that has moved into this place.
            m_History.removeAt(i--);
            removed = true;
        }
    const int row = rowOf(messageId);
    if (row >= 0) {
        removeMessages(row, row);
        removed = true;
    }
    return removed;
}

bool ChatModel::removeAttachment(const QString& attachmentId, QString* emptiedMessage)
{
    // An attachment without an id reads as an empty text, so an empty id would match it.
    if (attachmentId.isEmpty())
        return false;
    for (int row = 0; row < m_Messages.size(); ++row) {
        // Works on a copy, written back only if something was removed. Only rows are searched, not
        // the waiting history.
        QVariantList attachments = m_Messages.at(row).getAttachments();
        const int before = attachments.size();
        for (int i = 0; i < attachments.size(); ++i)
            if (attachments.at(i).toMap().value(QStringLiteral("attachmentId")).toString() == attachmentId)
                attachments.removeAt(i--);
        if (attachments.size() == before)
            continue;
        // A message left with neither text nor attachments is removed altogether. Its id is handed
        // out first, as the row no longer exists afterwards; in other cases emptiedMessage is not
        // written.
        if (attachments.isEmpty() && m_Messages.at(row).getContent().isEmpty()) {
            if (emptiedMessage)
                *emptiedMessage = m_Messages.at(row).getId();
            removeMessages(row, row);
        } else {
            m_Messages[row].setAttachments(attachments);
            // No roles are named, which tells views that any of them may have changed.
            emit dataChanged(index(row), index(row));
        }
        return true;
    }
    return false;
}

// Returns whether the message was found, not whether the attachment was added: one whose id the
// message already holds is skipped and the result is still true.
bool ChatModel::addAttachment(const QString& messageId, const QVariantMap& attachment)
{
    const QString id = attachment.value(QStringLiteral("attachmentId")).toString();
    const auto add = [&id, &attachment](Data::Message::Data& message) {
        QVariantList attachments = message.getAttachments();
        for (const QVariant& held : attachments)
            if (held.toMap().value(QStringLiteral("attachmentId")).toString() == id)
                return false;
        attachments << attachment;
        message.setAttachments(attachments);
        return true;
    };
    const int row = rowOf(messageId);
    if (row >= 0) {
        if (add(m_Messages[row]))
            emit dataChanged(index(row), index(row));
        return true;
    }
    for (Data::Message::Data& stored : m_History)
        if (stored.getId() == messageId)
            return add(stored), true;
    // Reached only if the id is in neither list. A waiting message changed above needs no signal,
    // as it has no row yet.
    return false;
}

// Gives the first row with this id, or -1; waiting history is not searched.
int ChatModel::rowOf(const QString& messageId) const
{
    for (int i = 0; i < m_Messages.size(); ++i)
        if (m_Messages.at(i).getId() == messageId)
            return i;
    return -1;
}

void ChatModel::setStatus(const QString& messageId, const QString& status)
{
    const int row = rowOf(messageId);
    if (row < 0)
        return;
    m_Messages[row].setStatus(status);
    // The status is part of the JSON text, so DisplayRole is the role that changes.
    emit dataChanged(index(row), index(row), {Qt::DisplayRole});
}

void ChatModel::setSendingStatus(const QString& messageId, int status)
{
    // Waiting messages are updated silently, so they show the right status once they are handed
    // over.
    for (Data::Message::Data& stored : m_History)
        if (stored.getId() == messageId)
            stored.setSendingStatus(status);
    const int row = rowOf(messageId);
    if (row < 0 || m_Messages[row].getSendingStatus() == status)
        return;
    m_Messages[row].setSendingStatus(status);
    emit dataChanged(index(row), index(row), {SendingStatusRole});
}

void ChatModel::setMessageId(const QString& messageId, const QString& newId)
{
    for (Data::Message::Data& stored : m_History)
        if (stored.getId() == messageId)
            stored.setId(newId);
    const int row = rowOf(messageId);
    if (row < 0)
        return;
    // From here on the message is found only by its new id.
    m_Messages[row].setId(newId);
    emit dataChanged(index(row), index(row), {MessageIdRole});
}

void ChatModel::setDeleting(const QString& messageId)
{
    const int row = rowOf(messageId);
    if (row < 0)
        return;
    // Only marks the message for views through the JSON text; the row stays until it is removed.
    m_Messages[row].setDeletingStatus(QStringLiteral("DELETING"));
    emit dataChanged(index(row), index(row), {Qt::DisplayRole});
}

} // namespace Models
} // namespace Ulm
