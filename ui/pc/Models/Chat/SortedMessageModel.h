#pragma once

#include <QSortFilterProxyModel>

#include "ui/pc/Models/Chat/MessageModel.h"

namespace Models {
namespace Chat {

// The chat rows oldest first (by time, then by arrival), as the chat view shows them.
class SortedMessageModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit SortedMessageModel(MessageModel* source, QObject* parent = nullptr) : QSortFilterProxyModel(parent)
    {
        setSourceModel(source);
        setDynamicSortFilter(true);
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override
    {
        const QDateTime l = left.data(MessageModel::TimeRole).toDateTime();
        const QDateTime r = right.data(MessageModel::TimeRole).toDateTime();
        if (l != r)
            return l < r;
        return left.row() < right.row();
    }
};

} // namespace Chat
} // namespace Models
