#include "outside/ulm/Models/Timeline.h"

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Models/TimelineDemo.h"
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "outside/ulm/Simulator.h"
#include "outside/ulm/Simulator/DemoData.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"

#include <QTimer>

namespace Ulm {
namespace Models {

Timeline::Timeline(Sessions::SessionManagerBase* session, Contacts::Contacts* contacts, int mode, QObject* parent)
    : QAbstractListModel(parent)
    , m_Session(session)
    , m_Mode(mode)
{
    // The demo run's history is there from the start.
    if (Simulator::scenario().demo)
        addEntries(TimelineDemo::entries(Demo::DemoData::instance(), contacts));
}

int Timeline::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Rows.size();
}

QVariant Timeline::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Rows.size())
        return QVariant();
    const Row& row = m_Rows.at(index.row());
    switch (role) {
    case ItemTypeRole:
        return row.itemType;
    case ModelItemRole:
    case TimelineEntryRole:
        return QVariant::fromValue<QObject*>(row.entry.data());
    case ContactRole:
        return QVariant::fromValue<QObject*>(row.entry ? static_cast<QObject*>(row.entry->getContact()) : nullptr);
    case SortRole:
        return index.row();
    case Qt::DisplayRole:
        return row.entry ? row.entry->getRemoteAddress() : QString();
    case SubTypeRole:
        return row.entry ? row.entry->getSubType() : 0;
    case UserNameRole:
        return row.entry ? row.entry->getUserName() : QString();
    case TimestampRole:
        return row.entry ? row.entry->getTimestamp() : QDateTime();
    case DeleteStatusRole:
        return row.entry ? row.entry->deleteStatus() : 0;
    case IsSelectedRole:
        return false;
    case IsAdHocRoomRole:
        return false;
    case DateGroupRole:
        return row.entry ? row.entry->dateGroupingHeader() : QString();
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> Timeline::roleNames() const
{
    return {{ItemTypeRole, "timeline_itemtype"}, {TimelineEntryRole, "timeline_entry"}, {ContactRole, "contact"},
            {SubTypeRole, "timeline_itemsubtype"}, {UserNameRole, "username"}, {TimestampRole, "timestamp"},
            {DeleteStatusRole, "deleteStatus"}, {IsSelectedRole, "isSelected"}, {IsAdHocRoomRole, "isAdHocRoom"},
            {DateGroupRole, "dateGroupingHeader"}};
}

QList<TimelineEntry*> Timeline::getTimelineEntryForType(int type) const
{
    QList<TimelineEntry*> entries;
    for (const Row& row : m_Rows)
        if (row.entry && row.entry->getType() == type)
            entries << row.entry.data();
    return entries;
}

void Timeline::addEntry(TimelineEntry* entry, int itemType)
{
    beginInsertRows(QModelIndex(), m_Rows.size(), m_Rows.size());
    entry->setParent(this);
    m_Rows.append(Row{entry, itemType});
    endInsertRows();
}

void Timeline::addEntries(const QList<TimelineEntry*>& entries, int itemType)
{
    if (entries.isEmpty())
        return;
    beginInsertRows(QModelIndex(), m_Rows.size(), m_Rows.size() + entries.size() - 1);
    m_Rows.reserve(m_Rows.size() + entries.size());
    for (TimelineEntry* entry : entries) {
        entry->setParent(this);
        m_Rows.append(Row{entry, itemType});
    }
    endInsertRows();
}

void Timeline::clearEntries()
{
    beginResetModel();
    const QList<Row> rows = m_Rows;
    m_Rows.clear();
    endResetModel();
    for (const Row& row : rows)
        delete row.entry.data();
}

TimelineEntry* Timeline::findEntry(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    for (const Row& row : m_Rows)
        if (row.entry && (row.entry->getMessageId() == id || row.entry->getChatId() == id))
            return row.entry.data();
    return nullptr;
}

void Timeline::removeRows(const std::function<bool(const TimelineEntry&)>& matches)
{
    for (int i = m_Rows.size() - 1; i >= 0; --i)
        if (m_Rows.at(i).entry && matches(*m_Rows.at(i).entry))
            removeEntry(i);
}

void Timeline::setRetrievalFailed(bool voicemails, bool callLogs)
{
    m_VoicemailRetrievalFailed = voicemails;
    m_CalllogsRetrievalFailed = callLogs;
    emit retrievalFailedChanged();
}

void Timeline::setTimelineEntryToBeDeleted(const QString& id)
{
    m_ToBeDeleted = id;
}

void Timeline::handleKrwDialogCallback(Ulm::KrwDialog::DialogTag tag, Ulm::KrwDialog::DialogAction action)
{
    m_Calls << QStringLiteral("handleKrwDialogCallback %1 %2").arg(int(tag)).arg(int(action));
    TimelineEntry* entry = findEntry(m_ToBeDeleted);
    if (action != KrwDialog::Confirmed || !entry)
        return;
    const int kind = entry->getType();
    if (tag == KrwDialog::DeleteCallLog && kind == TimelineEntry::Call)
        deleteSelectedTimelineCallIds({m_ToBeDeleted});
    else if (tag == KrwDialog::DeleteChat && kind == TimelineEntry::Chat)
        deleteSelectedTimelineChatIds({m_ToBeDeleted});
    else if (tag == KrwDialog::DeleteVoicemail && kind == TimelineEntry::VoiceMail)
        deleteSelectedTimelineVVMs({m_ToBeDeleted});
    else
        return; // an answer meant for another kind of dialog
    m_ToBeDeleted.clear();
}

void Timeline::deleteSelectedTimelineChatIds(const QStringList& ids)
{
    m_Calls << QStringLiteral("deleteSelectedTimelineChatIds ") + ids.join(QLatin1Char(','));
    removeRows([&](const TimelineEntry& e) { return e.getType() == TimelineEntry::Chat && ids.contains(e.getChatId()); });
    emit deleteTimelineChatIds(ids);
}

void Timeline::deleteSelectedTimelineCallIds(const QStringList& ids)
{
    m_Calls << QStringLiteral("deleteSelectedTimelineCallIds ") + ids.join(QLatin1Char(','));
    QList<int> contactIds;
    for (const Row& row : m_Rows)
        if (row.entry && row.entry->getType() == TimelineEntry::Call && ids.contains(row.entry->getMessageId())
            && row.entry->getContact())
            contactIds << row.entry->getContact()->getIntId();
    removeRows([&](const TimelineEntry& e) { return e.getType() == TimelineEntry::Call && ids.contains(e.getMessageId()); });
    emit deleteTimelineCallIds(contactIds);
}

void Timeline::deleteSelectedTimelineVVMs(const QStringList& ids)
{
    emit setNumberOfVMsToBeDeleted();
    for (const QString& id : ids)
        deleteVoiceMail(id);
}

void Timeline::deleteVoiceMail(const QString& id)
{
    m_Calls << QStringLiteral("deleteVoiceMail ") + id;
    if (TimelineEntry* entry = findEntry(id))
        entry->setDeleteStatus(TimelineEntry::Deleting);
    const Communications::DeleteStatus answer = m_DeleteAnswer;
    QTimer::singleShot(0, this, [this, id, answer] {
        if (m_Session)
            emit m_Session->deletedVoicemailMessage(id, answer);
    });
}

void Timeline::removeVoiceMailMessage(const QString& id, Ulm::Communications::DeleteStatus status)
{
    m_Calls << QStringLiteral("removeVoiceMailMessage %1 %2").arg(id).arg(int(status));
    if (status == Communications::Deleted) {
        removeRows([&](const TimelineEntry& e) { return e.getType() == TimelineEntry::VoiceMail && e.getMessageId() == id; });
        return;
    }
    if (TimelineEntry* entry = findEntry(id))
        entry->setDeleteStatus(TimelineEntry::DeleteNone);
}

void Timeline::voiceMailListReceived(QList<Ulm::Data::Call::TimeLineInfo*> list)
{
    m_Calls << QStringLiteral("voiceMailListReceived %1").arg(list.size());
}

QStringList Timeline::getUnreadMsgIds(QObject* entry) const
{
    const auto* timelineEntry = qobject_cast<TimelineEntry*>(entry);
    return timelineEntry ? timelineEntry->unreadMessageIds() : QStringList();
}

int Timeline::getUnreadMsgCount(QObject* entry) const
{
    return getUnreadMsgIds(entry).size();
}

void Timeline::removeEntry(int row)
{
    if (row < 0 || row >= m_Rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    Row removed = m_Rows.takeAt(row);
    endRemoveRows();
    delete removed.entry.data();
}

void Timeline::setLastCallLogsVisitedTime(const QDateTime& time)
{
    m_LastCallLogsVisited = time;
    m_Calls << QStringLiteral("setLastCallLogsVisitedTime");
}

void Timeline::fetchCallLogs() { m_Calls << QStringLiteral("fetchCallLogs"); }
void Timeline::fetchVoiceMails() { m_Calls << QStringLiteral("fetchVoiceMails"); }
void Timeline::refreshVoiceMails() { m_Calls << QStringLiteral("refreshVoiceMails"); }
void Timeline::callLogFilterChanged(Ulm::Data::Comms::CallLogDirection direction)
{
    m_Calls << QStringLiteral("callLogFilterChanged %1").arg(int(direction));
}
void Timeline::voicemailTypeFilterChagned(Ulm::Data::Comms::VisualVoicemailType type)
{
    m_Calls << QStringLiteral("voicemailTypeFilterChagned %1").arg(int(type));
}
void Timeline::pauseMedia() { m_Calls << QStringLiteral("pauseMedia"); }
void Timeline::mediaMuteChanged(bool mute) { m_Calls << QStringLiteral("mediaMuteChanged %1").arg(mute); }
void Timeline::mediaVolumeChanged(int volume) { m_Calls << QStringLiteral("mediaVolumeChanged %1").arg(volume); }
void Timeline::messageTypeFilterChanged(Ulm::Data::Comms::MessageType type)
{
    m_Calls << QStringLiteral("messageTypeFilterChanged %1").arg(int(type));
}
void Timeline::blfContactTypeFilterChanged(Ulm::Data::Comms::BLFContactType type)
{
    m_Calls << QStringLiteral("blfContactTypeFilterChanged %1").arg(int(type));
}
void Timeline::onMeetingInfoCreated(Ulm::Data::Call::KrwMeetingInfo* info)
{
    m_Calls << QStringLiteral("onMeetingInfoCreated");
    if (info)
        info->setParent(this);
}
void Timeline::onCustomMeetingDeleted(int index)
{
    m_Calls << QStringLiteral("onCustomMeetingDeleted %1").arg(index);
    // The custom entry of the slot leaves the list.
    for (Ulm::Data::Call::KrwMeetingInfo* info : findChildren<Ulm::Data::Call::KrwMeetingInfo*>(QString(),
                                                                                               Qt::FindDirectChildrenOnly))
        if (info->meetingType() == 3 && info->customMeetingIndex() == index)
            delete info;
}
void Timeline::onCustomMeetingSaved() { m_Calls << QStringLiteral("onCustomMeetingSaved"); }
void Timeline::clearMissedCalls() { m_Calls << QStringLiteral("clearMissedCalls"); }
void Timeline::clearMissedCallsAndVoiceMails() { m_Calls << QStringLiteral("clearMissedCallsAndVoiceMails"); }
void Timeline::clearMissedChatItems() { m_Calls << QStringLiteral("clearMissedChatItems"); }
void Timeline::clearUnreadVoiceMails() { m_Calls << QStringLiteral("clearUnreadVoiceMails"); }
void Timeline::onBlfInfoReceived(Ulm::Data::Call::KrBLFInfo*) { m_Calls << QStringLiteral("onBlfInfoReceived"); }
void Timeline::onBlfContactStateChanged(Ulm::Data::Call::KrBLFInfo*)
{
    m_Calls << QStringLiteral("onBlfContactStateChanged");
}
void Timeline::refreshUI() { m_Calls << QStringLiteral("refreshUI"); }

} // namespace Models
} // namespace Ulm
