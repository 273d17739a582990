/*
 * Runs queries against one search source and shows the answers as a group of rows. startSearch
 * asks the SearchController for a result object, whose partial, done and error signals come back
 * to the slots here; each report replaces the rows through setResults and addResult. insertGroup
 * puts the model, with any proxies createFilterAndSort laid over it, among the SearchGroups.
 * Subclasses vary the name, the limits and how results are stored, and createSearch picks the
 * subclass by type. At most one query is current, held in m_Result, and reports of a replaced one
 * are not wanted.
 */
#include "ui/pc/Utils/Search/Search.h"

#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/LanguageChangeHelper.h"
#include "ui/pc/Utils/Search/MessagesModel.h"

#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Models/ContactListProxies.h"
#include "outside/ulm/Models/ItemCountLimitFilter.h"
#include "outside/ulm/Models/SearchGroups.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Search/SearchResult2.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"

#include <QEvent>

namespace Utils {
namespace Search {

using Ulm::Controllers::Search::ContactSearchResult;
using Ulm::Controllers::Search::ContactSearchResultPtr;
using Ulm::Controllers::Search::SearchResult2;
using Ulm::Controllers::Search::SearchResultList;

namespace {
// The search types whose results are no contacts.
const QList<int> kNonContactSearchTypes{9};

int configInt(const Ulm::Configuration::Config* config, int key)
{
    // A missing configuration and a value that is no number both read as 0.
    return config ? config->value(key).toInt() : 0;
}
} // namespace

Search::Search(Ulm::Sessions::SessionManagerBase* session, SearchController* controller,
               const Ulm::Configuration::Config* config, Ulm::Models::SearchGroups* groups, bool initialSearch)
    : m_SearchController(controller)
    , m_Config(config)
    , m_Results(new Ulm::Contacts::ContactsImpl(config, session, this))
    , m_Groups(groups)
    , m_InitialSearchPending(initialSearch)
{
    Utils::LanguageChangeHelper::Subscribe(this);
}

Search::~Search()
{
    // A query still running is stopped, so its reports reach no one.
    if (m_Result && m_SearchController)
        m_SearchController->cancelSearch(m_Result);
    detachResult();
}

bool Search::isSourceEnabled() const
{
    return m_SearchController && m_SearchController->isSourceEnabled(getType());
}

bool Search::isSourceAvailable() const
{
    return m_SearchController && m_SearchController->isSourceAvailable(getType());
}

bool Search::isSourceShown() const
{
    return m_SearchController && m_SearchController->isSourceShown(getType());
}

bool Search::isSourceSearchable() const
{
    return m_SearchController && m_SearchController->isSourceSearchable(getType());
}

// The base search only drops the flag; SearchRovaEnterprise overrides this to run a query first.
void Search::runInitialSearch()
{
    m_InitialSearchPending = false;
}

void Search::updatePrimarySortField()
{
    if (m_Results)
        m_Results->updatePrimarySortField();
}

void Search::updateFuriganaSelected()
{
    if (m_Results)
        m_Results->updateFuriganaSelected();
}

void Search::clearResults()
{
    resetResults();
}

void Search::resetResults()
{
    if (m_Results)
        m_Results->reset();
}

QAbstractItemModel* Search::getModel() const
{
    TESSEL_ASSERT_RETURN_VALUE(m_Results, nullptr);
    return m_Results->getModel(3);
}

QAbstractItemModel* Search::groupModel() const
{
    // Gives the outermost proxy once createFilterAndSort has run, and the plain model before that.
    return m_OverrideModel ? m_OverrideModel : getModel();
}

bool Search::isContactSearch() const
{
    return !kNonContactSearchTypes.contains(getType());
}

// Stacks the proxies from the inside out: sort first, then limit, so the limit keeps the first
// rows in sorted order. Call it before insertGroup, which hands groupModel() over only when it
// makes the group.
void Search::createFilterAndSort(Ulm::Sessions::SessionManagerBase* session, bool limited, int limit)
{
    // A second call would lay new proxies over the old ones, so it is refused.
    if (!ULM_CHECK(!m_OverrideModel))
        return;
    if (isContactSearch()) {
        auto* sortProxy = new Ulm::Models::ContactGroupSortProxy(session, this);
        sortProxy->setSourceModel(getModel());
        sortProxy->sort(0, Qt::AscendingOrder);
        m_OverrideModel = sortProxy;
    }
    if (limited) {
        // groupModel() is the sort proxy here for a contact search and the plain model for any
        // other.
        auto* limitFilter = new Ulm::Models::ItemCountLimitFilter(groupModel(), limit, this);
        // Every new query starts again with the short list.
        ULM_CONNECT(this, &Search::searching, limitFilter, [limitFilter](bool searching) {
            if (searching)
                limitFilter->reset();
        });
        m_OverrideModel = limitFilter;
    }
}

void Search::insertGroup()
{
    if (!m_Groups || !isSourceEnabled() || !isSourceShown())
        return;
    // A group made earlier is used again, so its name and its searching connection are not set up
    // twice.
    if (m_Group) {
        if (!m_Groups->hasGroup(m_Group))
            m_Groups->addGroup(m_Group, isContactSearch());
        return;
    }
    m_Group = m_Groups->addSearchModel(groupModel(), isContactSearch());
    if (!m_Group)
        return;
    m_Group->setName(getName());
    ULM_CONNECT(this, &Search::searching, m_Group.data(), &Ulm::Contacts::IGroup::setSearching);
}

void Search::removeGroup()
{
    if (!hasGroup())
        return;
    // Reports of a running query are no longer heard from here on, so they cannot fill or open the
    // group being taken out. m_Group is not cleared, and insertGroup can add it back while it is
    // set.
    detachResult();
    m_Groups->removeGroup(m_Group);
}

bool Search::hasGroup() const
{
    return m_Groups && m_Group && m_Groups->hasGroup(m_Group);
}

void Search::detachResult()
{
    // Cuts every connection from the result to this object but does not stop the query; that takes
    // cancelSearch on the controller.
    if (m_Result)
        disconnect(m_Result, nullptr, this, nullptr);
}

bool Search::isCurrentReport() const
{
    // A direct call has no sender and is accepted. A call through a signal is accepted only from
    // the result object currently held.
    QObject* from = sender();
    return !from || (m_Result && from == m_Result.data());
}

void Search::setSearchingState(bool searching)
{
    if (m_Searching == searching)
        return;
    m_Searching = searching;
    // The parameter hides the signal of the same name, so the signal has to be reached through
    // this.
    emit this->searching(searching);
}

void Search::startSearch(const Ulm::Controllers::Search::SearchData& data)
{
    // This test also covers a null controller, which is why the calls below use m_SearchController
    // unchecked.
    if (!isSourceAvailable())
        return;
    // The query this one replaces is stopped and heard no more, so that a late report of it never
    // replaces the results of the new text.
    if (m_Result) {
        detachResult();
        m_SearchController->cancelSearch(m_Result);
    }
    // The cast gives null if the controller returns nothing or a result of another class; there is
    // then no query to listen to.
    m_Result = qobject_cast<SearchResult2*>(m_SearchController->startSearch(getType(), data));
    if (!m_Result)
        return;
    // The flag goes up before the reports are connected, so a done or error report finds it set
    // and can lower it. The signal also resets the limit filter.
    setSearchingState(true);
    ULM_CONNECT(m_Result.data(), &SearchResult2::partialResult, this, &Search::onPartialResult);
    ULM_CONNECT(m_Result.data(), &SearchResult2::searchDone, this, &Search::onSearchDone);
    ULM_CONNECT(m_Result.data(), &SearchResult2::searchError, this, &Search::onSearchError);
}

void Search::cancelSearch()
{
    if (m_SearchController && m_Result) {
        // Disconnecting first keeps anything the query reports while being cancelled out of the
        // slots.
        detachResult();
        m_SearchController->cancelSearch(m_Result);
    }
    m_Result = nullptr;
    setSearchingState(false);
    // Virtual, so a search that keeps its rows in another model empties that one.
    resetResults();
}

void Search::setResults(const SearchResultList& results)
{
    if (!m_Results)
        return;
    // Each report replaces the rows shown; nothing is merged with an earlier one.
    clearResults();
    if (m_Group)
        m_Group->setOpen(true);
    for (const Ulm::Controllers::Search::SearchResultBasePtr& result : results) {
        // Results that are no contacts fail the cast and are left out.
        if (ContactSearchResultPtr contact = qSharedPointerObjectCast<ContactSearchResult>(result))
            addResult(contact);
    }
}

// Turns a result into a contact by collecting its values in a map from contact property number to
// value. Gives null when a required value is missing or the contact cannot be made, filled or
// added.
Ulm::Contacts::IContact* Search::addResult(const ContactSearchResultPtr& result)
{
    if (!result || !m_Results)
        return nullptr;
    QMap<int, QVariant> map;
    auto putIfNotEmpty = [&map](int key, const QString& value) {
        if (!value.isEmpty())
            map.insert(key, value);
    };
    putIfNotEmpty(2, result->uri);
    // For this type a display name that only repeats first and last name is left out: with "A" and
    // "B", "A B" is dropped while "B, A" is kept. An empty one is left out too.
    if (getType() == 7) {
        if (!result->displayName.isEmpty() &&
            result->displayName != QStringLiteral("%1 %2").arg(result->firstName, result->lastName))
            map.insert(1, result->displayName);
    } else {
        map.insert(1, result->displayName);
    }
    map.insert(6, result->firstName);
    map.insert(8, result->lastName);
    map.insert(7, result->hiraganafirstName);
    map.insert(12, result->hiraganalastName);
    // The identifiers are stored in lower case, so spellings that differ only in case end up
    // equal.
    map.insert(43, result->jid.toLower());
    map.insert(86, result->conferoGuid.toLower());
    map.insert(87, result->conferoEmail);
    map.insert(27, result->phone);
    map.insert(56, result->ferrowuid);
    // Each pair is a field number of the result and the contact property it fills: {4, 13} copies
    // field 4 to property 13. Empty fields add no entry to the map.
    static const int kFields[][2] = {{4, 13},  {5, 54},  {6, 17},  {8, 19},  {7, 18},  {15, 5},
                                     {9, 24},  {11, 26}, {0, 28},  {1, 29},  {3, 31},  {20, 22},
                                     {19, 21}, {10, 25}, {21, 20}, {16, 58}, {17, 59}, {18, 60}};
    for (const auto& field : kFields)
        putIfNotEmpty(field[1], result->getValue(field[0]));
    // Trimming removes the joining space when one part is missing, and leaves an empty text, which
    // is not inserted, when both are.
    putIfNotEmpty(21, (result->getValue(23) + QLatin1Char(' ') + result->getValue(24)).trimmed());
    // Unlike the table above, these three are entered even when empty.
    map.insert(30, result->getValue(14));
    map.insert(61, result->getValue(12));
    map.insert(63, result->getValue(13));

    // Checked before a contact is created, so a rejected result leaves nothing to undo. An absent
    // key and an empty value count the same.
    for (int key : qAsConst(m_RequiredKeys)) {
        if (map.value(key).toString().isEmpty())
            return nullptr;
    }
    QSharedPointer<Ulm::Contacts::SearchContact> contact = m_Results->createContact(-1);
    if (!contact)
        return nullptr;
    // One of the two identifiers, property 86 or 43, is enough.
    if (!map.value(86).toString().isEmpty() || !map.value(43).toString().isEmpty())
        contact->markIdentified();
    if (!contact->setProperties(map, {}, false) || !m_Results->addContact(contact, false, true, true))
        return nullptr; // the last reference goes and the contact with it
    // A contact without a chat id gets its presence address from the other identifier.
    if (!contact->getConferoUid().isEmpty() && contact->getChatId().isEmpty()) {
        if (Ulm::Presence::PresenceData* presence = contact->getPresence())
            presence->setProperty("address", contact->getConferoUid());
    }
    contact->setSearchResult(true);
    // Sent last, so that receivers get a contact that is filled, added and marked as a search
    // result.
    emit updateContactHitString(contact.data());
    return contact.data();
}

void Search::onPartialResult(const SearchResultList& results)
{
    if (!isCurrentReport())
        return;
    setResults(results);
}

void Search::onSearchDone(const SearchResultList& results)
{
    if (!isCurrentReport())
        return;
    // Has to come before onAdditionalSearchFinished, which does nothing while m_Searching is set.
    // The rows must be in place by then too, because it removes duplicates from them.
    setSearchingState(false);
    setResults(results);
    onAdditionalSearchFinished();
    emit searchFinished();
}

void Search::onSearchError(int code, const QString& error)
{
    Q_UNUSED(code)
    Q_UNUSED(error)
    if (!isCurrentReport())
        return;
    // A failed query ends with an empty list. searchFinished is not emitted, so the end shows only
    // through searching(false).
    setSearchingState(false);
    clearResults();
}

void Search::onAdditionalSearchFinished()
{
    // Duplicates are removed only when both searches have ended, since either list could still
    // change before that.
    if (m_Searching || !m_AdditionalSearch || m_AdditionalSearch->isSearching() || !m_Results)
        return;
    Ulm::Contacts::ContactsImpl* other = m_AdditionalSearch->results();
    if (!other)
        return;
    for (const Ulm::Contacts::ContactPtr& contact : other->getContacts()) {
        auto* found = qobject_cast<Ulm::Contacts::SearchContact*>(contact.data());
        if (!found)
            continue;
        // A contact found by both searches, matched by its uid, is removed from this list and
        // stays in the additional one.
        if (Ulm::Contacts::ContactPtr twin = m_Results->getContactByConferoUid(found->getConferoUid()))
            m_Results->removeAndDeleteContact(twin);
    }
}

bool Search::event(QEvent* event)
{
    // The group holds a copy of the translated name, so it has to be given the new one. The event
    // still goes on to QObject.
    if (event->type() == QEvent::LanguageChange && m_Group)
        m_Group->setName(getName());
    return QObject::event(event);
}

SearchRova::SearchRova(Ulm::Sessions::SessionManagerBase* session, SearchController* controller,
                       const Ulm::Configuration::Config* config, Ulm::Models::SearchGroups* groups, bool initialSearch)
    : Search(session, controller, config, groups, initialSearch)
{
    m_MinimumSearchLength = configInt(config, 232);
}

QString SearchRova::getName() const
{
    return QObject::tr("Directory");
}

SearchRovaEnterprise::SearchRovaEnterprise(Ulm::Sessions::SessionManagerBase* session, SearchController* controller,
                                           const Ulm::Configuration::Config* config,
                                           Ulm::Models::SearchGroups* groups, bool initialSearch)
    : SearchRova(session, controller, config, groups, initialSearch)
{
    // Runs after the SearchRova constructor and replaces the length read there, so an empty text
    // is long enough for this search.
    m_MinimumSearchLength = 0;
    m_Limit = configInt(config, 193);
}

void SearchRovaEnterprise::runInitialSearch()
{
    // The query carries default search data, with no text set here. The flag lets it run at most
    // once.
    if (m_InitialSearchPending)
        startSearch(Ulm::Controllers::Search::SearchData());
    m_InitialSearchPending = false;
}

Ulm::Contacts::IContact* SearchRovaEnterprise::addResult(const ContactSearchResultPtr& result)
{
    // The rule below needs more than 100 contacts found and a limit that allows more than 100,
    // where 0 counts as no limit. A count of 150 with limit 0 turns the subscription off; 150 with
    // limit 50, or a count of 100, leaves it as it is.
    Ulm::Contacts::IContact* contact = Search::addResult(result);
    // A large directory keeps its contacts out of presence subscriptions.
    if (contact && m_LastCount > 100 && (m_Limit > 100 || m_Limit == 0)) {
        if (auto* found = qobject_cast<Ulm::Contacts::SearchContact*>(contact))
            found->setSubscribed(false);
    }
    return contact;
}

void SearchRovaEnterprise::onPartialResult(const SearchResultList& results)
{
    // The count is read before the base class runs, because setResults there calls addResult,
    // which decides by m_LastCount.
    if (m_SearchController)
        m_LastCount = m_SearchController->getLastSearchCount(2);
    Search::onPartialResult(results);
}

void SearchRovaEnterprise::onSearchDone(const SearchResultList& results)
{
    // Refreshed here as well, since the final report builds all contacts anew.
    if (m_SearchController)
        m_LastCount = m_SearchController->getLastSearchCount(2);
    Search::onSearchDone(results);
}

QString SearchOutlook::getName() const
{
    return QObject::tr("Outlook");
}

QString SearchOutlook::errorText(int code, const QString& error)
{
    switch (code) {
    case 1:
        return tr("Outlook search is initializing", "ERROR");
    case 2:
        return tr("Operation timeout", "ERROR");
    // The source's own text is used for this code if there is one; an empty text falls through to
    // the general message.
    case 3:
        if (!error.isEmpty())
            return error;
        break;
    default:
        break;
    }
    return tr("Unknown error while obtaining contacts from Outlook", "ERROR");
}

void SearchOutlook::onSearchError(int code, const QString& error)
{
    // Tested here as well as in the base class, so that an outdated report does not overwrite
    // m_LastError.
    if (!isCurrentReport())
        return;
    Search::onSearchError(code, error);
    m_LastError = errorText(code, error);
    qCCritical(appUi).noquote() << "Outlook error: " + m_LastError;
}

SearchLdap::SearchLdap(Ulm::Sessions::SessionManagerBase* session, SearchController* controller,
                       const Ulm::Configuration::Config* config, Ulm::Models::SearchGroups* groups, bool initialSearch)
    : Search(session, controller, config, groups, initialSearch)
{
    m_MinimumSearchLength = configInt(config, 232);
}

QString SearchLdap::getName() const
{
    return QObject::tr("Corporate Directory");
}

// Keeps its rows in a ChatMessagesModel instead of the contact list. Without a session the model
// gets neither a contacts manager nor a controller.
SearchChatMessages::SearchChatMessages(Ulm::Sessions::SessionManagerBase* session, SearchController* controller,
                                       const Ulm::Configuration::Config* config, Ulm::Models::SearchGroups* groups,
                                       bool initialSearch)
    : Search(session, controller, config, groups, initialSearch)
    , m_Model(new ChatMessagesModel(session ? session->contactsManager() : nullptr,
                                    session ? session->commsSessionController() : nullptr, this))
{
    m_MinimumSearchLength = 3;
}

QString SearchChatMessages::getName() const
{
    return tr("Messages");
}

void SearchChatMessages::setResults(const SearchResultList& results)
{
    // Replaces the base handling entirely: no contacts are created and the group is not opened.
    m_Model->setData(results);
}

void SearchChatMessages::resetResults()
{
    // cancelSearch and clearResults of the base class arrive here, so they empty the message rows.
    m_Model->clear();
}

QAbstractItemModel* SearchChatMessages::getModel() const
{
    // groupModel() and the proxies build on this, which puts the message rows in the group.
    return m_Model;
}

// Makes the search for a type number, or gives null for an unknown one, which callers have to
// test. The object gets no parent here, so the caller has to own it. The last argument marks an
// initial search as pending.
Search* createSearch(Ulm::Sessions::SessionManagerBase* session, Search::SearchController* controller, int type,
                     const Ulm::Configuration::Config* config, Ulm::Models::SearchGroups* groups)
{
    switch (type) {
    case 1:
        return new SearchRova(session, controller, config, groups, false);
    case 2:
        return new SearchRovaEnterprise(session, controller, config, groups, true);
    case 6:
        return new SearchOutlook(session, controller, config, groups, true);
    case 7:
        return new SearchLdap(session, controller, config, groups, true);
    case 9:
        return new SearchChatMessages(session, controller, config, groups, true);
    default:
        return nullptr;
    }
}

} // namespace Search
} // namespace Utils
