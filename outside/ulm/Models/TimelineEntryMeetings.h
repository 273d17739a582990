#pragma once

#include "outside/ulm/Models/TimelineEntry.h"

namespace Ulm {
namespace Models {

class TimelineEntryMeetings : public TimelineEntry
{
    Q_OBJECT

public:
    explicit TimelineEntryMeetings(QObject* parent = nullptr) : TimelineEntry(Meetings, parent) {}
};

} // namespace Models
} // namespace Ulm
