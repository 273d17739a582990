/*
 * Typed text waits in a single-shot timer before it reaches a page: setSearchText stores it and
 * restarts the timer, and onSearchTimeout hands it to the current page or, when it is empty,
 * clears everything. m_ShowingResults decides whether getModel returns the page's model or the
 * recent searches, so a change of it is followed by modelChanged and selectionHandlerChanged.
 * Recent searches exist in context 0 alone; elsewhere results are shown from construction on.
 * pages() builds the result pages on first use, and m_PageIndex selects the current one. View
 * changes move that index through onActiveViewChanged while the manager is active.
 */
#include "ui/pc/Utils/Search/SearchManager.h"

#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/ContactSelectionHandler.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/Search/RecentSearhesModel.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"

#include "outside/hx2/TraceScope.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Models/SearchGroups.h"
#include "outside/ulm/Models/ContactSelectionModel.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Utils/UserSettingChangeHelper.h"

#include <QHash>

namespace Utils {
namespace Search {

using Page = SearchPagesModel::Page;

namespace {
// View types of the left pane to the page that fits them; any other view has none.
Page pageForView(int view)
{
    // View 4 shares Messages with view 0, for example, while view 6 has no entry and yields
    // NoPage, for which onActiveViewChanged takes the first page.
    static const QHash<int, Page> table{{0, Page::Messages}, {1, Page::Contacts}, {2, Page::Spaces},
                                        {3, Page::Calls},    {4, Page::Messages}, {5, Page::Calls}};
    return table.value(view, Page::NoPage);
}
} // namespace

SearchManager::SearchManager(Ulm::Sessions::SessionManagerBase* sessionManager,
                             Ulm::Controllers::Search::SearchController* searchCtrl, Ulm::Models::Timeline* timeline,
                             Context context, Ulm::Models::ContactSelectionModel* contactSelectionModel,
                             QObject* parent)
    : QObject(parent)
    , m_Active(context != 0)
    , m_Session(sessionManager)
    , m_SearchController(searchCtrl)
    , m_Timeline(timeline)
    , m_ContactSelectionModel(contactSelectionModel)
    , m_Context(context)
{
    m_SearchTimer.setSingleShot(true);
    m_SearchTimer.setInterval(kSearchDelayMs);
    ULM_CONNECT(&m_SearchTimer, &QTimer::timeout, this, &SearchManager::onSearchTimeout);

    if (context == 0) {
        m_RecentSearches =
            new RecentSearhesModel(sessionManager ? sessionManager->getUserLocalDataDb() : nullptr, this, sessionManager);
        m_RecentSearchesGroups =
            new Ulm::Models::SearchGroups(sessionManager ? sessionManager->config() : nullptr, this);
        m_RecentSearchesGroup = m_RecentSearchesGroups->addSearchModel(m_RecentSearches, false);
        Ulm::Contacts::IGroup* group = m_RecentSearchesGroup.data();
        // The lambda captures the raw pointer, so it holds no share of the group and does not
        // prolong its life.
        Utils::LanguageChangeHelper::connectAndExec([group] { group->setName(SearchManager::tr("Recent Searches")); },
                                                    group);
        ULM_CONNECT(this, &SearchManager::clearRecentSearches, m_RecentSearches, &RecentSearhesModel::clear);
    }

    // The enterprise directory, which the directory view lists: loaded whole the first time that
    // view shows, then narrowed by the typed text.
    if (context == 0 && searchCtrl && sessionManager && sessionManager->config()
        && sessionManager->config()->value(225).toBool() && searchCtrl->isSourceEnabled(2)) {
        // The null groups argument means that this search belongs to no page; its contacts are
        // reached through getSearchContactsModel. When the condition fails the pointer stays null,
        // so its users test it first.
        m_RovaEnterpriseSearch = new SearchRovaEnterprise(sessionManager, searchCtrl, sessionManager->config(),
                                                          nullptr, true);
        m_RovaEnterpriseSearch->setParent(this);
    }

    if (Ulm::Utils::UserSettingChangeHelper* helper = Ulm::Utils::UserSettingChangeHelper::Instance())
        ULM_CONNECT(helper, &Ulm::Utils::UserSettingChangeHelper::contactSortOrderChanged, this,
                    &SearchManager::updatePrimarySortField);
    if (QSharedPointer<Ulm::Contacts::Contacts> contacts =
            sessionManager ? sessionManager->contactsManager() : nullptr)
        ULM_CONNECT(contacts.data(), &Ulm::Contacts::Contacts::furiganaSelectedChanged, this,
                    &SearchManager::onFuriganaSelectedChanged);

    // With recent searches this asks for false, which is already the state, and nothing happens.
    // Without them it switches to results, and the getModel call inside builds the pages right
    // here.
    setShowingResults(!m_RecentSearchesGroups);
}

SearchManager::~SearchManager()
{
    // What the clearing below tells makes no pages any more.
    m_Ending = true;
    // The pages model has no parent, so it must be deleted here. Nulling the pointer makes
    // clearSearches skip the pages.
    delete m_PagesModel;
    m_PagesModel = nullptr;
    clearSearches();
    if (m_RovaEnterpriseSearch) {
        m_RovaEnterpriseSearch->cancelSearch();
        delete m_RovaEnterpriseSearch;
    }
    m_RecentSearchesGroup.reset();
}

SearchPagesModel* SearchManager::pages() const
{
    // Once m_Ending is set this returns null instead of building pages again, so callers have to
    // check the result.
    if (!m_PagesModel && !m_Ending) {
        m_PagesModel = new SearchPagesModel(
            m_Context, m_Session.data(), m_SearchController.data(),
            static_cast<Ulm::Models::Timeline*>(m_Timeline.data()),
            static_cast<Ulm::Models::ContactSelectionModel*>(m_ContactSelectionModel.data()), nullptr);
        // The member is assigned before the signal, so a slot that calls pages() gets this model
        // and does not build a second one. The cast is needed because the getters that lead here
        // are const.
        emit const_cast<SearchManager*>(this)->pagesMade();
    }
    return m_PagesModel;
}

SearchPage* SearchManager::currentPage() const
{
    SearchPagesModel* made = pages();
    return made ? made->getPage(m_PageIndex) : nullptr;
}

void SearchManager::setSearchText(const QString& text)
{
    Hx::TraceScope trace("ContactSearchLogger", "Utils::Search::SearchManager::setSearchText");
    if (text == m_SearchText)
        return;
    // Starting a running timer restarts it: with "a" typed at 0 ms and "ab" at 400 ms, one timeout
    // comes at 1400 ms and searches for "ab".
    m_SearchTimer.start();
    m_SearchText = text;
    emit searchTextChanged(text);
}

void SearchManager::onSearchTimeout()
{
    if (m_SearchText.isEmpty()) {
        clearSearches();
        return;
    }
    if (m_RecentSearches)
        m_RecentSearches->addSearch(m_SearchText);
    SearchPage* page = currentPage();
    TESSEL_ASSERT_RETURN(page);
    // The page receives the text before the switch to results is announced, so listeners that
    // fetch the model find a page already searching for it.
    page->setSearchText(m_SearchText);
    if (!m_ShowingResults) {
        // The flag has to change before the signals, because getModel and getSelectionHandler
        // choose by it.
        m_ShowingResults = true;
        emit showingResultsChanged(true);
        emit modelChanged(getModel());
        emit selectionHandlerChanged(getSelectionHandler());
    }
}

void SearchManager::clearSearches()
{
    // Pages not made yet have no text to clear.
    if (m_PagesModel) {
        for (SearchPage* page : m_PagesModel->pages())
            page->setSearchText(QString());
    }
    // Without recent searches there is nothing else to show, so the emptied result page stays in
    // place.
    if (m_RecentSearchesGroups)
        setShowingResults(false);
    m_SearchText.clear();
    emit searchTextChanged(m_SearchText);
}

void SearchManager::resetSearches()
{
    // Clearing comes first: with recent searches, results are then hidden and the view change
    // below merely moves the index, without handing text to a page.
    clearSearches();
    onActiveViewChanged(m_ActiveView);
}

void SearchManager::setShowingResults(bool show)
{
    if (!m_RecentSearchesGroups && !show) {
        ULM_CHECK(m_RecentSearchesGroups || show);
        return;
    }
    if (show == m_ShowingResults)
        return;
    m_ShowingResults = show;
    emit showingResultsChanged(show);
    emit modelChanged(getModel());
    emit selectionHandlerChanged(getSelectionHandler());
}

QAbstractItemModel* SearchManager::getModel() const
{
    QAbstractItemModel* model = nullptr;
    if (m_ShowingResults) {
        SearchPage* page = currentPage();
        TESSEL_ASSERT_RETURN_VALUE(page, nullptr);
        model = page->selectionProxy();
    } else {
        model = m_RecentSearchesGroups;
    }
    ULM_CHECK(model);
    return model;
}

QObject* SearchManager::getSelectionHandler() const
{
    if (!m_ShowingResults)
        return nullptr;
    SearchPage* page = currentPage();
    TESSEL_ASSERT_RETURN_VALUE(page, nullptr);
    return page->selectionHandler();
}

void SearchManager::setPageIndex(int index)
{
    if (index != m_PageIndex) {
        m_PageIndex = index;
        emit pageIndexChanged(index);
    }
    // An unchanged index still gets this far, so a repeated call hands over the text and announces
    // the model again.
    if (!m_ShowingResults)
        return;
    ULM_CHECK(isActive());
    SearchPage* page = currentPage();
    TESSEL_ASSERT_RETURN(page);
    // onSearchTimeout gives the text to the current page alone, so a page switched to later has to
    // receive it here.
    page->setSearchText(m_SearchText);
    emit modelChanged(page->selectionProxy());
    emit selectionHandlerChanged(page->selectionHandler());
}

void SearchManager::setActive(bool active)
{
    if (active == m_Active)
        return;
    m_Active = active;
    emit activeChanged(active);
    // Views that changed while inactive were only remembered; this applies the last one.
    if (active)
        onActiveViewChanged(m_ActiveView);
}

void SearchManager::onActiveViewChanged(int type)
{
    m_ActiveView = type;
    // This precedes the active check, so the directory loads even while the search field is
    // inactive.
    if (type == 6 && m_RovaEnterpriseSearch)
        m_RovaEnterpriseSearch->runInitialSearch();
    if (!m_Active)
        return;
    const Page page = pageForView(type);
    // Position 0 remains when the view has no page or this context's list lacks it. For view 5, a
    // Calls page third in the list gives position 2.
    int position = 0;
    SearchPagesModel* made = pages();
    if (!made)
        return;
    const QList<SearchPage*> list = made->pages();
    for (int i = 0; i < list.size(); ++i) {
        if (page != Page::NoPage && list.at(i)->getPage() == static_cast<int>(page)) {
            position = i;
            break;
        }
    }
    setPageIndex(position);
}

void SearchManager::updatePrimarySortField()
{
    if (m_RovaEnterpriseSearch)
        m_RovaEnterpriseSearch->updatePrimarySortField();
}

void SearchManager::onFuriganaSelectedChanged()
{
    if (m_RovaEnterpriseSearch)
        m_RovaEnterpriseSearch->updateFuriganaSelected();
}

QObject* SearchManager::getRecentSearchesGroup() const
{
    return m_RecentSearchesGroup.data();
}

QAbstractItemModel* SearchManager::getSearchContactsModel() const
{
    if (!m_RovaEnterpriseSearch || !m_RovaEnterpriseSearch->results())
        return nullptr;
    return m_RovaEnterpriseSearch->results()->getModel(3);
}

SearchPage* SearchManager::getPage(SearchPagesModel::Page page) const
{
    // Asking for a page builds all of them if none exist yet; null comes back during destruction.
    SearchPagesModel* made = pages();
    return made ? made->findPage(page) : nullptr;
}

QList<SelectionHandlerBase*> SearchManager::getSelectionHandlers(int kind) const
{
    QList<SelectionHandlerBase*> handlers;
    SearchPagesModel* made = pages();
    if (!made)
        return handlers;
    for (SearchPage* page : made->pages()) {
        SelectionHandlerBase* handler = page->selectionHandler();
        // Both the requested kind and the handler's actual class must agree. A null handler fails
        // the cast and is skipped, and any other kind gives an empty list.
        const bool matches = (kind == SelectionHandlerBase::ContactRole && qobject_cast<ContactSelectionHandler*>(handler)) ||
                             (kind == SelectionHandlerBase::TimelineEntryRole &&
                              qobject_cast<TimelineSelectionHandler*>(handler));
        if (matches)
            handlers << handler;
    }
    return handlers;
}

} // namespace Search
} // namespace Utils
