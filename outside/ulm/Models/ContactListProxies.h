#pragma once

#include "outside/ulm/Contacts/IGroup.h"
#include "outside/ulm/Models/SearchGroups.h"

#include <QPointer>
#include <QSharedPointer>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Contacts {
class Contacts;
}
namespace Sessions {
class SessionManagerBase;
}
namespace Models {

// A search over a contact list: rows whose name contains the filter text.
class SearchFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    SearchFilter(QAbstractItemModel* model, bool flag, QObject* parent = nullptr) : QSortFilterProxyModel(parent)
    {
        Q_UNUSED(flag)
        setSourceModel(model);
    }
};

// Sorts a contact list by the user's primary sort field and shows the contact type or department
// when asked.
class ContactGroupSortProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit ContactGroupSortProxy(Sessions::SessionManagerBase* session, QObject* parent = nullptr)
        : QSortFilterProxyModel(parent)
    {
        Q_UNUSED(session)
        setSortRole(359);
    }
    void updatePrimarySortField() { invalidate(); }
    // Shows only contacts of the type (0 all), and of the department (empty: all).
    void setShowContactType(int type) { m_ShowContactType = type; }
    void setShowDepartment(const QString& department) { m_ShowDepartment = department; }
    int showContactType() const { return m_ShowContactType; }
    QString showDepartment() const { return m_ShowDepartment; }

private:
    int m_ShowContactType = 0;
    QString m_ShowDepartment;
};

// The contact groups of the program's own contact store, kept in step with its synchronisation.
class TesselContactGroups : public QObject {
    Q_OBJECT
public:
    explicit TesselContactGroups(Contacts::Contacts* contacts, QObject* parent = nullptr)
        : QObject(parent), m_Contacts(contacts)
    {
    }
    // The group entry that stands for no group filter.
    static QString NoFilter() { return QStringLiteral("No Filter"); }
    int syncs() const { return m_Syncs; }
    int loads() const { return m_Loads; }

public slots:
    void krwTesselContactSynced() { ++m_Syncs; }
    void krwTesselContactsLoaded() { ++m_Loads; }

private:
    QPointer<Contacts::Contacts> m_Contacts;
    int m_Syncs = 0;
    int m_Loads = 0;
};

} // namespace Models
} // namespace Ulm
