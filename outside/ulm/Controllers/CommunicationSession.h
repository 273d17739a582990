#pragma once

#include "outside/ulm/Actions/Source.h"
#include "outside/ulm/Contacts/IContact.h"

#include <QObject>

namespace Ulm {
namespace Controllers {

// One call or chat with a contact; an action source of the active communications.
class CommunicationSession : public QObject, public Actions::Source {
    Q_OBJECT
public:
    explicit CommunicationSession(Contacts::ContactPtr contact, QObject* parent = nullptr)
        : QObject(parent), m_Contact(std::move(contact))
    {
    }
    Contacts::ContactPtr getContact() const { return m_Contact; }

private:
    Contacts::ContactPtr m_Contact;
};

} // namespace Controllers
} // namespace Ulm
