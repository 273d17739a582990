#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>

namespace Ulm {
namespace Contacts {
class Contacts;
}
namespace Models {

// The contacts chosen for a new conversation or group, in the order they were chosen.
class ContactSelectionModel : public QObject {
    Q_OBJECT
public:
    ContactSelectionModel(QSharedPointer<Contacts::Contacts> contacts, QObject* parent = nullptr) : QObject(parent)
    {
        Q_UNUSED(contacts)
    }
    void append(const Contacts::ContactPtr& contact)
    {
        if (!contact || m_Contacts.contains(contact))
            return;
        m_Contacts << contact;
        emit selectedContactsChanged();
    }
    QList<Contacts::ContactPtr> contacts() const { return m_Contacts; }
    QStringList getContactJids() const
    {
        QStringList jids;
        for (const Contacts::ContactPtr& contact : m_Contacts)
            jids << contact->getAddress();
        return jids;
    }
    QStringList getContactIds() const
    {
        QStringList ids;
        for (const Contacts::ContactPtr& contact : m_Contacts)
            ids << contact->getId();
        return ids;
    }

signals:
    void selectedContactsChanged();

private:
    QList<Contacts::ContactPtr> m_Contacts;
};

} // namespace Models
} // namespace Ulm
