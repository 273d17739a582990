#pragma once

#include "outside/ulm/Models/TimelineEntry.h"

#include <functional>

namespace Ulm {
namespace Data {
class UserLocalDataDb;
}
namespace Models {

// One meeting account of the history's meetings list: 0 Confero, 1 none, 2 Zoom, 3 another
// provider (up to three, by custom index). Its details are the user's stored values: saving or
// deleting them writes the user's settings, so that the main window's next reading and the next
// session find them.
class TimelineEntryMeetings : public TimelineEntry
{
    Q_OBJECT
    Q_PROPERTY(int meetingType READ meetingType CONSTANT)
    Q_PROPERTY(QString meetingName READ meetingName NOTIFY meetingChanged)
    Q_PROPERTY(QString meetingGreeting READ meetingGreeting NOTIFY meetingChanged)
    Q_PROPERTY(QString meetingUrl READ meetingUrl NOTIFY meetingChanged)
    Q_PROPERTY(int customMeetingIndex READ customMeetingIndex CONSTANT)

public:
    // The user's stored values the entry reads and writes (none: the entry keeps its values only).
    using Store = std::function<Data::UserLocalDataDb*()>;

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
    // The room's name as the lists show it: "Orvane Confero", "Zoom", a custom room's own name or,
    // for the empty entry, "Add other".
    QString shownName() const;
    // A custom room without a name is the empty entry of its slot ("Add other").
    bool isEmptyCustom() const { return m_Type == 3 && m_Name.isEmpty() && m_Url.isEmpty(); }

    void setStore(Store store) { m_Store = std::move(store); }
    // The values as they are, without storing them.
    void setDetails(const QString& name, const QString& greeting, const QString& url);
    // Takes the stored values (and the room's stored time) again; false when the entry has none
    // stored (no store, or a kind without stored values).
    bool reload();

    Q_INVOKABLE void saveConferencingDetail(const QString& name, const QString& greeting, const QString& url);
    Q_INVOKABLE void deleteConferencingDetail();

signals:
    void meetingChanged();

private:
    Data::UserLocalDataDb* store() const { return m_Store ? m_Store() : nullptr; }
    void takeStoredTime(Data::UserLocalDataDb* user);

    int m_Type = 1;
    int m_CustomIndex = -1;
    QString m_Name;
    QString m_Greeting;
    QString m_Url;
    Store m_Store;
};

} // namespace Models
} // namespace Ulm
