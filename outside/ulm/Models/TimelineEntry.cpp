#include "outside/ulm/Models/TimelineEntry.h"

#include "outside/ulm/Contacts/IContact.h"

namespace Ulm {
namespace Models {

TimelineEntry::TimelineEntry(Type type, QObject* parent)
    : QObject(parent)
    , m_Type(type)
{
}

Contacts::IContact* TimelineEntry::getContact() const
{
    return qobject_cast<Contacts::IContact*>(m_Contact.data());
}

void TimelineEntry::setContact(Contacts::IContact* contact)
{
    m_Contact = contact;
}

} // namespace Models
} // namespace Ulm
