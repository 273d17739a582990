/*
 * Moves a meeting room's name, greeting, link and time between the entry and the user's stored
 * settings. The helpers at the top map the meeting type, and for type 3 also the slot, to the
 * matching settings; the entry's methods get the user's store and pass it to them. Reloading
 * copies stored values into the entry, while saving writes them first and then updates the entry.
 * Deleting is a save of empty values. Without a store, the entry just keeps its values in memory.
 */
#include "outside/ulm/Models/TimelineEntryMeetings.h"

#include "outside/ulm/Setting/Settings.h"

#include <QDateTime>

namespace Ulm {
namespace Models {

namespace {

using Setting::Settings;

struct Details {
    QString name, greeting, url;
};

// Returns false and leaves out untouched for a type without stored values (such as 1) and for a
// custom slot outside 1 to 3. Types 0 and 2 ignore the slot and always give an empty name.
bool readDetails(int type, int slot, Data::UserLocalDataDb* user, Details& out)
{
    switch (type) {
    case 0:
        out = {QString(), Settings::getKrwOrvaneConferoConferencingGreeting(user),
               Settings::getKrwOrvaneConferoConferencingUrl(user)};
        return true;
    case 2:
        out = {QString(), Settings::getKrwZoomConferencingGreeting(user), Settings::getKrwZoomConferencingUrl(user)};
        return true;
    case 3:
        switch (slot) {
        case 1:
            out = {Settings::getKrwCustomMeeting1Name(user), Settings::getKrwCustomMeeting1Greeting(user),
                   Settings::getKrwCustomMeeting1Url(user)};
            return true;
        case 2:
            out = {Settings::getKrwCustomMeeting2Name(user), Settings::getKrwCustomMeeting2Greeting(user),
                   Settings::getKrwCustomMeeting2Url(user)};
            return true;
        case 3:
            out = {Settings::getKrwCustomMeeting3Name(user), Settings::getKrwCustomMeeting3Greeting(user),
                   Settings::getKrwCustomMeeting3Url(user)};
            return true;
        }
        return false;
    default:
        return false;
    }
}

// A custom room's time is the time it was first given; a cleared slot has none.
void writeCustomTimestamp(int slot, bool named, Data::UserLocalDataDb* user)
{
    // The slot picks a getter and setter pair, so the rule for the time is written once below for
    // all three slots.
    qint64 (*get)(Data::UserLocalDataDb*) = nullptr;
    void (*set)(qint64, Data::UserLocalDataDb*) = nullptr;
    switch (slot) {
    case 1:
        get = &Settings::getKrwCustomMeeting1Timestamp;
        set = &Settings::setKrwCustomMeeting1Timestamp;
        break;
    case 2:
        get = &Settings::getKrwCustomMeeting2Timestamp;
        set = &Settings::setKrwCustomMeeting2Timestamp;
        break;
    case 3:
        get = &Settings::getKrwCustomMeeting3Timestamp;
        set = &Settings::setKrwCustomMeeting3Timestamp;
        break;
    default:
        return;
    }
    // Zero stands for "no time", so only the first naming stamps the slot. A room named at
    // 1700000000000 keeps that time when renamed; clearing the name writes 0, and the next naming
    // takes a new time.
    if (!named)
        set(0, user);
    else if (get(user) == 0)
        set(QDateTime::currentMSecsSinceEpoch(), user);
}

// The room's stored time (milliseconds since the epoch; 0: none).
qint64 readTimestamp(int type, int slot, Data::UserLocalDataDb* user)
{
    switch (type) {
    case 0:
        return Settings::getKrwOrvaneConferoTimestamp(user);
    case 2:
        return Settings::getKrwZoomTimestamp(user);
    case 3:
        // A slot outside 1 to 3, such as the default index -1, has no stored time and yields 0.
        return slot == 1   ? Settings::getKrwCustomMeeting1Timestamp(user)
               : slot == 2 ? Settings::getKrwCustomMeeting2Timestamp(user)
               : slot == 3 ? Settings::getKrwCustomMeeting3Timestamp(user)
                           : 0;
    default:
        return 0;
    }
}

// The counterpart of readDetails, with the same types and slots; false means that nothing was
// written. The name is stored for custom rooms only.
bool writeDetails(int type, int slot, const Details& details, Data::UserLocalDataDb* user)
{
    switch (type) {
    case 0:
        Settings::setKrwOrvaneConferoConferencingGreeting(details.greeting, user);
        Settings::setKrwOrvaneConferoConferencingUrl(details.url, user);
        return true;
    case 2:
        Settings::setKrwZoomConferencingGreeting(details.greeting, user);
        Settings::setKrwZoomConferencingUrl(details.url, user);
        return true;
    case 3:
        switch (slot) {
        case 1:
            Settings::setKrwCustomMeeting1Name(details.name, user);
            Settings::setKrwCustomMeeting1Greeting(details.greeting, user);
            Settings::setKrwCustomMeeting1Url(details.url, user);
            break;
        case 2:
            Settings::setKrwCustomMeeting2Name(details.name, user);
            Settings::setKrwCustomMeeting2Greeting(details.greeting, user);
            Settings::setKrwCustomMeeting2Url(details.url, user);
            break;
        case 3:
            Settings::setKrwCustomMeeting3Name(details.name, user);
            Settings::setKrwCustomMeeting3Greeting(details.greeting, user);
            Settings::setKrwCustomMeeting3Url(details.url, user);
            break;
        default:
            return false;
        }
        // The name decides whether the slot counts as given: one of spaces only is stored as it is
        // but resets the time to 0, even when a link is set.
        writeCustomTimestamp(slot, !details.name.trimmed().isEmpty(), user);
        return true;
    default:
        return false;
    }
}

} // namespace

void TimelineEntryMeetings::setDetails(const QString& name, const QString& greeting, const QString& url)
{
    // The Confero and Zoom rooms carry no name of their own.
    const QString kept = m_Type == 3 ? name : QString();
    // The kept name is compared, not the one passed in, so a name given to a type 0 or 2 room does
    // not cause a signal by itself.
    if (kept == m_Name && greeting == m_Greeting && url == m_Url)
        return;
    m_Name = kept;
    m_Greeting = greeting;
    m_Url = url;
    emit meetingChanged();
}

QString TimelineEntryMeetings::shownName() const
{
    // This m_Type is the meeting kind declared in this class, not the base class's private entry
    // type of the same name.
    if (m_Type == 0)
        return tr("Orvane Confero");
    if (m_Type == 2)
        return tr("Zoom");
    return m_Name.isEmpty() ? tr("Add other") : m_Name;
}

void TimelineEntryMeetings::takeStoredTime(Data::UserLocalDataDb* user)
{
    const qint64 stored = readTimestamp(m_Type, m_CustomIndex, user);
    // A stored 0 becomes an invalid QDateTime, which also makes the entry's date header empty.
    setTimestamp(stored > 0 ? QDateTime::fromMSecsSinceEpoch(stored) : QDateTime());
}

bool TimelineEntryMeetings::reload()
{
    Data::UserLocalDataDb* user = store();
    Details details;
    // On failure the entry keeps the values and the time it had.
    if (!user || !readDetails(m_Type, m_CustomIndex, user, details))
        return false;
    setDetails(details.name, details.greeting, details.url);
    takeStoredTime(user);
    return true;
}

void TimelineEntryMeetings::saveConferencingDetail(const QString& name, const QString& greeting, const QString& url)
{
    Data::UserLocalDataDb* user = store();
    if (user)
        writeDetails(m_Type, m_CustomIndex, {m_Type == 3 ? name : QString(), greeting, url}, user);
    // The entry takes the new values even when there is no store or its type has no stored
    // settings.
    setDetails(name, greeting, url);
    // A custom room takes its time when it is first given (and loses it when cleared).
    if (user && m_Type == 3)
        takeStoredTime(user);
}

void TimelineEntryMeetings::deleteConferencingDetail()
{
    // For a custom room the empty name also resets the stored time, so the slot becomes the empty
    // entry again.
    saveConferencingDetail(QString(), QString(), QString());
}

} // namespace Models
} // namespace Ulm
