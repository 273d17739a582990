#pragma once

#include "outside/ulm/Models/TimelineEntry.h"

#include <QSortFilterProxyModel>

namespace Ulm {
namespace Models {

// The timeline's rows of one entry type (all rows after a reset to -1); QML reads its filter kinds.
class TimelineFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    enum FilterType { All = 0, Calls = 1, Chats = 2, VoiceMails = 3, Blf = 4, Meetings = 5 };
    Q_ENUM(FilterType)

    using QSortFilterProxyModel::QSortFilterProxyModel;
    void resetFilter(int type)
    {
        m_Type = type;
        invalidateFilter();
    }
    int filterType() const { return m_Type; }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        // The entry type, and the text filter a search sets.
        if (!QSortFilterProxyModel::filterAcceptsRow(row, parent))
            return false;
        if (m_Type < 0)
            return true;
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        auto* entry = qobject_cast<TimelineEntry*>(index.data(350).value<QObject*>());
        return entry && entry->getType() == m_Type;
    }

private:
    int m_Type = -1;
};

} // namespace Models
} // namespace Ulm
