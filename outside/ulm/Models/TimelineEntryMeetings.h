#pragma once

#include "outside/ulm/Models/TimelineEntry.h"

namespace Ulm {
namespace Models {

// One meeting account of the history's meetings list: 0 Confero, 1 none, 2 Zoom, 3 another
// provider (up to three, by custom index).
class TimelineEntryMeetings : public TimelineEntry
{
    Q_OBJECT
    Q_PROPERTY(int meetingType READ meetingType CONSTANT)
    Q_PROPERTY(QString meetingName READ meetingName NOTIFY meetingChanged)
    Q_PROPERTY(QString meetingGreeting READ meetingGreeting NOTIFY meetingChanged)
    Q_PROPERTY(QString meetingUrl READ meetingUrl NOTIFY meetingChanged)
    Q_PROPERTY(int customMeetingIndex READ customMeetingIndex CONSTANT)

public:
    explicit TimelineEntryMeetings(QObject* parent = nullptr) : TimelineEntry(Meetings, parent) {}
    TimelineEntryMeetings(int type, int customIndex, QObject* parent = nullptr)
        : TimelineEntry(Meetings, parent), m_Type(type), m_CustomIndex(customIndex)
    {
    }

    int meetingType() const { return m_Type; }
    QString meetingName() const { return m_Name; }
    QString meetingGreeting() const { return m_Greeting; }
    QString meetingUrl() const { return m_Url; }
    int customMeetingIndex() const { return m_CustomIndex; }
    Q_INVOKABLE void saveConferencingDetail(const QString& name, const QString& greeting, const QString& url)
    {
        m_Name = name;
        m_Greeting = greeting;
        m_Url = url;
        emit meetingChanged();
    }
    Q_INVOKABLE void deleteConferencingDetail() { saveConferencingDetail(QString(), QString(), QString()); }

signals:
    void meetingChanged();

private:
    int m_Type = 1;
    int m_CustomIndex = -1;
    QString m_Name;
    QString m_Greeting;
    QString m_Url;
};

} // namespace Models
} // namespace Ulm
