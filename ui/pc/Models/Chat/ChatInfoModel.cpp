/*
 * Turns chat events that arrive through slots into rich-text lines and offers them as a list
 * model. Slots that name someone pass the name through boldName() and add the local time; the text
 * then goes through addLine() to addOrUpdateInfoMessage(), the one place where a line enters the
 * list. For the sharing slots, nameOf() first turns a participant id into a display name. The
 * lines are heap objects that this model owns and frees.
 */
#include "ui/pc/Models/Chat/ChatInfoModel.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Utils/I18N.h"

#include <QUrl>

namespace Models {
namespace Chat {
namespace {

QString stamp()
{
    return I18N::formatTimeNoSeconds(QTime::currentTime());
}

} // namespace

ChatInfoModel::ChatInfoModel(Ulm::Controllers::CommunicationSession* session,
                             QSharedPointer<Ulm::Contacts::Contacts> contacts, QObject* parent)
    : QAbstractListModel(parent), m_CommunicationSession(session), m_Contacts(std::move(contacts))
{
}

ChatInfoModel::~ChatInfoModel()
{
    // The list holds plain pointers, so dropping it alone would leak the lines.
    qDeleteAll(m_InfoMessages);
}

int ChatInfoModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_InfoMessages.size();
}

QVariant ChatInfoModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (!index.isValid() || row < 0 || row >= m_InfoMessages.size())
        return {};
    const InfoMessage* line = m_InfoMessages.at(row);
    switch (role) {
    case Qt::DisplayRole:
    case TextRole:
        return line->text;
    case TimeRole:
        return line->time;
    case UtcTimeRole:
        return line->utcTime;
    case ShowReadMoreLinkRole:
        return line->showReadMoreLink;
    case UnsupportedFeatureRole:
        return line->unsupportedFeature;
    default:
        return {};
    }
}

QHash<int, QByteArray> ChatInfoModel::roleNames() const
{
    // Starts from the base names, so the standard Qt roles stay known by name. MessageModel merges
    // the result into its own table.
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(ShowReadMoreLinkRole, "showReadMoreLink");
    return names;
}

void ChatInfoModel::addOrUpdateInfoMessage(const QString& text, const QDateTime& time, const QDateTime& utcTime,
                                           bool showReadMoreLink, bool unused, const QString& key)
{
    Q_UNUSED(unused)
    // The line itself may carry names and addresses: only its place is logged.
    if (!key.isEmpty()) {
        // A linear search that stops at the first match. Lines with an empty key don't get here,
        // so they are added each time even if their text repeats.
        for (int row = 0; row < m_InfoMessages.size(); ++row) {
            InfoMessage* line = m_InfoMessages.at(row);
            if (line->key != key)
                continue;
            line->text = text;
            line->key = key;
            line->time = time;
            line->utcTime = utcTime;
            line->showReadMoreLink = showReadMoreLink;
            line->unsupportedFeature = false;
            qCDebug(appUi) << "Information line updated, row" << row;
            const QModelIndex at = index(row);
            // An empty role list means that any role may have changed. MessageModel passes the
            // signal on with its own row offset.
            emit dataChanged(at, at, {});
            return;
        }
    }
    auto* line = new InfoMessage;
    line->text = text;
    line->key = key;
    line->time = time;
    line->utcTime = utcTime;
    line->showReadMoreLink = showReadMoreLink;
    const int row = m_InfoMessages.size();
    qCDebug(appUi) << "Information line added, row" << row;
    // The row is announced before the list grows. MessageModel turns this pair of signals into an
    // insertion of its own, so the append has to stay between them.
    beginInsertRows(QModelIndex(), row, row);
    m_InfoMessages.append(line);
    endInsertRows();
}

void ChatInfoModel::clear()
{
    beginResetModel();
    // Between deletion and clearing the list holds dangling pointers; nothing may read a row until
    // both are done. MessageModel does not follow this model's reset signals, so its
    // deleteHistory() puts a reset of its own around this call.
    qDeleteAll(m_InfoMessages);
    m_InfoMessages.clear();
    endResetModel();
}

bool ChatInfoModel::isDirectionControl(QChar c)
{
    const ushort u = c.unicode();
    // The ranges are the embeddings and overrides (202A to 202E) and the isolates (2066 to 2069);
    // the single values are the left-to-right, right-to-left and Arabic letter marks.
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F ||
           u == 0x061C;
}

QString ChatInfoModel::boldName(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    // Direction controls are dropped here, as HTML escaping would let them through and they could
    // reorder the text around the name. A name such as "A<B" comes out as "<b>A&lt;B</b>".
    for (const QChar c : name) {
        if (!isDirectionControl(c))
            shown += c;
    }
    return QStringLiteral("<b>%1</b>").arg(shown.toHtmlEscaped());
}

void ChatInfoModel::addLine(const QString& text)
{
    // The empty key makes this a new line each time, never an update.
    addOrUpdateInfoMessage(text, QDateTime::currentDateTime(), QDateTime::currentDateTimeUtc(), false, false,
                           QString());
}

QString ChatInfoModel::nameOf(const QString& participantId) const
{
    if (participantId.isEmpty())
        return QString();
    // Without a session the id is cut to its bare form by the free function, so the contact lookup
    // works either way. If no contact with a display name is found, the id is returned as it was
    // given, not the bare form.
    const QString bareJid = m_CommunicationSession ? m_CommunicationSession->getBareJid(participantId)
                                                   : Ulm::jidToBareJid(participantId);
    if (m_Contacts) {
        const Ulm::Contacts::ContactPtr contact = m_Contacts->getCreateContact(bareJid, false, false);
        if (contact && !contact->getDisplayName().isEmpty())
            return contact->getDisplayName();
    }
    return participantId;
}

void ChatInfoModel::onChatParticipantsAdded(const QStringList& names)
{
    // A join without a name has nothing to show.
    if (names.isEmpty())
        return;
    // Both values go into one arg() call, which fills the places in a single pass: a name that
    // holds "%2" is not taken for the place of the time.
    addLine(tr("%1 joined chat. %2").arg(boldName(names.first()), stamp()));
}

void ChatInfoModel::onChatParticipantRemoved(const QString& name,
                                             Ulm::Data::CommsSessionParticipant::ChatAffiliation affiliation,
                                             Ulm::Data::CommsSessionParticipant::ParticipantLeaveReason reason)
{
    const QString who = boldName(name);
    // The affiliation picks the wording. For anyone but an owner, LeaveLeft reads as "left" and
    // other reasons as "dismissed"; for an owner, LeaveServerError reads as a failed join and
    // other reasons as a declined request.
    if (affiliation != Ulm::Data::CommsSessionParticipant::AffiliationOwner) {
        if (reason == Ulm::Data::CommsSessionParticipant::LeaveLeft)
            addLine(tr("%1 left chat. %2").arg(who, stamp()));
        else
            addLine(tr("%1 was dismissed. %2").arg(who, stamp()));
    } else if (reason == Ulm::Data::CommsSessionParticipant::LeaveServerError) {
        addLine(tr("%1 failed to join your room due to a server error. %2").arg(who, stamp()));
    } else {
        addLine(tr("%1 requested to join your room, and was declined. %2").arg(who, stamp()));
    }
}

void ChatInfoModel::onGuestParticipantPending(const QString& name)
{
    addLine(tr("%1 is requesting to join your room. %2").arg(boldName(name), stamp()));
}

void ChatInfoModel::onGuestParticipantAccepted(const QString& name)
{
    onChatParticipantsAdded(QStringList{name});
}

void ChatInfoModel::onRoomClosed() {}

void ChatInfoModel::onCurrentSharerChanged(const QString& oldSharerJid, const QString& newSharerJid)
{
    if (oldSharerJid == newSharerJid)
        return;
    // An empty id gives an empty name and so no line. A start or a stop adds one line, while a
    // handover from one sharer to another adds two, the stop first.
    const QString oldName = nameOf(oldSharerJid);
    const QString newName = nameOf(newSharerJid);
    if (!oldName.isEmpty())
        addLine(tr("%1 stopped sharing. %2").arg(boldName(oldName), stamp()));
    if (!newName.isEmpty())
        addLine(tr("%1 started sharing. %2").arg(boldName(newName), stamp()));
}

void ChatInfoModel::onExternalShareStarted(const QString& inviter, const QString& joinUrl)
{
    if (inviter.isEmpty() || joinUrl.isEmpty())
        return;
    // The address comes from the peer: only a web address becomes a link the view opens.
    const QUrl url(joinUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const QString escaped = joinUrl.toHtmlEscaped();
    const bool web = url.isValid() && !url.host().isEmpty() &&
                     (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
    const QString address = web ? QStringLiteral("<a href=\"%1\">%1</a>").arg(escaped) : escaped;
    addLine(tr("%1 started sharing. %2 %3").arg(boldName(nameOf(inviter)), stamp(), address));
}

void ChatInfoModel::onShowAddUsersInfo()
{
    addLine(tr("Drag and drop contacts from the contact list to add them as participants to this chat."));
}

} // namespace Chat
} // namespace Models
