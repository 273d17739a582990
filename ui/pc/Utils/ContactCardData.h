#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include "ui/pc/Models/ContactCard/FieldData.h"

#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>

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
// 0 none, 1 view, 2 a new contact being entered, 3 edit), and the fields as they are being edited.
// The contact changes only when the card saves (addContact).
class ContactCardData : public QObject {
    Q_OBJECT
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool addOrEditMode READ addOrEditMode NOTIFY modeChanged)
    Q_PROPERTY(QObject* contact READ contactObject NOTIFY contactChanged)
    Q_PROPERTY(QObject* vcfContact READ vcfContact CONSTANT)
    Q_PROPERTY(QString avatarPath READ avatarPath WRITE setAvatarPath NOTIFY avatarPathChanged)
    Q_PROPERTY(QString avatarThumbnailPath READ avatarPath NOTIFY avatarPathChanged)
    Q_PROPERTY(QObject* workContactsFieldsModel READ workFields CONSTANT)
    Q_PROPERTY(QObject* personalContactsFieldsModel READ personalFields CONSTANT)
    Q_PROPERTY(QObject* occasionContactsFieldsModel READ occasionFields CONSTANT)
    Q_PROPERTY(bool importFromDirectoryPossible READ importFromDirectoryPossible NOTIFY importFromDirectoryPossibleChanged)
    Q_PROPERTY(bool isAddingContactToExistingContact READ isAddingContactToExistingContact CONSTANT)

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

    QObject* vcfContact() const { return nullptr; }
    QString avatarPath() const { return m_AvatarPath; }
    void setAvatarPath(const QString& path);
    QObject* workFields() const { return m_Work; }
    QObject* personalFields() const { return m_Personal; }
    QObject* occasionFields() const { return m_Occasions; }
    bool importFromDirectoryPossible() const { return false; }
    bool isAddingContactToExistingContact() const { return false; }

    Q_INVOKABLE int getCount(int group) const;
    Q_INVOKABLE int getContactFieldType(int group, int index) const;
    Q_INVOKABLE QString getContactFieldValue(int group, int index) const;
    Q_INVOKABLE void addKrwContactField(int group, int type);
    Q_INVOKABLE void updateKrwContactField(int group, int type, int index, const QString& value);
    Q_INVOKABLE void removeKrwContactField(int group, int index);
    Q_INVOKABLE void updateDefaultPhoneNumberForContactField(int group, int index, bool mark);
    // Undoes the edit: the fields are read from the contact again.
    Q_INVOKABLE void resetKrwContactCardData(bool all = false);
    // Prefix, first, middle, last and suffix of a display name.
    Q_INVOKABLE QStringList setKrwNameProperyMapFromDisplayName(const QString& displayName) const;
    Q_INVOKABLE QString getDisplayName(const QString& prefix, const QString& first, const QString& middle,
                                       const QString& last, const QString& suffix) const;
    Q_INVOKABLE void appActiveStateChanged(bool active) { Q_UNUSED(active) }

signals:
    void modeChanged();
    void contactChanged();
    void avatarPathChanged();
    void importFromDirectoryPossibleChanged();
    void close();
    void contactAdded();
    void saveDetails();
    void cancelEdit();

public slots:
    void closeWindow() { emit close(); }
    // Saves the edited fields onto the contact.
    void addContact();
    void deleteContact() { emit close(); }
    // Fills the card from the company directory's entry of the shown contact.
    void importFromDirectory() {}

private:
    QObject* contactObject() const { return m_Contact.data(); }

    QPointer<Ulm::Sessions::SessionManagerBase> m_SessionManager;
    QWeakPointer<Ulm::Contacts::Contacts> m_Contacts;
    Ulm::Contacts::ContactPtr m_Contact;
    Ulm::Actions::Provider* m_ActionsProvider = nullptr;
    int m_Mode = 0;
    int m_Syncs = 0;
    bool m_DefaultFields = false;

    Models::ContactFieldsModel* fieldsOf(int group) const;
    void readFields();
    QString m_AvatarPath;
    Models::ContactFieldsModel* m_Work;
    Models::ContactFieldsModel* m_Personal;
    Models::ContactFieldsModel* m_Occasions;
};

} // namespace Utils
