#pragma once

#include "ui/pc/Utils/SelectionHandlerBase.h"

namespace Utils {

// Selection of a timeline list (history, conversations): rows of item type 4 or 6, whose object
// is the row's timeline entry. Timeline rows carry no drag text.
class TimelineSelectionHandler : public SelectionHandlerBase {
    Q_OBJECT
public:
    using SelectionHandlerBase::SelectionHandlerBase;

    // Whether a selected entry has communications the user has not seen.
    Q_INVOKABLE bool selectionHasAnyMissedEntries();

protected:
    QString selectionAsStringImpl() override { return QString(); }
    int objectRole() const override { return TimelineEntryRole; }
    bool isSelectable(const QModelIndex& index) const override
    {
        const int type = itemType(index);
        return type == 4 || type == 6;
    }
};

} // namespace Utils
