#pragma once

#include "ui/pc/Utils/Search/Search.h"
#include "ui/pc/Utils/Search/SearchPagesModel.h"
#include "ui/pc/Utils/SelectionHandlerBase.h"

#include <QAbstractItemModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QTimer>

namespace Ulm {
namespace Sessions {
class SessionManagerBase;
}
namespace Models {
class ContactSelectionModel;
class SearchGroups;
class Timeline;
} // namespace Models
} // namespace Ulm

namespace Utils {
namespace Search {

class RecentSearhesModel;

// What QML talks to for one search field: it waits until typing pauses, hands the text to the
// current result page and offers the page's model and selection handler; in the main window it
// offers the recent searches while no results are shown. It also picks the page that fits the
// view the user is in.
class SearchManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(bool showingResults READ isShowingResults NOTIFY showingResultsChanged)
    Q_PROPERTY(int pageIndex READ pageIndex WRITE setPageIndex NOTIFY pageIndexChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QAbstractItemModel* pagesModel READ pagesModel CONSTANT)
    Q_PROPERTY(QAbstractItemModel* model READ getModel NOTIFY modelChanged)
    Q_PROPERTY(QObject* selectionHandler READ getSelectionHandler NOTIFY selectionHandlerChanged)
public:
    static constexpr int kSearchDelayMs = 1000;

    SearchManager(Ulm::Sessions::SessionManagerBase* sessionManager,
                  Ulm::Controllers::Search::SearchController* searchCtrl, Ulm::Models::Timeline* timeline,
                  Context context, Ulm::Models::ContactSelectionModel* contactSelectionModel,
                  QObject* parent = nullptr);
    ~SearchManager() override;

    bool isActive() const { return m_Active; }
    void setActive(bool active);
    bool isShowingResults() const { return m_ShowingResults; }
    int pageIndex() const { return m_PageIndex; }
    void setPageIndex(int index);
    QString searchText() const { return m_SearchText; }
    void setSearchText(const QString& text);
    // The result pages are made when first asked for (a search field that is never used makes
    // none); pagesMade() tells when. None once the manager is being destroyed.
    QAbstractItemModel* pagesModel() const { return pages(); }
    SearchPagesModel* searchPagesModel() const { return pages(); }
    QAbstractItemModel* getModel() const;
    QObject* getSelectionHandler() const;
    int context() const { return m_Context; }
    int activeView() const { return m_ActiveView; }
    RecentSearhesModel* recentSearches() const { return m_RecentSearches; }
    QTimer* searchTimer() { return &m_SearchTimer; }

    Q_INVOKABLE QObject* getRecentSearchesGroup() const;
    Q_INVOKABLE void resetSearches();
    Q_INVOKABLE void clearSearches();

    Search* getRovaEnterpriseSearch() const { return m_RovaEnterpriseSearch; }
    // The contacts found by the enterprise search; null without one.
    QAbstractItemModel* getSearchContactsModel() const;
    SearchPage* getPage(SearchPagesModel::Page page) const;
    // The selection handlers of all pages of a kind: 332 contact lists, 350 history lists.
    QList<SelectionHandlerBase*> getSelectionHandlers(int kind) const;

signals:
    void activeChanged(bool active);
    void showingResultsChanged(bool showing);
    void pageIndexChanged(int pageIndex);
    void searchTextChanged(QString text);
    void modelChanged(QAbstractItemModel* model);
    void selectionHandlerChanged(QObject* selectionHandler);
    void searchingStarted(QString text);
    void clearRecentSearches();
    // The result pages were just made (see pagesModel).
    void pagesMade();

public slots:
    void onActiveViewChanged(int type);

private slots:
    void onSearchTimeout();
    void updatePrimarySortField();
    void onFuriganaSelectedChanged();

private:
    void setShowingResults(bool show);
    SearchPage* currentPage() const;
    SearchPagesModel* pages() const;

    int m_ActiveView = 9;
    bool m_Active;
    bool m_ShowingResults = false;
    QTimer m_SearchTimer;
    QString m_SearchText;
    QPointer<Search> m_RovaEnterpriseSearch;
    int m_PageIndex = 0;
    // What the pages are made from, until they are.
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    QPointer<Ulm::Controllers::Search::SearchController> m_SearchController;
    QPointer<QObject> m_Timeline;
    QPointer<QObject> m_ContactSelectionModel;
    mutable SearchPagesModel* m_PagesModel = nullptr;
    bool m_Ending = false;
    QSharedPointer<Ulm::Contacts::IGroup> m_RecentSearchesGroup;
    RecentSearhesModel* m_RecentSearches = nullptr;
    Ulm::Models::SearchGroups* m_RecentSearchesGroups = nullptr;
    Context m_Context;
};

} // namespace Search
} // namespace Utils
