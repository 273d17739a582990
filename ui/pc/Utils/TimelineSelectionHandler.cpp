/*
 * Scans the selected objects for timeline entries with new communications and stops at the first;
 * objects of other types are passed over.
 */
#include "ui/pc/Utils/TimelineSelectionHandler.h"

#include "outside/ulm/Models/TimelineEntry.h"

namespace Utils {

bool TimelineSelectionHandler::selectionHasAnyMissedEntries()
{
    const QList<QObject*> objects = selection();
    for (QObject* object : objects) {
        auto* entry = qobject_cast<Ulm::Models::TimelineEntry*>(object);
        if (entry && entry->hasNewComms())
            return true;
    }
    return false;
}

} // namespace Utils
