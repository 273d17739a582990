#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QObject>
#include <QPointer>

namespace Ulm {
namespace Data {

// A participant of a call or chat; its contact is the core's entry for the participant's address.
class CommsSessionParticipant : public QObject {
    Q_OBJECT
public:
    explicit CommsSessionParticipant(Contacts::IContact* contact, QObject* parent = nullptr)
        : QObject(parent), m_Contact(contact)
    {
    }
    Contacts::IContact* getContact() const { return m_Contact.data(); }

private:
    QPointer<Contacts::IContact> m_Contact;
};

} // namespace Data
} // namespace Ulm
