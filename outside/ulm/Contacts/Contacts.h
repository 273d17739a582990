#pragma once

#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/IGroup.h"

#include <QAbstractItemModel>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>

namespace Ulm {
namespace Models {
class ContactListModel;
class PresenceRequestsModel;
}
namespace Contacts {

// The own contact: the user's entry, with the meeting-platform settings.
class OwnContact : public Contact {
    Q_OBJECT
    Q_PROPERTY(QString nameCompany READ nameCompany NOTIFY changed)
    Q_PROPERTY(QString namePosition READ namePosition NOTIFY changed)
public:
    using Contact::Contact;

    // The user's profile as the own contact shows it.
    QString namePrefix() const { return m_Prefix; }
    QString nameSuffix() const { return m_Suffix; }
    QString middleName() const { return m_Middle; }
    QString nameCompany() const { return m_Company; }
    QString namePosition() const { return m_Position; }
    void setNamePrefix(const QString& value) { m_Prefix = value; emit changed(); }
    void setNameSuffix(const QString& value) { m_Suffix = value; emit changed(); }
    void setFirstName(const QString& value) { setNames(value, getNickName(), getLastName(), getDisplayName()); emit changed(); }
    void setMiddleName(const QString& value) { m_Middle = value; emit changed(); }
    void setLastName(const QString& value) { setNames(getFirstName(), getNickName(), value, getDisplayName()); emit changed(); }
    void setNameCompany(const QString& value) { m_Company = value; emit changed(); }
    void setNamePosition(const QString& value) { m_Position = value; emit changed(); }
    // Whether the user's meetings run on the integrated meeting platform, and the user's
    // personal room there (empty while none).
    bool useConferoMeetingPlatform() const { return m_UseMeetingPlatform; }
    QString conferoMyPersonalRoomUrl() const { return m_PersonalRoomUrl; }
    // Control surface: each reports its change.
    void setUseConferoMeetingPlatform(bool use)
    {
        m_UseMeetingPlatform = use;
        emit useConferoMeetingPlatformChanged();
    }
    void setConferoMyPersonalRoomUrl(const QString& url)
    {
        m_PersonalRoomUrl = url;
        emit conferoMyPersonalRoomUrlChanged(url);
    }

signals:
    void useConferoMeetingPlatformChanged();
    void conferoMyPersonalRoomUrlChanged(const QString& url);

private:
    QString m_Prefix;
    QString m_Suffix;
    QString m_Middle;
    QString m_Company;
    QString m_Position;
    bool m_UseMeetingPlatform = false;
    QString m_PersonalRoomUrl;
};

namespace Sources {
// Where a change of the contact list came from (a store of the core).
class ISource {
public:
    virtual ~ISource() = default;
};
} // namespace Sources

// The core's contact store of one session. The stand-in keeps contacts and groups in memory and,
// once bound to a file in the user's data folder, there too: every change is written (on the next
// turn of the event loop, and at the latest when the store goes or the program quits), and the next
// session of the user reads them back. It records what the program asks of it beside.
class Contacts : public QObject {
    Q_OBJECT
public:
    explicit Contacts(QObject* parent = nullptr);
    ~Contacts() override;

    // Binds the store to its file: the contacts and groups the file holds replace those in
    // memory (true), or, when there is no readable file (false; a damaged one is moved aside),
    // the store keeps what it holds and writes it there. An empty path unbinds.
    bool bindFile(const QString& path);
    QString file() const { return m_File; }
    // Writes a change that waits now.
    void saveNow();

    OwnContact* getOwnContact() const { return m_Own; }

    void addFavourite(const QString& id);
    void removeFavourite(const QString& id);
    void addContact(const ContactPtr& contact, bool a, bool b, bool c);
    // The stored contact with the same address, null when none.
    ContactPtr getSimilarContact(const ContactPtr& contact, bool stored) const;
    // Whether two contacts are alike over the property keys (the stand-in: the same display name,
    // or the same non-empty value under one of the keys).
    bool isSimilarContact(const ContactPtr& one, const ContactPtr& other, const QList<int>& keys) const;
    // The property keys that tell whether a contact from a vCard is one the user has (the work,
    // mobile and home numbers).
    QList<int> getPropertyKeysToCompareVcfContacts() const { return {27, 28, 29}; }
    // The store's handle of a contact it knows (stored, created, temporary or found in the
    // directory); null for any other object.
    ContactPtr getContactPtr(const IContact* contact) const;
    // Keeps a contact made outside the store (a vCard's) alive and known, not listed.
    void keepContact(const ContactPtr& contact);
    // The user's contact groups; with true also the built-in ones (the stand-in has none).
    QList<IGroup*> groupList(bool withBuiltIn) const
    {
        Q_UNUSED(withBuiltIn)
        return m_Groups.values();
    }
    ContactPtr getContact(const QString& id) const { return m_Contacts.value(id); }
    // By integer id; 0 is the user's own contact.
    IContact* getContact(int id) const;
    // The stored contact that holds the number, null when none. It compares national forms (a
    // leading "+1" dropped), more loosely than a contact's own key-and-index query. The flag (the
    // core's "search the directory too") is not used here.
    ContactPtr getContactByPhoneNumberKorvel(const QString& number, bool searchDirectory) const;
    // Every stored contact that holds the number, compared as above, in store order.
    QList<ContactPtr> getContactsByPhoneNumberKorvel(const QString& number, bool searchDirectory) const;
    // A new temporary contact that the store knows (not listed); ids -1, -2, ... in turn.
    ContactPtr createAndAddTemporaryContact();
    // The contact of an id or chat address; the stand-in makes none for an unknown one (null).
    ContactPtr getCreateContact(const QString& idOrAddress, bool create, bool temporary) const;
    // The first stored contact whose property of the given field number reads value as text.
    ContactPtr getContactByField(int field, const QString& value) const;
    // The stored contact of an address: the same address, or with loose true the same digits.
    ContactPtr lookup(const QString& address, bool loose) const;
    void removeContact(const ContactPtr& contact);
    // A new contact that is not in the store (type -1: no particular kind). The store keeps it
    // alive until it goes, so a caller may hold it by plain pointer.
    ContactPtr createContact(int type);
    QList<ContactPtr> temporaryContacts() const { return m_Temporary; }

    // The store's list models by number: 3 all contacts, 0x1003 the favourites, 0x8000 the
    // executives, 132 the pending presence requests; null for any other number.
    QAbstractItemModel* getModel(int id) const;
    // The main contact list, by group.
    QAbstractItemModel* getGroupsModel() const;
    Models::PresenceRequestsModel* presenceRequests() const { return m_PresenceRequests; }

    IGroup* getGroup(int id) const { return m_Groups.value(id); }
    // The store's groups in list order (by position, then id). The flag is the core's choice of
    // which groups the list holds; the stand-in lists every group it keeps either way.
    QList<IGroup*> getGroups(bool all) const;
    // Whether the position is the first or the last of the user's own groups (the built-in
    // groups do not count).
    bool isFirstGroupPosition(int position) const;
    bool isLastGroupPosition(int position) const;
    // Whether the contact is one of the user's stored contacts.
    bool isStoredContact(const IContact* contact) const;
    // The stored contact that stands for this one: the contact itself when it is stored, else the
    // stored contact with the same address; null when none.
    ContactPtr findStoredMatch(const IContact* contact) const;
    void removeGroup(int id);

    // True while the store takes no new contacts (a read-only directory): no contact may be
    // added from the program.
    bool isReadOnly() const { return m_ReadOnly; }

    // Control surface.
    void setReadOnly(bool readOnly)
    {
        if (readOnly == m_ReadOnly)
            return;
        m_ReadOnly = readOnly;
        emit readOnlyChanged();
    }
    ContactPtr putContact(const QString& id, const QString& name, const QString& address);
    // A contact of the company directory (a search result): known to the store, not listed.
    QSharedPointer<Contact> putDirectoryContact(const QString& id, const QString& name, const QString& address);
    // Stores a contact made by the caller (the one with the same id goes).
    void putContact(const QSharedPointer<Contact>& contact);
    // A group of that id and name; a group new to the store goes after the user's other groups.
    IGroup* putGroup(int id, const QString& name);
    // Moves the user's group to the first or last place, or one place up or down (an
    // IGroup::Move); the groups are numbered 0, 1, ... in their new order, the lists follow and
    // the order is kept with the contacts.
    void moveGroup(int id, int move);
    // The stored contacts.
    QList<ContactPtr> storedContacts() const { return m_Contacts.values(); }
    // Stores many contacts at once (the lists are rebuilt once).
    void putContacts(const QList<QSharedPointer<Contact>>& contacts);
    // Removes the stored contacts whose contactType is the given one (any case); how many went.
    int removeContactsOfType(const QString& contactType);
    // The Outlook pictures were downloaded; a remote source's first synchronisation is done.
    bool isOutlookContactsAvatarDownloaded() const { return m_OutlookAvatarsDownloaded; }
    void setOutlookContactsAvatarDownloaded(bool done) { m_OutlookAvatarsDownloaded = done; }
    bool isRemoteContactsSyncDone(const QString& contactType) const
    {
        return m_RemoteSyncDone.contains(contactType.toLower());
    }
    void setRemoteContactsSyncDone(const QString& contactType, bool done)
    {
        if (done)
            m_RemoteSyncDone.insert(contactType.toLower());
        else
            m_RemoteSyncDone.remove(contactType.toLower());
    }
    // Announces a change of the group (groupModified, both forms).
    void announceGroupModified(int id)
    {
        emit groupModified();
        emit groupModified(id);
    }
    QStringList calls() const { return m_Calls; }

signals:
    void groupAdded(int id);
    void groupRemoved(int id);
    // A group was renamed or its members changed (both forms are sent).
    void groupModified();
    void groupModified(int id);
    void readOnlyChanged();
    void furiganaSelectedChanged();
    // The contacts of the remote stores are loaded.
    void remoteContactsLoaded();
    // A number of a stored contact was added, changed or removed.
    void contactNumbersChanged();

private:
    void scheduleSave();
    QString m_File;
    bool m_SavePending = false;
    void refreshLists();
    // The lists that show the groups follow the groups and the contacts' memberships (the others
    // keep their rows, and so their selections).
    void refreshGroupedLists();
    void watchGroups(const ContactPtr& contact);
    // The own contact lives as long as the store; the store hands out shared handles to it too.
    QSharedPointer<OwnContact> m_OwnShared;
    OwnContact* m_Own;
    Models::PresenceRequestsModel* m_PresenceRequests;
    QList<Models::ContactListModel*> m_Lists;
    Models::ContactListModel* m_GroupsModel = nullptr;
    QMap<QString, ContactPtr> m_Contacts;
    QMap<int, IGroup*> m_Groups;
    QStringList m_Calls;
    bool m_ReadOnly = false;
    bool m_OutlookAvatarsDownloaded = false;
    QSet<QString> m_RemoteSyncDone;
    QList<ContactPtr> m_Created;
    QList<ContactPtr> m_Temporary;
    QList<ContactPtr> m_Directory;

public:
    // Makes a group of the user's with the name and the contacts of the ids as members; position
    // -1 puts it last. The new group, or null when the core refuses it (a test scripts that with
    // setAddGroupFails). Records "addGroup <name> <position> <kind> <ids>".
    IGroup* addGroup(const QString& name, int position, int kind, const QStringList& contactIds);
    void setAddGroupFails(bool fails) { m_AddGroupFails = fails; }

private:
    bool m_AddGroupFails = false;

    // ---- What a contact card asks of the store.
public:
    // The stored contact whose IM address (chat address) is the JID, in any letter case; null
    // when none.
    ContactPtr getContactByJid(const QString& jid) const;
    // Lets go of a contact made by createContact that its holder deletes (it never was stored).
    void disposeContact(const IContact* contact);
    int disposedContacts() const { return m_Disposed; }
    // A contact the store knows (stored, made, kept or found in the directory) by its integer
    // identifier; null for 0 (the own contact has its own lookup) and for an unknown one.
    ContactPtr getKnownContact(int id) const;

signals:
    // A stored contact was removed (the source is the core's; none from the program).
    void contactRemoved(Ulm::Contacts::IContact* contact, const Ulm::Contacts::Sources::ISource* source);

private:
    int m_Disposed = 0;
};

} // namespace Contacts
} // namespace Ulm
