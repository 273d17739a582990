#pragma once

#include "outside/ulm/Contacts/IGroup.h"
#include "outside/ulm/Models/SearchGroups.h"

#include <QAbstractListModel>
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
class IContact;
}
namespace Sessions {
class SessionManagerBase;
}
namespace Models {

// A search over a contact list: its contacts whose name contains the filter text, each once (a
// grouped list's headers and a contact's rows in its other groups are left out).
class SearchFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    SearchFilter(QAbstractItemModel* model, bool flag, QObject* parent = nullptr) : QSortFilterProxyModel(parent)
    {
        Q_UNUSED(flag)
        setSourceModel(model);
    }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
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
    // Shows only contacts of the type (0 all, 1 local, 2 cloud, 3 the product's own directory),
    // and of the department (empty: all), among the rows the text filter lets through. Over a
    // grouped list: the members of a folded group are left out, and a group's header shows while
    // one of its members passes the type and department; with a filter text the rows are those of
    // a search, each contact once and no headers.
    void setShowContactType(int type);
    void setShowDepartment(const QString& department);
    int showContactType() const { return m_ShowContactType; }
    QString showDepartment() const { return m_ShowDepartment; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    // Whether a contact passes the type and department.
    bool shows(const Contacts::IContact& contact) const;

    int m_ShowContactType = 0;
    QString m_ShowDepartment;
};

// The contact groups of the program's own contact store, kept in step with its synchronisation:
// "No Filter" first, then the departments of the store's own-directory contacts, each once, in
// alphabetical order (role "display").
class TesselContactGroups : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TesselContactGroups(Contacts::Contacts* contacts, QObject* parent = nullptr);
    // The group entry that stands for no group filter.
    static QString NoFilter() { return QStringLiteral("No Filter"); }
    int syncs() const { return m_Syncs; }
    int loads() const { return m_Loads; }
    QStringList groupNames() const { return m_Names; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_Names.size();
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_Names.size() || role != Qt::DisplayRole)
            return QVariant();
        return m_Names.at(index.row());
    }
    QHash<int, QByteArray> roleNames() const override { return {{Qt::DisplayRole, "display"}}; }

public slots:
    void krwTesselContactSynced();
    void krwTesselContactsLoaded();
    // Reads the departments from the store again.
    void refresh();

private:
    QPointer<Contacts::Contacts> m_Contacts;
    QStringList m_Names;
    int m_Syncs = 0;
    int m_Loads = 0;
};

} // namespace Models
} // namespace Ulm
