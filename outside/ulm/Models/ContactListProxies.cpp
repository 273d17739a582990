#include "outside/ulm/Models/ContactListProxies.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/IContact.h"

#include <algorithm>

namespace Ulm {
namespace Models {

namespace {

constexpr int kContactRole = 332;

// The contact type filter's value of a contact: 1 local, 2 cloud, 3 the product's own directory.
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

bool ContactGroupSortProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // The text filter of the proxy applies first.
    if (!QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return false;
    if (m_ShowContactType == 0 && m_ShowDepartment.isEmpty())
        return true;
    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return true;
    const QModelIndex row = source->index(sourceRow, 0, sourceParent);
    auto* contact = qobject_cast<Contacts::IContact*>(source->data(row, kContactRole).value<QObject*>());
    if (!contact)
        return true;
    if (m_ShowContactType != 0 && typeOf(*contact) != m_ShowContactType)
        return false;
    return m_ShowDepartment.isEmpty() || contact->department().compare(m_ShowDepartment, Qt::CaseInsensitive) == 0;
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
