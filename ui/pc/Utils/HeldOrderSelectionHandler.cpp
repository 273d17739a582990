#include "ui/pc/Utils/HeldOrderSelectionHandler.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Models/Timeline.h"

namespace Utils {

HeldOrderSelectionHandler::HeldOrderSelectionHandler(QObject* parent) : Ulm::Models::SelectionHandler(parent)
{
    setDynamicSortFilter(true);
}

const QObject* HeldOrderSelectionHandler::entryOf(const QModelIndex& sourceIndex) const
{
    return sourceIndex.data(Ulm::Models::Timeline::TimelineEntryRole).value<QObject*>();
}

void HeldOrderSelectionHandler::setHeld(bool held)
{
    if (held == m_Held)
        return;
    qCDebug(appUi) << "history order held:" << held;
    m_Places.clear();
    if (held) {
        for (int row = 0; row < rowCount(); ++row)
            if (const QObject* entry = entryOf(mapToSource(index(row, 0))))
                m_Places.insert(entry, row);
        m_Held = true;
        // Sorted by the places held while the order is held; in the core's order otherwise.
        sort(0);
        return;
    }
    m_Held = false;
    // The moves held back are made now.
    sort(-1);
}

bool HeldOrderSelectionHandler::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (m_Held) {
        const int a = m_Places.value(entryOf(left), -1);
        const int b = m_Places.value(entryOf(right), -1);
        if (a != b)
            return a < b;
    }
    return left.row() < right.row();
}

} // namespace Utils
