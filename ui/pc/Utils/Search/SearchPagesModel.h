#pragma once

#include "outside/ulm/Contacts/Contacts.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>

namespace Ulm {
namespace Configuration {
class Config;
}
namespace Sessions {
class SessionManagerBase;
}
namespace Controllers {
namespace Search {
class SearchController;
}
} // namespace Controllers
namespace Models {
class ContactSelectionModel;
class SearchGroups;
class SelectionHandler;
class Timeline;
} // namespace Models
} // namespace Ulm

namespace Utils {
class SelectionHandlerBase;
namespace Search {

class Search;

// Where a search field serves: 0 main window, 1 contact-group creation, 2 space creation, 3 new
// message, 4 everything else.
using Context = int;

// One tab of search results: its text, its groups (one per source) and the searches that fill some
// of them.
class SearchPage : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString tooltip READ getTooltip CONSTANT)
    Q_PROPERTY(bool searching READ isSearching NOTIFY searchingChanged)
public:
    SearchPage(int page, const Ulm::Configuration::Config* config, QSharedPointer<Ulm::Contacts::Contacts> contacts,
               QObject* parent);
    ~SearchPage() override;

    int getPage() const { return m_Page; }
    QString getTooltip() const;
    bool isSearching() const;
    QString searchText() const { return m_SearchText; }
    // Sets the text, tells the page's filters and restarts the searches when it changed.
    void setSearchText(const QString& text);
    Ulm::Models::SearchGroups* groups() const { return m_Groups; }
    // The model QML shows for the page, and its selection handler.
    Ulm::Models::SelectionHandler* selectionProxy() const { return m_SelectionProxy; }
    SelectionHandlerBase* selectionHandler() const { return m_SelectionHandler; }
    QList<Search*> searches() const;

    void insertSearch(Search* search);
    void updateSearches();

signals:
    void searchTextChanged(QString searchText);
    void searchingChanged();

private slots:
    void onUpdateContactHitString(Ulm::Contacts::IContact* contact);

private:
    int m_Page;
    QString m_SearchText;
    Ulm::Models::SearchGroups* m_Groups;
    Ulm::Models::SelectionHandler* m_SelectionProxy;
    QItemSelectionModel* m_SelectionModel;
    SelectionHandlerBase* m_SelectionHandler;
    QList<QPointer<Search>> m_Searches;
};

// The tabs of one search field; which pages, local groups and searches exist follows from the
// search context.
class SearchPagesModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Page { Messages = 0, Spaces = 1, Contacts = 2, Calls = 3, Files = 4, NoPage = 5 };
    Q_ENUM(Page)

    SearchPagesModel(Context context, Ulm::Sessions::SessionManagerBase* sessionManager,
                     Ulm::Controllers::Search::SearchController* searchCtrl, Ulm::Models::Timeline* timeline,
                     Ulm::Models::ContactSelectionModel* contactSelectionModel, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    SearchPage* getPage(int index) const;
    SearchPage* findPage(Page page) const;
    SearchPage* getCreatePage(Page page, Context context, const Ulm::Configuration::Config* config,
                              QSharedPointer<Ulm::Contacts::Contacts> contacts);
    QList<SearchPage*> pages() const { return m_Pages; }
    static QString imageBase(Page page);

private:
    QList<SearchPage*> m_Pages;
};

// In the main window a group shows at most 10 rows (Messages, Spaces, Files) or 5 (the others)
// until the user asks for all; elsewhere the model itself.
QAbstractItemModel* createLimitFilter(Context context, QAbstractItemModel* model, SearchPage* page);

} // namespace Search
} // namespace Utils
