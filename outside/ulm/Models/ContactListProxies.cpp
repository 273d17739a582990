#include "outside/ulm/Models/ContactListProxies.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Models/ContactListModel.h"

#include <algorithm>

namespace Ulm {
namespace Models {

namespace {

constexpr int kContactRole = 332;
// A grouped list's rows (ContactListModel): the row's group, its group is unfolded, a header's
// members, the contact's first row.
constexpr int kGroupRole = ContactListModel::GroupRole;
constexpr int kExpandedRole = ContactListModel::ExpandedRole;
constexpr int kMembersRole = ContactListModel::MembersRole;
constexpr int kPrimaryRole = ContactListModel::PrimaryRole;

// The contact type filter's value of a contact: 1 local, 2 cloud, 3 the product's own directory.
// A role that a row answers with false (rows of other lists answer nothing).
bool isFalse(const QVariant& value)
{
    return value.isValid() && !value.toBool();
}

int typeOf(const Contacts::IContact& contact)
{
    const QString type = contact.contactType();
    if (type.compare(QLatin1String("tesselContact"), Qt::CaseInsensitive) == 0)
        return 3;
    if (type.compare(QLatin1String("googleContact"), Qt::CaseInsensitive) == 0
        || type.compare(QLatin1String("outlookContact"), Qt::CaseInsensitive) == 0)
        return 2;
    return 1;
}

// The digits of a number as dialled: what a typed search and a stored number are compared by.
QString digitsOf(const QString& number)
{
    QString digits;
    for (QChar c : number)
        if (c.isDigit())
            digits += c;
    return digits;
}

// A search text that is a number (digits and the separators a number is written with).
bool isNumberSearch(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.isDigit() || QStringLiteral("+-(). ").contains(c);
    }) && std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The contact holds a number whose digits contain the searched digits.
bool holdsNumber(const Contacts::IContact& contact, const QString& digits)
{
    const QVariantList numbers = contact.phoneNumbers();
    return std::any_of(numbers.begin(), numbers.end(), [&](const QVariant& entry) {
        return digitsOf(entry.toMap().value(QStringLiteral("number")).toString()).contains(digits);
    });
}

} // namespace

void ContactGroupSortProxy::setShowContactType(int type)
{
    if (type == m_ShowContactType)
        return;
    m_ShowContactType = type;
    // Rows let in again go where the sort puts them.
    invalidate();
}

void ContactGroupSortProxy::setShowDepartment(const QString& department)
{
    if (department == m_ShowDepartment)
        return;
    m_ShowDepartment = department;
    invalidate();
}

bool ContactGroupSortProxy::shows(const Contacts::IContact& contact) const
{
    if (m_ShowContactType != 0 && typeOf(contact) != m_ShowContactType)
        return false;
    return m_ShowDepartment.isEmpty() || contact.department().compare(m_ShowDepartment, Qt::CaseInsensitive) == 0;
}

bool ContactGroupSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return true;
    const QModelIndex row = source->index(sourceRow, 0, sourceParent);
    auto* contact = qobject_cast<Contacts::IContact*>(source->data(row, kContactRole).value<QObject*>());
    const bool header = !contact && source->data(row, kGroupRole).value<QObject*>() != nullptr;
    if (!filterRegExp().pattern().isEmpty() || !filterRegularExpression().pattern().isEmpty()) {
        // A search: contacts only, each once.
        if (header || isFalse(source->data(row, kPrimaryRole)))
            return false;
    } else if (isFalse(source->data(row, kExpandedRole)) && !header) {
        return false;
    }
    // The text filter of the proxy applies next.
    if (!QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return false;
    if (m_ShowContactType == 0 && m_ShowDepartment.isEmpty())
        return true;
    if (header) {
        const QVariantList members = source->data(row, kMembersRole).toList();
        for (const QVariant& member : members) {
            auto* one = qobject_cast<Contacts::IContact*>(member.value<QObject*>());
            if (one && shows(*one))
                return true;
        }
        return false;
    }
    return !contact || shows(*contact);
}

bool SearchFilter::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* source = sourceModel();
    Contacts::IContact* contact = nullptr;
    if (source) {
        const QModelIndex row = source->index(sourceRow, 0, sourceParent);
        contact = qobject_cast<Contacts::IContact*>(source->data(row, kContactRole).value<QObject*>());
        const bool header = !contact && source->data(row, kGroupRole).value<QObject*>() != nullptr;
        if (header || isFalse(source->data(row, kPrimaryRole)))
            return false;
    }
    if (QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return true;
    // A number finds the contacts that hold it, however the number is written in either.
    const QString text = filterRegExp().pattern();
    return contact && isNumberSearch(text) && holdsNumber(*contact, digitsOf(text));
}

TesselContactGroups::TesselContactGroups(Contacts::Contacts* contacts, QObject* parent)
    : QAbstractListModel(parent), m_Contacts(contacts), m_Names{NoFilter()}
{
    // The store's list of all its contacts is taken again whenever a contact comes or goes.
    if (QAbstractItemModel* all = contacts ? contacts->getModel(3) : nullptr)
        connect(all, &QAbstractItemModel::modelReset, this, &TesselContactGroups::refresh);
    refresh();
}

void TesselContactGroups::krwTesselContactSynced()
{
    ++m_Syncs;
    refresh();
}

void TesselContactGroups::krwTesselContactsLoaded()
{
    ++m_Loads;
    refresh();
}

void TesselContactGroups::refresh()
{
    QStringList departments;
    if (m_Contacts) {
        for (const Contacts::ContactPtr& contact : m_Contacts->storedContacts()) {
            if (!contact || typeOf(*contact) != 3)
                continue;
            const QString department = contact->department().trimmed();
            if (!department.isEmpty() && !departments.contains(department, Qt::CaseInsensitive))
                departments << department;
        }
    }
    std::sort(departments.begin(), departments.end(),
              [](const QString& a, const QString& b) { return a.localeAwareCompare(b) < 0; });
    QStringList names{NoFilter()};
    names << departments;
    if (names == m_Names)
        return;
    beginResetModel();
    m_Names = names;
    endResetModel();
}

} // namespace Models
} // namespace Ulm
