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
    // The call was moved to another party (a transfer) and left this client.
    bool isTransferred() const { return m_Transferred; }
    void setTransferred(bool transferred) { m_Transferred = transferred; }

private:
    bool m_Missed = false;
    bool m_RedirectedToHuntGroup = false;
    bool m_Transferred = false;
};

} // namespace Models
} // namespace Ulm
