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
    // The user's own entry in a session's participant list.
    bool isOwnParticipant() const { return m_Own; }
    void setOwnParticipant(bool own) { m_Own = own; }

private:
    QPointer<Contacts::IContact> m_Contact;
    bool m_Own = false;
};

} // namespace Data
} // namespace Ulm
