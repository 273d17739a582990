#pragma once

#include "outside/ulm/Models/TimelineEntry.h"

namespace Ulm {
namespace Models {

class TimelineEntryVoiceMail : public TimelineEntry
{
    Q_OBJECT

public:
    explicit TimelineEntryVoiceMail(QObject* parent = nullptr) : TimelineEntry(VoiceMail, parent) {}

    QString getMediaPath() const { return m_MediaPath; }
    void setMediaPath(const QString& path);
    qlonglong getMediaPosition() const { return m_MediaPosition; }
    void setMediaPosition(qlonglong position);

signals:
    void mediaPathChanged();
    void mediaPositionChanged(qlonglong position);

private:
    QString m_MediaPath;
    qlonglong m_MediaPosition = 0;
};

} // namespace Models
} // namespace Ulm
