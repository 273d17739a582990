#pragma once

#include <QDateTime>
#include <QList>

namespace Ulm {
namespace Models {

class TimelineEntry;

// Made-up history for load runs: calls, chats and voicemails in turn, one a minute back from
// the given time, with numbers and ids derived from their index.
class TimelineFill {
public:
    static QList<TimelineEntry*> makeEntries(int count, int firstIndex = 0,
                                             const QDateTime& newest = QDateTime::currentDateTime());
};

} // namespace Models
} // namespace Ulm
