#pragma once

#include "outside/ulm/Actions/Source.h"

#include <QObject>
#include <QSharedPointer>
#include <QHash>
#include <QVariant>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Presence {
class PresenceData;
}
namespace Contacts {

// The part of the core's contact interface that the user interface reads. Contacts are owned by
// the core's contact store; the program only observes them.
class IContact : public QObject, public Actions::Source
{
    Q_OBJECT
    Q_PROPERTY(QString name READ getDisplayName NOTIFY changed)
    Q_PROPERTY(QObject* presence READ presenceObject CONSTANT)
    Q_PROPERTY(QString jid READ getAddress NOTIFY changed)
    Q_PROPERTY(bool isOwnContact READ isOwnContact CONSTANT)
    Q_PROPERTY(QString defaultPhoneNumber READ defaultPhoneNumber WRITE setDefaultPhoneNumber NOTIFY changed)
    Q_PROPERTY(QString firstName READ getFirstName WRITE setFirstName NOTIFY changed)
    Q_PROPERTY(QString lastName READ getLastName WRITE setLastName NOTIFY changed)
    // What the contact card reads and, on save, writes.
    Q_PROPERTY(QString displayName READ getDisplayName WRITE setDisplayNameFromCard NOTIFY changed)
    Q_PROPERTY(bool favourite READ isFavourite WRITE setFavourite NOTIFY changed)
    Q_PROPERTY(bool isTemporary READ isTemporary NOTIFY changed)
    Q_PROPERTY(QString namePrefix READ namePrefix WRITE setNamePrefix NOTIFY changed)
    Q_PROPERTY(QString middleName READ middleName WRITE setMiddleName NOTIFY changed)
    Q_PROPERTY(QString nameSuffix READ nameSuffix WRITE setNameSuffix NOTIFY changed)
    Q_PROPERTY(QString nameCompany READ nameCompany WRITE setNameCompany NOTIFY changed)
    Q_PROPERTY(QString namePosition READ namePosition WRITE setNamePosition NOTIFY changed)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)
    Q_PROPERTY(QString department READ department NOTIFY changed)
    Q_PROPERTY(QString contactType READ contactType NOTIFY changed)
    Q_PROPERTY(QString callUri READ callUri NOTIFY changed)
    // The contact's telephone numbers, each {callablePhoneNumber, phoneNumber}.
    Q_PROPERTY(QVariantList allTelephoneNumbers READ allTelephoneNumbers NOTIFY changed)

public:
    // Field kinds of a contact's phone numbers, as the core numbers them.
    enum FieldKind { WorkPhone = 27, MobilePhone = 28, HomePhone = 29, Extension = 30, Pager = 31,
                     ConferencePhone = 58 };
    Q_ENUM(FieldKind)

    using QObject::QObject;

    // The reading aid used when sorting Japanese names: chosen for a language at the first
    // language change, then updated at later ones when no session's contacts can do it.
    static void initializeFuriganaSelected(const QString& language);
    static void updateFuriganaSelected();
    static QString furiganaLanguage();

    int getSourceType() const override { return ContactSource; }
    virtual QString getId() const = 0;
    // The contact's integer identifier (0 for an identifier that is no number).
    virtual int getIntId() const { return getId().toInt(); }
    // False for a placeholder contact that the core made for an unknown address.
    virtual bool isValid() const = 0;
    virtual bool isOwnContact() const = 0;
    // The four name texts, in the order the program tries them for a short sender name.
    virtual QString getFirstName() const = 0;
    virtual QString getNickName() const = 0;
    virtual QString getLastName() const = 0;
    virtual QString getDisplayName() const = 0;
    // The field kind of the number the next call goes to, 0 when none.
    virtual int getCurrentCallNumberKind() const = 0;
    // The label of one of the contact's numbers ("Work", "Mobile" ...), empty when unknown.
    virtual QString getLabelForNumber(const QString& number) const = 0;

    // Address (SIP or chat), a descriptive text for logs, a property's value by type.
    virtual QString getAddress() const = 0;
    virtual QString getDescriptiveText() const = 0;
    virtual QVariant getPropertyValue(int propertyType) const = 0;
    // Favourites and presence subscription.
    virtual bool isFavourite() const = 0;
    virtual bool isSubscribed() const = 0;
    virtual void subscribe() = 0;
    virtual void unsubscribe() = 0;
    // Where the contact came from: the company directory, and the carrier's address book.
    virtual bool isFromDirectory() const = 0;
    virtual bool isFromCarrierBook() const = 0;
    // Groups.
    virtual QList<int> groupIds() const = 0;
    virtual void joinGroup(int groupId) = 0;
    virtual void leaveGroup(int groupId) = 0;
    // Typed entries (property key, text), the second identity text (UCaaS only), and what a
    // directory synchronisation writes.
    virtual QList<QPair<int, QString>> getTypedEntries() const = 0;
    // The typed entries for QML: each {key, index, number}, index counting entries of one key.
    Q_INVOKABLE QVariantList phoneNumbers() const
    {
        QVariantList list;
        QHash<int, int> seen;
        for (const auto& entry : getTypedEntries()) {
            QVariantMap item;
            item.insert(QStringLiteral("key"), entry.first);
            item.insert(QStringLiteral("index"), seen[entry.first]++);
            item.insert(QStringLiteral("number"), entry.second);
            list << item;
        }
        return list;
    }
    virtual QString getSecondIdentity() const = 0;
    virtual void setText(const QString& text) = 0;
    virtual void updateProperties(const QMap<int, QVariant>& properties, const QMap<QString, QVariant>& attributes,
                                  bool notify) = 0;
    // One property by key (key 2 true settles a pending presence request of the contact).
    virtual void setPropertyValue(int key, const QVariant& value) = 0;
    // A contact that asked to see the user's presence is temporary until the request is accepted;
    // accepting completes the request in the core.
    virtual void setTemporary(bool temporary) = 0;
    virtual bool isTemporary() const { return false; }
    // The number chosen when the contact was made a favourite; empty when none.
    virtual QString defaultPhoneNumber() const { return QString(); }
    virtual void setDisplayName(const QString&) {}
    void setDisplayNameFromCard(const QString& name)
    {
        setDisplayName(name);
        emit changed();
    }
    virtual void setFirstName(const QString&) {}
    virtual void setLastName(const QString&) {}
    virtual void setFavourite(bool) {}
    virtual void setDefaultPhoneNumber(const QString&) {}
    // Card fields without a meaning to the core's lookups, kept as texts.
    QString cardField(const char* key) const { return m_CardFields.value(QLatin1String(key)); }
    void setCardField(const char* key, const QString& value)
    {
        if (m_CardFields.value(QLatin1String(key)) == value)
            return;
        m_CardFields.insert(QLatin1String(key), value);
        emit changed();
    }
    // Every card field, by key (what the core keeps of the contact between runs).
    QHash<QString, QString> cardFields() const { return m_CardFields; }
    QString namePrefix() const { return cardField("namePrefix"); }
    void setNamePrefix(const QString& v) { setCardField("namePrefix", v); }
    QString middleName() const { return cardField("middleName"); }
    void setMiddleName(const QString& v) { setCardField("middleName", v); }
    QString nameSuffix() const { return cardField("nameSuffix"); }
    void setNameSuffix(const QString& v) { setCardField("nameSuffix", v); }
    QString nameCompany() const { return cardField("nameCompany"); }
    void setNameCompany(const QString& v) { setCardField("nameCompany", v); }
    QString namePosition() const { return cardField("namePosition"); }
    void setNamePosition(const QString& v) { setCardField("namePosition", v); }
    QString notes() const { return cardField("notes"); }
    void setNotes(const QString& v) { setCardField("notes", v); }
    QString department() const { return cardField("department"); }
    // "googleContact", "outlookContact", "tesselContact" or empty.
    QString contactType() const { return cardField("contactType"); }
    QString callUri() const { return cardField("callUri"); }
    // The numbers a call can go to: the work, mobile and home numbers, the typed entries of those
    // kinds, then the numbers of the contact card's direct, main and mobile lists; each number
    // once (numbers are the same when their digits are).
    QVariantList allTelephoneNumbers() const;
    // The keys under which a contact holds telephone numbers: the field kinds (work, mobile, home,
    // extension, pager, conference) and the contact card's number lists (work and personal direct,
    // main, mobile and fax).
    static const QList<int>& telephoneNumberKeys();
    // Whether two texts are one telephone number: their digits are the same once the formatting
    // (spaces, dots, dashes, brackets) and a leading country code 1 are left out.
    static bool isSameNumber(const QString& one, const QString& other);
    // Whether the contact holds the number under one of its telephone number keys or in its
    // typed entries.
    bool holdsTelephoneNumber(const QString& number) const;
    // Numbers by property key and index within the key (a key may hold a list of numbers).
    // The text at (key, index), empty when there is none.
    virtual QString getPropertyText(int key, int index) const;
    // Where the contact holds the number: the caller presets key and index; the index becomes
    // negative when the contact does not hold it.
    virtual void getPropertyKeyAndIndexForNumber(const QString& number, int& key, int& index) const;
    virtual void acceptPresenceRequest() = 0;
    // The contact's presence (state, note, picture); null when the core keeps none for it.
    virtual Presence::PresenceData* getPresence() const { return nullptr; }
    // The contact's plain name, its formatted (full) name and its avatar picture as base64 text;
    // by default the display name and no picture.
    virtual QString getName() const { return getDisplayName(); }
    virtual QString getFormattedName() const { return getDisplayName(); }
    virtual QString getAvatarText() const { return QString(); }
    // A contact the core made for an address that is in no contact list of the user.
    virtual bool isNotInContactList() const { return false; }
    // The chat address (jid); the core stores the address a chat found the contact by.
    virtual QString getChatAddress() const { return getAddress(); }
    // A contact the user may not remove (a directory or provisioned contact).
    bool isNoRemoval() const { return m_NoRemoval; }
    void setNoRemoval(bool noRemoval) { m_NoRemoval = noRemoval; }
    // Every address of the contact (chat and SIP); the stand-in has its one address.
    virtual QStringList getAddresses() const
    {
        const QString address = getAddress();
        return address.isEmpty() ? QStringList() : QStringList{address};
    }
    virtual void setChatAddress(const QString&) {}
    // The contact's phone numbers as typed in (the texts of its typed entries).
    virtual QStringList getTypedPhoneNumbers() const
    {
        QStringList numbers;
        for (const auto& entry : getTypedEntries())
            numbers << entry.second;
        return numbers;
    }
    // The entries a call can go to, each a map with "callablePhoneNumber" and "phoneNumber".
    virtual QVariantList getCallableEntries() const { return allTelephoneNumbers(); }
    // The name and the phone-number list of a contact the program fills in (a new contact).
    virtual void setName(const QString&) {}
    virtual void setPhoneNumbers(const QStringList&) {}

    QObject* presenceObject() const;

private:
    QHash<QString, QString> m_CardFields;

public:
    // A core condition under which the contact shows no profile (a contact the core keeps for an
    // address it cannot show); control surface beside.
    bool hidesProfile() const { return m_HidesProfile; }
    void setHidesProfile(bool hides) { m_HidesProfile = hides; }

signals:
    void changed();
    // The contact's name changed, its groups changed, or the actions the core offers for it.
    void nameChanged();
    void groupIdsChanged();
    void actionsChanged();
    // The contact was made a favourite or is one no more.
    void favouriteChanged();
    // The contact's presence request was accepted, declined or settled.
    void presenceRequestAnswered();
    // A number of the contact was added, changed or removed.
    void numbersChanged();

private:
    bool m_NoRemoval = false;
    bool m_HidesProfile = false;

public:
    // Whether the core made the contact for a number alone and looks it up by that number, and
    // whether the core keeps it out of directory synchronisation; control surface beside.
    bool isLookupContact() const { return m_LookupContact; }
    void setLookupContact(bool lookup) { m_LookupContact = lookup; }
    bool isNoSyncContact() const { return m_NoSyncContact; }
    void setNoSyncContact(bool noSync) { m_NoSyncContact = noSync; }

private:
    bool m_LookupContact = false;
    bool m_NoSyncContact = false;

public:
    // What the hub page reads of a contact: its user id at the directory service, e-mail and SIP
    // addresses, the one phone number the core offers for it (its first typed number, else the
    // default number) and its postal address; kept as card fields, set by tests and the demo.
    virtual QString getFeUserId() const { return cardField("feUserId"); }
    virtual QString getEmailAddress() const { return cardField("email"); }
    virtual QString getSipAddress() const { return cardField("sipAddress"); }
    virtual QString getPhoneNumber() const
    {
        const QList<QPair<int, QString>> entries = getTypedEntries();
        return entries.isEmpty() ? defaultPhoneNumber() : entries.first().second;
    }
    QString getAddressStreet() const { return cardField("street"); }
    QString getAddressCity() const { return cardField("city"); }
    QString getAddressState() const { return cardField("state"); }
    QString getAddressCountry() const { return cardField("country"); }
    QString getAddressPostalCode() const { return cardField("postal"); }
    // Control surface: a hub field by its card key ("feUserId", "email", "sipAddress", "street",
    // "city", "state", "country", "postal"); the own contact announces a change with modified().
    void setHubField(const char* key, const QString& value) { setCardField(key, value); }

signals:
    // The own contact's profile changed.
    void modified();

    // ---- What the contact card reads and writes: the fifteen list properties (keys 90-103 and
    // 105, each a list of texts), marks, the avatar files and the lists of an imported vCard.
public:
    // A list property as a list (a single text reads as a list of one).
    QStringList getListProperty(int key) const;
    void setListProperty(int key, const QStringList& list) { setPropertyValue(key, list); }
    // The properties for the keys; an empty list reads every property the contact has.
    virtual QMap<int, QVariant> getPropertiesForKeys(const QList<int>& keys) const;
    // Where the contact's list properties hold the number (exact text), walked in key order:
    // the key and the index within its list, both -1 when none holds it.
    void lookUpPropertyKeyAndIndexFromNumber(const QString& number, int* key, int* index) const;
    // The numbers of the contact's phone entries: its phone list properties, then its typed
    // entries not yet listed.
    QStringList getPhoneEntryNumbers() const;
    // A contact its holder may delete (one made for a card and never stored).
    bool isDisposable() const { return m_Disposable; }
    void setDisposable(bool disposable) { m_Disposable = disposable; }
    // The core's marking of a contact (what it means is the core's); counted here.
    void markContact() { ++m_Marks; }
    int marks() const { return m_Marks; }
    bool isConferoOnlyContact() const { return m_ConferoOnly; }
    bool hasServiceName() const { return m_HasServiceName; }
    void setConferoOnlyContact(bool on) { m_ConferoOnly = on; }
    void setHasServiceName(bool on) { m_HasServiceName = on; }
    // Avatar files: the picture and its thumbnail. Storing "REMOVED" as the path deletes both.
    QString getAvatarPath() const { return m_Avatar; }
    QString getAvatarThumbnailPath() const { return m_AvatarThumbnail; }
    void storeAvatarPath(const QString& path);
    void setAvatarThumbnailPath(const QString& path);
    void deleteAvatar();
    int deleteAvatarCalls() const { return m_DeleteAvatarCalls; }
    QStringList storedAvatarPaths() const { return m_StoredAvatarPaths; }
    // The lists of an imported vCard: phones {callablePhoneNumber, propertyKey}, e-mail
    // addresses {email, propertyKey}, postal addresses {address, propertyKey}.
    QVariantList getVcfPhoneNumbers() const { return m_VcfPhones; }
    QVariantList getVcfEmails() const { return m_VcfEmails; }
    QVariantList getVcfAddresses() const { return m_VcfAddresses; }
    void setVcfLists(const QVariantList& phones, const QVariantList& emails, const QVariantList& addresses)
    {
        m_VcfPhones = phones;
        m_VcfEmails = emails;
        m_VcfAddresses = addresses;
    }
    // Control surface: the core reports a change.
    void announcePresenceChanged() { emit presenceChanged(); }
    void announceVCardUpdated() { emit vCardUpdated(); }

signals:
    void presenceChanged();
    void avatarImageChanged();
    void vCardUpdated();

private:
    bool m_Disposable = false;
    int m_Marks = 0;
    bool m_ConferoOnly = false;
    bool m_HasServiceName = false;
    QString m_Avatar;
    QString m_AvatarThumbnail;
    int m_DeleteAvatarCalls = 0;
    QStringList m_StoredAvatarPaths;
    QVariantList m_VcfPhones;
    QVariantList m_VcfEmails;
    QVariantList m_VcfAddresses;
};

using ContactPtr = QSharedPointer<IContact>;

} // namespace Contacts
} // namespace Ulm
