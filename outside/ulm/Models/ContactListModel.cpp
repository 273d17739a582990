/*
 * Builds the rows of a contact list from the contacts and groups handed to reset(), and answers
 * roles from those rows. Each row stores its contact, group, group index and primary flag, so
 * data() mostly looks up what reset() worked out. A row without a contact is treated as a group
 * header. Folding goes through the group object: setData() changes the group, whose openChanged
 * signal comes back to groupOpenChanged(), which tells the views. setGrouped() rebuilds nothing,
 * so it belongs before reset().
 */
#include "outside/ulm/Models/ContactListModel.h"

#include <QSet>

namespace Ulm {
namespace Models {

// The list is empty until the first reset(); an empty accepts function lets every contact through.
ContactListModel::ContactListModel(int kind, std::function<bool(const Contacts::IContact&)> accepts, QObject* parent)
    : QAbstractListModel(parent), m_Kind(kind), m_Accepts(std::move(accepts))
{
}

int ContactListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Rows.size();
}

QVariant ContactListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Rows.size())
        return QVariant();
    const Row& row = m_Rows.at(index.row());
    Contacts::IContact* contact = row.contact.data();
    Contacts::IGroup* group = row.group.data();
    if (!contact) {
        // A group's header.
        switch (role) {
        case Qt::DisplayRole:
            return group ? group->getName() : QString();
        case SortRole:
            // The index is padded to six digits so that text order matches number order: group 2
            // gives "1000002 0" and group 10 gives "1000010 0". The final 0 puts the header before
            // its members, whose keys go on with 1.
            return QStringLiteral("1%1 0").arg(row.groupIndex, 6, 10, QLatin1Char('0'));
        case ItemTypeRole:
            return 0;
        case GroupRole:
            return QVariant::fromValue<QObject*>(group);
        case CountRole:
            return row.members;
        case ExpandedRole:
            // A row with no group, or whose group has been destroyed, counts as unfolded and so is
            // not hidden.
            return !group || group->isOpen();
        case MembersRole: {
            QVariantList members;
            // Members directly follow their header, so the walk ends at the next row without a
            // contact, which is the next header, or at the end of the list.
            for (int at = index.row() + 1; at < m_Rows.size() && m_Rows.at(at).contact; ++at)
                members << QVariant::fromValue<QObject*>(m_Rows.at(at).contact.data());
            return members;
        }
        case PrimaryRole:
            return false;
        default:
            return QVariant();
        }
    }
    switch (role) {
    case Qt::DisplayRole:
        return contact->getDisplayName();
    case SortRole:
        if (!m_Grouped)
            return contact->getDisplayName();
        // Within its group, by name; the contacts of no group before the groups.
        return row.groupIndex < 0 ? QStringLiteral("0") + contact->getDisplayName()
                                  : QStringLiteral("1%1 1").arg(row.groupIndex, 6, 10, QLatin1Char('0'))
                                        + contact->getDisplayName();
    case ItemTypeRole:
        return 1;
    case ModelItemRole:
    case ContactRole:
        return QVariant::fromValue<QObject*>(contact);
    case GroupRole:
        return group ? QVariant::fromValue<QObject*>(group) : QVariant();
    case ExpandedRole:
        return !group || group->isOpen();
    case PrimaryRole:
        return row.primary;
    default:
        return QVariant();
    }
}

// Only ExpandedRole can be written, and only on a row that has a group; other writes are refused
// with false.
bool ContactListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != ExpandedRole || !index.isValid() || index.row() >= m_Rows.size())
        return false;
    Contacts::IGroup* group = m_Rows.at(index.row()).group.data();
    if (!group)
        return false;
    // The group tells the list (and every other view of it) through openChanged.
    group->setOpen(value.toBool());
    return true;
}

QHash<int, QByteArray> ContactListModel::roleNames() const
{
    // SortRole, MembersRole and PrimaryRole have no name here, so they can be read only by role
    // number.
    return {{Qt::DisplayRole, "display"}, {ItemTypeRole, "itemtype"}, {ModelItemRole, "modelitem"},
            {ContactRole, "contact"},     {GroupRole, "group"},       {CountRole, "count"},
            {ExpandedRole, "expanded"}};
}

void ContactListModel::groupOpenChanged(Contacts::IGroup* group)
{
    int first = -1;
    int last = -1;
    for (int at = 0; at < m_Rows.size(); ++at) {
        if (m_Rows.at(at).group != group)
            continue;
        if (first < 0)
            first = at;
        last = at;
    }
    if (first >= 0)
        emit dataChanged(index(first), index(last), {ExpandedRole});
}

void ContactListModel::reset(const QList<Contacts::ContactPtr>& contacts, const QList<Contacts::IGroup*>& groups)
{
    beginResetModel();
    for (const QMetaObject::Connection& connection : qAsConst(m_GroupConnections))
        disconnect(connection);
    m_GroupConnections.clear();
    m_Rows.clear();
    QList<Contacts::ContactPtr> accepted;
    for (const Contacts::ContactPtr& contact : contacts) {
        if (contact && (!m_Accepts || m_Accepts(*contact)))
            accepted << contact;
    }
    if (!m_Grouped) {
        // An ungrouped list ignores the groups passed in and gives each accepted contact one
        // primary row.
        for (const Contacts::ContactPtr& contact : qAsConst(accepted))
            m_Rows << Row{contact, nullptr, -1, 0, true};
        endResetModel();
        return;
    }
    // Ids of the groups given to this call. A contact whose group ids are all missing from it is
    // listed as having no group, so it does not vanish.
    QSet<int> listed;
    for (Contacts::IGroup* group : groups)
        if (group)
            listed.insert(group->getId());
    // Contacts that already have a row. It decides the primary flag: a contact in the first and
    // third group is primary in the first and not in the third.
    QSet<const Contacts::IContact*> seen;
    for (const Contacts::ContactPtr& contact : qAsConst(accepted)) {
        bool grouped = false;
        for (const int id : contact->groupIds())
            grouped = grouped || listed.contains(id);
        if (!grouped) {
            m_Rows << Row{contact, nullptr, -1, 0, true};
            seen.insert(contact.data());
        }
    }
    int groupIndex = 0;
    for (Contacts::IGroup* group : groups) {
        if (!group)
            continue;
        // Kept as an index because the appends below may move the rows in memory, which would
        // break a reference to the header.
        const int header = m_Rows.size();
        m_Rows << Row{{}, group, groupIndex, 0, false};
        for (const Contacts::ContactPtr& contact : qAsConst(accepted)) {
            if (!contact->groupIds().contains(group->getId()))
                continue;
            const bool primary = !seen.contains(contact.data());
            seen.insert(contact.data());
            m_Rows << Row{contact, group, groupIndex, 0, primary};
        }
        // The count is known only once the members are in: a header at row 3 with two members
        // leaves 6 rows, and 6 - 3 - 1 = 2.
        m_Rows[header].members = m_Rows.size() - header - 1;
        m_GroupConnections << connect(group, &Contacts::IGroup::openChanged, this,
                                      [this, group] { groupOpenChanged(group); });
        // Advances only for groups that are not null, so the indexes in the sort keys have no
        // gaps.
        ++groupIndex;
    }
    endResetModel();
}

} // namespace Models
} // namespace Ulm
