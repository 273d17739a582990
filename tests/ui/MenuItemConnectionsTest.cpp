// What each menu-bar entry does once the menu action store has wired it: the main window's views,
// history and creation tabs reached from a menu, the entries whose receiver a store does not have,
// the microphone entry following the call the user is in, the contact card's profile entries,
// the session window's own commands, the participant entries, the update check, the entries that
// act only after the event loop turns, the main window's own popup-menu wiring, and Exit from a
// session window's menu bar in a process of its own.
#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Communications/CallActionsHandler.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Presence/PresenceData.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include <QApplication>
#include <QLabel>
#include "ui/pc/Utils/ContactSelectionHandler.h"
#include <QPushButton>
#include <QTimer>
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/VersionUpdateControl/VersionUpdateHandler.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionUiDataFixture.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/Models/CreationUiModes.h"
#include "ui/pc/Models/LeftPaneButtonsModel.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Providers/MenuActionId.h"
#include "ui/pc/Providers/MenuActionProvider.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/Actions/ParticipantMenuActions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/ContactCardData.h"
#include "ui/pc/Utils/CreationUiData.h"
#include "ui/pc/Utils/Menu/MenuActionStore.h"
#include "ui/pc/Utils/Menu/MenuBarHandler.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/Utils/MenuBar/ActionId.h"
#include "ui/pc/Utils/MenuBar/MenuBarLayout.h"
#include "ui/pc/Utils/MenuHandler.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/TextFieldActionsHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QCoreApplication>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using namespace Utils::MenuBar;
using Utils::Menu::MenuItem;
using Utils::Menu::MenuModel;
using Item = Utils::MenuBarLayout::Item;
using Session = Ulm::Controllers::CommunicationSession;
using Participant = Ulm::Data::CommsSessionParticipant;
using InfoPaneView = Utils::CommsUIDefs::InfoPaneView;

constexpr WindowContext::Value kWindow = WindowContext::ECommsWindow;
const QString kNullReceiver = QStringLiteral(" failed. \"Signal receiver must not be NULL because it causes a crash.\"");

std::string idText(int id)
{
    return Utils::MenuActionStore::numberText(id).toStdString();
}

Item entry(int id)
{
    return Item(kWindow, ItemType::EMenuBarAction, id);
}

// Makes the item of a menu-bar id in a model of the store (so it goes with the store), wired as
// the store wires a layout entry.
MenuItem* wired(Utils::MenuActionStore& store, int id)
{
    auto* model = new MenuModel(&store, kWindow);
    store.populateMenu(model, entry(id));
    return model->count() == 1 ? model->getItemAt(0) : nullptr;
}

// The one creation tab that was not there before (now known too), or null.
Utils::CreationUiData* newTab(const Models::TabbedCommunicationsModel& tabs, QSet<Utils::TabData*>& known)
{
    Utils::CreationUiData* found = nullptr;
    int added = 0;
    for (int row = 0; row < tabs.rowCount(); ++row) {
        Utils::TabData* tab = tabs.tabAt(row);
        if (known.contains(tab))
            continue;
        known.insert(tab);
        ++added;
        found = qobject_cast<Utils::CreationUiData*>(tab);
    }
    return added == 1 ? found : nullptr;
}

// A store with the members the menu framework of the main window would give it: the main
// window's popup-menu handler and the session.
struct MainWindowStore : Utils::MenuActionStore {
    MainWindowStore(QML::MainWindow* window, Ulm::Sessions::SessionManagerBase* session) : MenuActionStore(window)
    {
        m_MenuHandler = window->menuHandler();
        m_SessionMgr = session;
    }
};

// A session's menu bar, made by the session's UI data (Ann Lee's session of the fixture).
struct SessionBar {
    explicit SessionBar(uint state = Session::Chat) { f.make(state); }
    Utils::MenuBarHandler* bar() const { return f.uiData->menuBarHandler(); }
    MenuItem* item(int id) { return wired(*bar(), id); }

    UiTest::SessionUiDataFixture f{"tessel-menuitems"};
};

// The main window of a signed-in session, its page loaded, and a store that reaches it: each
// view entry brings the window to the front and ends in the view of its button; the history
// entries name their list; the marking entries reach the session's history; the creation entries
// open the same creation tab as the window's own new-tab choice; the popup-menu entries reach the
// window through its menu handler, Delete only after the event loop turns.
TEST(MenuItemConnections, MainWindowEntriesEndWhereTheWindowsButtonsEnd)
{
    UiTest::SessionWindow v;
    ASSERT_TRUE(v.activate());
    QML::MainWindow& w = *v.window;
    using Buttons = Models::LeftPaneButtonsModel;
    w.leftPaneButtonsModel()->setButtonTypes({Buttons::Contacts, Buttons::ChatHistory, Buttons::CallHistory});
    MainWindowStore store(&w, v.session);
    Ulm::Models::Timeline* timeline = w.getTimeline();
    ASSERT_NE(timeline, nullptr);

    struct Case {
        int id;
        bool showsWindow;
        const char* view; // nullptr: the view stays
        int timelineFilter; // -1: the filter stays
        const char* timelineCall; // the history's slot the entry reaches, or nullptr
    };
    const Case cases[] = {
        {ActionId::EShowMainWindow, true, nullptr, -1, nullptr},
        {ActionId::EOpenContacts, true, "contactsView", -1, nullptr},
        {ActionId::EOpenEnterpriseDirectory, true, "directoryView", -1, nullptr},
        {ActionId::EShowDialpad, true, "dialpadView", -1, nullptr},
        {ActionId::EShowHub, true, "hubView", -1, nullptr},
        {ActionId::EShowCalls, true, "callHistoryView", 0, nullptr},
        {ActionId::EShowVoiceMails, true, "callHistoryView", 2, nullptr},
        {ActionId::EShowMessages, true, "chatHistoryView", 1, nullptr},
        {ActionId::EShowWebLinks1, true, nullptr, -1, nullptr},
        {ActionId::EShowWebLinks4, true, nullptr, -1, nullptr},
        {ActionId::EMarkAllHistoryAsViewed, false, nullptr, -1, "clearMissedHistory"},
        {ActionId::EMarkCallAsViewed, false, nullptr, -1, "clearMissedCalls"},
        {ActionId::EMarkChatAsViewed, false, nullptr, -1, "clearMissedChatItems"},
        {ActionId::EMarkVoiceMailAsViewed, false, nullptr, -1, "clearUnreadVoiceMails"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(idText(c.id));
        UiTest::LogCapture log;
        MenuItem* item = wired(store, c.id);
        ASSERT_NE(item, nullptr);
        w.showSettings();
        w.setTimelineFilter(3);
        w.hide();
        const QString viewBefore = w.currentViewName();
        const int filterBefore = w.timelineFilterFlag();
        const int callsBefore = c.timelineCall ? timeline->calls().count(c.timelineCall) : 0;
        item->trigger();
        EXPECT_EQ(w.isVisible(), c.showsWindow);
        EXPECT_EQ(w.currentViewName(), c.view ? QString::fromLatin1(c.view) : viewBefore);
        EXPECT_EQ(w.timelineFilterFlag(), c.timelineFilter < 0 ? filterBefore : c.timelineFilter);
        if (c.timelineCall)
            EXPECT_EQ(timeline->calls().count(c.timelineCall), callsBefore + 1);
        EXPECT_EQ(log.lines(QtCriticalMsg), QStringList());
    }

    // Search: the search mode with the field focused.
    w.searchManager()->setActive(false);
    wired(store, ActionId::ESearch)->trigger();
    EXPECT_TRUE(w.searchManager()->isActive());

    // The creation entries open the tab of the window's own choice of a new tab.
    Models::TabbedCommunicationsModel* tabs = v.windows->tabbedCommunicationsModel();
    QSet<Utils::TabData*> known;
    const struct {
        int id;
        Models::CreationUiModes::Mode mode;
    } creations[] = {{ActionId::ENewChat, Models::CreationUiModes::Mode::NewMessage},
                     {ActionId::ENewSpace, Models::CreationUiModes::Mode::NewConferoSpace},
                     {ActionId::ENewContact, Models::CreationUiModes::Mode::NewContact},
                     {ActionId::ENewGroup, Models::CreationUiModes::Mode::NewContactGroup}};
    for (const auto& c : creations) {
        SCOPED_TRACE(idText(c.id));
        wired(store, c.id)->trigger();
        Utils::CreationUiData* fromMenu = newTab(*tabs, known);
        w.onNewTabModeSelected(int(c.mode));
        Utils::CreationUiData* fromButton = newTab(*tabs, known);
        ASSERT_TRUE(fromMenu && fromButton);
        EXPECT_EQ(fromMenu->mode(), c.mode);
        EXPECT_EQ(fromMenu->mode(), fromButton->mode());
    }

    // The own-profile picture entries reach the window; Delete waits for the event loop.
    QSignalSpy avatar(&w, &QML::MainWindow::changeAvatar);
    wired(store, ActionId::EChangeProfilePhoto)->trigger();
    EXPECT_EQ(avatar.count(), 1);
    Ulm::Presence::PresenceData* ownPresence = v.session->contactsManager()->getContact(0)->getPresence();
    ASSERT_TRUE(ownPresence);
    const int clearedPictures = ownPresence->clearAvatarCount();
    wired(store, ActionId::EClearProfilePhoto)->trigger();
    EXPECT_EQ(ownPresence->clearAvatarCount(), clearedPictures + 1);
    // Delete Contacts asks about the selected contact on the next turn of the event loop.
    v.session->contactsManager()->putContact(QStringLiteral("81"), QStringLiteral("Zed Menu"), QStringLiteral("sip:zed@x"));
    QAbstractItemModel* contacts = w.contactSelectionHandler()->model();
    for (int row = 0; row < contacts->rowCount(); ++row)
        if (contacts->index(row, 0).data().toString() == QLatin1String("Zed Menu"))
            w.contactSelectionHandler()->select(row, 0);
    ASSERT_EQ(w.contactSelectionHandler()->selection().size(), 1);
    QString asked;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<Dialogs::MessageWindow*>(widget); box && box->isVisible()) {
                answer.stop();
                asked = box->ui_message_window_dialog.messageText->text();
                box->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::No)->click();
                return;
            }
    });
    MenuItem* remove = wired(store, ActionId::EDeleteContacts);
    remove->trigger();
    EXPECT_TRUE(asked.isEmpty());
    answer.start();
    QCoreApplication::processEvents();
    EXPECT_TRUE(asked.contains(QLatin1String("Zed Menu"))) << asked.toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The popup menus' clearing entries reach the session's history directly.
    const struct {
        void (Utils::MenuHandler::*signal)();
        const char* call;
    } clearing[] = {{&Utils::MenuHandler::clearMissedCallsAndVoiceMails, "clearMissedCallsAndVoiceMails"},
                    {&Utils::MenuHandler::clearMissedChats, "clearMissedChatItems"},
                    {&Utils::MenuHandler::clearMissedCalls, "clearMissedCalls"},
                    {&Utils::MenuHandler::clearUnreadVoiceMails, "clearUnreadVoiceMails"}};
    for (const auto& c : clearing) {
        const int before = timeline->calls().count(c.call);
        emit(w.menuHandler()->*c.signal)();
        EXPECT_EQ(timeline->calls().count(c.call), before + 1) << c.call;
    }
}

// A session window's store: the entries whose receiver only the main window, the sign-in window
// or the main window's menu handler has connect nothing and say so; the invalid ids too; the
// entries with nothing to do stay silent. The history entries still name their list.
TEST(MenuItemConnections, EntriesWithoutTheirReceiverConnectNothingAndSaySo)
{
    auto* app = qobject_cast<Application*>(QCoreApplication::instance());
    ASSERT_TRUE(app && !app->qmlMainWindow()) << "the test process shows no main window";
    SessionBar s;
    const QString breakText = QStringLiteral(" failed. break with failed assertion");
    struct Case {
        int id;
        QString line; // the start of the one line that matters; empty: no critical line at all
    };
    const Case cases[] = {
        {ActionId::ERallin, "invalid id: Value::ERallin"},
        {250, "invalid id: Value::250"},
        {ActionId::ESignIn, "getLoginWindow()" + breakText},
        {ActionId::ECancelSignIn, "getLoginWindow()" + breakText},
        {ActionId::EEditAccessCode, "getLoginWindow()" + breakText},
        {ActionId::ENewChat, "m_MenuHandler" + breakText},
        {ActionId::ENewSpace, "m_MenuHandler" + breakText},
        {ActionId::ENewContact, "m_MenuHandler" + breakText},
        {ActionId::ENewGroup, "m_MenuHandler" + breakText},
        {ActionId::EDeleteContacts, "(m_MenuHandler)" + kNullReceiver},
        {ActionId::EChangeProfilePhoto, "(m_MenuHandler)" + kNullReceiver},
        {ActionId::EClearProfilePhoto, "(m_MenuHandler)" + kNullReceiver},
        {ActionId::EShowMainWindow, "(mainWindow)" + kNullReceiver},
        {ActionId::EShowCalls, "(mainWindow)" + kNullReceiver},
        {ActionId::EOwnProfile, "(mainWindow)" + kNullReceiver},
        {ActionId::EEmoji, "(mainWindow)" + kNullReceiver},
        {ActionId::EMarkCallAsViewed, "mainWindow" + breakText},
        {ActionId::EPauseShare, "nullptr" + breakText},
        {ActionId::EAllowParticipantShare, "nullptr" + breakText},
        {ActionId::EOpenVorra, "false failed"},
        {ActionId::EStartShare, ""},
        {ActionId::ETransferToExecutive, ""},
        {ActionId::EEditServerAddress, ""},
        {ActionId::EConnectAudioCall, ""},
        {ActionId::EEnterFullScreen, ""},
        {ActionId::EAnswerIncomingCallWithAudio, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(idText(c.id));
        UiTest::LogCapture log;
        MenuItem* item = s.item(c.id);
        ASSERT_NE(item, nullptr);
        if (c.line.isEmpty())
            EXPECT_EQ(log.lines(QtCriticalMsg), QStringList());
        else
            EXPECT_TRUE(log.containsStart(QtCriticalMsg, c.line)) << log.lines(QtCriticalMsg).join("\n").toStdString();
        // Whatever was not connected does nothing when chosen.
        log.clear();
        item->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(log.lines(QtCriticalMsg), QStringList());
    }
    // The invalid ids also write the failed check.
    for (int id : {int(ActionId::ERallin), 250}) {
        UiTest::LogCapture log;
        s.item(id);
        EXPECT_TRUE(log.contains(QtCriticalMsg, "false failed")) << id;
    }

    EXPECT_EQ(s.item(ActionId::EShowCalls)->property("timelineFilterType"), QVariant(0));
    EXPECT_EQ(s.item(ActionId::EShowVoiceMails)->property("timelineFilterType"), QVariant(2));
}

// The microphone entry is checkable, enabled only while the user is in a call, and checked while
// that call's microphone is muted; choosing it passes the new check state as the mute state,
// and the entry follows the next call and no call at all.
TEST(MenuItemConnections, MuteMicrophoneFollowsTheCallTheUserIsIn)
{
    SessionBar s;
    Ulm::Controllers::CallController* ctrl = s.f.session->callController();
    ASSERT_NE(ctrl, nullptr);
    auto first = std::make_unique<Ulm::MediaEngine::Call>(11);
    auto second = std::make_unique<Ulm::MediaEngine::Call>(12);
    first->setMicrophoneMuted(true);
    QObject other;

    MenuItem* mute = s.item(ActionId::EMuteMicrophone);
    ASSERT_NE(mute, nullptr);
    EXPECT_TRUE(mute->isCheckable());
    struct Step {
        const char* name;
        std::function<void()> act;
        bool enabled;
        bool checked;
        QList<bool> requests;
    };
    const Step steps[] = {
        {"no call", [] {}, false, false, {}},
        {"in a muted call", [&] { ctrl->setInCallCallObject(first.get()); }, true, true, {}},
        {"chosen: unmute", [&] { mute->trigger(); }, true, false, {false}},
        {"chosen again: mute", [&] { mute->trigger(); }, true, true, {false, true}},
        {"the call unmutes itself", [&] { first->setMicrophoneMuted(false); }, true, false, {false, true}},
        {"the next call, not muted", [&] { ctrl->setInCallCallObject(second.get()); }, true, false, {false, true}},
        {"the first call's state no longer counts", [&] { first->setMicrophoneMuted(true); }, true, false, {false, true}},
        {"the next call mutes", [&] { second->setMicrophoneMuted(true); }, true, true, {false, true}},
        {"an object without a microphone", [&] { ctrl->setInCallCallObject(&other); }, true, false, {false, true}},
        {"the call again", [&] { ctrl->setInCallCallObject(second.get()); }, true, true, {false, true}},
        {"no call any more", [&] { ctrl->setInCallCallObject(nullptr); }, false, false, {false, true}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(mute->isEnabled(), step.enabled);
        EXPECT_EQ(mute->isChecked(), step.checked);
        EXPECT_EQ(ctrl->inCallMuteRequests(), step.requests);
    }
    EXPECT_TRUE(second->isMicrophoneMuted());
    // A call that goes while the user is in it leaves the entry safe to choose.
    ctrl->setInCallCallObject(second.get());
    second.reset();
    mute->trigger();
    EXPECT_EQ(ctrl->inCallMuteRequests().size(), 3);
}

// The contact card's profile entries: Save and Cancel only while the card is edited (mode 3),
// Import only while it is viewed (mode 1) and the card can import from the directory (this card
// never can), and all of them only while the info pane is shown; the entries reach the card.
TEST(MenuItemConnections, ProfileEntriesFollowTheCardModeAndTheInfoPane)
{
    SessionBar s;
    Utils::CommunicationSessionUiData& uiData = *s.f.uiData;
    Utils::ContactCardData* card = uiData.contactCardData();
    ASSERT_NE(card, nullptr);
    uiData.setInfoPaneView(InfoPaneView::VCard, false);
    card->setMode(1);
    MenuItem* save = s.item(ActionId::ESaveProfile);
    MenuItem* cancel = s.item(ActionId::ECancelEdit);
    MenuItem* import = s.item(ActionId::EImportProfile);
    ASSERT_TRUE(save && cancel && import);

    struct Case {
        int mode;
        InfoPaneView pane;
        bool saveAndCancel;
    };
    const Case cases[] = {
        {1, InfoPaneView::VCard, false}, {3, InfoPaneView::VCard, true},  {3, InfoPaneView::None, false},
        {3, InfoPaneView::RoomInfo, true}, {2, InfoPaneView::VCard, false}, {3, InfoPaneView::VCard, true},
        {1, InfoPaneView::None, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " pane " << int(c.pane));
        card->setMode(c.mode);
        uiData.setInfoPaneView(c.pane, false);
        EXPECT_EQ(save->isVisible(), c.saveAndCancel);
        EXPECT_EQ(cancel->isVisible(), c.saveAndCancel);
        EXPECT_FALSE(import->isVisible());
    }

    QSignalSpy saves(card, &Utils::ContactCardData::saveDetails);
    QSignalSpy cancels(card, &Utils::ContactCardData::cancelEdit);
    save->trigger();
    cancel->trigger();
    import->trigger();
    EXPECT_EQ(saves.count(), 1);
    EXPECT_EQ(cancels.count(), 1);
}

// The session window's own commands: the participants pane shown and hidden (whatever pane was
// up), the in-call dial pad only while the session has a call, the window shown and hidden.
TEST(MenuItemConnections, SessionWindowCommands)
{
    SessionBar s;
    Utils::CommunicationSessionUiData& uiData = *s.f.uiData;
    MenuItem* view = s.item(ActionId::EViewParticipants);
    MenuItem* hide = s.item(ActionId::EHideParticipants);
    uiData.setInfoPaneView(InfoPaneView::VCard, false);
    view->trigger();
    EXPECT_EQ(uiData.infoPaneView(), InfoPaneView::RoomInfo);
    uiData.setInfoPaneView(InfoPaneView::VCard, false);
    hide->trigger();
    EXPECT_EQ(uiData.infoPaneView(), InfoPaneView::None);

    MenuItem* dialpad = s.item(ActionId::EShowInCallDialpad);
    EXPECT_FALSE(dialpad->isEnabled()) << "a chat has no call";
    s.f.core->setCallObject(new Ulm::MediaEngine::Call(5));
    EXPECT_TRUE(dialpad->isEnabled());
    EXPECT_FALSE(uiData.dialpadVisible());
    dialpad->trigger();
    EXPECT_TRUE(uiData.dialpadVisible());
    s.f.core->setCallObject(nullptr);
    EXPECT_FALSE(dialpad->isEnabled());

    QSignalSpy shows(&uiData, &Utils::CommunicationSessionUiData::showAndActivateWindow);
    QSignalSpy hides(&uiData, &Utils::CommunicationSessionUiData::hideWindow);
    s.item(ActionId::EShowCommsWindow)->trigger();
    s.item(ActionId::EOpenCommsTab)->trigger();
    s.item(ActionId::EHideCommsWindow)->trigger();
    ASSERT_EQ(shows.count(), 2);
    EXPECT_EQ(shows.at(0).at(0), QVariant(false));
    EXPECT_EQ(hides.count(), 1);

    // The item goes before the session's data: its setter goes with it, and the data stays whole.
    delete dialpad;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    uiData.setDialpadVisible(false);
    EXPECT_FALSE(uiData.dialpadVisible());
}

// A group meeting with Bob: a participant's entries as the participant's own store wires them.
struct Meeting : UiTest::SessionUiDataFixture {
    Meeting() : SessionUiDataFixture("tessel-menuitems-meeting")
    {
        bob = session->contactsManager()->putContact("4", "Bob Young", "bob@example.com");
    }
    ~Meeting()
    {
        uiData.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void build(bool vorra, bool uvs = false, Ulm::MediaEngine::Call* call = nullptr)
    {
        chat = new Ulm::Controllers::ChatInterface(2);
        chat->setRoomJid("room@conference.example.com");
        make(Session::Chat | Session::GroupChat | Session::Call, call, chat);
        core->setVorraSession(vorra);
        core->setUvsSession(uvs);
        core->changeSessionOwner(true);
        own = core->getParticipants()->addParticipant(session->contactsManager()->getOwnContact(), 1, true);
        own->setState(Participant::InChatState | Participant::InCallState);
        p = core->getParticipants()->addParticipant(bob.data(), 4);
        p->setState(Participant::InChatState | Participant::InCallState);
        p->setChatAffiliation(Participant::RoomMember);
        core->getParticipants()->setCallActionsHandler(&handler);
        uiData->participantActions()->setCallActionsHandler(&handler);
        store = new Utils::MenuActionStore(uiData->sessionActionsProvider(), uiData->participantActions(), core, false,
                                           nullptr, p);
    }
    MenuItem* item(int id) { return wired(*store, id); }

    Ulm::Contacts::ContactPtr bob;
    Ulm::Controllers::ChatInterface* chat = nullptr;
    Participant* own = nullptr;
    Participant* p = nullptr;
    Utils::MenuActionStore* store = nullptr;
    Ulm::Communications::CallActionsHandler handler;
};

// In a meeting room the mute entries follow the participant's mute state, the call and the
// user's ownership; outside rooms (and UVS meetings that are not offered) they never show.
// Promotion is not offered in rooms.
TEST(MenuItemConnections, ParticipantEntriesFollowMuteCallAndOwnership)
{
    Meeting m;
    m.build(true);
    MenuItem* mute = m.item(ActionId::EMuteParticipant);
    MenuItem* unmute = m.item(ActionId::EUnmuteParticipant);
    ASSERT_TRUE(mute && unmute);
    EXPECT_EQ(mute->property("participantids"), QVariant(QVariantList{4}));
    struct Step {
        const char* name;
        std::function<void()> act;
        bool mute;
        bool unmute;
    };
    const Step steps[] = {
        {"in the call, unmuted", [] {}, true, false},
        {"muted", [&] { m.p->setMuted(true); }, false, true},
        {"unmuted again", [&] { m.p->setMuted(false); }, true, false},
        {"out of the call", [&] { m.p->setState(Participant::InChatState); }, false, false},
        {"back in the call", [&] { m.p->setState(Participant::InChatState | Participant::InCallState); }, true, false},
        {"no longer the owner", [&] { m.core->changeSessionOwner(false); }, false, false},
        {"the owner again", [&] { m.core->changeSessionOwner(true); }, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(mute->isVisible(), step.mute);
        EXPECT_EQ(unmute->isVisible(), step.unmute);
    }
    mute->trigger();
    EXPECT_TRUE(m.handler.calls().contains("mute 4 0")) << m.handler.calls().join(", ").toStdString();
    EXPECT_FALSE(m.item(ActionId::EPromoteToModerator)->isVisible());
    EXPECT_FALSE(m.item(ActionId::EDemoteFromModerator)->isVisible());
    EXPECT_TRUE(m.item(ActionId::EPrivateChat)->isVisible()) << "a group session";

    // The conference entries of the session's menu bar.
    const struct {
        int id;
        const char* call;
    } conference[] = {{ActionId::ELockAudioConference, "lock 1"},
                      {ActionId::EUnlockAudioConference, "lock 0"},
                      {ActionId::EMuteAllParticipants, "mute 4 0"},
                      {ActionId::EUnmuteAllParticipants, "mute 4 1"}};
    for (const auto& c : conference) {
        const int before = m.handler.calls().count(c.call);
        wired(*m.uiData->menuBarHandler(), c.id)->trigger();
        EXPECT_EQ(m.handler.calls().count(c.call), before + 1) << c.call;
    }

    // Dismiss all: everyone but the user, from the room of the session's chat.
    m.item(ActionId::EDismissAllParticipants)->trigger();
    EXPECT_EQ(m.p->leaveReason(), int(Participant::LeaveKicked));
    EXPECT_EQ(m.own->leaveReason(), -1);

    // Send File follows the session's core action for files; it brings the window up, then
    // asks for the files (a group session picks them in its page).
    Ulm::Actions::Action* files = m.uiData->sessionActionsProvider()->getActionById(Ulm::Actions::Action::Id(11));
    ASSERT_NE(files, nullptr);
    files->setEnabled(false);
    MenuItem* sendFile = wired(*m.uiData->menuBarHandler(), ActionId::ESendFile);
    EXPECT_FALSE(sendFile->isEnabled());
    files->setEnabled(true);
    EXPECT_TRUE(sendFile->isEnabled());
    QList<QByteArray> order;
    QObject::connect(m.uiData.get(), &Utils::CommunicationSessionUiData::showAndActivateWindow, m.uiData.get(),
                     [&order] { order << "window"; });
    QObject::connect(m.uiData.get(), &Utils::CommunicationSessionUiData::openFileSelectionDialog, m.uiData.get(),
                     [&order] { order << "files"; });
    sendFile->trigger();
    EXPECT_EQ(order, (QList<QByteArray>{"window", "files"}));

    // The session ends while its menus are open: the entries that read it do nothing.
    MenuItem* dismissAll = wired(*m.uiData->menuBarHandler(), ActionId::EDismissAllParticipants);
    MenuItem* dialpad = wired(*m.uiData->menuBarHandler(), ActionId::EShowInCallDialpad);
    MenuItem* lock = wired(*m.uiData->menuBarHandler(), ActionId::ELockAudioConference);
    const QStringList handled = m.handler.calls();
    delete m.core;
    m.core = nullptr;
    dismissAll->trigger();
    dialpad->trigger();
    lock->trigger();
    EXPECT_TRUE(m.handler.calls().mid(handled.size()).contains("lock 1")) << "the conference's own handler still acts";

    struct Kind {
        const char* name;
        bool uvs;
        bool config495;
        bool ucaas;
        bool offered;
    };
    const Kind kinds[] = {
        {"a plain group call", false, true, false, false},
        {"a UVS meeting, offered", true, true, false, true},
        {"a UVS meeting, value 495 off", true, false, false, false},
        {"a UVS meeting in the UCaaS edition", true, true, true, false},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        Meeting other;
        other.session->config()->setValue(495, k.config495);
        Ulm::Setting::Settings::setUCaaSVariant(k.ucaas);
        other.build(false, k.uvs);
        if (Ulm::Actions::Provider* provider = other.uiData->sessionActionsProvider())
            provider->setConfig(other.session->config());
        MenuItem* otherMute = other.item(ActionId::EMuteParticipant);
        EXPECT_EQ(otherMute->isVisible(), k.offered);
        EXPECT_TRUE(other.item(ActionId::EPromoteToModerator)->isVisible());
        Ulm::Setting::Settings::setUCaaSVariant(false);
    }
}

// The user's own mute in a conference is the tone sequence "*1" on the session's call, sent once
// when a participant menu, "Unmute All" or the menu bar's mute toggle on the own entry changes it;
// without a call nothing is sent and nothing fails.
TEST(MenuItemConnections, TheUsersOwnMuteSendsStarOneOnTheSessionsCall)
{
    using PMA = Utils::Actions::ParticipantMenuActions;
    struct Case {
        const char* name;
        bool withCall;
        bool ownMuted;
        std::function<void(Meeting&)> choose;
        QStringList handlerCalls;
        int tones;
    };
    // A participant-menu entry on the given participants, as the menu's own QAction calls it.
    auto entry = [](Meeting& m, QList<int> ids, void (PMA::*slot)()) {
        QAction action;
        QVariantList list;
        for (int id : ids)
            list << id;
        action.setProperty("participantids", list);
        QObject::connect(&action, &QAction::triggered, m.uiData->participantActions(), slot);
        action.trigger();
    };
    const Case cases[] = {
        {"own row Mute while unmuted", true, false, [&](Meeting& m) { entry(m, {1}, &PMA::muteTriggered); }, {}, 1},
        {"own row Unmute while muted", true, true, [&](Meeting& m) { entry(m, {1}, &PMA::unmuteTriggered); }, {}, 1},
        {"own row Mute while muted", true, true, [&](Meeting& m) { entry(m, {1}, &PMA::muteTriggered); }, {}, 0},
        {"Unmute All while muted", true, true,
         [](Meeting& m) { wired(*m.uiData->menuBarHandler(), ActionId::EUnmuteAllParticipants)->trigger(); },
         {"mute 4 1"}, 1},
        {"the menu bar's mute toggle on the own entry", true, false,
         [](Meeting& m) {
             Utils::MenuActionStore own(m.uiData->sessionActionsProvider(), m.uiData->participantActions(), m.core,
                                        false, nullptr, m.own);
             wired(own, ActionId::EMuteParticipant)->trigger();
         },
         {}, 1},
        {"no call", false, false, [&](Meeting& m) { entry(m, {1}, &PMA::muteTriggered); }, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Meeting m;
        QPointer<Ulm::MediaEngine::Call> call = c.withCall ? new Ulm::MediaEngine::Call(7) : nullptr;
        m.build(true, false, call);
        m.own->setMuted(c.ownMuted);
        UiTest::LogCapture log;
        c.choose(m);
        QCoreApplication::processEvents();
        EXPECT_EQ(m.handler.calls(), c.handlerCalls);
        if (call)
            EXPECT_EQ(call->operations().count("appendDTMFSequence *1"), c.tones) << call->operations().join(", ").toStdString();
        EXPECT_EQ(log.lines(QtCriticalMsg), QStringList());
    }
}

// The user's own mute entry says what it does: it names the conference's own mute ("*1") and is
// checked while the conference has the user muted; it leaves the microphone alone.
TEST(MenuItemConnections, TheUsersOwnMuteEntryNamesTheConferenceMuteAndShowsItsState)
{
    Meeting m;
    QPointer<Ulm::MediaEngine::Call> call = new Ulm::MediaEngine::Call(7);
    m.build(true, false, call);
    Utils::MenuActionStore own(m.uiData->sessionActionsProvider(), m.uiData->participantActions(), m.core, false,
                               nullptr, m.own);
    MenuItem* mute = wired(own, ActionId::EMuteParticipant);
    MenuItem* unmute = wired(own, ActionId::EUnmuteParticipant);
    ASSERT_NE(mute, nullptr);
    ASSERT_NE(unmute, nullptr);
    EXPECT_EQ(mute->text(), QStringLiteral("Mute Me in the Conference (*1)"));
    EXPECT_EQ(unmute->text(), QStringLiteral("Unmute Me in the Conference (*1)"));
    EXPECT_TRUE(mute->isCheckable());
    EXPECT_FALSE(mute->isChecked());
    m.own->setMuted(true);
    EXPECT_TRUE(mute->isChecked());
    EXPECT_TRUE(unmute->isChecked());
    m.own->setMuted(false);
    mute->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(call);
    EXPECT_EQ(call->operations().count("appendDTMFSequence *1"), 1);
    EXPECT_FALSE(call->isMicrophoneMuted()) << "the microphone is the calling window's Mute";

    // Another participant's entries keep their texts and are no check boxes.
    Utils::MenuActionStore other(m.uiData->sessionActionsProvider(), m.uiData->participantActions(), m.core, false,
                                 nullptr, m.p);
    MenuItem* otherMute = wired(other, ActionId::EMuteParticipant);
    ASSERT_NE(otherMute, nullptr);
    EXPECT_EQ(otherMute->text(), QStringLiteral("Mute Participant"));
    EXPECT_FALSE(otherMute->isCheckable());
}

// The Edit entries of a session's menu bar follow the session's own text-field handler: enabled
// while a field with a selection is its context, and Copy copies that selection.
TEST(MenuItemConnections, EditEntriesFollowTheSessionsTextFieldHandler)
{
    SessionBar s;
    Utils::TextFieldActionsHandler* handler = s.f.uiData->textFieldActionsHandler();
    ASSERT_NE(handler, nullptr);
    MenuItem* copy = s.item(ActionId::ECopy);
    MenuItem* cut = s.item(ActionId::ECut);
    MenuItem* selectAll = s.item(ActionId::ESelectAll);
    ASSERT_TRUE(copy && cut && selectAll);
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(selectAll->isEnabled());

    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick 2.15\nTextEdit { text: \"hello world\" }", QUrl());
    std::unique_ptr<QObject> field(component.create());
    ASSERT_TRUE(field) << component.errorString().toStdString();
    QMetaObject::invokeMethod(field.get(), "select", Q_ARG(int, 6), Q_ARG(int, 11));
    handler->setEnabled(true, field.get());
    EXPECT_TRUE(copy->isEnabled());
    EXPECT_TRUE(cut->isEnabled());
    EXPECT_TRUE(selectAll->isEnabled());

    QGuiApplication::clipboard()->setText(QString());
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "world");

    handler->setEnabled(false, field.get());
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_FALSE(selectAll->isEnabled());
}

// "Add to Contacts" in a session's menu bar adds the session's directory contact once, through the
// contact card (which asks for no synchronisation of its own), and not a second time through the
// core action the contact entries are bound to.
TEST(MenuItemConnections, AddToContactsFromTheSessionsMenuBarAddsOnce)
{
    UiTest::SessionUiDataFixture f{"tessel-menuitems-add"};
    auto found = QSharedPointer<Ulm::Contacts::Contact>::create(QStringLiteral("dir-1"));
    found->setNames(QStringLiteral("Dana"), QString(), QStringLiteral("Reed"), QStringLiteral("Dana Reed"));
    found->setAddress(QStringLiteral("dana@example.org"));
    found->setOrigins(true, false);
    found->setAcceptedIds({20});
    f.contact = found;
    // The directory offers no synchronisation: the card adds at once.
    f.session->searchController()->setContactSyncPossible(false);
    f.make(Session::Chat);
    MenuItem* add = f.uiData->menuBarHandler()->findMenuItem(ActionId::EAddContact);
    ASSERT_NE(add, nullptr);
    UiTest::LogCapture log;
    add->trigger();
    // A second add would follow on the next turns of the event loop.
    EXPECT_TRUE(QTest::qWaitFor([&] { return log.countStart(QtInfoMsg, "Adding manually: ") > 0; }, 10000));
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(log.countStart(QtInfoMsg, "Adding manually: "), 1) << log.lines(QtInfoMsg).join("\n").toStdString();
    EXPECT_EQ(f.session->contactsManager()->calls().filter("addContact dir-1").size(), 1);
}

// The update check: shown by configuration values 216 and 219 (at first also in the Convocat
// edition), again at every new configuration; disabled while calls or a share are under way,
// the last report winning; choosing it fetches the configuration.
TEST(MenuItemConnections, CheckForUpdatesFollowsConfigurationCallsAndShares)
{
    struct Case {
        const char* name;
        bool convocat;
        bool configurationManager;
        bool shownAtFirst;
        bool shownAfterUpdate;
    };
    const Case cases[] = {
        {"allowed", false, true, true, false},
        {"Convocat edition", true, true, true, false},
        {"without a configuration manager", false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session's own menu bar wires its entry too: the session is as the case says from
        // the start.
        UiTest::SessionUiDataFixture f{"tessel-menuitems-updates"};
        Ulm::Sessions::SessionManagerBase& session = *f.session;
        session.config()->setValue(216, !c.convocat);
        session.config()->setValue(219, !c.convocat);
        session.setHasConfigurationManager(c.configurationManager);
        f.make(Session::Chat);
        Ulm::Setting::Settings::setConvocatVariant(c.convocat);
        MenuItem* check = wired(*f.uiData->menuBarHandler(), ActionId::ECheckForUpdates);
        Ulm::Setting::Settings::setConvocatVariant(false);
        EXPECT_EQ(check->isVisible(), c.shownAtFirst);
        EXPECT_TRUE(check->isEnabled());

        session.config()->setValue(216, false);
        session.config()->setValue(219, false);
        session.announceConfigUpdated();
        EXPECT_EQ(check->isVisible(), c.shownAfterUpdate);
        session.config()->setValue(216, true);
        session.config()->setValue(219, true);
        session.announceConfigUpdated();
        EXPECT_TRUE(check->isVisible());

        session.announceActiveCalls(true);
        EXPECT_FALSE(check->isEnabled());
        session.announceShareState(false);
        EXPECT_TRUE(check->isEnabled()) << "the last report wins";
        session.announceShareState(true);
        EXPECT_FALSE(check->isEnabled());
        session.announceShareState(false);
        EXPECT_TRUE(check->isEnabled());

        check->trigger();
        EXPECT_EQ(session.calls().count("fetchConfigTriggeredByMenu"), 1);
    }
}

// Exit and Sign Out close the windows their menus belong to: the application's actions run only
// after the emission of the entry has returned, from the event loop.
TEST(MenuItemConnections, QuitAndSignOutActAfterTheEventLoopTurns)
{
    Providers::MenuActionProvider actions;
    Utils::MenuBarLayout layout(kWindow);
    Utils::MenuBarHandler store(layout, &actions, nullptr, nullptr);
    const struct {
        int id;
        Providers::MenuActionId::Value action;
    } cases[] = {{ActionId::EQuit, Providers::MenuActionId::ActionQuit},
                 {ActionId::ESignOut, Providers::MenuActionId::ActionSignOut}};
    for (const auto& c : cases) {
        SCOPED_TRACE(idText(c.id));
        QAction* action = actions.getAction(c.action);
        ASSERT_NE(action, nullptr);
        QSignalSpy triggered(action, &QAction::triggered);
        wired(store, c.id)->trigger();
        EXPECT_EQ(triggered.count(), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(triggered.count(), 1);
    }
}

// The main window's popup-menu wiring without the session's history: the window's own entries
// are connected, the four clearing entries are not, each said once.
TEST(MenuItemConnections, MainWindowWithoutHistoryLeavesOutOnlyTheClearingEntries)
{
    auto client = std::make_unique<Ulm::Client>(nullptr, nullptr);
    client->setConfig(std::make_unique<Ulm::Configuration::Config>());
    UiTest::LogCapture log;
    auto window = std::make_unique<QML::MainWindow>(client.get(), nullptr, nullptr, nullptr, nullptr, false);
    ASSERT_EQ(window->getTimeline(), nullptr);
    // The menu handler's four clearing entries, one line each, one after the other.
    const QStringList lines = log.lines(QtCriticalMsg);
    const QString nullTimeline = "(m_TimelineModel)" + kNullReceiver;
    int run = 0;
    int longestRun = 0;
    for (const QString& line : lines) {
        run = line.endsWith(nullTimeline) ? run + 1 : 0;
        longestRun = qMax(longestRun, run);
    }
    EXPECT_EQ(longestRun, 4);
    EXPECT_FALSE(log.containsStart(QtCriticalMsg, "QObject::connect( (m_MenuHandler)"));
    // The window's own entries still arrive.
    QSignalSpy avatar(window.get(), &QML::MainWindow::changeAvatar);
    QSignalSpy vorra(window.get(), &QML::MainWindow::startVorra);
    emit window->menuHandler()->changeAvatarTriggered();
    emit window->menuHandler()->startVorra();
    emit window->menuHandler()->clearMissedCalls();
    EXPECT_EQ(avatar.count(), 1);
    ASSERT_EQ(vorra.count(), 1);
    EXPECT_EQ(vorra.at(0).at(0), QVariant(QString()));
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Exit from a session window's menu bar, in a process of its own with its own home: the entry
// reaches the application's Exit action, which signs out and quits; the event loop ends with 0.
// Before that, the Convocat edition's Exit starts the core's update instead of quitting.
TEST(MenuItemConnections, ExitFromASessionsMenuBarQuitsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            QStringList failures;
            auto* app = qobject_cast<TesselApplication*>(QCoreApplication::instance());
            Ulm::Client::setInitializeResult(true);
            UiTest::check(failures, app->initialize(), "initialize");
            Ulm::Sessions::SessionManagerBase* session = app->client()->openSession(Ulm::Sessions::SessionParts());
            if (!session)
                UiTest::finish(failures << "session", "");
            Session* chat = session->commsSessionController()->startSession(
                    session->contactsManager()->putContact(QStringLiteral("ann"), QStringLiteral("Ann"), QString()),
                    Session::Chat, false, 0, nullptr);
            Utils::CommunicationsWindowManager* windows = app->commWindowManager();
            Utils::CommunicationSessionUiData* uiData = windows && chat ? windows->getUiDataForSession(chat) : nullptr;
            MenuItem* exit = uiData ? uiData->menuBarHandler()->findMenuItem(ActionId::EQuit) : nullptr;
            if (!exit)
                UiTest::finish(failures << "no Exit entry in the session's menu bar", "");
            QSignalSpy quitting(app, &Application::quitting);

            // The Convocat edition's Exit updates instead when the core has an update.
            auto* updates = new Ulm::VersionUpdateControl::VersionUpdateHandler(session);
            session->setVersionUpdateHandler(updates);
            updates->setUpdateAvailable(true);
            Ulm::Setting::Settings::setConvocatVariant(true);
            auto* model = new MenuModel(uiData->menuBarHandler(), kWindow);
            uiData->menuBarHandler()->populateMenu(model, entry(ActionId::EQuit));
            model->getItemAt(0)->trigger();
            UiTest::check(failures, updates->updateChecks().isEmpty(), "no update before the event loop turns");
            QCoreApplication::processEvents();
            UiTest::check(failures, updates->updateChecks() == QStringList{"0 0 1"}, "the update check started");
            UiTest::check(failures, quitting.isEmpty(), "updating, not quitting");
            Ulm::Setting::Settings::setConvocatVariant(false);
            updates->setUpdateAvailable(false);

            exit->trigger();
            UiTest::check(failures, quitting.isEmpty(), "nothing before the event loop turns");
            // Bounded: a program that does not quit ends the loop with 7.
            QTimer::singleShot(20000, app, [] { QCoreApplication::exit(7); });
            const int code = QCoreApplication::exec();
            UiTest::check(failures, code == 0, QStringLiteral("event loop ended with %1").arg(code));
            UiTest::check(failures, quitting.count() == 1, "quitting once");
            UiTest::check(failures, app->client()->getLoginHandler()->actionQuitCalls().size() == 1,
                          "the core's quit once");
            UiTest::finish(failures, "exit from the menu bar checked");
        },
        ::testing::ExitedWithCode(0), "exit from the menu bar checked");
}
} // namespace
