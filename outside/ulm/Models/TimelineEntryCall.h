#pragma once

#include "outside/ulm/Models/TimelineEntry.h"

namespace Ulm {
namespace Models {

class TimelineEntryCall : public TimelineEntry
{
    Q_OBJECT

public:
    explicit TimelineEntryCall(QObject* parent = nullptr) : TimelineEntry(Call, parent) {}

    bool isMissed() const { return m_Missed; }
    void setMissed(bool missed) { m_Missed = missed; }
    bool isRedirectedToHuntGroup() const { return m_RedirectedToHuntGroup; }
    void setRedirectedToHuntGroup(bool redirected) { m_RedirectedToHuntGroup = redirected; }

private:
    bool m_Missed = false;
    bool m_RedirectedToHuntGroup = false;
};

} // namespace Models
} // namespace Ulm
