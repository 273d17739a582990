#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QAbstractListModel>
#include <QList>
#include <functional>

namespace Ulm {
namespace Models {

// One of the contact store's lists (all contacts, favourites, executives, the grouped main list):
// the store's contacts that pass the list's rule, in the store's order.
class ContactListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { ItemTypeRole = 322, ModelItemRole = 331, ContactRole = 332, SortRole = 359 };

    ContactListModel(int kind, std::function<bool(const Contacts::IContact&)> accepts, QObject* parent = nullptr);

    int kind() const { return m_Kind; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Takes the store's contacts again.
    void reset(const QList<Contacts::ContactPtr>& contacts);
    // The list's filter flags as the program set them (16: offline contacts hidden, 0: all shown).
    // The stand-in keeps the value; its rows do not change with it.
    void setFilter(int filter) { m_Filter = filter; }
    int filter() const { return m_Filter; }

private:
    int m_Kind;
    std::function<bool(const Contacts::IContact&)> m_Accepts;
    QList<Contacts::ContactPtr> m_Rows;
    int m_Filter = 0;
};

} // namespace Models
} // namespace Ulm
