#pragma once

#include "outside/ulm/Models/TimelineEntry.h"

namespace Ulm {
namespace Models {

class TimelineEntryBLF : public TimelineEntry
{
    Q_OBJECT

public:
    explicit TimelineEntryBLF(QObject* parent = nullptr) : TimelineEntry(BLF, parent) {}
};

} // namespace Models
} // namespace Ulm
