#pragma once

#include "outside/ulm/Contacts/IGroup.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QSharedPointer>
#include <QStringList>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Models {

// The named groups of a search result (for example "My Contacts", "Directory"): one list whose
// rows are those of the groups' models, group after group in the order they were added. Each row
// answers its model's roles, plus the group itself under GroupRole and its name under GroupNameRole
// ("groupname", for the sections of a view). The stand-in neither sorts nor
// filters.
class SearchGroups : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { GroupRole = 0x0100 + 600, GroupNameRole = 0x0100 + 601 };

    explicit SearchGroups(const Configuration::Config* config, QObject* parent = nullptr);

    // A new group over the model; the bool says whether it holds contacts.
    QSharedPointer<Contacts::IGroup> addSearchModel(QAbstractItemModel* model, bool contacts);
    // Adds a group made earlier (one with a model of its own, or one removed before).
    void addGroup(const QSharedPointer<Contacts::IGroup>& group, bool contacts);
    bool hasGroup(const QSharedPointer<Contacts::IGroup>& group) const;
    void removeGroup(const QSharedPointer<Contacts::IGroup>& group);
    // A named group over the model (the main window's own lists).
    QSharedPointer<Contacts::IGroup> addGroup(const QString& name, QAbstractItemModel* model);

    QStringList groupNames() const;
    QList<QSharedPointer<Contacts::IGroup>> groups() const;
    QAbstractItemModel* groupModel(const QSharedPointer<Contacts::IGroup>& group) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    struct Entry {
        QSharedPointer<Contacts::IGroup> group;
        QPointer<QAbstractItemModel> model;
    };
    int indexOfModel(const QObject* model) const;
    int offsetOf(int entry) const;
    int rowsOf(int entry) const;
    void insertEntry(const Entry& entry);
    void watch(QAbstractItemModel* model);

    QList<Entry> m_Entries;
    // Models kept for groups that were removed, so that adding the group again finds its rows.
    QList<Entry> m_Removed;
    bool m_Resetting = false;
    QSet<const QObject*> m_Watched;
};

} // namespace Models
} // namespace Ulm
