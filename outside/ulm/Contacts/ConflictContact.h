#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Contacts {

// One stored contact entry that an imported contact clashes with.
class ConflictContact {
public:
    ConflictContact(const QString& name, const QString& number, const QString& numberType, ContactPtr contact,
                    bool checked = false)
        : m_Name(name), m_Number(number), m_NumberType(numberType), m_Contact(contact), m_Checked(checked)
    {
    }
    QString getName() const { return m_Name; }
    QString getNumber() const { return m_Number; }
    QString getNumberType() const { return m_NumberType; }
    bool isCheked() const { return m_Checked; }
    ContactPtr getContact() const { return m_Contact; }
    // Takes the imported contact's data into this entry: the stored contact gets the imported
    // names and numbers (recorded: the contacts merged, in order).
    void Merge(ContactPtr imported)
    {
        m_Merged << imported;
        mergeInto(m_Contact.data(), imported.data());
    }
    // The stored contact takes the imported one's non-empty names and numbers.
    static void mergeInto(IContact* stored, const IContact* imported)
    {
        if (!stored || !imported || stored == imported)
            return;
        if (!imported->getDisplayName().isEmpty()) {
            stored->setFirstName(imported->getFirstName());
            stored->setLastName(imported->getLastName());
            stored->setDisplayName(imported->getDisplayName());
        }
        for (const int key : {27, 28, 29}) { // work, mobile and home phone
            const QVariant number = imported->getPropertyValue(key);
            if (!number.toString().isEmpty())
                stored->setPropertyValue(key, number);
        }
        emit stored->changed();
    }
    QList<ContactPtr> merged() const { return m_Merged; }

private:
    QString m_Name;
    QString m_Number;
    QString m_NumberType;
    ContactPtr m_Contact;
    bool m_Checked;
    QList<ContactPtr> m_Merged;
};

// An imported contact with the stored entries it clashes with, and how the clash was resolved.
// Owned by the import manager.
struct ConflictContactData {
    ~ConflictContactData() { qDeleteAll(conflicts); }
    bool createNew = false;
    bool merged = false;
    ContactPtr contact;
    QList<ConflictContact*> conflicts;
};

// The conflicts of one CSV import, by the imported contact's name.
using krwConflictContactList = QMap<QString, ConflictContactData*>;

} // namespace Contacts
} // namespace Ulm
