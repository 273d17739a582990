#pragma once

#include "outside/ulm/Models/ContactSelectionModel.h"

#include <QPointer>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>

namespace Ulm {
namespace Controllers {
namespace Search {
class SearchController;
}
} // namespace Controllers
namespace Models {

// The user's group chats (one row per chat, its name as display text). The stand-in holds the
// chats a test or the demo data puts in.
class GroupMessagingsModel : public QStandardItemModel {
    Q_OBJECT
public:
    GroupMessagingsModel(QObject* commsDb, QSharedPointer<Contacts::Contacts> contacts,
                         Controllers::Search::SearchController* searchCtrl, QObject* parent = nullptr)
        : QStandardItemModel(parent), m_CommsDb(commsDb)
    {
        Q_UNUSED(contacts)
        Q_UNUSED(searchCtrl)
    }
    void addChat(const QString& name)
    {
        auto* item = new QStandardItem(name);
        item->setData(9, 322);
        appendRow(item);
    }
    // The communications database the model was given.
    QObject* commsDatabase() const { return m_CommsDb.data(); }

private:
    QPointer<QObject> m_CommsDb;
};

// The group chats, filtered by the page's text; the stand-in ignores the chosen contacts.
class GroupMessagingsFilter : public QSortFilterProxyModel {
    Q_OBJECT
public:
    GroupMessagingsFilter(ContactSelectionModel* selection, QAbstractItemModel* source, QObject* parent = nullptr)
        : QSortFilterProxyModel(parent), m_Selection(selection)
    {
        setSourceModel(source);
    }

private:
    QPointer<ContactSelectionModel> m_Selection;
};

} // namespace Models
} // namespace Ulm
