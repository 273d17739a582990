/*
 * Reduces a list's selection to contacts, from which both the removable ones and the drag text are
 * drawn. Both go through selectedContacts(), so they share its order and its removal of
 * duplicates.
 */
#include "ui/pc/Utils/ContactSelectionHandler.h"

#include "outside/ulm/Contacts/Contacts.h"

#include <QStringList>

namespace Utils {

QList<Ulm::Contacts::IContact*> ContactSelectionHandler::selectedContacts() const
{
    QList<Ulm::Contacts::IContact*> contacts;
    for (QObject* object : selection()) {
        // The cast gives null for a selected object that is not a contact, and such an object is
        // skipped.
        auto* contact = qobject_cast<Ulm::Contacts::IContact*>(object);
        if (contact && !contacts.contains(contact))
            contacts << contact;
    }
    return contacts;
}

QList<QObject*> ContactSelectionHandler::getRemovableSelectedContacts() const
{
    QList<QObject*> contacts;
    for (Ulm::Contacts::IContact* contact : selectedContacts())
        if (!contact->isNoRemoval())
            contacts << contact;
    return contacts;
}

QString ContactSelectionHandler::selectionAsStringImpl()
{
    // Only contacts the store knows go into the text that drags carry.
    const QSharedPointer<Ulm::Contacts::Contacts> store = m_Contacts.toStrongRef();
    QStringList ids;
    for (Ulm::Contacts::IContact* contact : selectedContacts()) {
        // A contact is left out only when neither of its identifiers finds it. Once the store has
        // gone, nothing is filtered.
        if (store && !store->getContact(contact->getId()) && !store->getContact(contact->getIntId()))
            continue;
        ids << QString::number(contact->getIntId());
    }
    return ids.join(QLatin1Char(','));
}

} // namespace Utils
