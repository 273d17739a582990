/*
 * Joins the rows of several models into one flat list, one group after another in the order of
 * m_Entries. A flat row is found by adding up the row counts of the groups before it, and nothing
 * of the rows is cached. insertEntry adds a group and calls watch, which translates the signals of
 * its model into signals of this list. Removed groups are kept in m_Removed, so that addGroup can
 * bring them back with the model they had.
 */
#include "outside/ulm/Models/SearchGroups.h"

#include "outside/ulm/Contacts/ContactsImpl.h"

namespace Ulm {
namespace Models {

SearchGroups::SearchGroups(const Configuration::Config* config, QObject* parent) : QAbstractListModel(parent)
{
    Q_UNUSED(config)
}

// The group is created here with id -1, and the caller receives it as the handle for removeGroup
// or groupModel.
QSharedPointer<Contacts::IGroup> SearchGroups::addSearchModel(QAbstractItemModel* model, bool contacts)
{
    Q_UNUSED(contacts)
    auto group = QSharedPointer<Contacts::IGroup>::create(-1);
    insertEntry(Entry{group, model});
    return group;
}

void SearchGroups::addGroup(const QSharedPointer<Contacts::IGroup>& group, bool contacts)
{
    Q_UNUSED(contacts)
    if (!group || hasGroup(group))
        return;
    // Stays null for a group that is no GroupImpl and was not listed before; such a group is
    // listed with no rows.
    QAbstractItemModel* model = nullptr;
    if (auto* impl = qobject_cast<Contacts::GroupImpl*>(group.data()))
        model = impl->model();
    // A group that was removed earlier gets back the model it was listed with, in preference to
    // the one found above. It returns at the end of the list, not at its old place.
    for (int i = 0; i < m_Removed.size(); ++i) {
        if (m_Removed.at(i).group == group) {
            model = m_Removed.takeAt(i).model;
            break;
        }
    }
    insertEntry(Entry{group, model});
}

QSharedPointer<Contacts::IGroup> SearchGroups::addGroup(const QString& name, QAbstractItemModel* model)
{
    QSharedPointer<Contacts::IGroup> group = addSearchModel(model, true);
    // Set after the insert, when insertEntry has already connected to the group's nameChanged.
    group->setName(name);
    return group;
}

bool SearchGroups::hasGroup(const QSharedPointer<Contacts::IGroup>& group) const
{
    for (const Entry& entry : m_Entries) {
        if (entry.group == group)
            return true;
    }
    return false;
}

void SearchGroups::removeGroup(const QSharedPointer<Contacts::IGroup>& group)
{
    for (int i = 0; i < m_Entries.size(); ++i) {
        if (m_Entries.at(i).group != group)
            continue;
        // Both values are taken before the entry leaves m_Entries, as they are looked up by its
        // index. With groups of 3 and 2 rows, removing the second announces rows 3 to 4.
        const int rows = rowsOf(i);
        const int offset = offsetOf(i);
        if (rows > 0)
            beginRemoveRows(QModelIndex(), offset, offset + rows - 1);
        const Entry entry = m_Entries.takeAt(i);
        if (rows > 0)
            endRemoveRows();
        // Kept for a later addGroup. The model's connections stay too, but their handlers do
        // nothing while no entry has the model.
        m_Removed << entry;
        return;
    }
}

QStringList SearchGroups::groupNames() const
{
    QStringList names;
    for (const Entry& entry : m_Entries)
        names << entry.group->getName();
    return names;
}

QList<QSharedPointer<Contacts::IGroup>> SearchGroups::groups() const
{
    QList<QSharedPointer<Contacts::IGroup>> list;
    for (const Entry& entry : m_Entries)
        list << entry.group;
    return list;
}

QAbstractItemModel* SearchGroups::groupModel(const QSharedPointer<Contacts::IGroup>& group) const
{
    for (const Entry& entry : m_Entries) {
        if (entry.group == group)
            return entry.model;
    }
    return nullptr;
}

void SearchGroups::insertEntry(const Entry& entry)
{
    // The new group goes last, so its first row is the present row count. An empty or missing
    // model announces no rows, because the range would end before it starts.
    const int offset = rowCount();
    const int rows = entry.model ? entry.model->rowCount() : 0;
    if (rows > 0)
        beginInsertRows(QModelIndex(), offset, offset + rows - 1);
    m_Entries << entry;
    if (rows > 0)
        endInsertRows();
    if (entry.model)
        watch(entry.model);
    // A renamed group (a language change) tells the views of its rows.
    // (One connection however often the group comes back.)
    if (Contacts::IGroup* group = entry.group.data()) {
        // Drops the connection left from an earlier listing; without this, a group added again
        // would report each rename twice.
        disconnect(group, &Contacts::IGroup::nameChanged, this, nullptr);
        connect(group, &Contacts::IGroup::nameChanged, this, [this, group] {
            for (int i = 0; i < m_Entries.size(); ++i) {
                // A group without rows has nothing to report, and the range below would be invalid
                // for it.
                if (m_Entries.at(i).group.data() != group || rowsOf(i) == 0)
                    continue;
                const int offset = offsetOf(i);
                emit dataChanged(index(offset), index(offset + rowsOf(i) - 1), {GroupNameRole});
            }
        });
    }
}

void SearchGroups::watch(QAbstractItemModel* model)
{
    // One set of connections per model, however often its group comes and goes.
    if (m_Watched.contains(model))
        return;
    // Marks the model as connected, which is not undone when its group is removed, only when the
    // model is destroyed.
    m_Watched.insert(model);
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this,
            [this, model](const QModelIndex& parent, int first, int last) {
                const int entry = indexOfModel(model);
                // Skips models whose group is not listed now, and child rows, as this list is
                // flat.
                if (entry < 0 || parent.isValid())
                    return;
                const int offset = offsetOf(entry);
                // Shifts the model's own rows by those of the groups before it: after a group of 3
                // rows, an insert at row 1 is announced at row 4.
                beginInsertRows(QModelIndex(), offset + first, offset + last);
            });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this, model](const QModelIndex& parent) {
        // Must test the same conditions as the handler above, so that each beginInsertRows gets
        // its endInsertRows.
        if (indexOfModel(model) >= 0 && !parent.isValid())
            endInsertRows();
    });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this, model](const QModelIndex& parent, int first, int last) {
                const int entry = indexOfModel(model);
                if (entry < 0 || parent.isValid())
                    return;
                const int offset = offsetOf(entry);
                beginRemoveRows(QModelIndex(), offset + first, offset + last);
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this, model](const QModelIndex& parent) {
        if (indexOfModel(model) >= 0 && !parent.isValid())
            endRemoveRows();
    });
    // Resets, layout changes and row moves in a model all become a reset of the whole list.
    // m_Resetting makes sure a second begin before the end does not open another reset, and that
    // an end without a begin is ignored.
    auto begin = [this, model] {
        if (indexOfModel(model) >= 0 && !m_Resetting) {
            m_Resetting = true;
            beginResetModel();
        }
    };
    auto end = [this, model] {
        if (indexOfModel(model) >= 0 && m_Resetting) {
            m_Resetting = false;
            endResetModel();
        }
    };
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, begin);
    connect(model, &QAbstractItemModel::modelReset, this, end);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, begin);
    connect(model, &QAbstractItemModel::layoutChanged, this, end);
    connect(model, &QAbstractItemModel::rowsAboutToBeMoved, this, begin);
    connect(model, &QAbstractItemModel::rowsMoved, this, end);
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this, model](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles) {
                const int entry = indexOfModel(model);
                if (entry < 0 || topLeft.parent().isValid())
                    return;
                const int offset = offsetOf(entry);
                emit dataChanged(index(offset + topLeft.row()), index(offset + bottomRight.row()), roles);
            });
    // Only the address of the dying model is used here. Taking it out of m_Watched lets a new
    // model at the same address be connected. The group stays listed with no rows, and a reset
    // tells the views so.
    connect(model, &QObject::destroyed, this, [this, model] {
        m_Watched.remove(model);
        const int entry = indexOfModel(model);
        if (entry < 0)
            return;
        beginResetModel();
        m_Entries[entry].model = nullptr;
        endResetModel();
    });
}

int SearchGroups::indexOfModel(const QObject* model) const
{
    for (int i = 0; i < m_Entries.size(); ++i) {
        if (m_Entries.at(i).model == model)
            return i;
    }
    return -1;
}

int SearchGroups::rowsOf(int entry) const
{
    QAbstractItemModel* model = m_Entries.at(entry).model;
    return model ? model->rowCount() : 0;
}

// Sums the rows of the entries before this one. The number of entries is also a valid argument and
// gives the total, which is how rowCount uses it.
int SearchGroups::offsetOf(int entry) const
{
    int offset = 0;
    for (int i = 0; i < entry; ++i)
        offset += rowsOf(i);
    return offset;
}

int SearchGroups::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return offsetOf(m_Entries.size());
}

QVariant SearchGroups::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0)
        return QVariant();
    // Counts down through the groups until the row falls inside one. With groups of 3 and 2 rows,
    // row 4 passes the first as 4 - 3 = 1 and is row 1 of the second.
    int row = index.row();
    for (const Entry& entry : m_Entries) {
        const int rows = entry.model ? entry.model->rowCount() : 0;
        if (row < rows) {
            if (role == GroupRole)
                return QVariant::fromValue<QObject*>(entry.group.data());
            if (role == GroupNameRole)
                return entry.group ? entry.group->getName() : QString();
            // Roles other than the two group roles are answered by the group's own model, with the
            // row counted from that group's start.
            return entry.model->data(entry.model->index(row, 0), role);
        }
        row -= rows;
    }
    return QVariant();
}

QHash<int, QByteArray> SearchGroups::roleNames() const
{
    // The names are fixed here and not merged from the groups' models, so a model's data shows
    // under these names only if it uses the same role numbers.
    QHash<int, QByteArray> names{{Qt::DisplayRole, "display"}, {322, "itemtype"}, {331, "modelitem"},
                                 {332, "contact"},         {350, "timelineentry"}, {GroupRole, "group"},
                                 {GroupNameRole, "groupname"}};
    return names;
}

} // namespace Models
} // namespace Ulm
