#pragma once

#include "outside/ulm/Models/TimelineEntry.h"

namespace Ulm {
namespace Models {

class TimelineEntryVoiceMail : public TimelineEntry
{
    Q_OBJECT

public:
    explicit TimelineEntryVoiceMail(QObject* parent = nullptr) : TimelineEntry(VoiceMail, parent) {}
};

} // namespace Models
} // namespace Ulm
