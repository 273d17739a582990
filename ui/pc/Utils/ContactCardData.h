#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>

namespace Providers {
class Factory;
}
namespace Ulm {
namespace Actions {
class Provider;
class Source;
}
namespace Configuration {
class Config;
}
namespace Contacts {
class Contacts;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {

// The contact card of a session: the contact it shows and how (the core's contact-card mode:
// 0 none, 1 view, 2 a new contact being entered, 3 edit). The card's field models and editing
// come with the contact card view; this holds what the session's window switches.
class ContactCardData : public QObject {
    Q_OBJECT
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool addOrEditMode READ addOrEditMode NOTIFY modeChanged)
    Q_PROPERTY(QObject* contact READ contactObject NOTIFY contactChanged)

public:
    ContactCardData(Ulm::Sessions::SessionManagerBase* sessionManager, QSharedPointer<Ulm::Contacts::Contacts> contacts,
                    Ulm::Contacts::ContactPtr contact, Ulm::Configuration::Config* config,
                    const Providers::Factory* factory, QObject* searchController, QObject* parent = nullptr);

    int mode() const { return m_Mode; }
    void setMode(int mode);
    bool addOrEditMode() const { return m_Mode == 2 || m_Mode == 3; }
    Ulm::Contacts::ContactPtr contact() const { return m_Contact; }
    void setContact(const Ulm::Contacts::ContactPtr& contact);
    // The source of the card's actions (call, chat, edit on the shown contact).
    void setActionSource(Ulm::Actions::Source* source);
    Ulm::Actions::Provider* actionsProvider() const { return m_ActionsProvider; }
    // Asks the core for the contact's newest data when it is a stored contact.
    void syncContactIfPossible();
    int syncCount() const { return m_Syncs; }
    // The fields a new contact starts with (a work number and an e-mail address, empty).
    void addDefaultFields();
    bool hasDefaultFields() const { return m_DefaultFields; }

signals:
    void modeChanged();
    void contactChanged();
    void close();
    void contactAdded();
    void saveDetails();
    void cancelEdit();

public slots:
    void closeWindow() { emit close(); }

private:
    QObject* contactObject() const { return m_Contact.data(); }

    QPointer<Ulm::Sessions::SessionManagerBase> m_SessionManager;
    QWeakPointer<Ulm::Contacts::Contacts> m_Contacts;
    Ulm::Contacts::ContactPtr m_Contact;
    Ulm::Actions::Provider* m_ActionsProvider = nullptr;
    int m_Mode = 0;
    int m_Syncs = 0;
    bool m_DefaultFields = false;
};

} // namespace Utils
