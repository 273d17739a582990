#pragma once

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Contacts/IGroup.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <functional>

namespace Ulm {
namespace Models {

// One of the contact store's lists (all contacts, favourites, executives, the grouped main list):
// the store's contacts that pass the list's rule, in the store's order.
//
// A grouped list (the store's list of all contacts) lists the contacts of no group first, then
// each of the user's groups in the groups' order: a header row (item type 0, no contact; the
// group's name, its member count, whether it is unfolded) followed by the group's members, so a
// contact of two groups has a row in each. Member rows answer their group too. Every row keeps a
// sort key (SortRole) that holds it in its group, so a sort by that key sorts by name within the
// groups. A folded group keeps its rows: the views over the list leave them out (the core's
// sort proxy does), so searches still find its members. Writing ExpandedRole folds or unfolds
// the row's group.
class ContactListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        ItemTypeRole = 322,
        ModelItemRole = 331,
        ContactRole = 332,
        SortRole = 359,
        // The group of a header or member row.
        GroupRole = 0x0100 + 600,
        // A header's number of members; a row's group is unfolded.
        CountRole,
        ExpandedRole,
        // A header's members (objects).
        MembersRole,
        // The row is the contact's first in the list (a search lists each contact once).
        PrimaryRole
    };

    ContactListModel(int kind, std::function<bool(const Contacts::IContact&)> accepts, QObject* parent = nullptr);

    int kind() const { return m_Kind; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    // Whether the list shows the groups (the store sets it for its list of all contacts).
    void setGrouped(bool grouped) { m_Grouped = grouped; }
    bool grouped() const { return m_Grouped; }
    // Takes the store's contacts again, and for a grouped list the user's groups in their order.
    void reset(const QList<Contacts::ContactPtr>& contacts, const QList<Contacts::IGroup*>& groups = {});
    // The list's filter flags as the program set them (16: offline contacts hidden, 0: all shown).
    // The stand-in keeps the value; its rows do not change with it.
    void setFilter(int filter) { m_Filter = filter; }
    int filter() const { return m_Filter; }

private:
    struct Row {
        Contacts::ContactPtr contact;
        QPointer<Contacts::IGroup> group;
        // Index of the group in the list's groups (sort key), -1 for a contact of no group.
        int groupIndex = -1;
        int members = 0;
        bool primary = true;
    };
    void groupOpenChanged(Contacts::IGroup* group);

    int m_Kind;
    std::function<bool(const Contacts::IContact&)> m_Accepts;
    QList<Row> m_Rows;
    bool m_Grouped = false;
    QList<QMetaObject::Connection> m_GroupConnections;
    int m_Filter = 0;
};

} // namespace Models
} // namespace Ulm
