#pragma once

#include <QSortFilterProxyModel>

#include "ui/pc/Models/Chat/MessageModel.h"

namespace Models {
namespace Chat {

// The chat rows oldest first (by time, then by arrival), as the chat view shows them, with the
// row's place in its cluster: "FIRST" opens a day or the list, "LAST" ends a run of one sender
// within five minutes.
class SortedMessageModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum Roles { IsFirstMessageRole = Qt::UserRole + 100, IsLastMessageRole, ClusterRole };

    explicit SortedMessageModel(MessageModel* source, QObject* parent = nullptr) : QSortFilterProxyModel(parent)
    {
        setSourceModel(source);
        setDynamicSortFilter(true);
        // A new row changes its neighbours' cluster.
        const auto refresh = [this] {
            if (rowCount() > 0)
                emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {IsLastMessageRole, ClusterRole});
        };
        connect(this, &QAbstractItemModel::rowsInserted, this, refresh);
        connect(this, &QAbstractItemModel::rowsRemoved, this, refresh);
    }

    QVariant data(const QModelIndex& proxyIndex, int role) const override
    {
        switch (role) {
        case IsFirstMessageRole:
            return proxyIndex.row() == 0;
        case IsLastMessageRole:
            return proxyIndex.row() == rowCount() - 1;
        case ClusterRole:
            return clusterOf(proxyIndex.row());
        default:
            return QSortFilterProxyModel::data(proxyIndex, role);
        }
    }

    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names = QSortFilterProxyModel::roleNames();
        names.insert(IsFirstMessageRole, "isFirstMessage");
        names.insert(IsLastMessageRole, "isLastMessage");
        names.insert(ClusterRole, "clusterRole");
        return names;
    }

    QString clusterOf(int row) const
    {
        if (row < 0 || row >= rowCount())
            return QString();
        const auto time = [this](int r) { return index(r, 0).data(MessageModel::TimeRole).toDateTime(); };
        const auto day = [](const QDateTime& t) { return t.toLocalTime().toString(QStringLiteral("dd/MM/yyyy")); };
        QString cluster;
        if (row == 0 || day(time(row)) != day(time(row - 1)))
            cluster += QLatin1String("FIRST");
        if (row == rowCount() - 1 ||
            index(row + 1, 0).data(MessageModel::SenderRole) != index(row, 0).data(MessageModel::SenderRole) ||
            time(row).secsTo(time(row + 1)) > 300)
            cluster += QLatin1String("LAST");
        return cluster;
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
