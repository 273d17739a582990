#include "outside/ulm/Contacts/Contact.h"

namespace Ulm {
namespace Contacts {

Contact::Contact(const QString& id, QObject* parent)
    : IContact(parent)
    , m_Id(id)
{
}

void Contact::setOwnContact(bool own)
{
    m_Own = own;
    emit changed();
}

void Contact::setNames(const QString& first, const QString& nick, const QString& last, const QString& display)
{
    m_FirstName = first;
    m_NickName = nick;
    m_LastName = last;
    m_DisplayName = display;
    emit changed();
}

void Contact::setCurrentCallNumberKind(int kind)
{
    m_CallNumberKind = kind;
    emit changed();
}

void Contact::setNumberLabel(const QString& number, const QString& label)
{
    m_Labels.insert(number, label);
    emit changed();
}

Presence::PresenceData* Contact::getPresence() const
{
    if (!m_HasPresence)
        return nullptr;
    if (!m_Presence)
        m_Presence = new Presence::PresenceData(m_Id, const_cast<Contact*>(this));
    return m_Presence;
}

} // namespace Contacts
} // namespace Ulm
