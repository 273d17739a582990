#pragma once

#include "outside/ulm/Contacts/IContact.h"
#include "ui/pc/Models/ContactCard/FieldData.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace Utils {

// The contact card of a session: the contact, the card's mode and the fields as they are being
// edited. The contact changes only when the card saves (addContact).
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
    // Card modes of the core: 0 none, 1 view, 2 a new contact, 3 edit.
    enum Mode { None = 0, ViewMode = 1, AddMode = 2, EditMode = 3 };

    explicit ContactCardData(Ulm::Contacts::ContactPtr contact, QObject* parent = nullptr);

    int mode() const { return m_Mode; }
    void setMode(int mode);
    bool addOrEditMode() const { return m_Mode == AddMode || m_Mode == EditMode; }
    Ulm::Contacts::ContactPtr contact() const { return m_Contact; }
    QObject* contactObject() const { return m_Contact.data(); }
    void setContact(Ulm::Contacts::ContactPtr contact);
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

public slots:
    // Saves the edited fields onto the contact.
    void addContact();
    void deleteContact() { emit close(); }
    void closeWindow() { emit close(); }

signals:
    void modeChanged();
    void contactChanged();
    void avatarPathChanged();
    void importFromDirectoryPossibleChanged();
    void close();
    void contactAdded();
    void saveDetails();
    void cancelEdit();

private:
    Models::ContactFieldsModel* fieldsOf(int group) const;
    void readFields();

    Ulm::Contacts::ContactPtr m_Contact;
    int m_Mode = None;
    QString m_AvatarPath;
    Models::ContactFieldsModel* m_Work;
    Models::ContactFieldsModel* m_Personal;
    Models::ContactFieldsModel* m_Occasions;
};

} // namespace Utils
