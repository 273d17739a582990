/*
 * Joins three sources into one list of rows for a chat view: messages first, then information
 * lines, then file transfers. A row belongs to the part it falls in after the counts of the parts
 * before it are subtracted, and changes in the sources are announced with the same offsets added.
 * When the chat model is gone the list counts as empty, whatever the other two hold. The class
 * also turns message text into HTML with links, and opens links and files for the user.
 */
#include "ui/pc/Models/Chat/MessageModel.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/ChatModel.h"
#include "outside/ulm/Models/CommsSessionParticipants.h"
#include "outside/ulm/Models/FTModel.h"
#include "outside/ulm/Presence/PresenceData.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/Path.h"
#include "ui/pc/Models/Chat/ChatInfoModel.h"
#include "ui/pc/Utils/Assertions.h"
#include "outside/hx2/Core/Logging/CTraceClassScope.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLocale>
#include <QMetaEnum>
#include <QMimeDatabase>
#include <QTimer>
#include <QUrl>

namespace Models {
namespace Chat {
namespace {
// Kinds of received files that the desktop may open without asking.
const QStringList& safeExtensions()
{
    // Entries are lower case and have no dot, because isSafeToOpen() looks up a lowered suffix.
    // The list is built once, on the first call.
    static const QStringList list{"png", "jpg", "jpeg", "gif", "bmp", "wav", "mp3", "ogg",
                                  "amr", "mp4", "mov", "mpeg", "pdf", "txt"};
    return list;
}

bool isBidiControl(QChar c)
{
    // Names and message texts share one test, so both drop the same characters.
    return ChatInfoModel::isDirectionControl(c);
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

// Members are initialised in the order of their declaration, whatever the order written here. The
// information model must therefore be declared before m_Contacts, since it takes a copy of the
// contacts pointer before that pointer is moved away.
MessageModel::MessageModel(Ulm::Models::ChatModel* chatModel, Ulm::Controllers::CommunicationSession* session,
                           QObject* parent, QSharedPointer<Ulm::Contacts::Contacts> contacts)
    : QAbstractListModel(parent),
      m_ChatModel(chatModel),
      m_ChatInfoMessageModel(new ChatInfoModel(session, contacts, this)),
      m_Contacts(std::move(contacts)),
      m_MaxMessageLength(Ulm::Setting::Settings::KChatMaxMessageLength),
      m_OwnName(tr("Me"))
{
    // The core shows message texts as this program formats them.
    Ulm::Models::ChatModel::setTextFormatter(&MessageModel::messageHtml);
    // The name "Me" set above stays when there are no contacts, no contact 0, or one without a
    // display name.
    if (m_Contacts) {
        if (Ulm::Contacts::IContact* own = m_Contacts->getContact(0)) {
            if (!own->getDisplayName().isEmpty())
                m_OwnName = own->getDisplayName();
        }
    }
    // Insertions and in-place changes are what this model follows. Information lines leave their
    // model only through clear(), which deleteHistory() covers with one reset of the whole list.
    ULM_CONNECT(m_ChatInfoMessageModel, &QAbstractItemModel::rowsAboutToBeInserted, this,
                &MessageModel::onInfoModelRowsAboutToBeInserted);
    ULM_CONNECT(m_ChatInfoMessageModel, &QAbstractItemModel::rowsInserted, this,
                &MessageModel::onInfoModelRowsInserted);
    // A keyed information line changes in place; its row is announced.
    ULM_CONNECT(m_ChatInfoMessageModel, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles) {
                    if (!m_ChatModel)
                        return;
                    // Information lines start right after the messages: with 10 messages,
                    // information row 2 is row 12 here.
                    const int offset = chatRows();
                    emit dataChanged(index(offset + topLeft.row()), index(offset + bottomRight.row()), roles);
                });
    if (m_ChatModel)
        connectChatModel();
}

MessageModel::~MessageModel()
{
    qCCritical(appUi) << "~MessageModel";
}

void MessageModel::connectChatModel()
{
    Ulm::Models::ChatModel* chat = m_ChatModel.data();
    ULM_CONNECT(chat, &QAbstractItemModel::rowsAboutToBeInserted, this,
                &MessageModel::onChatModelRowsAboutToBeInserted);
    ULM_CONNECT(chat, &QAbstractItemModel::rowsInserted, this, &MessageModel::onChatModelRowsInserted);
    ULM_CONNECT(chat, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                &MessageModel::onChatModelRowsAboutToBeRemoved);
    ULM_CONNECT(chat, &QAbstractItemModel::rowsRemoved, this, &MessageModel::onChatModelRowsRemoved);
    // Both sources share the two reset handlers, as a reset of either one is shown as a reset of
    // the whole list.
    ULM_CONNECT(chat, &QAbstractItemModel::modelAboutToBeReset, this, &MessageModel::onSourceModelAboutToBeReset);
    ULM_CONNECT(chat, &QAbstractItemModel::modelReset, this, &MessageModel::onSourceModelReset);
    ULM_CONNECT(chat, &Ulm::Models::ChatModel::messageAdded, this, &MessageModel::onChatMessageAdded);
    ULM_CONNECT(chat, &QAbstractItemModel::dataChanged, this, &MessageModel::onChatModelDataChanged);
    ULM_CONNECT(chat, &Ulm::Models::ChatModel::loadingMoreHistoryChanged, this,
                &MessageModel::onLoadingMoreHistoryChanged);
    ULM_CONNECT(chat, &Ulm::Models::ChatModel::messageIdToShowChanged, this, &MessageModel::messageIdToShowChanged);
    // The hint about dragging contacts into the chat is wired up only outside this variant.
    if (!Ulm::Setting::Settings::isConvocatVariant())
        ULM_CONNECT(chat, &Ulm::Models::ChatModel::showAddUsersInfo, m_ChatInfoMessageModel,
                    &ChatInfoModel::onShowAddUsersInfo);
    ULM_CONNECT(chat, &Ulm::Models::ChatModel::lastMessageReceivedChanged, this,
                &MessageModel::lastMessageReceivedChanged);
    ULM_CONNECT(chat, &Ulm::Models::ChatModel::unreadMessageCountChanged, this,
                &MessageModel::unreadMessageCountChanged);
    ULM_CONNECT(chat, &Ulm::Models::ChatModel::messagesProcessed, this, &MessageModel::krwMessagesProcessed);
    // The core may drop the chat while the view still shows it: the rows go in one reset.
    connect(chat, &QObject::destroyed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

void MessageModel::connectFtModel()
{
    Ulm::Models::FTModel* ft = m_FtModel.data();
    ULM_CONNECT(ft, &Ulm::Models::FTModel::newFTAdded, this, &MessageModel::onFiletransferAdded);
    ULM_CONNECT(ft, &QAbstractItemModel::rowsAboutToBeInserted, this, &MessageModel::onFtModelRowsAboutToBeInserted);
    ULM_CONNECT(ft, &QAbstractItemModel::rowsInserted, this, &MessageModel::onFtModelRowsInserted);
    ULM_CONNECT(ft, &QAbstractItemModel::rowsAboutToBeRemoved, this, &MessageModel::onFtModelRowsAboutToBeRemoved);
    ULM_CONNECT(ft, &QAbstractItemModel::rowsRemoved, this, &MessageModel::onFtModelRowsRemoved);
    ULM_CONNECT(ft, &QAbstractItemModel::modelAboutToBeReset, this, &MessageModel::onSourceModelAboutToBeReset);
    ULM_CONNECT(ft, &QAbstractItemModel::modelReset, this, &MessageModel::onSourceModelReset);
    ULM_CONNECT(ft, &Ulm::Models::FTModel::unreadFTCountChanged, this, &MessageModel::unreadMessageCountChanged);
    ULM_CONNECT(ft, &QAbstractItemModel::dataChanged, this, &MessageModel::onFtModelDataChanged);
}

int MessageModel::chatRows() const
{
    // A source that is not there counts as 0 rows, so sums and offsets built from these helpers
    // hold without a check at the caller.
    return m_ChatModel ? m_ChatModel->rowCount() : 0;
}

int MessageModel::infoRows() const
{
    return m_ChatInfoMessageModel->rowCount();
}

int MessageModel::ftRows() const
{
    return m_FtModel ? m_FtModel->rowCount() : 0;
}

int MessageModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    TESSEL_ASSERT_RETURN_VALUE(m_ChatModel, 0);
    // With 10 messages, 2 information lines and 3 transfers, the rows are 0 to 9, 10 to 11 and 12
    // to 14. The handlers that announce changes must use the same order, or views would update the
    // wrong rows.
    return chatRows() + infoRows() + ftRows();
}

Ulm::Contacts::IContact* MessageModel::contactOf(const QString& senderId) const
{
    if (!m_Contacts || senderId.isEmpty())
        return nullptr;
    return m_Contacts->getCreateContact(senderId, false, false).data();
}

// The name recorded by setParticipants() comes first, then the contact's display name, and the
// sender id stands in when the name found is empty. An empty id therefore gives an empty name,
// which typersChanged() relies on to skip it.
QString MessageModel::nameOf(const QString& senderId) const
{
    QString name;
    if (Ulm::Contacts::IContact* contact = contactOf(senderId)) {
        const auto recorded = m_ParticipantNames.constFind(contact->getIntId());
        name = recorded != m_ParticipantNames.constEnd() ? recorded.value() : contact->getDisplayName();
    }
    return name.isEmpty() ? senderId : name;
}

// The caller passes the value that marks the user's own rows in its source, because the chat and
// the file-transfer model each have their own: Outgoing for messages, 1 for transfers.
QString MessageModel::senderName(const QAbstractItemModel* source, const QModelIndex& sourceIndex,
                                 int ownDirection) const
{
    if (source->data(sourceIndex, DirectionRole).toInt() == ownDirection)
        return m_OwnName;
    return nameOf(source->data(sourceIndex, SenderRole).toString());
}

QString MessageModel::senderKey(const QAbstractItemModel* source, const QModelIndex& sourceIndex,
                                int ownDirection) const
{
    // The first character tells the user's own rows from the others, whatever a sender id holds.
    if (source->data(sourceIndex, DirectionRole).toInt() == ownDirection)
        return QStringLiteral("o");
    // A sender whose id happens to be "o" gets "so", which still differs from the "o" of the
    // user's own rows.
    return QLatin1Char('s') + source->data(sourceIndex, SenderRole).toString();
}

QVariant MessageModel::data(const QModelIndex& index, int role) const
{
    TESSEL_ASSERT_RETURN_VALUE(m_ChatModel, QVariant());
    const int row = index.row();
    if (!index.isValid() || index.column() != 0 || row < 0)
        return {};
    // Both counts are read once, so that the choice of the part and the row inside it rest on the
    // same numbers.
    const int chat = chatRows();
    const int info = infoRows();
    if (row < chat) {
        const QModelIndex source = m_ChatModel->index(row, 0);
        // Roles that need contacts, the user's own name or a fixed type are answered here; the
        // default branch hands the rest to the source unchanged. Each of the three parts works
        // this way.
        switch (role) {
        case Qt::DisplayRole:
            qCDebug(appUi) << "Display role, row" << row;
            return m_ChatModel->data(source, Qt::DisplayRole).toString();
        case AvatarIdRole: {
            Ulm::Contacts::IContact* contact = contactOf(m_ChatModel->data(source, SenderRole).toString());
            // Either the contact or its presence may be missing; the avatar id is then an empty
            // string, not an invalid value.
            Ulm::Presence::PresenceData* presence = contact ? contact->getPresence() : nullptr;
            return presence ? presence->getAvatarId() : QString();
        }
        case SenderRole:
            return senderName(m_ChatModel, source, Ulm::Data::Message::Data::Outgoing);
        case SenderKeyRole:
            return senderKey(m_ChatModel, source, Ulm::Data::Message::Data::Outgoing);
        case DateStringRole:
            return QLocale::system().toString(m_ChatModel->data(source, LocalTimeRole).toDateTime().date(),
                                              QLocale::ShortFormat);
        case ItemTypeRole:
            return int(TypeChatMessage);
        case ContactRole:
            return QVariant::fromValue(contactOf(m_ChatModel->data(source, SenderRole).toString()));
        default:
            return m_ChatModel->data(source, role);
        }
    }
    if (row < chat + info) {
        const QModelIndex source = m_ChatInfoMessageModel->index(row - chat, 0);
        switch (role) {
        case DateStringRole:
            return m_ChatInfoMessageModel->data(source, LocalTimeRole).toDateTime().date();
        case ItemTypeRole:
            return int(TypeInfoMessage);
        case SenderKeyRole:
            // An information line's sender is its name already.
            return QLatin1Char('i') + m_ChatInfoMessageModel->data(source, SenderRole).toString();
        default:
            return m_ChatInfoMessageModel->data(source, role);
        }
    }
    // The upper bound is checked only here: a row past the last transfer, or past the information
    // lines when no transfer model is set, gives an invalid value.
    if (!m_FtModel || row >= chat + info + m_FtModel->rowCount())
        return {};
    // With 10 messages and 2 information lines, row 13 is transfer row 1.
    const QModelIndex source = m_FtModel->index(row - chat - info, 0);
    switch (role) {
    case AvatarIdRole: {
        Ulm::Contacts::IContact* contact = contactOf(m_FtModel->data(source, SenderRole).toString());
        Ulm::Presence::PresenceData* presence = contact ? contact->getPresence() : nullptr;
        return presence ? presence->getAvatarId() : QString();
    }
    case SenderRole:
        return senderName(m_FtModel, source, 1);
    case SenderKeyRole:
        return senderKey(m_FtModel, source, 1);
    case DateStringRole:
        return m_FtModel->data(source, LocalTimeRole).toDateTime().date();
    case ItemTypeRole:
        return int(TypeFileTransfer);
    case ContactRole:
        return QVariant::fromValue(contactOf(m_FtModel->data(source, SenderRole).toString()));
    default:
        return m_FtModel->data(source, role);
    }
}

// Gives the type, times and sender key of a row in one call, with the key kept as a kind and an id
// instead of one joined string. A change to how senderKey() or data() builds keys has to be made
// here too, or the two would group rows differently. On a row outside the list it returns false
// and leaves the values untouched.
bool MessageModel::groupingValues(int row, GroupingSource::Values& values, bool withLocalDate) const
{
    if (!m_ChatModel || row < 0)
        return false;
    const auto read = [&values, withLocalDate](const QAbstractItemModel* source, const QModelIndex& index, int type) {
        values.itemType = type;
        values.utcMsecs = source->data(index, UtcTimeRole).toDateTime().toMSecsSinceEpoch();
        // When the date is not asked for, the field keeps what the caller had in it.
        if (withLocalDate)
            values.localDate = source->data(index, LocalTimeRole).toDateTime().date();
        values.hasKey = true;
    };
    // The keys as senderKey() and data() make them: "o" for the user's own rows, "s" and the
    // sender id for the others, "i" and the name for an information line.
    const auto key = [&values](const QAbstractItemModel* source, const QModelIndex& index, int ownDirection) {
        if (source->data(index, DirectionRole).toInt() == ownDirection) {
            values.keyKind = QLatin1Char('o');
            // The caller may pass the same values object again, and an id left from another sender
            // would make two of the user's own rows look different.
            values.keyId.clear();
        } else {
            values.keyKind = QLatin1Char('s');
            values.keyId = source->data(index, SenderRole).toString();
        }
    };
    const int chat = chatRows();
    if (row < chat) {
        const QModelIndex source = m_ChatModel->index(row, 0);
        read(m_ChatModel, source, TypeChatMessage);
        key(m_ChatModel, source, Ulm::Data::Message::Data::Outgoing);
        return true;
    }
    const int info = infoRows();
    if (row < chat + info) {
        const QModelIndex source = m_ChatInfoMessageModel->index(row - chat, 0);
        read(m_ChatInfoMessageModel, source, TypeInfoMessage);
        values.keyKind = QLatin1Char('i');
        values.keyId = m_ChatInfoMessageModel->data(source, SenderRole).toString();
        return true;
    }
    if (!m_FtModel || row >= chat + info + m_FtModel->rowCount())
        return false;
    const QModelIndex source = m_FtModel->index(row - chat - info, 0);
    read(m_FtModel, source, TypeFileTransfer);
    key(m_FtModel, source, 1);
    return true;
}

QHash<int, QByteArray> MessageModel::roleNames() const
{
    TESSEL_ASSERT_RETURN_VALUE(m_ChatModel, (QHash<int, QByteArray>()));
    // insert() replaces an existing entry, so for a role number that several sources name,
    // information lines win over messages, transfers win over both, and the names set at the end
    // win over all. Names from the transfer model are included only if that model is set at the
    // time of the call.
    QHash<int, QByteArray> names = m_ChatModel->roleNames();
    const QHash<int, QByteArray> info = m_ChatInfoMessageModel->roleNames();
    for (auto it = info.constBegin(); it != info.constEnd(); ++it)
        names.insert(it.key(), it.value());
    if (m_FtModel) {
        const QHash<int, QByteArray> ft = m_FtModel->roleNames();
        for (auto it = ft.constBegin(); it != ft.constEnd(); ++it)
            names.insert(it.key(), it.value());
    }
    names.insert(Qt::DisplayRole, "display");
    names.insert(AvatarIdRole, "avatarId");
    names.insert(SendingStatusRole, "sendingStatus");
    names.insert(DateStringRole, "dateString");
    names.insert(UnsupportedFeatureRole, "unsupportedFeatureMessage");
    names.insert(ItemTypeRole, "itemType");
    names.insert(ContactRole, "contact");
    names.insert(IsFirstMessageRole, "isFirstMessage");
    names.insert(IsLastMessageRole, "isLastMessage");
    names.insert(ClusterRole, "clusterRole");
    return names;
}

bool MessageModel::isLoadingMoreHistory() const
{
    return m_ChatModel ? m_ChatModel->isLoadingMoreHistory() : false;
}

int MessageModel::getUnreadMessageCount() const
{
    TESSEL_ASSERT_RETURN_VALUE(m_ChatModel, 0);
    return m_ChatModel->getUnreadMessageCount() + (m_FtModel ? m_FtModel->getUnreadFTCount() : 0);
}

QDateTime MessageModel::getLastMessageReceived() const
{
    TESSEL_ASSERT_RETURN_VALUE(m_ChatModel, QDateTime());
    return m_ChatModel->getLastMessageReceived();
}

QString MessageModel::getMessageIdToShow() const
{
    TESSEL_ASSERT_RETURN_VALUE(m_ChatModel, QString());
    return m_ChatModel->getMessageIdToShow();
}

void MessageModel::setMessageIdToShow(const QString& id)
{
    TESSEL_ASSERT_RETURN(m_ChatModel);
    m_ChatModel->setMessageIdToShow(id);
}

void MessageModel::resetMessageIdToShow()
{
    TESSEL_ASSERT_RETURN(m_ChatModel);
    m_ChatModel->setMessageIdToShow(QString());
}

bool MessageModel::isLastMessageLoaded() const
{
    TESSEL_ASSERT_RETURN_VALUE(m_ChatModel, false);
    return m_ChatModel->isLastMessageLoaded();
}

void MessageModel::updateVisibleMessageIds(const QString& firstVisibleMessageId, const QString& lastVisibleMessageId,
                                           bool loadBackward)
{
    TESSEL_ASSERT_RETURN(m_ChatModel);
    m_ChatModel->setVisibleMessageIds(firstVisibleMessageId, lastVisibleMessageId, loadBackward);
}

void MessageModel::lastVisibleDateChanged(const QDateTime& localLastVisibleTime)
{
    // Both sources get the time, since getUnreadMessageCount() adds up the counts of both.
    if (m_ChatModel)
        m_ChatModel->setLastVisibleTime(localLastVisibleTime);
    if (m_FtModel)
        m_FtModel->setFTUnread(false, localLastVisibleTime);
}

void MessageModel::loadRecentMessages()
{
    qCCritical(appUi) << "loadRecentMessages";
    if (!m_ChatModel)
        return;
    const bool allLoaded = m_ChatModel->isLastMessageLoaded() && m_ChatModel->rowCount() >= 100;
    if (!allLoaded && m_ChatModel->getMessageIdToShow().isEmpty())
        qCCritical(appUi) << "invoking loadMore Messages";
    m_ChatModel->loadMoreMessages(QString(), 1);
}

void MessageModel::setParticipants(Ulm::Models::CommsSessionParticipants* participants)
{
    const Hx::Core::Logging::CTraceClassScope scope("AppLogger", QStringLiteral("Models::Chat::MessageModel::setParticipants"));
    // Stored before the null check, so passing null drops the old participants without connecting
    // anything.
    m_Participants = participants;
    if (!participants)
        return;
    // Records the display names as they are now, by contact id; nameOf() prefers these to the
    // contact's current name. The table is not emptied first, so names from an earlier set stay
    // available for older rows.
    for (Ulm::Data::CommsSessionParticipant* participant : participants->getParticipants()) {
        if (Ulm::Contacts::IContact* contact = participant ? participant->getContact() : nullptr)
            m_ParticipantNames.insert(contact->getIntId(), contact->getDisplayName());
    }
    ULM_CONNECT(participants, &Ulm::Models::CommsSessionParticipants::participantNameChanged, this,
                &MessageModel::participantNameChanged);
    // These signals go straight to the information model. The line it adds comes back here as a
    // row insertion, so nothing else has to be done for the view.
    ULM_CONNECT(participants, &Ulm::Models::CommsSessionParticipants::participantsJoinedChat, m_ChatInfoMessageModel,
                &ChatInfoModel::onChatParticipantsAdded);
    ULM_CONNECT(participants, &Ulm::Models::CommsSessionParticipants::participantLeftChat, m_ChatInfoMessageModel,
                &ChatInfoModel::onChatParticipantRemoved);
    ULM_CONNECT(participants, &Ulm::Models::CommsSessionParticipants::participantGuestPending,
                m_ChatInfoMessageModel, &ChatInfoModel::onGuestParticipantPending);
    ULM_CONNECT(participants, &Ulm::Models::CommsSessionParticipants::guestParticipantAccepted,
                m_ChatInfoMessageModel, &ChatInfoModel::onGuestParticipantAccepted);
}

void MessageModel::setFtModel(Ulm::Models::FTModel* model)
{
    // The old model's rows must be gone before the new ones are announced, because both take the
    // same place at the end of the list. Passing null just detaches the old model.
    if (m_FtModel)
        disconnectFTModel();
    if (!model || !m_ChatModel)
        return;
    const int first = chatRows() + infoRows();
    const int count = model->rowCount();
    // With a count of 0 the last row would be first - 1, a range that beginInsertRows() does not
    // accept.
    if (count > 0)
        beginInsertRows(QModelIndex(), first, first + count - 1);
    // ftRows() counts the new rows from this assignment on, so it has to come after the begin
    // call, while views still work with the old count, and before the end call, when they read the
    // new one.
    m_FtModel = model;
    if (count > 0)
        endInsertRows();
    // Done last: the rows the model already holds were announced above, and from here its own
    // signals report what changes.
    connectFtModel();
}

void MessageModel::disconnectFTModel()
{
    if (!m_FtModel)
        return;
    // Comes before the transfers are removed. Otherwise the removal signals of the old model would
    // reach the handlers here and the same rows would be announced as removed twice.
    disconnect(m_FtModel, nullptr, this, nullptr);
    disconnect(this, nullptr, m_FtModel, nullptr);
    const int count = m_FtModel->rowCount();
    // Without the chat model this list shows no rows, so there is no removal to announce and only
    // the pointer is dropped.
    if (count > 0 && m_ChatModel) {
        const int first = chatRows() + infoRows();
        beginRemoveRows(QModelIndex(), first, first + count - 1);
        m_FtModel->removeAllTransfers();
        // Cleared before endRemoveRows(), so that views which read the count at that moment no
        // longer see the transfer rows.
        m_FtModel = nullptr;
        endRemoveRows();
    }
    m_FtModel = nullptr;
}

bool MessageModel::isLastFileTransferNewer() const
{
    if (!m_ChatModel || !m_FtModel)
        return false;
    Ulm::Data::FTAdapter* ft = m_FtModel->getLastFt();
    // Only a transfer in the Received state counts; one in any other state gives false even if it
    // is newer than the last message.
    if (!ft || !ft->isValid() || ft->getState() != Ulm::Data::FTAdapter::Received)
        return false;
    const QList<Ulm::Data::Message::Data>& messages = m_ChatModel->getMessages();
    // Relies on the latest message being last in the list. With no messages the transfer counts as
    // newer, and with equal times it does not.
    return messages.isEmpty() || messages.last().getUtcTimestamp() < ft->getDateTime();
}

bool MessageModel::isFileSizeTooLarge(QObject* fileTransferObj, qlonglong size, bool outgoing) const
{
    auto* ft = qobject_cast<Ulm::Data::FTAdapter*>(fileTransferObj);
    // The cast gives null for a null object or one that is not a transfer, and the size then
    // counts as not too large.
    return ft ? ft->isFileSizeTooLarge(size, outgoing) : false;
}

void MessageModel::deleteHistory()
{
    // The three sources empty one after the other; the view sees one reset.
    beginResetModel();
    // Keeps the row and reset handlers quiet while the sources empty themselves. Without it each
    // source would begin a removal or a reset inside the one already open. It must stay set until
    // the last source is done and be cleared before later changes arrive.
    m_InReset = true;
    m_ChatInfoMessageModel->clear();
    if (m_FtModel)
        m_FtModel->deleteHistory();
    if (m_ChatModel)
        m_ChatModel->deleteHistory();
    m_InReset = false;
    endResetModel();
}

void MessageModel::typersChanged(const QStringList& typers)
{
    qCDebug(appUi).noquote() << " Typers: " + typers.join(QStringLiteral(", "));
    QStringList names;
    for (const QString& id : typers) {
        // Ids are lowered before the lookup, so a typer without a known contact is shown by the
        // lowered id. Two typers "Ann" and "Bob" give "Ann, Bob are typing...".
        const QString name = nameOf(id.toLower());
        if (!name.isEmpty())
            names << name;
    }
    if (names.isEmpty())
        m_TypingNotification.clear();
    else if (names.size() == 1)
        m_TypingNotification = tr("%1 is typing...").arg(names.first());
    else
        m_TypingNotification = tr("%1 are typing...").arg(names.join(QStringLiteral(", ")));
    emit typingNotificationChanged();
}

// The empty key makes each call add a new line. The text is shown as rich text, so callers pass
// names and file names through ChatInfoModel::boldName(), which escapes them.
void MessageModel::addInfoLine(const QString& text, bool showReadMoreLink)
{
    m_ChatInfoMessageModel->addOrUpdateInfoMessage(text, QDateTime::currentDateTime(),
                                                   QDateTime::currentDateTimeUtc(), showReadMoreLink, false, QString());
}

void MessageModel::onFtRejectedByExtension()
{
    addInfoLine(tr("Type of selected file(s) is not allowed to be sent."), true);
}

void MessageModel::onNoResourcesSupportingFileTransferFound()
{
    addInfoLine(tr("File transfer cancelled, contact unable to receive files."), false);
}

void MessageModel::onVideoCallDowngraded()
{
    addInfoLine(tr("Multi-party calls do not support video. Switching to voice call."), false);
}

void MessageModel::onChatModelRowsAboutToBeInserted(const QModelIndex&, int start, int end)
{
    // Messages lead the list, so their row numbers are used without an offset. The flag is tested
    // alike in the begin and the end handler, which keeps the two calls paired.
    if (!m_InReset)
        beginInsertRows(QModelIndex(), start, end);
}

void MessageModel::onChatModelRowsInserted()
{
    if (!m_InReset)
        endInsertRows();
}

void MessageModel::onChatModelRowsAboutToBeRemoved(const QModelIndex&, int start, int end)
{
    if (!m_InReset)
        beginRemoveRows(QModelIndex(), start, end);
}

void MessageModel::onChatModelRowsRemoved()
{
    if (!m_InReset)
        endRemoveRows();
}

void MessageModel::onSourceModelAboutToBeReset()
{
    // Serves the chat and the transfer model alike; a reset of one makes views read the rows of
    // all three parts again.
    if (!m_InReset)
        beginResetModel();
}

void MessageModel::onSourceModelReset()
{
    if (!m_InReset)
        endResetModel();
}

void MessageModel::onChatMessageAdded(const Ulm::Data::Message::Data& msg)
{
    // Any direction other than Incoming is reported as outgoing, and that signal carries the
    // content without a sender.
    if (msg.getDirection() == Ulm::Data::Message::Data::Incoming) {
        qCDebug(appUi) << "onChatMessageAdded: Adding incoming Message";
        emit incomingMessage(msg.getContent(), msg.getSender());
    } else {
        qCDebug(appUi) << "onChatMessageAdded: Adding outgoing message";
        emit outgoingMessage(msg.getContent());
    }
}

void MessageModel::onChatModelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                          const QVector<int>& roles)
{
    emit dataChanged(index(topLeft.row()), index(bottomRight.row()), roles);
}

void MessageModel::onFtModelRowsAboutToBeInserted(const QModelIndex&, int start, int end)
{
    // The offset is counted anew for each signal, as messages and information lines may have been
    // added since the last one. With 12 rows before the transfers, a transfer inserted at 0 is
    // announced as row 12.
    const int offset = chatRows() + infoRows();
    if (!m_InReset)
        beginInsertRows(QModelIndex(), offset + start, offset + end);
}

void MessageModel::onFtModelRowsInserted()
{
    if (!m_InReset)
        endInsertRows();
}

void MessageModel::onFtModelRowsAboutToBeRemoved(const QModelIndex&, int start, int end)
{
    const int offset = chatRows() + infoRows();
    if (!m_InReset)
        beginRemoveRows(QModelIndex(), offset + start, offset + end);
}

void MessageModel::onFtModelRowsRemoved()
{
    if (!m_InReset)
        endRemoveRows();
}

void MessageModel::onFtModelDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                        const QVector<int>& roles)
{
    const int offset = chatRows() + infoRows();
    emit dataChanged(index(offset + topLeft.row()), index(offset + bottomRight.row()), roles);
}

void MessageModel::onInfoModelRowsAboutToBeInserted(const QModelIndex&, int start, int end)
{
    // Without the chat the model shows no rows, so none are announced.
    m_InsertingInfo = m_ChatModel && !m_InReset;
    if (m_InsertingInfo) {
        const int offset = chatRows();
        beginInsertRows(QModelIndex(), offset + start, offset + end);
    }
}

void MessageModel::onInfoModelRowsInserted()
{
    // Ends only what the handler above began. The decision is remembered, not taken again, so a
    // chat model that goes away between the two signals cannot leave a begin without its end.
    if (m_InsertingInfo)
        endInsertRows();
    m_InsertingInfo = false;
}

void MessageModel::krwMessagesProcessed()
{
    qCDebug(appUi).noquote() << QStringLiteral("Emit msg process done::message count: %1")
                                    .arg(m_ChatModel ? m_ChatModel->getMessages().size() : 0);
    emit krwMessageProcesseDone();
}

void MessageModel::onFiletransferAdded(Ulm::Data::FTAdapter* ft, bool alertUi)
{
    if (!ft)
        return;
    const Ulm::Data::FTAdapter::State state = ft->getState();
    qCDebug(appUi).noquote() << QStringLiteral("Connecting 0x%1 when state: %2")
                                    .arg(quintptr(ft), 0, 16)
                                    .arg(QLatin1String(QMetaEnum::fromType<Ulm::Data::FTAdapter::State>().valueToKey(state)));
    // Rejected and partial transfers lead to information lines only for transfers that arrive in
    // one of these states; for the others neither signal is connected.
    switch (state) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 12:
    case 14:
        ULM_CONNECT(ft, &Ulm::Data::FTAdapter::transferRejected, this, &MessageModel::onFileTransferRejected);
        ULM_CONNECT(ft, &Ulm::Data::FTAdapter::transferPartial, this, &MessageModel::onFileTransferPartial);
        break;
    default:
        break;
    }
    // The flag decides only about the notice to the user; the connections above are made either
    // way.
    if (alertUi)
        emit incomingFTMessage(ft->getSender(), ft->getFileName(), ft->getFileSize());
}

void MessageModel::onFileTransferRejected(Ulm::Data::FTAdapter::RejectReason reason)
{
    // The transfer is found through sender(), so this has to run as a slot of the transfer's own
    // signal.
    auto* ft = qobject_cast<Ulm::Data::FTAdapter*>(sender());
    if (!ft)
        return;
    // Other reasons add no line. The sender's or file's name goes through boldName(), because it
    // ends up in rich text.
    if (reason == Ulm::Data::FTAdapter::RejectFileType) {
        addInfoLine(tr("%1 tried to send a type of file that you are not allowed to receive.", "ERROR")
                        .arg(ChatInfoModel::boldName(nameOf(ft->getSender()))),
                    false);
    } else if (reason == Ulm::Data::FTAdapter::RejectFileInUse) {
        addInfoLine(tr("You tried to send a file %1 that is being used by someone else.", "ERROR")
                        .arg(ChatInfoModel::boldName(ft->getFileName())),
                    false);
    }
}

void MessageModel::onFileTransferPartial(Ulm::Data::FTAdapter::PartialReason reason)
{
    auto* ft = qobject_cast<Ulm::Data::FTAdapter*>(sender());
    if (!ft || reason != Ulm::Data::FTAdapter::PartialCorrupted)
        return;
    addInfoLine(tr("Received file %1 appears to be corrupted.", "WARNING").arg(ChatInfoModel::boldName(ft->getFileName())),
                false);
}

void MessageModel::openFileClicked(const QVariant& id)
{
    // The id is looked up in the transfer model; without a model or a match the click does
    // nothing.
    Ulm::Data::FTAdapter* ft = m_FtModel ? m_FtModel->getFt(id.toString()) : nullptr;
    if (!ft)
        return;
    const QString path = ft->getLocalFilePath();
    qCDebug(appUi).noquote() << QStringLiteral("File: ") + path;
    if (ft->checkFileExistence()) {
        const bool opened = QDesktopServices::openUrl(QUrl::fromLocalFile(path));
        qCDebug(appUi).noquote() << QStringLiteral("Opening file ") +
                                        (opened ? QStringLiteral("succeeded.") : QStringLiteral("failed."));
    } else {
        qCDebug(appUi) << "File does not exist";
    }
}

void MessageModel::showFileInFolderClicked(const QVariant& id)
{
    qCDebug(appUi).noquote() << QStringLiteral("id: %1 model: 0x%2").arg(id.toString()).arg(quintptr(m_FtModel.data()), 0, 16);
    Ulm::Data::FTAdapter* ft = m_FtModel ? m_FtModel->getFt(id.toString()) : nullptr;
    if (!ft) {
        qCCritical(appUi) << "ft is NULL";
        return;
    }
    const QString path = ft->getLocalFilePath();
    qCDebug(appUi).noquote() << QStringLiteral("Showing file in folder: ") + path;
    if (ft->checkFileExistence())
        Ulm::Utils::Path::showInFolder(path);
    else
        qCDebug(appUi) << "File does not exist";
}

void MessageModel::onLoadingMoreHistoryChanged(bool loading)
{
    // The start is passed on at once, while the end waits for the next turn of the event loop. The
    // timer has this object as its context, so the call is dropped if the object is destroyed
    // first.
    if (loading) {
        emit loadingMoreHistoryChanged(true);
        return;
    }
    // After the rows of the loaded history that are already queued.
    QTimer::singleShot(0, this, [this] { emit loadingMoreHistoryChanged(false); });
}

void MessageModel::participantNameChanged(int contactId, const QString& newName)
{
    Q_UNUSED(contactId)
    Q_UNUSED(newName)
}

// Splits at commas, semicolons and white space and returns lower-case extensions without leading
// stars and dots, each one once. From "*.EXE; .bat,exe" it makes "exe" and "bat": the blank after
// the semicolon yields an empty entry and the second "exe" is a duplicate, so both are dropped.
QStringList MessageModel::parseExtensionList(const QString& text)
{
    QStringList extensions;
    QString current;
    const auto flush = [&] {
        QString e = current.trimmed().toLower();
        current.clear();
        // An entry made only of stars and dots, such as "*.*", is stripped down to nothing and
        // dropped, so it does not act as a wildcard for all files.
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
    // The last entry has no separator after it and would be lost without this call.
    flush();
    return extensions;
}

void MessageModel::setProhibitedExtensions(const QStringList& extensions)
{
    // The new list replaces the old one. Each string may itself hold several extensions, and
    // parsing brings them to the lowered form without a dot that the suffix checks compare with.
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
        // The scheme alone is logged, not the link, which may hold private data.
        qCWarning(appUi).noquote() << QStringLiteral("Link not opened, scheme not allowed: ") + scheme;
        return false;
    }
    return QDesktopServices::openUrl(url);
}

bool MessageModel::isSafeToOpen(const QString& path) const
{
    const QFileInfo info(path);
    // Only the part after the last dot counts, so "photo.jpg.exe" is judged as "exe".
    const QString extension = info.suffix().toLower();
    // Folders, missing files and names without an extension are refused, and a prohibited
    // extension is refused even if it is in the built-in list.
    if (!info.isFile() || extension.isEmpty() || !safeExtensions().contains(extension) ||
        m_Prohibited.contains(extension))
        return false;
    // The sender names the type; the content must agree with the extension.
    const QMimeDatabase db;
    // One type is taken from the name alone and one from the bytes alone, so that they can be
    // compared.
    const QMimeType byName = db.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    const QMimeType byContent = db.mimeTypeForFile(info, QMimeDatabase::MatchContent);
    // The types need not be equal; it is enough that one is a special case of the other, as with a
    // ".txt" file whose content is taken for a narrower kind of text. A PDF renamed to ".png"
    // fails, since neither type derives from the other.
    return byName.isValid() && byContent.isValid() &&
           (byContent == byName || byContent.inherits(byName.name()) || byName.inherits(byContent.name()));
}

bool MessageModel::openAttachment(const QString& path, bool confirmed) const
{
    const QFileInfo info(path);
    // Tested before the confirmation is looked at: confirming lifts only the isSafeToOpen() check
    // below, while a missing or prohibited file is refused in any case.
    if (!info.isFile() || m_Prohibited.contains(info.suffix().toLower())) {
        qCWarning(appUi) << "Attachment not opened: missing or prohibited type";
        return false;
    }
    if (!confirmed && !isSafeToOpen(path))
        return false;
    // The absolute path keeps the file address independent of the working directory.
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
        // Dropped so that a Windows line end, "\r\n", gives one "<br>" and not two.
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
                // The parts are joined with + and not with arg(), so a "%1" inside an address has
                // no special meaning. The target is escaped as well, since an "&" is common in
                // addresses.
                html += QStringLiteral("<a href=\"") + href.toHtmlEscaped() + QStringLiteral("\">");
                for (int k = i; k < end; ++k)
                    appendEscaped(text.at(k));
                html += QLatin1String("</a>");
                // Jumps over the whole link, so that nothing inside it is taken for the start of
                // another one.
                i = end;
                continue;
            }
        }
        appendEscaped(text.at(i));
        ++i;
    }
    return html;
}


} // namespace Chat
} // namespace Models
