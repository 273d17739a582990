// The menu action store and the menu bar handler: models built from layouts, the registry and its
// texts after a language change, the window items of stores with and without a window, the call
// pull row, volume limits, and items that die before their store.
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SubSession.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionUiDataFixture.h"
#include "ui/pc/Providers/MenuActionId.h"
#include "ui/pc/Providers/MenuActionProvider.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/Functor.h"
#include "ui/pc/Utils/Menu/CommsActionsHandler.h"
#include "ui/pc/Utils/Menu/ContactActionsHandler.h"
#include "ui/pc/Utils/Menu/MenuAdapter.h"
#include "ui/pc/Utils/Menu/MenuActionStore.h"
#include "ui/pc/Utils/Menu/MenuBarHandler.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/SessionStateWatcherEnabler.h"
#include "ui/pc/Utils/MenuBar/ActionGroupId.h"
#include "ui/pc/Utils/MenuBar/ActionId.h"
#include "ui/pc/Utils/MenuBar/MenuBarLayout.h"
#include "ui/pc/Utils/MenuBar/MenuId.h"
#include "ui/pc/Utils/MenuBar/TextId.h"
#include "ui/pc/libqml/components/CommunicationsWindow.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QAction>
#include <QMenuBar>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Utils::MenuBarLayout;
using Utils::Menu::MenuItem;
using Utils::Menu::MenuModel;
using namespace Utils::MenuBar;
using Item = MenuBarLayout::Item;
using Session = Ulm::Controllers::CommunicationSession;

// Shared context for the layouts and hand-made items. The main window test also builds its items
// with it and gives only its model another context.
constexpr WindowContext::Value kWindow = WindowContext::ECommsWindow;

// Children are appended in the order given, and a child may itself be a menu, so nested calls
// write out a whole tree. With no children the result is an empty menu, which the layout test uses
// for View.
Item menu(int id, std::initializer_list<Item> children = {})
{
    Item item(kWindow, ItemType::EMenu, id);
    for (const Item& child : children)
        item.appendSubItem(child);
    return item;
}
Item bar(int id)
{
    return Item(kWindow, ItemType::EMenuBarAction, id);
}
Item separator()
{
    // Separators share this one id, so no lookup by id can tell two of them apart. The tests check
    // them by their row in a model.
    return Item(kWindow, ItemType::ESeparator, Item::kSeparatorId);
}

// Turns a model into one comparable list, so a single check covers the number of rows, their order
// and their texts. Visibility is not looked at: a hidden row is listed like any other, and the
// tests check isVisible() separately.
QStringList texts(const MenuModel* model)
{
    QStringList result;
    for (int i = 0; i < model->count(); ++i)
        result << (model->getItemAt(i)->isSeparator() ? QStringLiteral("-") : model->getItemAt(i)->text());
    return result;
}

// sendEvent() delivers at once, so callers can check texts on the next line without running the
// event loop. It does not take the event over, which is why one on the stack will do. Only the
// given object is addressed, unlike with an installed translator.
void sendLanguageChange(QObject* object)
{
    QEvent event(QEvent::LanguageChange);
    QCoreApplication::sendEvent(object, &event);
}

// The session's menu bar, made by the session's UI data (fixture: Ann Lee's session).
struct SessionBar {
    explicit SessionBar(uint state = Session::Chat)
    {
        // The setting has to be in the configuration before make() builds the UI data, since the
        // bar tested here comes from that data.
        f.session->config()->setValue(125, true);
        f.make(state);
    }
    Utils::MenuBarHandler* bar() const { return f.uiData->menuBarHandler(); }
    // Gives null for an id that has no registered item, so tests assert the pointer before relying
    // on it where an entry might be absent.
    MenuItem* item(int id) const { return bar()->findMenuItem(id); }

    UiTest::SessionUiDataFixture f{"tessel-menustore"};
};

// A layout of four top menus and a stray entry: the tree follows the layout, the menus without
// a plain entry are voted out (the conversations menu stays for its separator), the stray entry is
// skipped, and a second build changes nothing.
TEST(MenuBarHandler, BuildsTheModelTreeOfALayout)
{
    MenuBarLayout layout(kWindow);
    layout.appendItem(menu(MenuId::EEdit, {bar(ActionId::ECut), separator(), bar(ActionId::ECopy)}));
    // A plain entry at the top level, where only menus are accepted. The build logs it and goes on
    // with the next entry, so five of the six layout entries become top menus and Quit is never
    // registered.
    layout.appendItem(bar(ActionId::EQuit));
    layout.appendItem(menu(MenuId::EConversations, {separator()}));
    // Same content as the conversations menu above, a lone separator, but a different outcome:
    // Help ends up hidden while conversations stays visible. The pair pins that exception down.
    layout.appendItem(menu(MenuId::EHelp, {separator()}));
    layout.appendItem(menu(MenuId::EView));
    // Calls has no plain entry of its own, only a sub-menu that holds one. It must still count as
    // filled, so it is expected to be visible.
    layout.appendItem(menu(MenuId::ECalls, {menu(MenuId::EVoiceMail, {bar(ActionId::EShowVoiceMails)})}));

    UiTest::LogCapture log;
    Utils::MenuBarHandler handler(layout, nullptr, nullptr, nullptr);
    EXPECT_EQ(handler.traceScopeName(), QStringLiteral("MenuBarHandler"));
    EXPECT_EQ(handler.traceLoggerName(), QStringLiteral("AppLogger"));
    // The constructor only receives the layout; this call makes the items. The null provider,
    // session and further parts are enough here because the layout names nothing that needs them.
    handler.createActions(nullptr);
    MenuModel* top = handler.menuModel();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(texts(top), (QStringList{"&Edit", "C&ommunications", "&Help", "&View", "C&alls"}));
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "layoutItem.getType() == MenuBar::ItemType::EMenu failed. continue"));
    EXPECT_EQ(handler.findMenuItem(ActionId::EQuit), nullptr);

    const struct {
        int id;
        bool visible;
    } menus[] = {{MenuId::EEdit, true}, {MenuId::EConversations, true}, {MenuId::EHelp, false},
                 {MenuId::EView, false}, {MenuId::ECalls, true}};
    // Hidden menus stay in the model and in the registry, so findMenuItem() can be dereferenced
    // for all five ids.
    for (const auto& m : menus)
        EXPECT_EQ(handler.findMenuItem(m.id)->isVisible(), m.visible) << m.id;

    MenuModel* edit = handler.findMenuItem(MenuId::EEdit)->menuModel();
    EXPECT_EQ(texts(edit), (QStringList{"&Cut", "-", "C&opy"}));
    // Compares pointers, not texts: the row in the model and the registered item must be one
    // object, or votes cast through the registry would not reach the row on display.
    EXPECT_EQ(edit->getItemAt(0), handler.findMenuItem(ActionId::ECut));
    MenuModel* voiceMail = handler.findMenuItem(MenuId::EVoiceMail)->menuModel();
    EXPECT_EQ(texts(voiceMail), QStringList{"&Show Voicemail"});
    EXPECT_EQ(handler.findMenuItem(MenuId::ECalls)->menuModel()->getItemAt(0), handler.findMenuItem(MenuId::EVoiceMail));

    log.clear();
    // The check on the already filled item list makes this call return early. Without it the top
    // model would grow from 5 rows to 10.
    handler.createActions(nullptr);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "m_MenuItems.isEmpty() failed. Returning from failed assertion"));
    EXPECT_EQ(top->count(), 5);
}

// Layouts that name ids no table knows, or one id twice: the unknown ids are logged and make no
// text; the later of two items with one id is the registered one, and only it is retranslated.
TEST(MenuActionStore, UnknownAndDuplicateIds)
{
    Utils::MenuActionStore store;
    MenuModel model(nullptr, kWindow);
    UiTest::LogCapture log;
    // An unknown id on a menu-bar action still yields a row, only with an empty text. That row
    // stays at index 0 for the rest of the test.
    store.populateMenu(&model, bar(250));
    EXPECT_TRUE(log.contains(QtCriticalMsg, "invalid id: Value::250"));
    EXPECT_TRUE(log.contains(QtCriticalMsg, "false failed"));
    ASSERT_EQ(model.count(), 1);
    EXPECT_EQ(model.getItemAt(0)->text(), QString());
    log.clear();
    // Unlike the unknown action above, an unknown group or an invalid type adds no row, so the
    // count stays at 1. The log was cleared first, so the single message about id 250 belongs to
    // the group.
    store.populateMenu(&model, Item(kWindow, ItemType::EActionGroup, 250));
    store.populateMenu(&model, Item(kWindow, ItemType::EInvalid, 0));
    EXPECT_EQ(log.count(QtCriticalMsg, "invalid id: Value::250"), 1);
    EXPECT_TRUE(log.contains(QtCriticalMsg, "invalid type: Value::EInvalid"));
    EXPECT_EQ(model.count(), 1);

    store.populateMenu(&model, bar(ActionId::ECopy));
    store.populateMenu(&model, bar(ActionId::ECopy));
    ASSERT_EQ(model.count(), 3);
    // Row 0 is the item with the unknown id, so the two Copy items sit at rows 1 and 2.
    MenuItem* first = model.getItemAt(1);
    MenuItem* second = model.getItemAt(2);
    EXPECT_EQ(store.findMenuItem(ActionId::ECopy), second);
    EXPECT_EQ(store.getMenuItem(ActionId::ECopy), second);
    // Both routes lead to the same voter: asking the store by id and asking the registered item
    // itself, with the same context object.
    EXPECT_EQ(store.getVoterObject(ActionId::ECopy, &model), static_cast<QObject*>(second->getCreateVoter(&model)));
    // Both items get a text that no translation produces, so the check after the language change
    // shows which of them was written again.
    first->setText(QStringLiteral("stale"));
    second->setText(QStringLiteral("stale"));
    sendLanguageChange(&store);
    EXPECT_EQ(first->text(), QStringLiteral("stale"));
    EXPECT_EQ(second->text(), QStringLiteral("C&opy"));

    // Voters: one per context object, and each has a say.
    QObject pageA;
    QObject pageB;
    QObject* voterA = store.getVoterObject(ActionId::ECopy, &pageA);
    ASSERT_NE(voterA, nullptr);
    EXPECT_EQ(store.getVoterObject(ActionId::ECopy, &pageA), voterA);
    QObject* voterB = store.getVoterObject(ActionId::ECopy, &pageB);
    EXPECT_NE(voterB, voterA);
    // One vote against is enough to hide the item, though the voters of the other contexts have
    // not objected.
    voterA->setProperty("visible", false);
    EXPECT_FALSE(second->isVisible());
    // Voter A takes its objection back before voter B votes on the other property. The item is
    // then disabled but visible, which shows that the two properties are voted on separately.
    voterA->setProperty("visible", true);
    voterB->setProperty("enabled", false);
    EXPECT_FALSE(second->isEnabled());
    EXPECT_TRUE(second->isVisible());
    // An id without a registered item gives null and creates no voter, so callers must be ready
    // for that.
    EXPECT_EQ(store.getVoterObject(4242, &pageA), nullptr);
}

// The session's own bar in German and back: menu, menu-bar and core action items take the new
// texts; items whose text comes from elsewhere keep theirs.
TEST(MenuActionStore, LanguageChangeRetranslatesTheBar)
{
    SessionBar s;
    MenuItem* calls = s.item(MenuId::ECalls);
    MenuItem* copy = s.item(ActionId::ECopy);
    MenuItem* audio = s.item(4);
    MenuItem* caption = s.item(TextId::EParticipants);
    ASSERT_TRUE(calls && copy && audio && caption);
    ASSERT_EQ(audio->text(), QStringLiteral("Audio Ca&ll"));
    // This text is set by hand, so the store has no source to fetch it from again. It must survive
    // the switch to German unchanged.
    caption->setText(QStringLiteral("Participants"));
    // Counts changes rather than just comparing texts: each switch of language may emit
    // textChanged once, so the count is 1 after German and 2 after the return to English.
    QSignalSpy copyTexts(copy, &MenuItem::textChanged);

    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/translations/ui_de.qm")));
    QCoreApplication::installTranslator(&german);
    // Lets events posted because of the new translator arrive before the texts are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(calls->text(), QStringLiteral("&Anrufe"));
    EXPECT_EQ(copy->text(), QStringLiteral("K&opieren"));
    EXPECT_EQ(audio->text(), QStringLiteral("Audioan&ruf"));
    EXPECT_EQ(s.item(MenuId::EEdit)->text(), QStringLiteral("&Bearbeiten"));
    EXPECT_EQ(s.item(MenuId::EHelp)->text(), QStringLiteral("&Help")) << "no translation: the English text";
    EXPECT_EQ(caption->text(), QStringLiteral("Participants"));
    EXPECT_EQ(copyTexts.count(), 1);
    // The ellipsis counts towards the limit: ten characters cut to 5 leave four letters and the
    // ellipsis.
    EXPECT_EQ(Utils::MenuBarHandler::elideText(QStringLiteral("abcdefghij"), 5, 0), QStringLiteral("abcd…"));

    // Takes the texts back to English for the second half of the test, and keeps later tests in
    // this process from running in German.
    QCoreApplication::removeTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls->text(), QStringLiteral("C&alls"));
    EXPECT_EQ(copy->text(), QStringLiteral("C&opy"));
    EXPECT_EQ(audio->text(), QStringLiteral("Audio Ca&ll"));
    EXPECT_EQ(copyTexts.count(), 2);
}

// The session's bar mirrored into a native menu bar: one menu per top menu, in order, whose texts
// follow a language change.
TEST(MenuBarHandler, NativeBarFollowsTheSessionBar)
{
    SessionBar s;
    QMenuBar nativeBar;
    auto* adapter = new Utils::Menu::MenuAdapter(s.bar()->menuModel(), &nativeBar, WindowContext::ECommsWindow);
    Q_UNUSED(adapter)
    QStringList titles;
    for (QAction* action : nativeBar.actions())
        titles << action->text();
    EXPECT_EQ(titles, texts(s.bar()->menuModel()));
    // The action is fetched once and kept across both language changes, so the checks below show
    // that the existing action gets the new text and is not replaced by another.
    QAction* calls = nativeBar.actions().at(2);
    ASSERT_NE(calls->menu(), nullptr);
    EXPECT_EQ(calls->text(), QStringLiteral("C&alls"));

    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/translations/ui_de.qm")));
    QCoreApplication::installTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls->text(), QStringLiteral("&Anrufe"));
    QCoreApplication::removeTranslator(&german);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls->text(), QStringLiteral("C&alls"));
}

// Two embedded layouts of one context in one store: both add their items, one handler serves.
TEST(MenuBarHandler, OneDynamicHandlerPerEmbeddedContext)
{
    SessionBar s;
    // Counts afresh at each call. The bar's own layout has already brought one handler, so the
    // starting value is 1 and not 0.
    auto handlers = [&] { return s.bar()->findChildren<Utils::CommsActionsHandler*>().size(); };
    ASSERT_EQ(handlers(), 1);
    MenuModel extra(nullptr, kWindow);
    s.bar()->populateMenu(&extra, Item(kWindow, ItemType::ELayout, Context::ECommsActions));
    s.bar()->populateMenu(&extra, Item(kWindow, ItemType::ELayout, Context::ECommsActions));
    // The same embedded layout is added twice and gives four rows each time. Items are repeated
    // per use; only the handler is shared.
    EXPECT_EQ(extra.count(), 8);
    EXPECT_EQ(handlers(), 1);
    // The embedded items replaced the bar's own in the registry.
    EXPECT_EQ(s.bar()->findMenuItem(4), extra.getItemAt(5));
}

// The contact editing context embedded in a bar: its contact actions handler is made once per
// store, and a store without the core's actions says so and still builds what follows.
TEST(MenuBarHandler, ContactEditingContextGetsItsHandler)
{
    SessionBar s;
    // Takes the store as an argument because the test counts for the session's bar and for a plain
    // store. Only direct children count, so a handler nested deeper would not be mistaken for the
    // store's own.
    auto handlers = [](const QObject* store) {
        return store->findChildren<Utils::ContactActionsHandler*>(QString(), Qt::FindDirectChildrenOnly).size();
    };
    // The bar may already hold such handlers from its own layout, so the later checks are relative
    // to this number.
    const int before = handlers(s.bar());
    MenuModel extra(nullptr, kWindow);
    UiTest::LogCapture log;
    s.bar()->populateMenu(&extra, Item(kWindow, ItemType::ELayout, Context::EContactsEditActions));
    EXPECT_EQ(handlers(s.bar()), before + 1);
    s.bar()->populateMenu(&extra, Item(kWindow, ItemType::ELayout, Context::EContactsEditActions));
    EXPECT_EQ(handlers(s.bar()), before + 1) << "one handler per context";
    // The bar can supply the core's actions, so nothing is logged so far. The log is not cleared
    // afterwards: the one message counted further down can only come from the plain store.
    EXPECT_EQ(log.count(QtCriticalMsg, "actionStore.getActionsProvider() failed"), 0);
    // The user's groups change: the handler follows them without harm.
    s.f.session->contactsManager()->putGroup(5, QStringLiteral("Team"));

    Utils::MenuActionStore plain;
    MenuModel menu(nullptr, kWindow);
    plain.populateMenu(&menu, Item(kWindow, ItemType::ELayout, Context::EContactsEditActions));
    plain.populateMenu(&menu, bar(ActionId::ECopy));
    EXPECT_EQ(log.count(QtCriticalMsg, "actionStore.getActionsProvider() failed"), 1);
    // The handler is made even though the core's actions are missing. What is missing are the
    // rows: the layout adds none, so Copy ends up alone at row 0.
    EXPECT_EQ(handlers(&plain), 1);
    ASSERT_EQ(menu.count(), 1);
    EXPECT_EQ(menu.getItemAt(0)->text(), QStringLiteral("C&opy"));
}

// The session's contact entries show only while the session has a single contact.
TEST(MenuBarHandler, SessionContactEntriesFollowTheContact)
{
    SessionBar s;
    ASSERT_NE(s.item(8), nullptr);
    // The entries are bound to the core's actions for the contact: the contact offers two.
    s.f.contact->setAcceptedIds({8, 18});
    // The accepted ids are set first and then announced by hand, so that the entries work out
    // their visibility from the new ids.
    emit s.f.contact->actionsChanged();
    EXPECT_TRUE(s.item(8)->isVisible());
    EXPECT_TRUE(s.item(MenuId::EProfile)->isVisible());
    // The accepted ids stay as they were, so only the added group chat state can be what hides the
    // entries. The signal has to follow the new state, because it is what makes them look again.
    s.f.core->setInitialState(Session::Chat | Session::GroupChat);
    emit s.f.core->stateChanged();
    EXPECT_FALSE(s.item(8)->isVisible());
    EXPECT_FALSE(s.item(MenuId::EProfile)->isVisible());
}

// Without a window the window items are disabled and do nothing; "Always on Top" is checkable and
// hidden. Zoom keeps one functor however often it is wired, and acts on the window of the moment.
TEST(MenuActionStore, WindowItemsWithoutAndWithAPlainWindow)
{
    const ActionId::Value ids[] = {ActionId::EMinimize,  ActionId::EZoom,          ActionId::EShowCVCommsWindow,
                                   ActionId::EClose,     ActionId::ECloseTab,      ActionId::ESelectNextTab,
                                   ActionId::ESelectPreviousTab, ActionId::EAlwaysOnTop};
    Utils::MenuActionStore store;
    MenuModel model(nullptr, kWindow);
    UiTest::LogCapture log;
    for (ActionId::Value id : ids) {
        // Creating registers the item in the store, adding puts it into the model, and connecting
        // then wires it for its id. Connecting is a step of its own, which lets the second half of
        // the test repeat it.
        MenuItem* item = model.addMenuItem(store.createMenuItem(bar(id), &model));
        store.connectWindowMenuItem(item, id);
        if (id == ActionId::EAlwaysOnTop) {
            EXPECT_TRUE(item->isCheckable());
            EXPECT_FALSE(item->isVisible());
        } else {
            EXPECT_FALSE(item->isEnabled()) << id;
        }
    }
    MenuItem* zoom = store.findMenuItem(ActionId::EZoom);
    // Triggering a disabled item without a window must do nothing, and must not wire anything late
    // either, which the functor count of 0 confirms.
    zoom->trigger();
    EXPECT_EQ(zoom->findChildren<Utils::Functor*>().size(), 0) << "no window: nothing wired";

    QWindow window;
    // The same kind of store, now with a window from the start. A plain QWindow is neither a
    // communications window nor the main window, so it shows the general behaviour: Close is
    // offered and the tab item is not.
    Utils::MenuActionStore windowed(nullptr, nullptr, nullptr, false, &window, nullptr);
    MenuModel windowModel(nullptr, kWindow);
    MenuItem* wZoom = windowModel.addMenuItem(windowed.createMenuItem(bar(ActionId::EZoom), &windowModel));
    MenuItem* wClose = windowModel.addMenuItem(windowed.createMenuItem(bar(ActionId::EClose), &windowModel));
    MenuItem* wTab = windowModel.addMenuItem(windowed.createMenuItem(bar(ActionId::ECloseTab), &windowModel));
    windowed.connectWindowMenuItem(wZoom, ActionId::EZoom);
    // Wired twice on purpose. Zoom is a toggle, so a second functor could maximise and restore
    // within one trigger and leave the window as it was. Hence the check for exactly one functor
    // below.
    windowed.connectWindowMenuItem(wZoom, ActionId::EZoom);
    windowed.connectWindowMenuItem(wClose, ActionId::EClose);
    windowed.connectWindowMenuItem(wTab, ActionId::ECloseTab);
    EXPECT_EQ(wZoom->findChildren<Utils::Functor*>().size(), 1);
    EXPECT_TRUE(wZoom->isEnabled());
    EXPECT_TRUE(wClose->isVisible());
    EXPECT_FALSE(wTab->isVisible()) << "tabs only in the main window";
    // The window has to be showing before the triggers, or the final check that Close makes it
    // invisible would pass without Close having done anything.
    window.show();
    wZoom->trigger();
    EXPECT_EQ(window.windowState(), Qt::WindowMaximized);
    // The second trigger undoes the first, so the functor has to look at the state the window is
    // in at that moment.
    wZoom->trigger();
    EXPECT_NE(window.windowState(), Qt::WindowMaximized);
    wClose->trigger();
    EXPECT_FALSE(window.isVisible());
}

// Close in a session's bar emits the session's closeWindow once, however often the bar's window
// changed.
TEST(MenuBarHandler, CloseEmitsCloseWindowOnce)
{
    SessionBar s;
    QWindow window;
    s.bar()->setWindow(&window);
    s.bar()->setWindow(nullptr);
    s.bar()->setWindow(&window);
    s.bar()->setWindow(nullptr);
    // The window has now been set three times and taken away twice. If each setting left a
    // connection behind, one trigger of Close would emit closeWindow three times.
    s.bar()->setWindow(&window);
    QSignalSpy closes(s.f.uiData.get(), &Utils::TabData::closeWindow);
    s.item(ActionId::EClose)->trigger();
    EXPECT_EQ(closes.count(), 1);
    // The window is declared after the session bar and so is destroyed before it. Detaching it
    // here ends the bar's link while both still exist.
    s.bar()->setWindow(nullptr);
}

// A communications window: Close emits the session's closeWindow once however often the window
// changed, the tab items hide, "Always on Top" follows the window; when the window goes the bar has
// none and says so.
TEST(MenuBarHandler, CommunicationsWindowItems)
{
    SessionBar s;
    Utils::MenuBarHandler* bar = s.bar();
    // Declared before the window, so the list the lambda writes to still exists when the window
    // goes, even if an assertion ends the test early.
    QList<const QObject*> windows;
    QObject::connect(bar, &Utils::MenuActionStore::windowChanged, bar,
                     [&windows](const QObject* window) { windows << window; });
    auto window = std::make_unique<QML::CommunicationsWindow>(s.f.session.get(), s.f.uiData.get(), nullptr,
                                                              s.f.factory.get(), false, nullptr,
                                                              s.f.windows->tabbedCommunicationsModel());
    ASSERT_TRUE(window->Activate());
    // The test never calls setWindow() before this point: creating and activating the window is
    // enough to make it the bar's window.
    ASSERT_EQ(bar->window(), window.get());
    MenuItem* close = s.item(ActionId::EClose);
    MenuItem* onTop = s.item(ActionId::EAlwaysOnTop);
    ASSERT_TRUE(close && onTop);
    EXPECT_TRUE(close->isEnabled());
    EXPECT_TRUE(close->isVisible());
    EXPECT_TRUE(onTop->isVisible());
    EXPECT_TRUE(onTop->isCheckable());

    // The same window again changes nothing; away and back rewires.
    const int changes = windows.size();
    bar->setWindow(window.get());
    EXPECT_EQ(windows.size(), changes);
    bar->setWindow(nullptr);
    EXPECT_FALSE(close->isEnabled());
    bar->setWindow(window.get());
    EXPECT_TRUE(close->isEnabled());

    // The window has just been taken away and set again, so this also shows that the check mark
    // follows the window after a rewiring and not only after the first one.
    window->setAlwaysOnTop(true);
    EXPECT_TRUE(onTop->isChecked());
    window->setAlwaysOnTop(false);
    EXPECT_FALSE(onTop->isChecked());

    // Drops the earlier entries, so that whatever is in the list afterwards was signalled by the
    // destruction of the window.
    windows.clear();
    window.reset();
    EXPECT_EQ(bar->window(), nullptr);
    // An assertion and not an expectation, because last() on an empty list is invalid. More than
    // one signal is accepted, as long as the final one reports null.
    ASSERT_GE(windows.size(), 1);
    EXPECT_EQ(windows.last(), nullptr);
    EXPECT_FALSE(close->isEnabled());
    EXPECT_FALSE(onTop->isVisible());
}

// A store whose window is the main window: Close hides, the tab items show.
TEST(MenuActionStore, MainWindowItems)
{
    auto client = std::make_unique<Ulm::Client>(nullptr, nullptr);
    client->setConfig(std::make_unique<Ulm::Configuration::Config>());
    Ulm::Sessions::SessionManagerBase* session = client->openSession(Ulm::Sessions::SessionParts());
    auto windows = std::make_unique<Utils::CommunicationsWindowManager>(session);
    auto factory = std::make_unique<Providers::Factory>(session, session->contactsManager(), windows.get(),
                                                        session->ftController());
    auto main = std::make_unique<QML::MainWindow>(client.get(), factory.get(), nullptr, windows.get(), nullptr, false);
    {
        // The inner block makes the store and its model end before the main window, to which the
        // store holds a plain pointer.
        Utils::MenuActionStore store(nullptr, nullptr, nullptr, false, main.get(), nullptr);
        // The tab items depend on this model, so it is set before any of them is connected. With
        // no tab open, Close Tab is visible but disabled.
        store.setTabbedCommunicationsModel(windows->tabbedCommunicationsModel());
        MenuModel model(nullptr, WindowContext::EMainWindow);
        const struct {
            ActionId::Value id;
            bool visible;
        } cases[] = {{ActionId::EClose, false},
                     {ActionId::ECloseTab, true},
                     {ActionId::ESelectNextTab, true},
                     {ActionId::EAlwaysOnTop, true}};
        for (const auto& c : cases) {
            MenuItem* item = model.addMenuItem(store.createMenuItem(bar(c.id), &model));
            store.connectWindowMenuItem(item, c.id);
            EXPECT_EQ(item->isVisible(), c.visible) << c.id;
        }
        EXPECT_FALSE(store.findMenuItem(ActionId::ECloseTab)->isEnabled()) << "no tab open";
    }
    // Taken down in the reverse order of creation: the main window was given the factory and the
    // window manager, and both of those were built on the client's session.
    main.reset();
    factory.reset();
    windows.reset();
    client.reset();
    // Objects that were handed to deleteLater() during the teardown would otherwise wait for an
    // event loop. This deletes them before the test returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Volume up at the maximum starts disabled and comes back when the volume leaves it.
TEST(MenuActionStore, VolumeItemsStopAtTheLimits)
{
    SessionBar s;
    Ulm::MediaEngine::IMediaHandlerAudio* audio = s.f.session->callController()->GetMediaHandlerAudio();
    ASSERT_NE(audio, nullptr);
    // Set before the items are wired, so the first check covers the state an item starts with and
    // not its reaction to a change.
    audio->setOutputVolume(Ulm::MediaEngine::IMediaHandlerAudio::s_MaxVolume);
    MenuModel model(nullptr, kWindow);
    MenuItem* up = model.createMenuItem(QStringLiteral("up"));
    MenuItem* down = model.createMenuItem(QStringLiteral("down"));
    // The flag gives the direction, true for up and false for down. A true result means the item
    // has been wired to the audio handler.
    ASSERT_TRUE(s.bar()->handleVolumeLevelMenuItem(up, true));
    ASSERT_TRUE(s.bar()->handleVolumeLevelMenuItem(down, false));
    EXPECT_FALSE(up->isEnabled());
    EXPECT_TRUE(down->isEnabled());
    // One step down leaves the maximum and enables the up item again. The single step up that
    // follows reaches the maximum once more and disables it.
    down->trigger();
    EXPECT_LT(audio->getOutputVolume(), Ulm::MediaEngine::IMediaHandlerAudio::s_MaxVolume);
    EXPECT_TRUE(up->isEnabled());
    up->trigger();
    EXPECT_FALSE(up->isEnabled());
    // Here the volume is changed on the audio handler itself, past the items. They must follow
    // that as well as their own triggers.
    audio->setOutputVolume(Ulm::MediaEngine::IMediaHandlerAudio::s_MinVolume);
    EXPECT_FALSE(down->isEnabled());

    // A store without a session manager has no audio to drive.
    Utils::MenuActionStore plain;
    UiTest::LogCapture log;
    EXPECT_FALSE(plain.handleVolumeLevelMenuItem(up, true));
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "m_SessionMgr && m_SessionMgr->callController() failed."));
}

// The call pull item takes the row of "Retrieve Parked Call", which moves down; the parked-call
// entries become its sub-menu, and without them it hides.
TEST(MenuBarHandler, CallPullRowAndParkedCalls)
{
    // Expected rows per case. Retrieve hands row 3 to the pull item and moves to row 4 in both.
    // With the setting on, the two parked entries leave the model for its sub-menu and six rows
    // remain. With it off they stay at rows 5 and 6, eight rows in all, and the empty Retrieve is
    // hidden but still listed.
    const struct {
        const char* name;
        bool rova;
        QStringList rows;
        bool retrieveVisible;
        int parked;
    } cases[] = {
        {"both park services", true, {"Mute", "-", "Settings", "&Pull Call", "Retrieve", "-"}, true, 2},
        {"one park service", false, {"Mute", "-", "Settings", "&Pull Call", "Retrieve", "Sip", "Rova", "-"}, false, 0},
    };
    for (const auto& c : cases) {
        // A new session for each case, so no setting carries over from the one before.
        Ulm::Sessions::SessionManagerBase session;
        for (int key : {125, 118, 119})
            session.config()->setValue(key, true);
        // The only setting that differs between the two cases. Like the others it must be in place
        // before applyConfiguration() reads the session.
        session.config()->setValue(413, c.rova);
        Providers::MenuActionProvider provider;
        provider.applyConfiguration(&session);
        provider.updateContactSortActions();
        MenuBarLayout layout(kWindow);
        layout.appendItem(menu(MenuId::ECalls, {bar(ActionId::EMuteMicrophone), separator(),
                                                Item(kWindow, ItemType::EProviderAction,
                                                     Providers::MenuActionId::ActionSettingsIncomingCalls),
                                                menu(MenuId::ERetrieveParkedCall),
                                                Item(kWindow, ItemType::EActionGroup, ActionGroupId::ECallPullAndPark),
                                                separator()}));
        Utils::MenuBarHandler handler(layout, &provider, nullptr, nullptr);
        handler.createActions(nullptr);
        MenuModel* calls = handler.findMenuItem(MenuId::ECalls)->menuModel();
        // Known texts are put on the rows by hand, so the comparison below is about order alone.
        // The pull item keeps the text it was built with.
        handler.findMenuItem(ActionId::EMuteMicrophone)->setText(QStringLiteral("Mute"));
        handler.findMenuItem(Providers::MenuActionId::ActionSettingsIncomingCalls)->setText(QStringLiteral("Settings"));
        MenuItem* retrieve = handler.findMenuItem(MenuId::ERetrieveParkedCall);
        retrieve->setText(QStringLiteral("Retrieve"));
        // True only for the eight-row case, where rows 5 and 6 are the parked entries. With six
        // rows, row 5 is the closing separator and row 6 does not exist.
        if (calls->count() > 7) {
            calls->getItemAt(5)->setText(QStringLiteral("Sip"));
            calls->getItemAt(6)->setText(QStringLiteral("Rova"));
        }
        EXPECT_EQ(texts(calls), c.rows) << c.name;
        EXPECT_EQ(calls->indexOf(retrieve), 4) << c.name;
        EXPECT_EQ(retrieve->isVisible(), c.retrieveVisible) << c.name;
        EXPECT_EQ(retrieve->menuModel()->count(), c.parked) << c.name;

        // The pull item passes its trigger on to the application's action.
        QSignalSpy pulls(provider.getAction(Providers::MenuActionId::ActionCallPull), &QAction::triggered);
        // Row 3 is the pull item in both cases, as the row comparison above has established.
        calls->getItemAt(3)->trigger();
        EXPECT_EQ(pulls.count(), 1) << c.name;
    }
}

// Items that die while their store lives are reported, each once; items that die with the store
// are not.
TEST(MenuActionStore, ItemDestroyedBeforeItsStore)
{
    Utils::MenuActionStore store;
    auto model = std::make_unique<MenuModel>(nullptr, kWindow);
    for (const Item& item : {bar(ActionId::ECut), separator(), bar(ActionId::ECopy)})
        store.populateMenu(model.get(), item);
    UiTest::LogCapture log;
    // Destroys the three items while the store lives. Only Cut and Copy are reported, so the
    // expected count is 2: the separator passes without a message.
    model.reset();
    EXPECT_EQ(log.countStart(QtWarningMsg, "MenuItem (Utils::Menu::MenuItem("), 2);
    const QStringList warnings = log.lines(QtWarningMsg);
    const QString cut = QStringLiteral(", &Cut) about to be destroyed even though it's still in Utils::MenuActionStore(");
    EXPECT_EQ(warnings.filter(cut).size(), 1) << warnings.join("\n").toStdString();
    EXPECT_EQ(log.countStart(QtDebugMsg, "[Backtrace] Stack of "), 2);
    int destroyedLines = 0;
    // Compares only the end of each line, so whatever the logger puts before the message does not
    // matter.
    for (const QString& line : log.lines(QtCriticalMsg))
        if (line.endsWith(QStringLiteral("MenuItem destroyed before MenuActionStore containing it was destroyed")))
            ++destroyedLines;
    EXPECT_EQ(destroyedLines, 2);
    // A destroyed item also leaves the registry, so a lookup gives null and not a dangling
    // pointer.
    EXPECT_EQ(store.findMenuItem(ActionId::ECut), nullptr);
    EXPECT_EQ(store.getVoterObject(ActionId::ECut, &store), nullptr);

    log.clear();
    {
        auto* handler = new Utils::MenuBarHandler(MenuBarLayout(kWindow), nullptr, nullptr, nullptr);
        // The model is a child of the handler. Qt deletes children in the QObject destructor,
        // after the handler's own destructors have run, so these items die as part of their store
        // and no warning may appear.
        MenuModel* own = new MenuModel(handler, kWindow);
        handler->populateMenu(own, bar(ActionId::EPaste));
        delete handler;
    }
    EXPECT_TRUE(log.lines(QtWarningMsg).isEmpty()) << log.lines(QtWarningMsg).join("\n").toStdString();
}

// Items that need the messaging sub-session share one watcher and are enabled only while it runs.
TEST(MenuActionStore, SessionStateWatcherEnablesItems)
{
    SessionBar s;
    Utils::MenuBarHandler* bar = s.bar();
    auto watchers = [&] {
        return bar->findChildren<Utils::SessionStateWatcherEnabler*>(QString(), Qt::FindDirectChildrenOnly).size();
    };
    // Used only in the failure message. The check itself demands exactly one watcher in total
    // after two items have been connected.
    const int before = watchers();
    MenuModel model(nullptr, kWindow);
    MenuItem* invite = model.createMenuItem(QStringLiteral("invite"));
    MenuItem* guest = model.createMenuItem(QStringLiteral("guest"));
    bar->connectSessionStateWatcher(Utils::SessionStateWatcherEnabler::XmppSession, invite);
    bar->connectSessionStateWatcher(Utils::SessionStateWatcherEnabler::XmppSession, guest);
    EXPECT_EQ(watchers(), 1) << "before: " << before;
    Ulm::Sessions::SubSession xmpp(Ulm::Sessions::SubSession::Xmpp);
    Ulm::Sessions::SubSession sip(Ulm::Sessions::SubSession::Sip);
    emit s.f.session->subSessionStateChanged(s.f.session.get(), &xmpp, Ulm::Sessions::SubSession::State(77));
    EXPECT_FALSE(invite->isEnabled());
    EXPECT_FALSE(guest->isEnabled());
    // State 3 is the one that enables the items further down. Reported for the other sub-session
    // it must change nothing, so the watcher has to look at which sub-session the signal names.
    emit s.f.session->subSessionStateChanged(s.f.session.get(), &sip, Ulm::Sessions::SubSession::State(3));
    EXPECT_FALSE(invite->isEnabled()) << "another sub-session";
    emit s.f.session->subSessionStateChanged(s.f.session.get(), &xmpp, Ulm::Sessions::SubSession::State(3));
    EXPECT_TRUE(invite->isEnabled());
    EXPECT_TRUE(guest->isEnabled());

    Utils::MenuActionStore plain;
    UiTest::LogCapture log;
    // Without a session manager the call returns before touching the item. The invite item
    // therefore keeps the enabled state that the bar's watcher gave it.
    plain.connectSessionStateWatcher(Utils::SessionStateWatcherEnabler::XmppSession, invite);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "m_SessionMgr failed. Returning from failed assertion"));
    EXPECT_TRUE(invite->isEnabled());
}

// The check-for-updates slots: calls and shares disable, the configuration decides visibility.
TEST(MenuActionStore, CheckForUpdatesSlots)
{
    SessionBar s;
    Utils::MenuBarHandler* bar = s.bar();
    QSignalSpy enabled(bar, &Utils::MenuActionStore::enableCheckForUpdatesMenu);
    QSignalSpy visible(bar, &Utils::MenuActionStore::changeVisibilityOfCheckForUpdatesMenu);
    // The signal carries the opposite of the argument: true, for active calls or a share, emits
    // false. Each slot call emits once, so three calls give exactly three signals in order.
    bar->onActiveCallsChanged(true);
    bar->onActiveCallsChanged(false);
    bar->onShareStateChanged(true);
    ASSERT_EQ(enabled.count(), 3);
    EXPECT_EQ(enabled.at(0).at(0).toBool(), false);
    EXPECT_EQ(enabled.at(1).at(0).toBool(), true);
    EXPECT_EQ(enabled.at(2).at(0).toBool(), false);
    // The item is shown only if both settings are on; either one being off is enough to hide it.
    const struct {
        bool allowed;
        bool shown;
        bool visible;
    } configs[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : configs) {
        s.f.session->config()->setValue(216, c.allowed);
        s.f.session->config()->setValue(219, c.shown);
        bar->onConfigUpdated();
        // Reads the newest emission, so the check does not depend on how many signals the earlier
        // rounds left in the spy.
        EXPECT_EQ(visible.last().at(0).toBool(), c.visible) << c.allowed << c.shown;
    }
    Utils::MenuActionStore plain;
    UiTest::LogCapture log;
    plain.onConfigUpdated();
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "m_SessionMgr failed. Returning from failed assertion"));
}

} // namespace
