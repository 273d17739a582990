#pragma once

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IContact.h"

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QStringList>

namespace Ulm {
namespace Contacts {
class Contacts;
}
namespace Models {

// The contacts chosen for a new conversation or group, in the order they were chosen; one row
// each, the contact's name as display text and the contact object under "contact".
class ContactSelectionModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Roles { ContactRole = Qt::UserRole + 1 };

    ContactSelectionModel(QSharedPointer<Contacts::Contacts> contacts, QObject* parent = nullptr)
        : QAbstractListModel(parent), m_Store(contacts)
    {
    }
    void append(const Contacts::ContactPtr& contact)
    {
        if (!contact || m_Contacts.contains(contact))
            return;
        beginInsertRows(QModelIndex(), m_Contacts.size(), m_Contacts.size());
        m_Contacts << contact;
        endInsertRows();
        emit selectedContactsChanged();
    }
    QList<Contacts::ContactPtr> contacts() const { return m_Contacts; }
    QStringList getContactJids() const
    {
        QStringList jids;
        for (const Contacts::ContactPtr& contact : m_Contacts)
            jids << contact->getAddress();
        return jids;
    }
    QStringList getContactIds() const
    {
        QStringList ids;
        for (const Contacts::ContactPtr& contact : m_Contacts)
            ids << contact->getId();
        return ids;
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_Contacts.size();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (index.parent().isValid() || index.row() < 0 || index.row() >= m_Contacts.size())
            return QVariant();
        const Contacts::ContactPtr& contact = m_Contacts.at(index.row());
        if (role == Qt::DisplayRole)
            return contact->getDisplayName();
        if (role == ContactRole)
            return QVariant::fromValue<QObject*>(contact.data());
        return QVariant();
    }
    QHash<int, QByteArray> roleNames() const override
    {
        QHash<int, QByteArray> names = QAbstractListModel::roleNames();
        names.insert(ContactRole, "contact");
        return names;
    }
    // Takes a chosen contact out of the list again (the user removes it, or the core drops it).
    Q_INVOKABLE void remove(int row)
    {
        if (row < 0 || row >= m_Contacts.size())
            return;
        beginRemoveRows(QModelIndex(), row, row);
        m_Contacts.removeAt(row);
        endRemoveRows();
        emit selectedContactsChanged();
    }
    // A contact the page picked (a search result's "contact"): one the store knows.
    Q_INVOKABLE void appendContact(QObject* contact)
    {
        const QSharedPointer<Contacts::Contacts> store = m_Store.toStrongRef();
        if (store)
            append(store->getContactPtr(qobject_cast<Contacts::IContact*>(contact)));
    }
    void clear()
    {
        if (m_Contacts.isEmpty())
            return;
        beginResetModel();
        m_Contacts.clear();
        endResetModel();
        emit selectedContactsChanged();
    }

signals:
    void selectedContactsChanged();

private:
    QWeakPointer<Contacts::Contacts> m_Store;
    QList<Contacts::ContactPtr> m_Contacts;
};

} // namespace Models
} // namespace Ulm
