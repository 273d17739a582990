#pragma once

#include "outside/ulm/Contacts/IGroup.h"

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

// The named groups of a search result (for example "My Contacts" and "Directory"); the rows are
// those of the groups' models in group order. The stand-in shows the first group's rows.
class SearchGroups : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit SearchGroups(Configuration::Config* config, QObject* parent = nullptr) : QSortFilterProxyModel(parent)
    {
        Q_UNUSED(config)
    }
    // Adds a group over the model; the group's state (its name, whether a search fills it) is
    // shared with the caller.
    QSharedPointer<Contacts::IGroup> addGroup(const QString& name, QAbstractItemModel* model)
    {
        m_Names << name;
        if (!sourceModel())
            setSourceModel(model);
        auto group = QSharedPointer<Contacts::IGroup>::create(-1, name);
        m_Groups << group;
        return group;
    }
    QStringList groupNames() const { return m_Names; }

private:
    QStringList m_Names;
    QList<QSharedPointer<Contacts::IGroup>> m_Groups;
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
    void setShowContactType(bool show) { m_ShowContactType = show; }
    void setShowDepartment(bool show) { m_ShowDepartment = show; }

private:
    bool m_ShowContactType = false;
    bool m_ShowDepartment = false;
};

// The contact groups of the program's own contact store, kept in step with its synchronisation.
class TesselContactGroups : public QObject {
    Q_OBJECT
public:
    explicit TesselContactGroups(Contacts::Contacts* contacts, QObject* parent = nullptr)
        : QObject(parent), m_Contacts(contacts)
    {
    }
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
