#include "ui/pc/Utils/ContactCardData.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Providers/ProviderFactory.h"

namespace Utils {

ContactCardData::ContactCardData(Ulm::Sessions::SessionManagerBase* sessionManager,
                                 QSharedPointer<Ulm::Contacts::Contacts> contacts, Ulm::Contacts::ContactPtr contact,
                                 Ulm::Configuration::Config* config, const Providers::Factory* factory,
                                 QObject* searchController, QObject* parent)
    : QObject(parent), m_SessionManager(sessionManager), m_Contacts(contacts), m_Contact(std::move(contact))
{
    Q_UNUSED(config)
    Q_UNUSED(searchController)
    if (factory) {
        m_ActionsProvider = factory->createActionsProvider(this, false, nullptr);
        m_ActionsProvider->setActionSource(m_Contact.data());
    }
}

void ContactCardData::setMode(int mode)
{
    if (mode == m_Mode)
        return;
    m_Mode = mode;
    emit modeChanged();
}

void ContactCardData::setContact(const Ulm::Contacts::ContactPtr& contact)
{
    if (contact == m_Contact)
        return;
    m_Contact = contact;
    m_DefaultFields = false;
    emit contactChanged();
}

void ContactCardData::setActionSource(Ulm::Actions::Source* source)
{
    if (m_ActionsProvider)
        m_ActionsProvider->setActionSource(source);
}

void ContactCardData::syncContactIfPossible()
{
    // Only a contact of the store has newer data to fetch; a temporary one is all there is.
    if (m_Contact && !m_Contact->isTemporary())
        ++m_Syncs;
}

void ContactCardData::addDefaultFields()
{
    m_DefaultFields = true;
}

} // namespace Utils
