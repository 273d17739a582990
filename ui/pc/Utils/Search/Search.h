#pragma once

#include "outside/ulm/Contacts/ContactsImpl.h"
#include "outside/ulm/Contacts/IGroup.h"
#include "outside/ulm/Models/SearchGroups.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Search/SearchData.h"
#include "outside/ulm/Search/SearchResults.h"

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
namespace Models {
class SearchGroups;
}
namespace Controllers {
namespace Search {
class SearchController;
class SearchResult2;
} // namespace Search
} // namespace Controllers
} // namespace Ulm

namespace Utils {
namespace Search {

class ChatMessagesModel;

// One source of a search field: it runs queries of one type of the core's search controller with
// the text of its page, turns the contacts found into contacts of its own store, and shows them
// as one group of the page (sorted, and cut to a few rows in the main window).
class Search : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool searching READ isSearching NOTIFY searching)
    Q_PROPERTY(int minimumSearchLength READ minimumSearchLength CONSTANT)
public:
    using SearchController = Ulm::Controllers::Search::SearchController;

    Search(Ulm::Sessions::SessionManagerBase* session, SearchController* controller,
           const Ulm::Configuration::Config* config, Ulm::Models::SearchGroups* groups, bool initialSearch);
    ~Search() override;

    virtual bool isSourceEnabled() const;
    virtual bool isSourceAvailable() const;
    virtual bool isSourceShown() const;
    virtual bool isSourceSearchable() const;
    virtual void runInitialSearch();
    virtual void updatePrimarySortField();
    virtual void updateFuriganaSelected();
    virtual int getType() const = 0;
    virtual QString getName() const = 0;
    virtual void clearResults();
    virtual Ulm::Contacts::IContact* addResult(const Ulm::Controllers::Search::ContactSearchResultPtr& result);
    virtual void setResults(const Ulm::Controllers::Search::SearchResultList& results);
    virtual void resetResults();
    virtual QAbstractItemModel* getModel() const;

    void createFilterAndSort(Ulm::Sessions::SessionManagerBase* session, bool limited, int limit);
    void insertGroup();
    void removeGroup();
    bool hasGroup() const;
    void startSearch(const Ulm::Controllers::Search::SearchData& data);
    void cancelSearch();
    bool isSearching() const { return m_Searching; }
    bool isContactSearch() const;
    int minimumSearchLength() const { return m_MinimumSearchLength; }
    SearchController* controller() const { return m_SearchController; }
    Ulm::Models::SearchGroups* groups() const { return m_Groups; }
    QSharedPointer<Ulm::Contacts::IGroup> group() const { return m_Group; }
    // The model the group shows: the sort or limit proxy when there is one.
    QAbstractItemModel* groupModel() const;
    Ulm::Contacts::ContactsImpl* results() const { return m_Results; }
    bool isInitialSearchPending() const { return m_InitialSearchPending; }

signals:
    void searching(bool searching);
    void updateContactHitString(Ulm::Contacts::IContact* contact);
    void searchFinished();

protected slots:
    virtual void onPartialResult(const Ulm::Controllers::Search::SearchResultList& results);
    virtual void onSearchDone(const Ulm::Controllers::Search::SearchResultList& results);
    virtual void onSearchError(int code, const QString& error);
    void onAdditionalSearchFinished();

protected:
    bool event(QEvent* event) override;
    void setSearchingState(bool searching);
    // Whether a report comes from the query that runs now; reports of a query that was replaced or
    // cancelled are dropped.
    bool isCurrentReport() const;
    void detachResult();

    QPointer<SearchController> m_SearchController;
    const Ulm::Configuration::Config* m_Config;
    QPointer<Search> m_AdditionalSearch;
    QPointer<Ulm::Controllers::Search::SearchResult2> m_Result;
    Ulm::Contacts::ContactsImpl* m_Results;
    QAbstractItemModel* m_OverrideModel = nullptr;
    QPointer<Ulm::Models::SearchGroups> m_Groups;
    QSharedPointer<Ulm::Contacts::IGroup> m_Group;
    int m_MinimumSearchLength = 1;
    bool m_InitialSearchPending;
    bool m_Searching = false;
    QList<int> m_RequiredKeys;
};

// The server directory (type 1).
class SearchRova : public Search {
    Q_OBJECT
public:
    SearchRova(Ulm::Sessions::SessionManagerBase* session, SearchController* controller,
               const Ulm::Configuration::Config* config, Ulm::Models::SearchGroups* groups, bool initialSearch);
    int getType() const override { return 1; }
    QString getName() const override;
};

// The enterprise server directory (type 2): its results accumulate.
class SearchRovaEnterprise : public SearchRova {
    Q_OBJECT
public:
    SearchRovaEnterprise(Ulm::Sessions::SessionManagerBase* session, SearchController* controller,
                         const Ulm::Configuration::Config* config, Ulm::Models::SearchGroups* groups,
                         bool initialSearch);
    int getType() const override { return 2; }
    void runInitialSearch() override;
    void clearResults() override {}
    Ulm::Contacts::IContact* addResult(const Ulm::Controllers::Search::ContactSearchResultPtr& result) override;

protected slots:
    void onPartialResult(const Ulm::Controllers::Search::SearchResultList& results) override;
    void onSearchDone(const Ulm::Controllers::Search::SearchResultList& results) override;

private:
    int m_LastCount = 0;
    int m_Limit = 0;
};

// The desktop mail client's contacts (type 6).
class SearchOutlook : public Search {
    Q_OBJECT
public:
    using Search::Search;
    int getType() const override { return 6; }
    QString getName() const override;
    // The text of the last error, empty before any.
    QString lastError() const { return m_LastError; }
    static QString errorText(int code, const QString& error);

protected slots:
    void onSearchError(int code, const QString& error) override;

private:
    QString m_LastError;
};

// The corporate directory (type 7).
class SearchLdap : public Search {
    Q_OBJECT
public:
    SearchLdap(Ulm::Sessions::SessionManagerBase* session, SearchController* controller,
               const Ulm::Configuration::Config* config, Ulm::Models::SearchGroups* groups, bool initialSearch);
    int getType() const override { return 7; }
    QString getName() const override;
};

// The chat messages (type 9): its results are messages, shown by its own model.
class SearchChatMessages : public Search {
    Q_OBJECT
public:
    SearchChatMessages(Ulm::Sessions::SessionManagerBase* session, SearchController* controller,
                       const Ulm::Configuration::Config* config, Ulm::Models::SearchGroups* groups,
                       bool initialSearch);
    int getType() const override { return 9; }
    QString getName() const override;
    void setResults(const Ulm::Controllers::Search::SearchResultList& results) override;
    void resetResults() override;
    QAbstractItemModel* getModel() const override;
    ChatMessagesModel* messagesModel() const { return m_Model; }

private:
    ChatMessagesModel* m_Model;
};

// A new search of the type (1, 2, 6, 7 or 9); null for any other.
Search* createSearch(Ulm::Sessions::SessionManagerBase* session, Search::SearchController* controller, int type,
                     const Ulm::Configuration::Config* config, Ulm::Models::SearchGroups* groups);

} // namespace Search
} // namespace Utils
