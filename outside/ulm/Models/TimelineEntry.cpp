/*
 * Keeps the changeable state of a history entry and reports changes through signals. The entry
 * type picks the panel action that the entry accepts, the unread ids and the new-communications
 * flag are cleared together, and the day header is worked out from the timestamp at each call.
 */
#include "outside/ulm/Models/TimelineEntry.h"

#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Contacts/IContact.h"

#include <QLocale>

namespace Ulm {
namespace Models {

TimelineEntry::TimelineEntry(Type type, QObject* parent)
    : QObject(parent)
    , m_Type(type)
{
    // The core offers the entry's own panel as its action: a voicemail's, a busy-lamp contact's,
    // a meeting room's.
    switch (type) {
    case VoiceMail:
        setAcceptedIds({Actions::Action::ShowVoicemailPanel});
        break;
    case BLF:
        setAcceptedIds({Actions::Action::ShowBlfPanel});
        break;
    case Meeting:
        setAcceptedIds({Actions::Action::ShowMeetingRoomPanel});
        break;
    default:
        break;
    }
}

Contacts::IContact* TimelineEntry::getContact() const
{
    // The contact is held in a QPointer, so this gives null once the contact object has been
    // destroyed.
    return qobject_cast<Contacts::IContact*>(m_Contact.data());
}

void TimelineEntry::setContact(Contacts::IContact* contact)
{
    m_Contact = contact;
}

void TimelineEntry::setHasNewComms(bool hasNew)
{
    if (m_HasNewComms == hasNew)
        return;
    m_HasNewComms = hasNew;
    emit hasNewCommsChanged();
}

QString TimelineEntry::dateGroupingHeader() const
{
    if (!m_Timestamp.isValid())
        return QString();
    // Days are compared in local time: 23:30 UTC on 4 May counts as 5 May for a user at UTC+2.
    const QDate day = m_Timestamp.toLocalTime().date();
    const QDate today = QDate::currentDate();
    if (day == today)
        return QStringLiteral("Today");
    if (day == today.addDays(-1))
        return QStringLiteral("Yesterday");
    return QLocale::c().toString(day, QStringLiteral("dddd, MMMM d, yyyy"));
}

void TimelineEntry::setLatestMessage(const QString& text)
{
    m_LatestMessage = text;
    emit latestMessageChanged();
}

void TimelineEntry::setDeleteStatus(int status)
{
    if (m_DeleteStatus == status)
        return;
    m_DeleteStatus = status;
    emit deleteStatusChanged();
}

void TimelineEntry::markAsRead()
{
    // Cleared before the signal goes out, so a listener finds no unread ids left.
    m_UnreadIds.clear();
    setHasNewComms(false);
}

} // namespace Models
} // namespace Ulm
