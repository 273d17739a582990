// The views of the main window's left column and the filters of its lists: which view shows,
// what the shared list models show in it, the search texts and the type and group filters.
#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/ulm/Setting/Settings.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "outside/ulm/Models/ContactListProxies.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineFilter.h"
#include "outside/ulm/Communications/KrVvmHandler.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"
#include "outside/ulm/Actions/Source.h"
#include "ui/pc/Models/LeftPaneButtonsModel.h"
#include "ui/pc/Models/TimeLineTabsModel.h"
#include "ui/pc/Utils/ActiveSelectionHandler.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/ContactSelectionHandler.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QThreadPool>
#include <QMetaEnum>
#include <QQuickItem>
#include <QUrl>
#include <QUrlQuery>

namespace QML {

namespace {

using Buttons = Models::LeftPaneButtonsModel;

// Timeline entry types as the timeline filter takes them.
enum TimelineType { Call = 0, Chat = 1, VoiceMail = 2, Blf = 3, Meetings = 4 };

// The positions of the contact sort proxies and the search filters (see createContactLists).
enum SortProxy {
    // These numbers are the keys used to look proxies up in m_ContactSortProxies. Renumbering them
    // here alone would make a list show, or a search narrow, the rows of a different list.
    MainSearchResults = 0, DialerSearchResults = 1, SectionCSearchResults = 2, ContactSort = 3,
    DialerContactSort = 4, SectionCContactSort = 5, SectionCFavoritesSort = 6
};

} // namespace

// Fixed-string matching makes every typed character stand for itself, so a search for "+1 (" looks
// for exactly those characters instead of being read as a broken expression. An empty text gives
// an empty pattern, with which a QSortFilterProxyModel lets rows through again; this is how
// clearing a field widens its list.
QRegExp MainWindow::searchPattern(const QString& text)
{
    return QRegExp(text, Qt::CaseInsensitive, QRegExp::FixedString);
}

// Returns true only when the source really changed, and callers use that to decide whether to
// announce a view change. A null proxy counts as unchanged.
bool MainWindow::repoint(QSortFilterProxyModel* proxy, QAbstractItemModel* source)
{
    // Setting a source resets the proxy and the views on it, so an equal source is left alone.
    // Typing "an" after "a" therefore keeps the same result list in place.
    if (!proxy || proxy->sourceModel() == source)
        return false;
    proxy->setSourceModel(source);
    return true;
}

// Switches the left column by writing to the QML item whose object name is "activeView". It
// changes neither m_CurrentView nor the marked button: the first is set in activeViewChanged, the
// second in markLeftPaneButton.
void MainWindow::setActiveView(const QString& view, int buttonIndex)
{
    Q_UNUSED(buttonIndex)
    qCDebug(appUi).noquote() << "activating view: " + view;
    // Without a root object or the named item there is nothing to switch, and the call ends
    // without effect.
    QObject* root = rootObject();
    auto* activeView = root ? root->findChild<QQuickItem*>(QStringLiteral("activeView")) : nullptr;
    if (!activeView)
        return;
    // The index is written before the state, so QML that reacts to the state change already reads
    // it. It is 0 whatever the caller passed.
    activeView->setProperty("buttonIndex", 0);
    activeView->setProperty("state", view);
}

void MainWindow::stopMainSearch()
{
    if (m_SearchManager)
        m_SearchManager->setActive(false);
}

void MainWindow::markLeftPaneButton(int type)
{
    if (m_LeftpaneButtonsModel)
        m_LeftpaneButtonsModel->markActiveView(type);
}

QAbstractItemModel* MainWindow::leftpaneButtonsItemModel() const { return m_LeftpaneButtonsModel; }
QAbstractItemModel* MainWindow::leftpaneButtonsSorted() const { return m_LeftpaneButtonFilter; }

namespace {

// The left-pane button of a view, -1 for views no button stands for.
int buttonOfView(const QString& view)
{
    // Built once, on the first call. Views missing here, such as "blfView" or "oldSettingsView",
    // give -1, and activeViewChanged then leaves the button marked before as it is.
    static const QHash<QString, int> buttons{{QStringLiteral("contactsView"), Buttons::Contacts},
                                             {QStringLiteral("directoryView"), Buttons::Directory},
                                             {QStringLiteral("roomsView"), Buttons::Rooms},
                                             {QStringLiteral("callHistoryView"), Buttons::CallHistory},
                                             {QStringLiteral("chatHistoryView"), Buttons::ChatHistory},
                                             {QStringLiteral("voicemailHistoryView"), Buttons::VoicemailHistoryButton},
                                             {QStringLiteral("dialpadView"), Buttons::Dialpad},
                                             {QStringLiteral("hubView"), Buttons::Hub},
                                             {QStringLiteral("conferoHome"), Buttons::ConferoHome}};
    return buttons.value(view, -1);
}

} // namespace

// The common path for views that need no filter of their own: the search ends first, then the view
// changes, then its button is marked.
void MainWindow::showView(const QString& view, int button)
{
    stopMainSearch();
    setActiveView(view);
    markLeftPaneButton(button);
}

void MainWindow::showContactList() { showView(QStringLiteral("contactsView"), Buttons::Contacts); }
void MainWindow::showEnterpriseDirectory() { showView(QStringLiteral("directoryView"), Buttons::Directory); }
void MainWindow::showRoomsList() { showView(QStringLiteral("roomsView"), Buttons::Rooms); }
void MainWindow::showDialpad() { showView(QStringLiteral("dialpadView"), Buttons::Dialpad); }
void MainWindow::showHub() { showView(QStringLiteral("hubView"), Buttons::Hub); }

// sender() is non-null only while a signal is being delivered to this slot, so a direct call
// leaves the type invalid and sets no filter here. The type is applied after the switch because
// activeViewChanged picks Call for this view and could otherwise overwrite it. An action whose
// property holds 2 thus shows voicemail entries in the call history view.
void MainWindow::showCallHistory()
{
    showView(QStringLiteral("callHistoryView"), Buttons::CallHistory);
    // A menu action may name the list's type (for example the voicemail list).
    const QVariant type = sender() ? sender()->property("timelineFilterType") : QVariant();
    if (type.isValid())
        setTimelineFilter(type.toInt());
}

// Works together with m_LastSettingsPage, which activeViewChanged reopens when it is 0 or more. If
// page 5 was the last one left and an opener has just activated page 2, the -1 set here stops page
// 5 from replacing it. With no active page the remembered one is kept and comes back.
void MainWindow::showSettings()
{
    stopMainSearch();
    // The page the preferences opener activated is the one shown, not the one last left.
    if (m_SettingsModel && m_SettingsModel->activePage())
        m_LastSettingsPage = -1;
    // In single-click mode the settings open as a tab of the communication area; otherwise the
    // list column shows the settings pages.
    setActiveView(singleClickMode() ? QStringLiteral("settingsView") : QStringLiteral("oldSettingsView"));
}

void MainWindow::showMessages()
{
    stopMainSearch();
    // The choice depends on which buttons the model has: chat history wins, and the conference
    // home is used only without it.
    if (m_LeftpaneButtonsModel && m_LeftpaneButtonsModel->hasButton(Buttons::ChatHistory)) {
        setActiveView(QStringLiteral("chatHistoryView"));
        markLeftPaneButton(Buttons::ChatHistory);
        // activeViewChanged has no filter branch for "chatHistoryView", so the Chat filter must be
        // set here. Without it the view would keep the entries of the previous filter.
        setTimelineFilter(Chat);
        invokeRoot("moveFocusToHistoryContainerItem");
    } else if (m_LeftpaneButtonsModel && m_LeftpaneButtonsModel->hasButton(Buttons::ConferoHome)) {
        setActiveView(QStringLiteral("conferoHome"));
        markLeftPaneButton(Buttons::ConferoHome);
    } else {
        // The view stays as it was in this case, though the main search has already been stopped.
        qCCritical(appUi) << "both chatHistoryView and conferoHome are unavailable";
    }
}

// Unlike showMessages, this leaves a running main search on, does not ask whether the button
// exists and does not move the focus.
void MainWindow::showChatHistory()
{
    setActiveView(QStringLiteral("chatHistoryView"));
    markLeftPaneButton(Buttons::ChatHistory);
    setTimelineFilter(Chat);
}

// Only the switch and the filter happen here; fetching the voicemail items is left to
// activeViewChanged.
void MainWindow::showVvmHistory()
{
    setActiveView(QStringLiteral("voicemailHistoryView"));
    markLeftPaneButton(Buttons::VoicemailHistoryButton);
    setTimelineFilter(VoiceMail);
}

// The dialpad view is requested before the number is sent, and the window is brought up last.
void MainWindow::showDialpadWithText(QString phoneNumber)
{
    showDialpad();
    emit dialpadText(phoneNumber);
    doShowAndActivate(true);
}

// Brings the window's shared state in line with the view now showing. The order matters:
// selections are cleared first, the main list gets its models, the settings page being left is
// saved before one is restored, and then the new view's filter and synchronisation run.
// activeViewReady comes last, so its listeners find all of this done.
void MainWindow::activeViewChanged(QString view)
{
    // The element type is spelled out because the handlers are of different classes and a plain
    // braced list could not settle on one. The dialer's contact handler is not among them.
    for (Utils::SelectionHandlerBase* handler :
         std::initializer_list<Utils::SelectionHandlerBase*>{m_ContactSelectionHandler, m_ConversationSelectionHandler,
                                                             m_TimelineSelectionHandler, m_ActiveSelectionHandler,
                                                             m_SectionCContactSelectionHandler,
                                                             m_SectionCFavoritesSelectionHandler}) {
        if (handler && handler->selectionModel())
            handler->selectionModel()->clear();
    }
    if (m_ContactSourceComposite)
        m_ContactSourceComposite->reset();

    // Kept because m_CurrentView is overwritten next, while the settings step further down needs
    // to know which view was left.
    const QString previous = m_CurrentView;
    m_CurrentView = view;
    // A view the strip switched to marks its button as the members above do, so that the search
    // opens on the page of the view the user is in.
    if (const int button = buttonOfView(view); button >= 0 && m_LeftpaneButtonsModel
        && m_LeftpaneButtonsModel->lastActiveView() != button)
        markLeftPaneButton(button);
    m_CurrentViewSince = QDateTime::currentDateTimeUtc();

    // The two history views get a null list here, so the contact list keeps its models while they
    // show. Other views, even ones that show no contacts, put the list back on its normal source.
    Ulm::Models::SelectionHandler* mainList = view != QLatin1String("callHistoryView")
                                                      && view != QLatin1String("chatHistoryView")
                                                  ? contactList(QStringLiteral("contacts"))
                                                  : nullptr;
    if (mainList) {
        // A null source empties the contact list, and the selection follows the conversations
        // instead of the contacts.
        if (view == QLatin1String("conferoHome")) {
            mainList->setSourceModel(nullptr);
            mainList->setSelectionModel(m_ConversationSelectionHandler->selectionModel());
        } else {
            // This also takes the list off the search results that an earlier text may have
            // pointed it to.
            Ulm::Models::ContactGroupSortProxy* contactSort = this->contactSort(ContactSort);
            mainList->setSourceModel(contactSort);
            mainList->setSelectionModel(m_ContactSelectionHandler->selectionModel());
            if (view == QLatin1String("contactsView") && contactSort) {
                contactSort->updatePrimarySortField();
            } else if (view == QLatin1String("directoryView")) {
                // The sort field is refreshed before the proxy becomes the list's source, so the
                // list takes rows already in the current order. Without a directory proxy the list
                // stays on the ordinary contact sort set above.
                if (m_DirectorySortProxy) {
                    m_DirectorySortProxy->updatePrimarySortField();
                    mainList->setSourceModel(m_DirectorySortProxy);
                }
                if (m_DirectorySortProxy2)
                    m_DirectorySortProxy2->updatePrimarySortField();
                mainList->setSelectionModel(m_ContactSelectionHandler->selectionModel());
            }
        }
    }

    // The page type must be read before the Invalid activation, which replaces the active page. If
    // the old settings view is activated again while it is showing, the page is saved here and
    // reopened by the "oldSettingsView" branch below.
    if (previous == QLatin1String("oldSettingsView")) {
        qCInfo(appUi).noquote() << "changing from settingsView to " + view;
        if (m_SettingsModel) {
            m_LastSettingsPage = static_cast<int>(m_SettingsModel->activePageType());
            m_SettingsModel->activatePage(Utils::Settings::SettingsPageType::Invalid,
                                          Utils::Settings::SettingsSectionType::Invalid,
                                          Utils::Settings::SettingsItemTextId::Invalid);
        }
        emit leavingSettingsTab();
    }

    // The settings view shows no list; in single-click mode the settings open as a tab.
    if (view == QLatin1String("settingsView") && singleClickMode() && m_CommsWindowManager)
        m_CommsWindowManager->openTabSettings();
    // Without a session the handler is null, and the voicemail and greeting synchronisations below
    // are skipped.
    Ulm::Communications::KrVvmHandler* voicemail = m_Session ? m_Session->krVvmHandler(true) : nullptr;
    if (view == QLatin1String("voicemailHistoryView")) {
        setTimelineFilter(VoiceMail);
        if (voicemail)
            voicemail->synchronizeVoicemailItems();
    } else if (view == QLatin1String("blfView")) {
        setTimelineFilter(Blf);
    } else if (view == QLatin1String("conferenceView")) {
        setTimelineFilter(Meetings);
    } else if (view == QLatin1String("callHistoryView")) {
        setTimelineFilter(Call);
        // The visit time is stamped on entering the call list, and again by setTimelineFilter when
        // the filter moves away from Call. Calls logged while the list was open therefore fall
        // within the visit.
        if (m_TimelineModel) {
            m_TimelineModel->clearMissedCalls();
            m_TimelineModel->setLastCallLogsVisitedTime(QDateTime::currentDateTime());
        }
    } else if (view == QLatin1String("oldSettingsView")) {
        if (voicemail)
            voicemail->synchronizeGreetingsItems();
        // Back on the settings: the page they showed when they were left.
        if (m_SettingsModel && m_LastSettingsPage >= 0)
            m_SettingsModel->activatePage(static_cast<Utils::Settings::SettingsPageType::Value>(m_LastSettingsPage),
                                          Utils::Settings::SettingsSectionType::Invalid,
                                          Utils::Settings::SettingsItemTextId::Invalid);
    }

    // Leaving the voicemail history (or being anywhere else) drops the playback copies; nobody
    // waits for it.
    if (view != QLatin1String("voicemailHistoryView"))
        startRemovingTemporaryVvmFiles();

    disableAutoMinimize();
    // No chat stays the current one across a view change, whichever view is shown.
    if (Ulm::Sessions::SessionManagerBase* session = m_Session.data()) {
        if (Ulm::Controllers::KrwChatController* chats = session->krwChatController())
            chats->clearCurrentActiveChatId();
    }
    emit activeViewReady(m_CurrentView);
}

// Applies an entry type to the timeline and to its tabs. The old flag is compared before it is
// overwritten, as that is the only way to notice that the call list is being left: going from Call
// (0) to Chat (1) stamps the visit time, going from Chat to VoiceMail (2) does not. Choosing Call
// again only asks for the call logs once more.
void MainWindow::setTimelineFilter(int filterType)
{
    if (filterType == Call)
        emit fetchCallLogs();
    else if (m_TimelineFilterFlag == Call && m_TimelineModel)
        m_TimelineModel->setLastCallLogsVisitedTime(QDateTime::currentDateTime());

    m_TimelineFilterFlag = filterType;
    // Sent before the proxy is reset, so a directly connected slot reads the new flag but still
    // finds the previous rows in the proxy.
    emit timelineFilterFlagChanged();

    // Made on first use and owned by the window as its parent. The type is set before the source
    // is attached, so the first rows are already filtered by it.
    if (!m_TimelineFilterProxy)
        m_TimelineFilterProxy = new Ulm::Models::TimelineFilter(this);
    m_TimelineFilterProxy->resetFilter(filterType);
    // Attaching a source resets the proxy, so this is done only when the model differs.
    if (m_TimelineFilterProxy->sourceModel() != m_TimelineModel)
        m_TimelineFilterProxy->setSourceModel(m_TimelineModel);
    if (m_TimeLineTabsModel)
        m_TimeLineTabsModel->setCurrentFilterType(filterType);
}

// The opposite direction of the last step in setTimelineFilter: the tabs model turns a tab's
// position into an entry type, so positions and type numbers need not agree.
void MainWindow::setFilterForTimelineTab(int index)
{
    if (!m_TimeLineTabsModel)
        return;
    setTimelineFilter(m_TimeLineTabsModel->getFilterType(index));
}

// Each keystroke stores the text and starts the delay again, so typing "ann" quickly leads to one
// search for "ann" rather than three. The search itself reads m_MainSearchText, which always holds
// the latest text.
void MainWindow::searchTextChanged(QString text, bool clearSelection)
{
    m_MainSearchText = text;
    hideContactMouseOver();
    if (m_CurrentView == QLatin1String("roomsView")) {
        // The rooms list filters as the user types; no rooms list, nothing to filter.
        if (QSortFilterProxyModel* rooms = m_ChatRoomsFilter.data())
            rooms->setFilterRegExp(searchPattern(text));
        // In the rooms view the text goes no further: the contact search, the typed-number contact
        // and the contact selection stay untouched.
        return;
    }
    if (clearSelection && m_ContactSelectionHandler)
        m_ContactSelectionHandler->clearSelection();
    // Clearing the field takes effect at once. The pending delay is stopped first, or the same
    // search would run a second time when it ran out.
    if (text.isEmpty()) {
        m_SearchTextChangedDelay.stop();
        searchTextChangedDelayed();
    } else {
        m_SearchTextChangedDelay.start();
    }
}

// Same delay scheme as the main field, but with its own text and timer, so typing in one field
// never postpones the search of the other.
void MainWindow::searchTextChangedSectionC(QString text)
{
    m_SectionCSearchText = text;
    if (text.isEmpty()) {
        m_SearchTextChangedDelaySectionC.stop();
        searchTextChangedDelayedSectionC();
    } else {
        m_SearchTextChangedDelaySectionC.start();
    }
}

// Only the timeline proxy depends on this text; no contact list or search manager is involved.
void MainWindow::timelineSearchTextChanged(QString text)
{
    m_TimelineSearchText = text;
    if (text.isEmpty()) {
        m_TimelineSearchTextChangedDelay.stop();
        timelineSearchTextChangedDelay();
    } else {
        m_TimelineSearchTextChangedDelay.start();
    }
}

// The dialer keeps its own text, timer and selection, so searching there leaves the main list's
// selection alone.
void MainWindow::dialerSearchTextChanged(QString text, bool clearSelection)
{
    m_DialerSearchText = text;
    if (clearSelection && m_DialerContactSelectionHandler)
        m_DialerContactSelectionHandler->clearSelection();
    if (text.isEmpty()) {
        m_DialerSearchTextChangedDelay.stop();
        dialerSearchTextChangedDelayed();
    } else {
        m_DialerSearchTextChangedDelay.start();
    }
}

// Takes no argument because a delay may call it; it works from the stored text. The filters are
// narrowed before the list is pointed at its source, so the list does not first show rows from an
// earlier text.
void MainWindow::searchTextChangedDelayed()
{
    const QString& text = m_MainSearchText;
    // A typed number (or address) can be called at once: the typed-number contact holds it and is
    // a source of the contact actions while there is one.
    if (m_DialpadContact) {
        // An empty address means the text is not something to call, and the contact is then
        // withdrawn from the action sources below.
        const QString address = Ulm::Utils::PhoneNumberParser::getCallableAddress(text);
        m_DialpadContact->setPropertyValue(27, address);
        m_DialpadContact->setPropertyValue(90, QStringList{address});
        // Sent once both properties are written, so listeners never see one with the new address
        // and the other with the old.
        emit m_DialpadContact->changed();
        if (m_ContactSourceComposite) {
            if (address.isEmpty())
                m_ContactSourceComposite->removeSource(m_DialpadContact.data());
            else
                m_ContactSourceComposite->addSource(m_DialpadContact.data(), true);
        }
    }
    if (Ulm::Models::SearchFilter* filter = mainSearchFilter())
        filter->setFilterRegExp(searchPattern(text));
    // The result pages show the text's results while the search is on (Ctrl+F); the field's text
    // never switches them on or off.
    if (m_SearchManager)
        m_SearchManager->setSearchText(text);

    // The directory view lists the directory, narrowed to the text (all of it without one).
    const bool directory = m_CurrentView == QLatin1String("directoryView") && m_DirectorySortProxy;
    if (directory)
        m_DirectorySortProxy->setFilterRegExp(searchPattern(text));
    // In the directory view the source is the directory proxy with or without text. Elsewhere
    // "ann" selects MainSearchResults and an empty text selects ContactSort. A text in a view
    // other than contacts is logged as an error, yet the results are still shown.
    QAbstractItemModel* source = contactSort(ContactSort);
    if (directory) {
        source = m_DirectorySortProxy;
    } else if (!text.isEmpty()) {
        source = contactSort(MainSearchResults);
        if (m_CurrentView != QLatin1String("contactsView"))
            qCCritical(appUi).noquote() << "Activeview error: " + m_CurrentView;
    }
    // The signal goes out only when the source changes, so going from "a" to "an" is silent while
    // going from "a" to an empty field is not.
    if (repoint(contactList(QStringLiteral("contacts")), source))
        emit isSearchViewChanged();
}

void MainWindow::searchTextChangedDelayedSectionC()
{
    const QString& text = m_SectionCSearchText;
    if (Ulm::Models::SearchFilter* filter = sectionCSearchFilter())
        filter->setFilterRegExp(searchPattern(text));
    sectionCSearchManager()->setSearchText(text);
    // The list swaps between two proxies: its plain sort without text and the search results with
    // one.
    repoint(contactList(QStringLiteral("sectionC")),
            contactSort(text.isEmpty() ? SectionCContactSort : SectionCSearchResults));
    // The favourites shown with the list narrow to the text as well.
    if (Ulm::Models::ContactGroupSortProxy* favourites = contactSort(SectionCFavoritesSort)) {
        // The favourites have no separate results proxy. They are narrowed in place, and an empty
        // text widens them again.
        favourites->setFilterCaseSensitivity(Qt::CaseInsensitive);
        favourites->setFilterRegExp(searchPattern(text));
    }
}

// Mirrors the section C search for the dialer's list, but also reports when the list changes
// between contacts and results.
void MainWindow::dialerSearchTextChangedDelayed()
{
    const QString& text = m_DialerSearchText;
    if (Ulm::Models::SearchFilter* filter = dialerSearchFilter())
        filter->setFilterRegExp(searchPattern(text));
    dialerSearchManager()->setSearchText(text);
    if (repoint(contactList(QStringLiteral("dialer")),
                contactSort(text.isEmpty() ? DialerContactSort : DialerSearchResults)))
        emit isDialerSearchViewChanged();
}

void MainWindow::timelineSearchTextChangedDelay()
{
    // A search may come before any filter was applied. Setting the current flag again creates the
    // proxy, so the line below can rely on it.
    if (!m_TimelineFilterProxy)
        setTimelineFilter(m_TimelineFilterFlag);
    m_TimelineFilterProxy->setFilterRegExp(searchPattern(m_TimelineSearchText));
}

bool MainWindow::isSearchView() const
{
    // The cast is needed because contactList is not a const member.
    Ulm::Models::SelectionHandler* mainList = const_cast<MainWindow*>(this)->contactList(QStringLiteral("contacts"));
    return mainList && m_DirectorySearchGroups && mainList->sourceModel() == m_DirectorySearchGroups;
}

bool MainWindow::isDialerSearchView() const
{
    Ulm::Models::SelectionHandler* dialer = const_cast<MainWindow*>(this)->contactList(QStringLiteral("dialer"));
    // The answer is read from the list's current source instead of a stored flag, so it follows
    // whatever repoint last set.
    return dialer && dialer->sourceModel() == m_ContactSortProxies.value(DialerSearchResults);
}

void MainWindow::setCallLogFilter(int filter)
{
    // Stored as well as signalled, so that refreshCurrentFilter can send the same value again
    // later.
    m_CallLogFilter = filter;
    const auto direction = static_cast<Ulm::Data::Comms::CallLogDirection>(filter);
    emit callLogFilterChanged(direction);
    emit callLogFilterChanged(direction);
    emit timelineFilterFlagChanged();
}

// Nothing is filtered here: the number is remembered and listeners receive it as the enum. The BLF
// and voicemail setters below work the same way.
void MainWindow::setMessageTypeFilter(int filter)
{
    m_MessageTypeFilter = filter;
    emit messageTypeFilterChanged(static_cast<Ulm::Data::Comms::MessageType>(filter));
}

void MainWindow::setBlfContactTypeFilter(int filter)
{
    m_BlfContactTypeFilter = filter;
    emit blfContactTypeFilterChanged(static_cast<Ulm::Data::Comms::BLFContactType>(filter));
}

void MainWindow::setVoicemailTypeFilter(int filter)
{
    m_VoicemailTypeFilter = filter;
    emit voicemailTypeFilterChanged(static_cast<Ulm::Data::Comms::VisualVoicemailType>(filter));
}

void MainWindow::setContactTypeFilter(int filter)
{
    m_ContactTypeFilter = filter;
    // valueToKey gives null for a number that is not in the enum, and the log line then ends after
    // "filter=".
    const QMetaEnum types = QMetaEnum::fromType<Ulm::Data::Comms::ContactType>();
    qCInfo(appUi).noquote() << QStringLiteral("filter=") + QString::fromLatin1(types.valueToKey(filter));
    // The search results of the list filter as the list does: a search narrows the filtered list.
    for (int position : {SectionCContactSort, SectionCFavoritesSort, SectionCSearchResults}) {
        if (Ulm::Models::ContactGroupSortProxy* proxy = contactSort(position))
            proxy->setShowContactType(filter);
    }
    emit contactTypeFilterChanged();
    // The group filter goes only with the ContactTessel type, so any other type clears it;
    // otherwise the lists would stay narrowed by a group the new type does not use. This follows
    // contactTypeFilterChanged, so slots connected directly to that signal still read the old
    // group.
    if (filter != Ulm::Data::Comms::ContactTessel)
        setTesselContactGroupFilter(QString());
}

void MainWindow::setTesselContactGroupFilter(const QString& group)
{
    qCInfo(appUi).noquote() << "contact group filter: " + group;
    // The "no filter" entry is stored as an empty string, the same form setContactTypeFilter
    // passes, so both ways of clearing the group end in one state.
    m_TesselContactGroupFilter = group == Ulm::Models::TesselContactGroups::NoFilter() ? QString() : group;
    for (int position : {SectionCContactSort, SectionCFavoritesSort, SectionCSearchResults}) {
        if (Ulm::Models::ContactGroupSortProxy* proxy = contactSort(position))
            proxy->setShowDepartment(m_TesselContactGroupFilter);
    }
    emit tesselContactGroupFilterChanged();
}

// Lists not made yet filter when they are.
void MainWindow::refreshCurrentFilter()
{
    // The proxies are looked up with value(), which gives null for a position not held and adds
    // nothing to the container.
    for (int position : {SectionCContactSort, SectionCFavoritesSort, SectionCSearchResults}) {
        if (Ulm::Models::ContactGroupSortProxy* proxy = m_ContactSortProxies.value(position))
            proxy->invalidate();
    }
    if (Ulm::Models::SelectionHandler* dialer = m_ListProxies.value(QStringLiteral("dialer")))
        dialer->invalidate();
    if (m_TimelineFilterProxy)
        m_TimelineFilterProxy->invalidate();
    // The values have not changed; they are sent again so that listeners apply their filters once
    // more.
    emit callLogFilterChanged(static_cast<Ulm::Data::Comms::CallLogDirection>(m_CallLogFilter));
    emit messageTypeFilterChanged(static_cast<Ulm::Data::Comms::MessageType>(m_MessageTypeFilter));
    emit blfContactTypeFilterChanged(static_cast<Ulm::Data::Comms::BLFContactType>(m_BlfContactTypeFilter));
    emit voicemailTypeFilterChanged(static_cast<Ulm::Data::Comms::VisualVoicemailType>(m_VoicemailTypeFilter));
}

// The flag is stored before the signal and before the button filter is invalidated, so whatever is
// evaluated again already sees the new value. An unchanged value stops early and spares the lists
// that work.
void MainWindow::setHubEnabled(bool enabled)
{
    if (m_HubEnabled == enabled)
        return;
    m_HubEnabled = enabled;
    emit hubEnabledChanged();
    if (m_LeftpaneButtonFilter)
        m_LeftpaneButtonFilter->invalidate();
}

// A link of the hub page: "openurl" opens the web page it carries, "showhublinks" shows the hub.
// Only web pages open: a link may come from content the user does not control.
void MainWindow::customHubUrlClicked(QString url)
{
    const QUrl clicked(url);
    // The host part alone picks the action and the scheme is not looked at. QUrl turns hosts to
    // lower case, so "OpenUrl" matches too, and a host that is neither of the two does nothing.
    const QString host = clicked.host(QUrl::FullyDecoded);
    if (host == QLatin1String("openurl")) {
        // The target travels percent-encoded in the query, and full decoding turns "%3A" back into
        // ":". If the item is missing, the target is empty and fails the check below.
        const QUrl target(QUrlQuery(clicked).queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded));
        const QString scheme = target.scheme().toLower();
        // Both parts must hold: a "file" target fails on its scheme, and an "https" target without
        // a host fails on the second test.
        const bool web = (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !target.host().isEmpty();
        // The test on the left keeps openUrl from being called for a refused target. A refusal and
        // a failure to open are logged with the same message.
        if (!web || !QDesktopServices::openUrl(target))
            qCWarning(appUi).noquote() << "unable to open url with openurl " + url;
    } else if (host == QLatin1String("showhublinks")) {
        invokeRoot("activateHubView");
    }
}

void MainWindow::showOnboardingScreens()
{
    m_IsOnboardingVisible = true;
    emit isOnboardingVisibleChanged();
}

void MainWindow::skipOnboardingScreens()
{
    m_IsOnboardingVisible = false;
    emit isOnboardingVisibleChanged();
}

// Finishing the screens and skipping them have the same effect: both only hide them.
void MainWindow::doneOnboardingScreens() { skipOnboardingScreens(); }

// Unlike skipOnboardingScreens, this records the answer in the user's settings and withdraws the
// offer. It does not change whether the screens are visible.
void MainWindow::skipShowOnboardingScreens()
{
    // The user's answer lasts: the prompt is not offered at the next start either.
    constexpr int kOnboardingAnswered = 3;
    Ulm::Setting::Settings::setKrwOnboardingShownCount(kOnboardingAnswered, userData());
    m_CanShowOnboardingScreen = false;
    emit canShowOnboardingScreenChanged();
}

} // namespace QML
