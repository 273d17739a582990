/*
 * Keeps a store of contacts together with the list model that shows them. The store and the model
 * each hold their own list, and adding, removing and resetting change both, so new code that
 * alters one must alter the other. Contacts from createContact are in neither list until
 * addContact takes them.
 */
#include "outside/ulm/Contacts/ContactsImpl.h"

namespace Ulm {
namespace Contacts {

QString SearchContact::getDisplayName() const
{
    const QString display = getPropertyValue(1).toString();
    if (!display.isEmpty())
        return display;
    // Trimming removes the gap left by a missing name: "Ann" without a last name gives "Ann", not
    // "Ann ".
    return QStringLiteral("%1 %2").arg(getFirstName(), getLastName()).trimmed();
}

bool SearchContact::setProperties(const QMap<int, QVariant>& properties, const QMap<QString, QVariant>& attributes,
                                  bool notify)
{
    // All keys are checked before any is applied, so a refused map changes nothing and emits no
    // signal.
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        if (it.key() < 0)
            return false;
    }
    updateProperties(properties, attributes, notify);
    emit changed();
    return true;
}

QVariant ContactsImplModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_Rows.size())
        return QVariant();
    IContact* contact = m_Rows.at(index.row()).data();
    switch (role) {
    case Qt::DisplayRole:
    case 359:
        return contact->getDisplayName();
    case 322:
        return 1;
    case 331:
    case 332:
        return QVariant::fromValue<QObject*>(contact);
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> ContactsImplModel::roleNames() const
{
    return {{Qt::DisplayRole, "display"}, {322, "itemtype"}, {331, "modelitem"}, {332, "contact"}};
}

void ContactsImplModel::append(const ContactPtr& contact)
{
    // Row bounds are inclusive and taken before the change: with three rows present, the new one
    // is announced as 3 to 3.
    beginInsertRows(QModelIndex(), m_Rows.size(), m_Rows.size());
    m_Rows << contact;
    endInsertRows();
}

void ContactsImplModel::remove(const ContactPtr& contact)
{
    const int row = m_Rows.indexOf(contact);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_Rows.removeAt(row);
    endRemoveRows();
}

void ContactsImplModel::clear()
{
    // An empty list would announce the range 0 to -1, which is no valid range.
    if (m_Rows.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, m_Rows.size() - 1);
    m_Rows.clear();
    endRemoveRows();
}

void ContactsImplModel::refresh()
{
    if (!m_Rows.isEmpty())
        emit dataChanged(index(0), index(m_Rows.size() - 1));
}

ContactsImpl::ContactsImpl(const Configuration::Config* config, Sessions::SessionManagerBase* session, QObject* parent)
    : QObject(parent), m_Model(new ContactsImplModel(this))
{
    Q_UNUSED(config)
    Q_UNUSED(session)
}

QSharedPointer<SearchContact> ContactsImpl::createContact(int type)
{
    Q_UNUSED(type)
    if (m_Refuse)
        return {};
    // Ids run "1", "2" and so on. reset does not restart them, so a store does not hand out the
    // same id again after being emptied.
    return QSharedPointer<SearchContact>::create(QString::number(m_NextId++));
}

bool ContactsImpl::addContact(const ContactPtr& contact, bool, bool, bool)
{
    // Compares pointers, not identifiers: two objects with the same identifier are both accepted.
    if (!contact || m_Refuse || m_Contacts.contains(contact))
        return false;
    m_Contacts << contact;
    m_Model->append(contact);
    return true;
}

void ContactsImpl::reset()
{
    m_Model->clear();
    m_Contacts.clear();
}

ContactPtr ContactsImpl::getContactByConferoUid(const QString& uid) const
{
    // Contacts without an identifier return an empty one, so an empty search text would match the
    // first of them.
    if (uid.isEmpty())
        return {};
    for (const ContactPtr& contact : m_Contacts) {
        auto* found = qobject_cast<SearchContact*>(contact.data());
        if (found && found->getConferoUid().compare(uid, Qt::CaseInsensitive) == 0)
            return contact;
    }
    return {};
}

void ContactsImpl::removeAndDeleteContact(const ContactPtr& contact)
{
    // Drops the store's references only; the contact lives on while another shared pointer holds
    // it.
    if (!m_Contacts.removeOne(contact))
        return;
    m_Model->remove(contact);
}

} // namespace Contacts
} // namespace Ulm
