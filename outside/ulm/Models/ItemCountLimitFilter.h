#pragma once

#include <QSortFilterProxyModel>

namespace Ulm {
namespace Models {

// Shows at most the first `limit` rows of its source (all of them with limit 0). reset() goes back
// to the short list after the user asked for all rows.
class ItemCountLimitFilter : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(bool showingAll READ isShowingAll WRITE setShowingAll NOTIFY showingAllChanged)
    Q_PROPERTY(int sourceRowCount READ sourceRowCount NOTIFY sourceRowCountChanged)
public:
    ItemCountLimitFilter(QAbstractItemModel* source, int limit, QObject* parent = nullptr)
        : QSortFilterProxyModel(parent), m_Limit(limit)
    {
        setSourceModel(source);
        // Rows that move past the limit (an insert above them) leave the list.
        auto recount = [this] {
            invalidateFilter();
            emit sourceRowCountChanged();
        };
        if (source) {
            connect(source, &QAbstractItemModel::rowsInserted, this, recount);
            connect(source, &QAbstractItemModel::rowsRemoved, this, recount);
            connect(source, &QAbstractItemModel::modelReset, this, recount);
            connect(source, &QAbstractItemModel::layoutChanged, this, recount);
        }
    }
    int limit() const { return m_Limit; }
    bool isShowingAll() const { return m_ShowingAll; }
    void setShowingAll(bool all)
    {
        if (all == m_ShowingAll)
            return;
        m_ShowingAll = all;
        invalidateFilter();
        emit showingAllChanged();
    }
    int sourceRowCount() const { return sourceModel() ? sourceModel()->rowCount() : 0; }

public slots:
    void reset() { setShowingAll(false); }

signals:
    void showingAllChanged();
    void sourceRowCountChanged();

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        return parent.isValid() || m_ShowingAll || m_Limit <= 0 || row < m_Limit;
    }

private:
    int m_Limit;
    bool m_ShowingAll = false;
};

} // namespace Models
} // namespace Ulm
