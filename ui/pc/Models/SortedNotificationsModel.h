#pragma once

#include <QSortFilterProxyModel>

namespace Ulm {
namespace Models {

// The order in which the toasts stand on the screen, from the bottom: calls (newest first), then
// file transfers, guests, meeting rooms and shares (newest first), then chats (latest chat
// activity first).
class SortedNotificationsModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

} // namespace Models
} // namespace Ulm
