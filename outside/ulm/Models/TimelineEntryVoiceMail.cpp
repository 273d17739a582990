#include "outside/ulm/Models/TimelineEntryVoiceMail.h"

namespace Ulm {
namespace Models {

void TimelineEntryVoiceMail::setMediaPath(const QString& path)
{
    if (path == m_MediaPath)
        return;
    m_MediaPath = path;
    emit mediaPathChanged();
}

void TimelineEntryVoiceMail::setMediaPosition(qlonglong position)
{
    if (position == m_MediaPosition)
        return;
    m_MediaPosition = position;
    emit mediaPositionChanged(position);
}

} // namespace Models
} // namespace Ulm
