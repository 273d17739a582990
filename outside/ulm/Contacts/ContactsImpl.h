#pragma once

#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/IGroup.h"

#include <QAbstractListModel>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QVariant>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Sessions {
class SessionManagerBase;
}
namespace Contacts {

// A contact made from a search result: its names and identifiers are its properties (1 display
// name, 6 first, 8 last, 2 uri, 43 chat address, 86 Confero identifier).
class SearchContact : public Contact {
    Q_OBJECT
public:
    using Contact::Contact;

    QString getDisplayName() const override;
    QString getFirstName() const override { return getPropertyValue(6).toString(); }
    QString getLastName() const override { return getPropertyValue(8).toString(); }
    QString getAddress() const override
    {
        const QString jid = getPropertyValue(43).toString();
        return jid.isEmpty() ? getPropertyValue(2).toString() : jid;
    }
    QString getConferoUid() const { return getPropertyValue(86).toString(); }
    QString getChatId() const { return getPropertyValue(43).toString(); }

    // Applies a property map; false for a map the store refuses (an invalid key).
    bool setProperties(const QMap<int, QVariant>& properties, const QMap<QString, QVariant>& attributes, bool notify);
    // Marks a contact that carries a Confero or chat identifier (its presence is kept by address).
    void markIdentified() { m_Identified = true; }
    bool isIdentified() const { return m_Identified; }
    // Completes a contact made from a search result.
    void setSearchResult(bool searchResult) { m_SearchResult = searchResult; }
    bool isSearchResult() const { return m_SearchResult; }
    void setHitString(const QString& text, bool notify)
    {
        Q_UNUSED(notify)
        m_HitString = text;
    }
    QString hitString() const { return m_HitString; }

private:
    bool m_Identified = false;
    bool m_SearchResult = false;
    QString m_HitString;
};

// The store's contacts as a list (roles 0/359 name, 322 item type 1, 331 and 332 the contact).
class ContactsImplModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_Rows.size();
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void append(const ContactPtr& contact);
    void remove(const ContactPtr& contact);
    void clear();
    void refresh();

private:
    QList<ContactPtr> m_Rows;
};

// A private contact store of the core (for example the contacts that one search found). It owns
// its contacts; the stand-in never filters or sorts them.
class ContactsImpl : public QObject {
    Q_OBJECT
public:
    ContactsImpl(const Configuration::Config* config, Sessions::SessionManagerBase* session, QObject* parent = nullptr);

    // A new contact, not yet in the store; null when the store makes none (refuseContacts).
    QSharedPointer<SearchContact> createContact(int type);
    bool addContact(const ContactPtr& contact, bool a, bool b, bool c);
    // Kind 3: all contacts of the store; null for others.
    QAbstractItemModel* getModel(int kind) const { return kind == 3 ? m_Model : nullptr; }
    void reset();
    QList<ContactPtr> getContacts() const { return m_Contacts; }
    ContactPtr getContactByConferoUid(const QString& uid) const;
    void removeAndDeleteContact(const ContactPtr& contact);
    void updatePrimarySortField() { ++m_SortFieldUpdates; m_Model->refresh(); }
    void updateFuriganaSelected() { ++m_FuriganaUpdates; }

    // Whether a call under way is with the number, and whether the number took video when the
    // capability probes last asked; the stand-in answers what a test set.
    bool isPhoneNumberAlreadyInCall(const QString& number) const { return m_OnCallNumbers.contains(number); }
    bool isPhoneNumberVideoCapable(const QString& number) const { return m_VideoNumbers.contains(number); }

    // Control surface.
    void setRefuseContacts(bool refuse) { m_Refuse = refuse; }
    void setOnCallNumbers(const QStringList& numbers) { m_OnCallNumbers = numbers; }
    void setVideoCapableNumbers(const QStringList& numbers) { m_VideoNumbers = numbers; }
    int sortFieldUpdates() const { return m_SortFieldUpdates; }
    int furiganaUpdates() const { return m_FuriganaUpdates; }

private:
    QList<ContactPtr> m_Contacts;
    ContactsImplModel* m_Model;
    int m_NextId = 1;
    bool m_Refuse = false;
    int m_SortFieldUpdates = 0;
    int m_FuriganaUpdates = 0;
    QStringList m_OnCallNumbers;
    QStringList m_VideoNumbers;

    // ---- Capability probes of a contact card's numbers.
public:
    // Asks the network what the number can take (calls, video); recorded here.
    void requestCapabilityForPhone(const QString& number) { m_CapabilityRequests << number; }
    QStringList capabilityRequests() const { return m_CapabilityRequests; }

private:
    QStringList m_CapabilityRequests;
};

// A group of the core over a model of its own (for example the group chats of a search page).
class GroupImpl : public IGroup {
    Q_OBJECT
public:
    GroupImpl(int id, const Configuration::Config* config, QObject* contacts, QObject* parent = nullptr)
        : IGroup(id, QString(), parent)
    {
        Q_UNUSED(config)
        Q_UNUSED(contacts)
    }
    void setModel(QAbstractItemModel* model) { m_Model = model; }
    QAbstractItemModel* model() const { return m_Model; }
    void setQValue(int value) { m_QValue = value; }
    int qValue() const { return m_QValue; }

private:
    QPointer<QAbstractItemModel> m_Model;
    int m_QValue = 0;
};

} // namespace Contacts
} // namespace Ulm
