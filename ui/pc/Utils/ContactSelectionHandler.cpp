#include "ui/pc/Utils/ContactSelectionHandler.h"

#include <QStringList>

namespace Utils {

QList<Ulm::Contacts::IContact*> ContactSelectionHandler::selectedContacts() const
{
    QList<Ulm::Contacts::IContact*> contacts;
    for (QObject* object : selection()) {
        auto* contact = qobject_cast<Ulm::Contacts::IContact*>(object);
        if (contact && !contacts.contains(contact))
            contacts << contact;
    }
    return contacts;
}

QString ContactSelectionHandler::selectionAsStringImpl()
{
    QStringList ids;
    for (Ulm::Contacts::IContact* contact : selectedContacts())
        ids << QString::number(contact->getIntId());
    return ids.join(QLatin1Char(','));
}

} // namespace Utils
