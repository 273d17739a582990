#pragma once

#include "outside/ulm/Models/TimelineEntry.h"

namespace Ulm {
namespace Models {

class TimelineEntryChat : public TimelineEntry
{
    Q_OBJECT

public:
    explicit TimelineEntryChat(QObject* parent = nullptr) : TimelineEntry(Chat, parent) {}

    // How the call mentioned by the chat's latest message went (a missed-call or call-log text).
    Data::Comms::CallLogDirection getEntryLatestMessageCallDirection() const { return m_LatestCallDirection; }
    void setEntryLatestMessageCallDirection(Data::Comms::CallLogDirection d) { m_LatestCallDirection = d; }

private:
    Data::Comms::CallLogDirection m_LatestCallDirection = Data::Comms::CallLogNone;
};

} // namespace Models
} // namespace Ulm
