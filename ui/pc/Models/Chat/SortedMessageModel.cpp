#include "ui/pc/Models/Chat/SortedMessageModel.h"

#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/TextSelection.h"

#include <QDateTime>

#include <iterator>

namespace Models {
namespace Chat {
namespace {

constexpr int kItemTypeFileTransfer = 2;

// The order of two times as their texts "yyyyMMddhhmmsszzz" compare, without writing them: an
// invalid time (empty text) first, then by date and time as the value holds them.
int compareTimes(const QDateTime& a, const QDateTime& b)
{
    if (!a.isValid() || !b.isValid())
        return int(a.isValid()) - int(b.isValid());
    const QDate da = a.date();
    const QDate db = b.date();
    if (da != db)
        return da < db ? -1 : 1;
    const QTime ta = a.time();
    const QTime tb = b.time();
    if (ta != tb)
        return ta < tb ? -1 : 1;
    return 0;
}

} // namespace

SortedMessageModel::SortedMessageModel(QObject* parent) : QSortFilterProxyModel(parent)
{
    ULM_CONNECT(this, &QAbstractItemModel::rowsInserted, this, &SortedMessageModel::onRowsInserted);
    ULM_CONNECT(this, &QAbstractItemModel::rowsRemoved, this, &SortedMessageModel::onRowsRemoved);
}

bool SortedMessageModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int order = compareTimes(left.data(UtcTimeRole).toDateTime(), right.data(UtcTimeRole).toDateTime());
    if (order != 0)
        return order < 0;
    const bool leftTransfer = left.data(ItemTypeRole).toInt() == kItemTypeFileTransfer;
    const bool rightTransfer = right.data(ItemTypeRole).toInt() == kItemTypeFileTransfer;
    if (leftTransfer && rightTransfer) {
        const QVariant l = left.data(FileTransferSortRole);
        const QVariant r = right.data(FileTransferSortRole);
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        return l < r;
        QT_WARNING_POP
    }
    return leftTransfer && !rightTransfer;
}

// Time differences are taken on the UTC time (role 294), the same moment as the local time (role
// 293) of every row: local times would be converted back for each comparison.
// The conditions are tested cheapest first (the sender's name goes through the contact store), which
// gives the same answer as testing them in their listed order.
bool SortedMessageModel::isBreak(int before, int after) const
{
    // The values of the rows in time order, read from the source once each row is mapped.
    const QModelIndex a = mapToSource(index(before, 0));
    const QModelIndex b = mapToSource(index(after, 0));
    const GroupingSource::Values va = valuesOf(a);
    const GroupingSource::Values vb = valuesOf(b);
    if (va.itemType != vb.itemType)
        return true;
    if (va.itemType == kItemTypeFileTransfer)
        return true;
    if (va.utcMsecs + 60 * 1000 < vb.utcMsecs)
        return true;
    return !sameSender(a, va, b, vb);
}

void SortedMessageModel::setSourceModel(QAbstractItemModel* model)
{
    for (const QMetaObject::Connection& connection : qAsConst(m_SourceConnections))
        disconnect(connection);
    m_SourceConnections.clear();
    forgetValues();
    m_GroupingModel = model;
    m_GroupingSource = dynamic_cast<const GroupingSource*>(model);
    if (model != nullptr) {
        // Before the proxy's own handlers (connected by the base class below), so that the rows it
        // announces are read anew.
        const auto forget = [this] { forgetValues(); };
        m_SourceConnections << connect(model, &QAbstractItemModel::dataChanged, this, forget)
                            << connect(model, &QAbstractItemModel::rowsInserted, this, forget)
                            << connect(model, &QAbstractItemModel::rowsRemoved, this, forget)
                            << connect(model, &QAbstractItemModel::rowsMoved, this, forget)
                            << connect(model, &QAbstractItemModel::layoutChanged, this, forget)
                            << connect(model, &QAbstractItemModel::modelReset, this, forget)
                            << connect(model, &QObject::destroyed, this, forget);
    }
    QSortFilterProxyModel::setSourceModel(model);
}

void SortedMessageModel::forgetValues()
{
    for (KeptValues& kept : m_Kept)
        kept.sourceRow = -1;
}

GroupingSource::Values SortedMessageModel::valuesOf(const QModelIndex& sourceIndex, bool withLocalDate) const
{
    const int sourceRow = sourceIndex.row();
    for (const KeptValues& kept : m_Kept) {
        if (kept.sourceRow == sourceRow && sourceRow >= 0 && (kept.withLocalDate || !withLocalDate))
            return kept.values;
    }
    GroupingSource::Values values;
    // A source that went away leaves the proxy with an empty model of Qt's own.
    if (m_GroupingSource != nullptr && sourceModel() == m_GroupingModel &&
        m_GroupingSource->groupingValues(sourceRow, values, withLocalDate)) {
        KeptValues& kept = m_Kept[m_NextKept];
        m_NextKept = (m_NextKept + 1) % int(std::size(m_Kept));
        kept.sourceRow = sourceRow;
        kept.withLocalDate = withLocalDate;
        kept.values = values;
        return values;
    }
    values.itemType = sourceIndex.data(ItemTypeRole).toInt();
    values.utcMsecs = sourceIndex.data(UtcTimeRole).toDateTime().toMSecsSinceEpoch();
    if (withLocalDate)
        values.localDate = sourceIndex.data(LocalTimeRole).toDateTime().date();
    const QVariant key = sourceIndex.data(SenderKeyRole);
    values.hasKey = key.isValid();
    values.keyId = key.toString();
    return values;
}

// Whether two source rows have the same sender name (role 292). Rows of one sender key (the message
// model's who-wrote-it without the name lookup) have the same name, so only rows of different
// keys resolve their names; a source without keys compares the names.
bool SortedMessageModel::sameSender(const QModelIndex& a, const GroupingSource::Values& va, const QModelIndex& b,
                                    const GroupingSource::Values& vb) const
{
    if (va.hasKey && vb.hasKey && va.keyKind == vb.keyKind && va.keyId == vb.keyId)
        return true;
    return a.data(SenderRole) == b.data(SenderRole);
}

QVariant SortedMessageModel::data(const QModelIndex& index, int role) const
{
    if (role != IsFirstMessageRole && role != IsLastMessageRole && role != ClusterRole)
        return QSortFilterProxyModel::data(index, role);
    const int row = index.row();
    const int n = rowCount();
    if (!index.isValid() || row < 0 || row >= n)
        return {};
    switch (role) {
    case IsFirstMessageRole:
        return row == 0 || isBreak(row - 1, row);
    case IsLastMessageRole:
        return row == n - 1 || isBreak(row, row + 1);
    default: {
        const QModelIndex current = mapToSource(index);
        const GroupingSource::Values values = valuesOf(current, true);
        // Two dates written "dd/MM/yyyy" differ exactly when the local dates differ.
        QString cluster;
        if (row == 0 || valuesOf(mapToSource(this->index(row - 1, 0)), true).localDate != values.localDate)
            cluster += QLatin1String("FIRST");
        if (row == n - 1) {
            cluster += QLatin1String("LAST");
        } else {
            const QModelIndex next = mapToSource(this->index(row + 1, 0));
            const GroupingSource::Values nextValues = valuesOf(next);
            // The time first: the sender's name is the dearer value to read.
            if ((nextValues.utcMsecs - values.utcMsecs) / 1000 > 300 || !sameSender(next, nextValues, current, values))
                cluster += QLatin1String("LAST");
        }
        return cluster;
    }
    }
}

QHash<int, QByteArray> SortedMessageModel::roleNames() const
{
    QHash<int, QByteArray> names = QSortFilterProxyModel::roleNames();
    names.insert(IsFirstMessageRole, "isFirstMessage");
    names.insert(IsLastMessageRole, "isLastMessage");
    names.insert(MessageIdRole, "messageId");
    names.insert(ClusterRole, "clusterRole");
    return names;
}

void SortedMessageModel::queueRow(int row)
{
    m_RowsToRefresh.append(row);
}

void SortedMessageModel::scheduleRefresh()
{
    if (m_RowsToRefresh.isEmpty())
        return;
    ULM_CHECK(QMetaObject::invokeMethod(this, "notifyDataChanges", Qt::QueuedConnection));
}

void SortedMessageModel::onRowsInserted(const QModelIndex& parent, int start, int end)
{
    Q_UNUSED(parent)
    const int n = rowCount();
    if (start > 0)
        queueRow(start - 1);
    if (end < n - 1)
        queueRow(end + 1);
    scheduleRefresh();
}

void SortedMessageModel::onRowsRemoved(const QModelIndex& parent, int start, int end)
{
    Q_UNUSED(parent)
    Q_UNUSED(end)
    // The row after the removed block now sits at start.
    const int n = rowCount();
    if (start > 0)
        queueRow(start - 1);
    if (start < n)
        queueRow(start);
    scheduleRefresh();
}

void SortedMessageModel::notifyDataChanges()
{
    const QList<int> rows = m_RowsToRefresh;
    m_RowsToRefresh.clear();
    const int n = rowCount();
    for (int row : rows) {
        if (row < n) {
            const QModelIndex at = index(row, 0);
            emit dataChanged(at, at, {IsFirstMessageRole, IsLastMessageRole, ClusterRole});
        }
    }
}

int SortedMessageModel::getIndexOfMessage(const QString& messageId) const
{
    const int n = rowCount();
    for (int row = 0; row < n; ++row) {
        if (index(row, 0).data(MessageIdRole).toString().compare(messageId, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

QMap<int, Utils::TextSelection*> SortedMessageModel::getWholeSelection() const
{
    QMap<int, Utils::TextSelection*> selections;
    const int n = rowCount();
    for (int row = 0; row < n; ++row) {
        const QModelIndex at = index(row, 0);
        const QString text = at.data(TextRole).toString();
        auto* selection = new Utils::TextSelection();
        selection->set(0, text.size(), text, at.data(SenderRole).toString(), at.data(LocalTimeRole).toDateTime());
        selections.insert(row, selection);
    }
    return selections;
}

} // namespace Chat
} // namespace Models
