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
    // Whether the session has a call, and that call's state (3: in the call).
    bool callActive() const { return m_CallActive; }
    int getCallState() const { return m_CallState; }

    // Control surface.
    void setCall(bool active, int state)
    {
        m_CallActive = active;
        m_CallState = state;
    }

private:
    Contacts::ContactPtr m_Contact;
    bool m_CallActive = false;
    int m_CallState = 0;
};

} // namespace Controllers
} // namespace Ulm
