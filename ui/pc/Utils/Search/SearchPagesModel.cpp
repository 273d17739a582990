/*
 * Builds the result tabs of a search field and carries the typed text to them. In context 0 the
 * local contacts, the call history and the controller's searches are spread over tabs by Page
 * value; in the other contexts they share one page whose value is NoPage. Local groups are proxies
 * over existing models and filter directly on searchTextChanged, while a Search is cancelled and,
 * where its source allows, started again by updateSearches. Both kinds put their rows into the
 * page's SearchGroups, which a selection proxy wraps for the view. The model's constructor does
 * this wiring while the pages' text is still empty.
 */
#include "ui/pc/Utils/Search/SearchPagesModel.h"

#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/ContactSelectionHandler.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/Search/Search.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"

#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/ContactsImpl.h"
#include "outside/ulm/Models/ContactListProxies.h"
#include "outside/ulm/Models/GroupMessagings.h"
#include "outside/ulm/Models/ItemCountLimitFilter.h"
#include "outside/ulm/Models/SearchGroups.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineFilter.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"

namespace Utils {
namespace Search {

using Page = SearchPagesModel::Page;

namespace {
constexpr int kGroupChatsId = 0xFFFFF7;

// The page comes as an int because that is how SearchPage stores it. NoPage falls into the 5
// branch: createLimitFilter sets no limit in that case, but createFilterAndSort still receives the
// 5.
int rowLimit(int page)
{
    const auto value = static_cast<Page>(page);
    return value == Page::Messages || value == Page::Spaces || value == Page::Files ? 10 : 5;
}

// A missing config reads as false, so a feature behind a key stays off instead of failing.
bool configBool(const Ulm::Configuration::Config* config, int key)
{
    return config && config->value(key).toBool();
}

// A local filter follows the page's text as plain text: what the user typed is never a pattern.
void followText(SearchPage* page, QSortFilterProxyModel* filter)
{
    filter->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // The filter is the connection's context object, so Qt drops the connection when the filter is
    // destroyed. Nothing is pushed at connect time: a filter attached to a page that already has
    // text stays unfiltered until the next change.
    QObject::connect(page, &SearchPage::searchTextChanged, filter,
                     [filter](const QString& text) { filter->setFilterFixedString(text); });
}

void nameGroup(const QSharedPointer<Ulm::Contacts::IGroup>& group, const char* name)
{
    if (!group)
        return;
    // The lambda holds the raw pointer, so the naming callback doesn't keep the group alive. The
    // name is the source text marked with QT_TR_NOOP inside the SearchPagesModel constructor; it
    // is translated on each run through SearchPagesModel::tr so that marking and lookup share one
    // translation context.
    Ulm::Contacts::IGroup* target = group.data();
    Utils::LanguageChangeHelper::connectAndExec(
        [target, name] { target->setName(SearchPagesModel::tr(name)); }, target);
}
} // namespace

SearchPage::SearchPage(int page, const Ulm::Configuration::Config* config,
                       QSharedPointer<Ulm::Contacts::Contacts> contacts, QObject* parent)
    : QObject(parent)
    , m_Page(page)
    , m_Groups(new Ulm::Models::SearchGroups(config, this))
    , m_SelectionProxy(new Ulm::Models::SelectionHandler(this))
    , m_SelectionModel(nullptr)
    , m_SelectionHandler(nullptr)
{
    // The chain is groups, then proxy, then selection model, then handler. The selection model is
    // built over the proxy, so selected rows are proxy rows and need mapping before they are used
    // on m_Groups. The objects are children of the page and go with it.
    m_SelectionProxy->setSourceModel(m_Groups);
    m_SelectionModel = new QItemSelectionModel(m_SelectionProxy, this);
    // The choice follows the stored page value, so call groups that sit on a shared NoPage page
    // are served by the contact handler.
    if (static_cast<Page>(page) == Page::Calls)
        m_SelectionHandler = new Utils::TimelineSelectionHandler(m_SelectionProxy, m_SelectionModel, this);
    else
        m_SelectionHandler = new Utils::ContactSelectionHandler(m_SelectionProxy, m_SelectionModel, contacts, this);
    m_SelectionProxy->setSelectionModel(m_SelectionHandler->selectionModel());
    // A selection made among the results of the previous text doesn't carry over to the new one.
    ULM_CONNECT(this, &SearchPage::searchTextChanged, m_SelectionHandler, &SelectionHandlerBase::clearSelection);
}

SearchPage::~SearchPage()
{
    // The searches stop and drop their results; they go with the page.
    m_SearchText.clear();
    // The text was cleared directly, not through setSearchText, so no searchTextChanged goes out.
    // With an empty text updateSearches cancels each live search and starts none. This must happen
    // in the destructor body: QObject deletes the child searches and groups only after it.
    updateSearches();
}

QString SearchPage::getTooltip() const
{
    switch (static_cast<Page>(m_Page)) {
    case Page::Messages:
        return tr("Messages");
    case Page::Spaces:
        return tr("Spaces");
    case Page::Contacts:
        return tr("Contacts");
    case Page::Calls:
        return tr("Calls");
    case Page::Files:
        return tr("Files");
    // NoPage ends here too: it is not a tab and has no name.
    default:
        ULM_CHECK(false);
        return QString();
    }
}

// One running search is enough. The value is computed on each read, so searchingChanged may fire
// without a change of the result, for example when one of two running searches ends.
bool SearchPage::isSearching() const
{
    for (const QPointer<Search>& search : m_Searches) {
        if (search && search->isSearching())
            return true;
    }
    return false;
}

// Searches deleted elsewhere leave null QPointers in m_Searches; they are skipped, so the list can
// be shorter than m_Searches.
QList<Search*> SearchPage::searches() const
{
    QList<Search*> list;
    for (const QPointer<Search>& search : m_Searches) {
        if (search)
            list << search;
    }
    return list;
}

void SearchPage::setSearchText(const QString& text)
{
    // Setting the same text again neither clears the selection nor restarts a running search.
    if (text == m_SearchText)
        return;
    // The text is stored before the signal, so a slot that reads searchText() gets the new value.
    // The searches start last, after the signal has gone out.
    m_SearchText = text;
    emit searchTextChanged(text);
    updateSearches();
}

// The group goes in at once, but nothing is searched yet: the search first runs at the next
// updateSearches, even if the page already has text.
void SearchPage::insertSearch(Search* search)
{
    if (!search)
        return;
    m_Searches << search;
    search->insertGroup();
    ULM_CONNECT(search, &Search::updateContactHitString, this, &SearchPage::onUpdateContactHitString);
    ULM_CONNECT(search, &Search::searching, this, &SearchPage::searchingChanged);
}

// Every live search is cancelled first, whatever happens next, so a search for an older text never
// runs on beside the new one. The checks that follow decide whether its group stays and whether it
// starts again.
void SearchPage::updateSearches()
{
    for (const QPointer<Search>& pointer : qAsConst(m_Searches)) {
        Search* search = pointer;
        if (!search)
            continue;
        search->cancelSearch();
        // Availability decides about the group itself: an unavailable source loses it, and a later
        // pass puts it back once the source is available again.
        if (!search->isSourceAvailable()) {
            search->removeGroup();
            continue;
        }
        search->insertGroup();
        // These cases leave the group in place with its search stopped. Clearing the search field
        // ends here.
        if (m_SearchText.isEmpty() || !search->isSourceEnabled() || !search->isSourceShown() ||
            !search->isSourceSearchable())
            continue;
        // Asterisks don't count towards the minimum length. With a minimum of 3, "ab*" counts as 2
        // and isn't started, while "abc" and "abc*" count as 3 and are.
        if (m_SearchText.size() - m_SearchText.count(QLatin1Char('*')) < search->minimumSearchLength()) {
            search->cancelSearch();
            continue;
        }
        // A search that works with groups needs its own group before it may start; one whose
        // groups() is null passes this half of the test. Neither kind can run without a
        // controller.
        if ((search->groups() && !search->hasGroup()) || !search->controller()) {
            search->cancelSearch();
            continue;
        }
        // The asterisk is added to a copy: "ann" is sent as "ann*", "ann*" is sent as it is, and
        // m_SearchText keeps what was typed for hit strings and comparisons.
        QString text = m_SearchText;
        if (!text.endsWith(QLatin1Char('*')))
            text += QLatin1Char('*');
        search->startSearch(Ulm::Controllers::Search::SearchData(text, ~quint64(0)));
    }
}

void SearchPage::onUpdateContactHitString(Ulm::Contacts::IContact* contact)
{
    TESSEL_ASSERT_RETURN(contact);
    // The hit string comes from the page's text at this moment. Contacts of other classes are left
    // alone.
    if (auto* found = qobject_cast<Ulm::Contacts::SearchContact*>(contact))
        found->setHitString(m_SearchText, false);
}

SearchPagesModel::SearchPagesModel(Context context, Ulm::Sessions::SessionManagerBase* sessionManager,
                                   Ulm::Controllers::Search::SearchController* searchCtrl,
                                   Ulm::Models::Timeline* timeline,
                                   Ulm::Models::ContactSelectionModel* contactSelectionModel, QObject* parent)
    : QAbstractListModel(nullptr)
{
    Q_UNUSED(parent)
    TESSEL_ASSERT_RETURN(searchCtrl && sessionManager);
    const Ulm::Configuration::Config* config = searchCtrl->getConfig();
    QSharedPointer<Ulm::Contacts::Contacts> contacts = sessionManager->contactsManager();

    // Context 2 gets no local contacts; its results come from the calls and searches below.
    if (context != 2 && contacts) {
        if (SearchPage* page = getCreatePage(Page::Contacts, context, config, contacts)) {
            if (context == 3 && contactSelectionModel && configBool(config, 162) && configBool(config, 494)) {
                // These two belong to the model, while the contact and call proxies belong to
                // their page. The pages are children of the model, so both kinds are gone once it
                // is destroyed.
                auto* groupMessagings =
                    new Ulm::Models::GroupMessagingsModel(sessionManager->getCommsDatabase(), contacts,
                                                          sessionManager->searchController(), this);
                auto* groupMessagingsFilter =
                    new Ulm::Models::GroupMessagingsFilter(contactSelectionModel, groupMessagings, this);
                followText(page, groupMessagingsFilter);
                auto group = QSharedPointer<Ulm::Contacts::GroupImpl>::create(kGroupChatsId, sessionManager->config(),
                                                                              nullptr, nullptr);
                group->setModel(groupMessagingsFilter);
                group->setQValue(-10);
                page->groups()->addGroup(group, true);
                nameGroup(group, QT_TR_NOOP("Group Chats"));
            }
            auto* contactsProxy = new Ulm::Models::ContactGroupSortProxy(sessionManager, page);
            contactsProxy->sort(0, Qt::AscendingOrder);
            followText(page, contactsProxy);
            contactsProxy->setSourceModel(contacts->getModel(3));
            // The limit sits on top of the filtering proxy, so it counts matching rows. The other
            // way round, only the first 5 contacts would ever be tested against the text.
            nameGroup(page->groups()->addSearchModel(createLimitFilter(context, contactsProxy, page), true),
                      QT_TR_NOOP("My Contacts"));
        } else {
            qCCritical(appUlm).noquote()
                << QStringLiteral("condition: ( getCreatePage(Page::Contacts, context, config, contacts) ) failed") +
                       QLatin1Char(' ') + QLatin1String(Q_FUNC_INFO);
        }
    }

    if (timeline && timeline->usesCallHistory()) {
        if (SearchPage* page = getCreatePage(Page::Calls, context, config, contacts)) {
            auto* callsProxy = new Ulm::Models::TimelineFilter(page);
            callsProxy->resetFilter(0);
            followText(page, callsProxy);
            callsProxy->setSourceModel(timeline);
            nameGroup(page->groups()->addSearchModel(createLimitFilter(context, callsProxy, page), true),
                      QT_TR_NOOP("Recents"));
            // Recents and Voicemail are separate proxies over the same timeline, each with its own
            // limit: in context 0 the Calls page starts with up to 5 rows of each.
            if (timeline->usesVoiceMails()) {
                auto* voiceMailProxy = new Ulm::Models::TimelineFilter(page);
                voiceMailProxy->resetFilter(2);
                followText(page, voiceMailProxy);
                voiceMailProxy->setSourceModel(timeline);
                nameGroup(page->groups()->addSearchModel(createLimitFilter(context, voiceMailProxy, page), true),
                          QT_TR_NOOP("Voicemail"));
            }
        } else {
            qCCritical(appUlm).noquote()
                << QStringLiteral("condition: ( getCreatePage(Page::Calls, context, config, contacts) ) failed") +
                       QLatin1Char(' ') + QLatin1String(Q_FUNC_INFO);
        }
    }

    if (configBool(config, 225)) {
        QList<int> types;
        // Context 1 falls to the default and gets no searches, just the local groups.
        switch (context) {
        case 0:
            types = {1, 6, 7, 9};
            break;
        case 2:
            types = {1};
            break;
        case 3:
        case 4:
            types = {1, 6, 7};
            break;
        default:
            break;
        }
        for (int type : qAsConst(types)) {
            // Tested before the page is requested, so a disabled type 9 doesn't leave an empty
            // Messages tab behind.
            if (!searchCtrl->isSourceEnabled(type))
                continue;
            // In context 0, types 1, 6 and 7 join the local contacts on the Contacts page and 9
            // goes to Messages. Elsewhere getCreatePage turns either value into the shared page.
            const Page pageValue = type == 9 ? Page::Messages : Page::Contacts;
            SearchPage* page = getCreatePage(pageValue, context, config, contacts);
            TESSEL_ASSERT_CONTINUE(page);
            Search* search = createSearch(sessionManager, searchCtrl, type, config, page->groups());
            if (!search)
                continue;
            // The search lives and dies with its page.
            search->setParent(page);
            // Filter and sorting are set up before insertSearch, which inserts the group
            // immediately.
            search->createFilterAndSort(sessionManager, context == 0, rowLimit(page->getPage()));
            page->insertSearch(search);
        }
    }

    // Pages were added in creation order, for example Contacts, Calls, Messages; sorting by value
    // gives Messages (0), Contacts (2), Calls (3). Rows therefore differ from Page values: here
    // Contacts is row 1.
    std::sort(m_Pages.begin(), m_Pages.end(),
              [](const SearchPage* a, const SearchPage* b) { return a->getPage() < b->getPage(); });
}

// Outside context 0 each request is folded into NoPage, so the first call creates the one page and
// later calls return it. Asking for NoPage itself is refused with null. The config and contacts
// matter only when a page is created.
SearchPage* SearchPagesModel::getCreatePage(Page page, Context context, const Ulm::Configuration::Config* config,
                                            QSharedPointer<Ulm::Contacts::Contacts> contacts)
{
    if (page == Page::NoPage)
        return nullptr;
    const Page value = context == 0 ? page : Page::NoPage;
    if (SearchPage* existing = findPage(value))
        return existing;
    auto* created = new SearchPage(static_cast<int>(value), config, contacts, this);
    m_Pages << created;
    return created;
}

int SearchPagesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_Pages.size();
}

QString SearchPagesModel::imageBase(Page page)
{
    switch (page) {
    case Page::Messages:
        return QStringLiteral("windows/Search/search_tab_messages");
    case Page::Spaces:
        return QStringLiteral("windows/Search/search_tab_spaces");
    case Page::Contacts:
        return QStringLiteral("windows/Search/search_tab_contacts");
    case Page::Calls:
        return QStringLiteral("windows/Search/search_tab_calls");
    case Page::Files:
        return QStringLiteral("windows/Search/search_tab_files");
    // NoPage has no image; data() turns the empty string into an invalid QVariant.
    default:
        qCCritical(appUi) << "unsupported page type";
        return QString();
    }
}

QVariant SearchPagesModel::data(const QModelIndex& index, int role) const
{
    // An invalid index and a row past the end both give a null page here, since QList::value
    // returns a default for a missing position.
    SearchPage* page = index.isValid() ? m_Pages.value(index.row()) : nullptr;
    TESSEL_ASSERT_RETURN_VALUE(page, QVariant());
    switch (role) {
    // Role numbers start at 0, where Qt has its display and decoration roles. They must stay equal
    // to the keys in roleNames().
    case 0:
        return QVariant::fromValue<QObject*>(page);
    case 1: {
        const QString base = imageBase(static_cast<Page>(page->getPage()));
        return base.isEmpty() ? QVariant() : QVariant(base);
    }
    default:
        qCCritical(appUi) << "unsupported role";
        return QVariant();
    }
}

QHash<int, QByteArray> SearchPagesModel::roleNames() const
{
    return {{0, "page"}, {1, "imageBase"}};
}

// Takes a row of the sorted list, not a Page value; findPage looks up by value. A row outside the
// list is logged and gives null.
SearchPage* SearchPagesModel::getPage(int index) const
{
    SearchPage* page = m_Pages.value(index);
    if (!page)
        qCCritical(appUlm).noquote() << QStringLiteral("condition: ( m_Pages.value(index) ) failed") +
                                            QLatin1Char(' ') + QLatin1String(Q_FUNC_INFO);
    return page;
}

// A missing page is a normal answer here and isn't logged: getCreatePage relies on the null to
// know that it must create one.
SearchPage* SearchPagesModel::findPage(Page page) const
{
    for (SearchPage* candidate : m_Pages) {
        if (candidate->getPage() == static_cast<int>(page))
            return candidate;
    }
    return nullptr;
}

QAbstractItemModel* createLimitFilter(Context context, QAbstractItemModel* model, SearchPage* page)
{
    if (context != 0 || !page)
        return model;
    // The page owns the new filter. When no limit applies, the caller gets its own model back and
    // there is nothing new to own.
    auto* limitFilter = new Ulm::Models::ItemCountLimitFilter(model, rowLimit(page->getPage()), page);
    ULM_CONNECT(page, &SearchPage::searchTextChanged, limitFilter, &Ulm::Models::ItemCountLimitFilter::reset);
    return limitFilter;
}

} // namespace Search
} // namespace Utils
