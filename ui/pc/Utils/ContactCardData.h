#pragma once

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/KrwDialog.h"

#include "ui/pc/Models/ContactCard/FieldData.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;
class QTimer;

namespace Providers {
class Factory;
}
namespace Ulm {
namespace Actions {
class ActionData;
class Provider;
class Source;
}
namespace Configuration {
class Config;
}
namespace Contacts {
class Contacts;
}
namespace Controllers {
namespace Search {
class ContactSyncResult;
class SearchController;
}
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

namespace Utils {

class FieldProxyModel;

// The back end of the contact card: the contact it shows and how (the core's contact-card mode:
// 0 none, 1 view, 2 a new contact being entered, 3 edit; 4 shown read-only), its list-valued
// properties as three editable field lists (work, personal, occasions) with one row model each,
// the actions on the contact, the presence refresh of its numbers, the avatar files of the edit,
// and the flows that leave the card: save, delete, directory sync and the merge of a vCard.
// The contact changes only when the card saves.
class ContactCardData : public QObject {
    Q_OBJECT
    Q_PROPERTY(int mode READ mode WRITE setMode NOTIFY modeChanged)
    Q_PROPERTY(bool addOrEditMode READ addOrEditMode NOTIFY modeChanged)
    Q_PROPERTY(bool xmppEnabled READ xmppEnabled CONSTANT)
    Q_PROPERTY(bool syncingPossible READ syncingPossible NOTIFY syncingPossibleChanged)
    Q_PROPERTY(bool importFromDirectoryPossible READ importFromDirectoryPossible NOTIFY
                       importFromDirectoryPossibleChanged)
    Q_PROPERTY(QAbstractItemModel* actionsProvider READ actionsModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* fieldsModel READ fieldsModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* workContactsFieldsModel READ workFieldsModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* personalContactsFieldsModel READ personalFieldsModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* occasionContactsFieldsModel READ occasionFieldsModel CONSTANT)
    Q_PROPERTY(QObject* contact READ contactObject NOTIFY contactChanged)
    Q_PROPERTY(QObject* vcfContact READ vcfContact CONSTANT)
    Q_PROPERTY(bool ownContactCard READ ownContactCard CONSTANT)
    Q_PROPERTY(QString avatarPath READ getAvatarPath WRITE setAvatarPath NOTIFY avatarImageChanged)
    Q_PROPERTY(QString avatarThumbnailPath READ avatarThumbnailPath WRITE setAvatarThumbnailPath NOTIFY
                       avatarImageChanged)
    Q_PROPERTY(bool isAvatarAvailable READ isAvatarAvailable NOTIFY avatarImageChanged)

public:
    // A field entry of a list: its field type and its value.
    using FieldEntry = QPair<int, QString>;

    ContactCardData(Ulm::Sessions::SessionManagerBase* sessionManager, QSharedPointer<Ulm::Contacts::Contacts> contacts,
                    Ulm::Contacts::ContactPtr contact, Ulm::Configuration::Config* config,
                    const Providers::Factory* factory, QObject* searchController, QObject* parent = nullptr);
    ~ContactCardData() override;

    int mode() const { return m_Mode; }
    void setMode(int mode);
    bool addOrEditMode() const { return m_Mode == 2 || m_Mode == 3; }
    bool xmppEnabled() const;
    bool syncingPossible() const { return m_SyncingPossible; }
    bool importFromDirectoryPossible() const { return m_ImportFromDirectoryPossible; }
    Ulm::Contacts::ContactPtr contact() const { return m_Contact; }
    void setContact(const Ulm::Contacts::ContactPtr& contact);
    // The source of the card's actions (call, chat, edit on the shown contact).
    void setActionSource(Ulm::Actions::Source* source);
    Ulm::Actions::Provider* actionsProvider() const { return m_ActionsProvider; }
    // Matches the shown contact against the company directory when the core can.
    void syncContactIfPossible();
    bool hasDefaultFields() const { return m_DefaultFields; }
    bool ownContactCard() const;

    QObject* vcfContact() const { return m_VcfContact.data(); }
    QString getAvatarPath() const;
    QString avatarPath() const { return m_AvatarPath; }
    void setAvatarPath(const QString& path);
    QString avatarThumbnailPath() const { return m_AvatarThumbnailPath; }
    void setAvatarThumbnailPath(const QString& path);
    bool isAvatarAvailable() const;
    QAbstractItemModel* fieldsModel() const;
    QAbstractItemModel* workFieldsModel() const;
    QAbstractItemModel* personalFieldsModel() const;
    QAbstractItemModel* occasionFieldsModel() const;
    QObject* workFields() const;
    QObject* personalFields() const;
    QObject* occasionFields() const;
    // The entries of a group's list (empty for a group without one).
    QList<FieldEntry> entries(int group) const;

    Q_INVOKABLE void deleteAvatar();
    Q_INVOKABLE void showMessageBox(QString message, QString title);
    Q_INVOKABLE bool checkIfContactExists();
    Q_INVOKABLE void addKrwContactField(int contactGroupType, int fieldType);
    Q_INVOKABLE void updateKrwContactField(int contactFieldGroup, int fieldType, int index, QString value);
    Q_INVOKABLE void removeKrwContactField(int contactGroupType, int index);
    Q_INVOKABLE QString getContactFieldValue(int contactGroupType, int index) const;
    Q_INVOKABLE void setContactFieldValue(int contactGroupType, int index, QString value);
    Q_INVOKABLE void setContactFieldType(int contactFieldGroup, int index, int fieldType);
    Q_INVOKABLE int getCount(int contactFieldGroup) const;
    Q_INVOKABLE int getContactFieldType(int contactGroupType, int index) const;
    Q_INVOKABLE int getContactFieldIndex(int contactGroupType, int index) const;
    Q_INVOKABLE void krwInitiateCall(int contactFieldGroup, int contacFieldType, int contactPropertyKeyIndex);
    Q_INVOKABLE void krwInitiateVideoCall(int contactFieldGroup, int contacFieldType, int contactPropertyKeyIndex);
    Q_INVOKABLE void krwInitiateChat(int contactFieldGroup, int contacFieldType, int contacFieldIndex);
    Q_INVOKABLE void updateDefaultPhoneNumberForContactField(int contactFieldGroup, int index, bool shouldMarkAsDefault);
    Q_INVOKABLE void saveKrwContactCardData();
    Q_INVOKABLE void resetKrwContactCardData(bool isCancelEdit);
    Q_INVOKABLE void resetKrwContactCardData() { resetKrwContactCardData(false); }
    Q_INVOKABLE QList<QString> setKrwNameProperyMapFromDisplayName(QString displayName) const;
    Q_INVOKABLE QString getDisplayName(QString namePrefix, QString firstName, QString middleName, QString lastName,
                                       QString nameSuffix) const;
    Q_INVOKABLE QString getVcfContactName() const;
    Q_INVOKABLE QString getVcfContactNote() const;
    Q_INVOKABLE void appActiveStateChanged(bool isAppActive);
    Q_INVOKABLE bool isAddingContactToExistingContact() const;

    // Whether a delete of the shown contact waits for the user's confirmation.
    bool deletePending() const { return m_DeletePending; }
    // Whether the presence timer runs.
    bool presenceTimerActive() const;

signals:
    void modeChanged();
    void syncingPossibleChanged();
    void importFromDirectoryPossibleChanged();
    void contactAdded();
    void contactChanged();
    void contactDataChanged(bool hasServiceName, bool isConferoOnly);
    void close();
    // Raised by the window's menu entries; the card page saves or cancels its edit on them.
    void saveDetails();
    void cancelEdit();
    void avatarImageChanged();
    // The avatar path changed (older name of avatarImageChanged, sent with it).
    void avatarPathChanged();

public slots:
    void addContact();
    // Offers to overwrite the shown contact with the directory's entry found by the last sync.
    void importFromDirectory();
    void closeWindow();
    void handleKrwDialogCallback(Ulm::KrwDialog::DialogTag tag, Ulm::KrwDialog::DialogAction action);
    void addDefaultFields();
    void deleteContact();

protected slots:
    void onContactRemoved(Ulm::Contacts::IContact* contact);
    void contactActionTriggered(Ulm::Actions::ActionData& action, Ulm::Actions::Source& source);
    void trySyncing(int fieldType);
    void onSyncDone();
    void matchFoundDialogAnswered(bool accept);
    void clearContactJid();
    void presenceChanged();
    void handlePresenceTimer();

protected:
    bool event(QEvent* event) override;

private:
    struct Group;
    Group* groupOf(int group);
    const Group* groupOf(int group) const;
    QObject* contactObject() const { return m_Contact.data(); }
    QAbstractItemModel* actionsModel() const;
    bool editingBlocked() const;
    bool automaticDirectory() const;
    void appendEntry(int group, int type, const QString& value, bool isDefault = false);
    void clearLists();
    void loadContactFields();
    void mergeVcfContact();
    static QPair<int, int> fieldForPropertyKey(int key);
    void updateCallPresence();
    void restartPresenceTimer();
    void stopPresenceTimer();
    void connectContact();
    void triggerContactAction(int actionId, int group, int index, bool chat);
    void removeShownContact();
    void showDialog(int tag, const QString& text, int iconWidth, int iconHeight);
    Ulm::Controllers::Search::ContactSyncResult* startSync(const QList<int>& keys);
    void showMatchFoundDialog();
    void addToContactList();
    void setSyncingPossible(bool possible, bool announce);
    void setImportFromDirectoryPossible(bool possible);

    QPointer<Ulm::Sessions::SessionManagerBase> m_SessionManager;
    QWeakPointer<Ulm::Contacts::Contacts> m_Contacts;
    Ulm::Contacts::ContactPtr m_Contact;
    const Ulm::Configuration::Config* m_Config = nullptr;
    const Providers::Factory* m_Factory = nullptr;
    QPointer<QObject> m_SearchController;
    Ulm::Actions::Provider* m_ActionsProvider = nullptr;
    int m_Mode = 0;
    bool m_DefaultFields = false;
    bool m_SyncingPossible = false;
    bool m_ImportFromDirectoryPossible = false;
    bool m_AddPending = false;
    bool m_DeletePending = false;
    QMap<int, QVariant> m_SyncedProperties;
    QTimer* m_PresenceTimer = nullptr;
    int m_PresenceTicks = 0;
    FieldProxyModel* m_FieldsModel = nullptr;
    QList<Group*> m_Groups;
    Ulm::Contacts::ContactPtr m_VcfContact;
    bool m_AddingToExistingContact = false;
    QString m_AvatarPath;
    QString m_AvatarThumbnailPath;
    QList<QMetaObject::Connection> m_ContactConnections;
};

} // namespace Utils
