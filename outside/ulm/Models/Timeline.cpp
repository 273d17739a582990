#include "outside/ulm/Models/Timeline.h"

#include "outside/ulm/Contacts/IContact.h"

namespace Ulm {
namespace Models {

Timeline::Timeline(Sessions::SessionManagerBase*, Contacts::Contacts*, int mode, QObject* parent)
    : QAbstractListModel(parent)
    , m_Mode(mode)
{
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
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> Timeline::roleNames() const
{
    return {{ItemTypeRole, "timeline_itemtype"}, {TimelineEntryRole, "timeline_entry"}, {ContactRole, "contact"}};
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
void Timeline::onCustomMeetingDeleted(int index) { m_Calls << QStringLiteral("onCustomMeetingDeleted %1").arg(index); }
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
