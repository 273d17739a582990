#pragma once

#include "outside/ulm/Contacts/IContact.h"

#include "outside/ulm/Presence/PresenceData.h"

#include <QMap>

namespace Ulm {
namespace Contacts {

// In-memory contact of the stand-in core; tests and the demo data fill it through its setters.
class Contact : public IContact
{
    Q_OBJECT

public:
    explicit Contact(const QString& id = QString(), QObject* parent = nullptr);

    QString getId() const override { return m_Id; }
    // The store gives a contact it takes in the id it keeps it under.
    void setId(const QString& id) { m_Id = id; }
    // The core's number for the contact: its id where that is a number, 0 for the user's own
    // contact, else a number of its own that the core gives each other id once (the same id keeps
    // it for the rest of the run, no two ids share one).
    int getIntId() const override;
    bool isValid() const override { return true; } // the stand-in makes no placeholder contacts
    bool isOwnContact() const override { return m_Own; }
    QString getFirstName() const override { return m_FirstName; }
    QString getNickName() const override { return m_NickName; }
    QString getLastName() const override { return m_LastName; }
    QString getDisplayName() const override { return m_DisplayName; }
    int getCurrentCallNumberKind() const override { return m_CallNumberKind; }
    // The label set for the number, else the kind of number that holds it ("mobile", "work", ...).
    QString getLabelForNumber(const QString& number) const override;
    QString getAddress() const override { return m_Address; }
    QString getDescriptiveText() const override { return m_DisplayName + QStringLiteral(" <") + m_Address + QLatin1Char('>'); }
    // A number removed from the contact card's lists is the contact's under no key any more.
    QVariant getPropertyValue(int propertyType) const override;
    bool isFavourite() const override { return m_Favourite; }
    bool isSubscribed() const override { return m_Subscribed; }
    void subscribe() override { m_Subscribed = true; ++m_SubscribeCalls; }
    void unsubscribe() override
    {
        m_Subscribed = false;
        ++m_UnsubscribeCalls;
        emit presenceRequestAnswered();
    }
    bool isFromDirectory() const override { return m_FromDirectory; }
    bool isFromCarrierBook() const override { return m_FromCarrierBook; }
    QList<int> groupIds() const override { return m_Groups; }
    void joinGroup(int groupId) override
    {
        if (m_Groups.contains(groupId))
            return;
        m_Groups << groupId;
        emit groupIdsChanged();
    }
    void leaveGroup(int groupId) override
    {
        if (m_Groups.removeAll(groupId))
            emit groupIdsChanged();
    }
    // The typed entries, but a number removed from the card's lists.
    QList<QPair<int, QString>> getTypedEntries() const override;
    QString getSecondIdentity() const override { return m_SecondIdentity; }
    void setText(const QString& text) override { m_Text = text; }
    void updateProperties(const QMap<int, QVariant>& properties, const QMap<QString, QVariant>&, bool) override
    {
        for (auto it = properties.begin(); it != properties.end(); ++it)
            storeProperty(it.key(), it.value());
    }
    void setTypedEntries(const QList<QPair<int, QString>>& entries);
    void setSecondIdentity(const QString& identity) { m_SecondIdentity = identity; }
    QString text() const { return m_Text; }

    void setOwnContact(bool own);
    void setNames(const QString& first, const QString& nick, const QString& last, const QString& display);
    void setCurrentCallNumberKind(int kind);
    void setNumberLabel(const QString& number, const QString& label);
    void setAddress(const QString& address) { m_Address = address; }
    void setPropertyValue(int type, const QVariant& value) override
    {
        storeProperty(type, value);
        if (type == 2 && value.toBool())
            emit presenceRequestAnswered();
    }

    void setTemporary(bool temporary) override
    {
        if (temporary == m_Temporary)
            return;
        m_Temporary = temporary;
        emit changed();
    }
    bool isTemporary() const override { return m_Temporary; }
    QString defaultPhoneNumber() const override { return m_DefaultPhoneNumber; }
    void setDefaultPhoneNumber(const QString& number) override { m_DefaultPhoneNumber = number; }
    void setDisplayName(const QString& name) override { m_DisplayName = name; }
    // Looks through the numeric properties in key order; numbers match when their normalised
    // forms are equal.
    void getPropertyKeyAndIndexForNumber(const QString& number, int& key, int& index) const override;
    void acceptPresenceRequest() override
    {
        ++m_AcceptCalls;
        emit presenceRequestAnswered();
    }
    int acceptCalls() const { return m_AcceptCalls; }
    // The presence data is made on first use and lives with the contact.
    Presence::PresenceData* getPresence() const override;
    void setHasPresence(bool hasPresence) { m_HasPresence = hasPresence; }
    void setFavourite(bool favourite) override
    {
        if (favourite == m_Favourite)
            return;
        m_Favourite = favourite;
        emit changed();
        emit favouriteChanged();
    }
    void setFirstName(const QString& name) override { m_FirstName = name; }
    void setLastName(const QString& name) override { m_LastName = name; }
    void setSubscribed(bool subscribed) { m_Subscribed = subscribed; }
    void setOrigins(bool fromDirectory, bool fromCarrierBook)
    {
        m_FromDirectory = fromDirectory;
        m_FromCarrierBook = fromCarrierBook;
    }
    int subscribeCalls() const { return m_SubscribeCalls; }
    QString getName() const override { return m_Name.isNull() ? m_DisplayName : m_Name; }
    QString getFormattedName() const override { return m_FormattedName.isNull() ? m_DisplayName : m_FormattedName; }
    QString getAvatarText() const override { return m_AvatarText; }
    bool isNotInContactList() const override { return m_NotInContactList; }
    QString getChatAddress() const override { return m_Address; }
    void setChatAddress(const QString& address) override { m_Address = address; }
    void setName(const QString& name) override { m_Name = name; }
    void setPhoneNumbers(const QStringList& numbers) override { m_PhoneNumbers = numbers; }
    QStringList phoneNumberList() const { return m_PhoneNumbers; }
    // Control surface: the contact's addresses and callable entries (the defaults of the
    // interface apply while none are set).
    void setAddresses(const QStringList& addresses) { m_Addresses = addresses; m_HasAddresses = true; }
    QStringList getAddresses() const override { return m_HasAddresses ? m_Addresses : IContact::getAddresses(); }
    void setCallableEntries(const QVariantList& entries) { m_CallableEntries = entries; m_HasCallableEntries = true; }
    QVariantList getCallableEntries() const override
    {
        return m_HasCallableEntries ? m_CallableEntries : IContact::getCallableEntries();
    }
    void setFormattedName(const QString& name) { m_FormattedName = name; }
    void setAvatarText(const QString& text) { m_AvatarText = text; }
    void setNotInContactList(bool on) { m_NotInContactList = on; }
    int unsubscribeCalls() const { return m_UnsubscribeCalls; }

private:
    void storeProperty(int type, const QVariant& value);
    // Whether the contact card's number lists hold the number, and whether it was taken off them.
    bool onCard(const QString& number) const;
    bool removedFromCard(const QString& number) const;
    void forgetRemoval(const QStringList& numbers);
    // A property's value without the numbers taken off the card.
    QVariant heldValue(int key) const;
    // The numbers a save of the card took off its lists (a save empties the lists, then fills
    // them: a number put back is the contact's again).
    QStringList m_RemovedFromCard;
    QString m_Id;
    bool m_Own = false;
    QString m_FirstName;
    QString m_NickName;
    QString m_LastName;
    QString m_DisplayName;
    int m_CallNumberKind = 0;
    QMap<QString, QString> m_Labels;
    QString m_Address;
    QMap<int, QVariant> m_Properties;
    bool m_Favourite = false;
    bool m_Subscribed = false;
    bool m_FromDirectory = false;
    bool m_FromCarrierBook = false;
    QList<int> m_Groups;
    QList<QPair<int, QString>> m_TypedEntries;
    QString m_SecondIdentity;
    QString m_Text;
    int m_SubscribeCalls = 0;
    int m_AcceptCalls = 0;
    bool m_HasPresence = true;
    mutable Presence::PresenceData* m_Presence = nullptr;
    bool m_Temporary = false;
    QString m_DefaultPhoneNumber;
    int m_UnsubscribeCalls = 0;
    QString m_Name;
    QString m_FormattedName;
    QString m_AvatarText;
    bool m_NotInContactList = false;
    QStringList m_PhoneNumbers;
    QStringList m_Addresses;
    bool m_HasAddresses = false;
    QVariantList m_CallableEntries;
    bool m_HasCallableEntries = false;

    // ---- The contact card's property reads.
public:
    QMap<int, QVariant> getPropertiesForKeys(const QList<int>& keys) const override;
};

} // namespace Contacts
} // namespace Ulm
