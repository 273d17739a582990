// The call-settings menu: which items the configuration gives, how they follow the server's
// setting objects, what a click asks of the server, the tooltip and the reconnecting state.
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"
#include "outside/ulm/Services/CallSettingsObject.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Providers/MediaAudioHelper.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/CallSettingsToolbarHelper.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/ui/SessionUiDataFixture.h"

#include <QCoreApplication>
#include <QHash>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>

namespace {

using Object = Ulm::Services::CallSettingsObject;
using Utils::CallSettingsToolbarHelper;
using Utils::Menu::MenuItem;
using Utils::Menu::MenuModel;

// Holds a session with the given configuration keys set to true and the given setting objects
// already added to its handler. The helper is not built here: a test first puts the server objects
// into their starting state, then calls setReady() on the handler, then make(), so the helper
// meets a session that is already filled.
struct Menu {
    explicit Menu(std::initializer_list<int> config, std::initializer_list<Object::Type> services = {})
    {
        for (int key : config)
            session.config()->setValue(key, true);
        handler = session.getCallSettingsHandler();
        // The object is remembered by its type because tests later act as the server through
        // service(). A type left out of the list gives a null pointer there, so a test may only
        // ask for types it has passed in.
        for (Object::Type type : services)
            objects.insert(int(type), handler->addService(type));
    }
    CallSettingsToolbarHelper& make(Providers::MediaAudioHelper* audio = nullptr)
    {
        // A second call replaces the helper and destroys the earlier one, so references and item
        // pointers taken from the first make() are then dangling.
        helper = std::make_unique<CallSettingsToolbarHelper>(&session, audio, nullptr);
        return *helper;
    }
    // The server's object of a kind (also before the handler is ready).
    Object* service(Object::Type type) const { return objects.value(int(type)); }
    // The texts of the visible entries ("-" for a separator).
    static QStringList visibleTexts(const MenuModel* model)
    {
        QStringList texts;
        // A null model yields an empty list, so a test comparing texts fails with a readable
        // difference instead of crashing.
        for (int i = 0; model && i < model->count(); ++i) {
            const MenuItem* item = model->getItemAt(i);
            // A separator is listed without asking whether it is visible, while hidden items are
            // skipped. Positions in this list therefore match getItemAt() only as long as the
            // model holds no hidden item.
            if (item->isSeparator())
                texts << QStringLiteral("-");
            else if (item->isVisible())
                texts << item->text();
        }
        return texts;
    }
    // Lets the stand-in server answer a request (it answers on the next turn).
    static void serverTurn() { QCoreApplication::processEvents(); }

    // Members are destroyed in reverse order, so the session must stay declared before the helper:
    // the helper holds a pointer to it and has to go first.
    Ulm::Sessions::SessionManagerBase session;
    // Borrowed from the session, like the objects in the hash below; nothing here deletes them.
    Ulm::Controllers::CallSettingsHandler* handler = nullptr;
    QHash<int, Object*> objects;
    std::unique_ptr<CallSettingsToolbarHelper> helper;
};

// Key 125 is left out on purpose of the table below: with these keys and no service, Outgoing
// Calls stays hidden, whereas 125 shows it without a service.
const std::initializer_list<int> kAll{427, 428, 431, 432, 433, 434, 435, 436, 438, 439};
// The order differs from the menu's: Not Reachable is added before No Answer, yet the sub-menu is
// expected to list No Answer first. The order of the entries thus does not come from the order in
// which services are added.
const std::initializer_list<Object::Type> kAllServices{
        Object::DoNotDisturb, Object::ForwardAlways, Object::ForwardBusy, Object::ForwardNotReachable,
        Object::ForwardNoAnswer, Object::RemoteOffice, Object::HideOwnNumber};

TEST(CallSettingsMenu, ConfigurationAndServicesDecideTheItems)
{
    // Keep this a plain aggregate. The arrays behind the braced lists then live as long as the
    // table; with a constructor taking the lists they would end with the initialisation and leave
    // the members dangling.
    struct Case {
        const char* name;
        std::initializer_list<int> config;
        std::initializer_list<Object::Type> services;
        QStringList visible;
        bool toolbarEnabled;
    };
    // Top-level entries only; the forwarding kinds sit in the sub-menu of Call Forwarding and are
    // checked in other tests.
    const QStringList everything{"Do Not Disturb", "Call Forwarding", "Remote Office", "Block My Caller ID", "-",
                                 "Incoming Calls", "Outgoing Calls"};
    // The rows separate two questions. Toolbar: {427, 432} is off, adding 438 turns it on, and
    // {438} without 427 is off again, while the fifth row is on with no services at all. Items: Do
    // Not Disturb needs both 438 and its service, so the sixth row has the service but not the
    // entry, although that service still brings up Incoming Calls. The separator appears only in
    // the rows that set 428.
    const Case cases[] = {
            {"all configured and provisioned", kAll, kAllServices, everything, true},
            {"432 without a forwarding kind gives no Call Forwarding", {427, 432}, kAllServices, {}, false},
            {"432 alone, enabled through Do Not Disturb", {427, 432, 438}, kAllServices, {"Do Not Disturb"}, true},
            {"427 off: items, but the toolbar is off", {438}, kAllServices, {"Do Not Disturb"}, false},
            {"configured but not provisioned stays hidden", kAll, {}, {"-"}, true},
            {"outgoing shown by configuration 125 without a service", {427, 428, 125}, {Object::DoNotDisturb},
             {"-", "Incoming Calls", "Outgoing Calls"}, true},
            {"only an outgoing service", {427, 428}, {Object::HideOwnNumber}, {"-", "Outgoing Calls"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for each row, because keys are only ever switched on; a shared one would
        // carry the keys of earlier rows along.
        Menu m(c.config, c.services);
        m.handler->setReady();
        CallSettingsToolbarHelper& helper = m.make();
        EXPECT_EQ(Menu::visibleTexts(helper.menuModel()), c.visible);
        EXPECT_EQ(helper.toolbarEnabled(), c.toolbarEnabled);
        // Read by name as well, since a binding goes through the Qt property and not the getter.
        // An unknown name would read as false, so it is the rows expecting true that prove the
        // property exists.
        EXPECT_EQ(helper.property("toolbarEnabled").toBool(), c.toolbarEnabled);
    }
}

TEST(CallSettingsMenu, NoHandlerOrNoSessionLeavesAnEmptyMenu)
{
    // The keys alone must not produce entries: with the whole configuration on but no settings
    // handler in the session, the model stays empty.
    Ulm::Sessions::SessionParts parts;
    parts.callSettingsHandler = false;
    Ulm::Sessions::SessionManagerBase session(nullptr, parts);
    for (int key : kAll)
        session.config()->setValue(key, true);
    CallSettingsToolbarHelper helper(&session, nullptr, nullptr);
    EXPECT_EQ(helper.menuModel()->count(), 0);
    EXPECT_FALSE(helper.toolbarEnabled());
    EXPECT_FALSE(helper.getDoNotDisturbActive());

    // The second constructor takes no session at all, so each getter called below has to cope with
    // a missing session manager.
    Ulm::MediaEngine::IMediaHandlerAudio audio;
    Providers::MediaAudioHelper audioHelper(&audio, nullptr);
    CallSettingsToolbarHelper reduced(&audioHelper, nullptr);
    // Stops the test here on a wrong count, because the next lines dereference items 0 and 1.
    ASSERT_EQ(reduced.menuModel()->count(), 2) << "the audio device and a separator";
    EXPECT_TRUE(reduced.menuModel()->getItemAt(0)->hasMenuModel());
    EXPECT_TRUE(reduced.menuModel()->getItemAt(1)->isSeparator());
    EXPECT_FALSE(reduced.toolbarEnabled());
    EXPECT_FALSE(reduced.sessionOffline());
    // False here does not mean that a number exists. With a session and an empty number the same
    // getter answers true, as the Remote Office test shows.
    EXPECT_TRUE(reduced.remoteOfficeNumberEmpty() == false) << "no session manager answers false";
}

TEST(CallSettingsMenu, ForwardBusyOnlyChecksTheParentBySubItem)
{
    Menu m({427, 432, 434}, {Object::ForwardBusy});
    // Without a number the Busy entry would be disabled, and the click below relies on it being
    // enabled.
    m.service(Object::ForwardBusy)->setForwardToPhoneNumber(QStringLiteral("+15550100"));
    m.handler->setReady();
    CallSettingsToolbarHelper& helper = m.make();
    MenuItem* forwarding = helper.callForwardingItem();
    ASSERT_TRUE(forwarding);
    MenuModel* sub = forwarding->menuModel();
    // Fixes the positions used below: 0 is Busy, 1 the separator, 2 Configure.
    EXPECT_EQ(Menu::visibleTexts(sub), (QStringList{"Call Forward Busy", "-", "Configure"}));
    EXPECT_FALSE(forwarding->isChecked());

    MenuItem* busy = sub->getItemAt(0);
    EXPECT_TRUE(busy->isEnabled());
    busy->trigger();
    // The click only sends a request; the object turns active when the answer is delivered on this
    // turn of the event loop.
    Menu::serverTurn();
    EXPECT_TRUE(m.service(Object::ForwardBusy)->getActive());
    EXPECT_TRUE(busy->isChecked());
    EXPECT_TRUE(forwarding->isChecked());
    EXPECT_EQ(helper.getCallSettingsTooltip(), QStringLiteral("Call Forwarding enabled"));

    // A change the server makes by itself reaches both check marks directly, with no turn of the
    // event loop in between. Busy is the only kind here, so the parent loses its check with it.
    m.service(Object::ForwardBusy)->serverSetsActive(false);
    EXPECT_FALSE(busy->isChecked());
    EXPECT_FALSE(forwarding->isChecked());

    // Created after the click on Busy, so the count covers Configure alone. The signal carries
    // page, section and item text id, in that order.
    QSignalSpy open(&helper, &CallSettingsToolbarHelper::openCallSettings);
    sub->getItemAt(2)->trigger();
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toInt(), int(Utils::Settings::SettingsPageType::IncomingCalls));
    EXPECT_EQ(open.at(0).at(1).toInt(), int(Utils::Settings::SettingsSectionType::IncomingCalls));
    EXPECT_EQ(open.at(0).at(2).toInt(), int(Utils::Settings::SettingsItemTextId::CallForwarding));
}

TEST(CallSettingsMenu, EmptyForwardNumberDisablesTheKindButKeepsItsCheck)
{
    Menu m({427, 432, 433, 435}, {Object::ForwardAlways, Object::ForwardNoAnswer});
    // Active on the server but without a number, which is the state under test: the entry cannot
    // be clicked, yet it still shows that forwarding is on, and so does its parent.
    m.service(Object::ForwardAlways)->serverSetsActive(true);
    m.service(Object::ForwardNoAnswer)->setForwardToPhoneNumber(QStringLiteral("+15550101"));
    m.handler->setReady();
    CallSettingsToolbarHelper& helper = m.make();
    MenuModel* sub = helper.callForwardingItem()->menuModel();
    EXPECT_EQ(Menu::visibleTexts(sub), (QStringList{"Call Forward Always", "Call Forward No Answer", "-", "Configure"}));
    MenuItem* always = sub->getItemAt(0);
    EXPECT_FALSE(always->isEnabled());
    EXPECT_TRUE(always->isChecked());
    EXPECT_TRUE(sub->getItemAt(1)->isEnabled());
    EXPECT_TRUE(helper.callForwardingItem()->isChecked());
    EXPECT_TRUE(helper.getCallForwardingAlwaysActive());

    // A request that finishes re-reads the number: now there is one.
    m.service(Object::ForwardAlways)->setForwardToPhoneNumber(QStringLiteral("+15550102"));
    m.service(Object::ForwardAlways)->serverStartsRequest();
    m.service(Object::ForwardAlways)->serverAnswers();
    EXPECT_TRUE(always->isEnabled());

    QSignalSpy rings(&helper, &CallSettingsToolbarHelper::noAnswerNumberOfRingsAreInvalidChanged);
    EXPECT_FALSE(helper.noAnswerNumberOfRingsAreInvalid());
    // Zero rings counts as invalid, while the value the object starts with does not. The signal
    // has to come from this setter alone, without a request.
    m.service(Object::ForwardNoAnswer)->setNumberOfRings(0);
    EXPECT_EQ(rings.count(), 1);
    EXPECT_TRUE(helper.noAnswerNumberOfRingsAreInvalid());
}

TEST(CallSettingsMenu, RepeatedServicesReadyStillSendsOneRequestPerClick)
{
    Menu m(kAll, kAllServices);
    m.handler->setReady();
    CallSettingsToolbarHelper& helper = m.make();
    // Each announcement makes the helper take up its services again. If that added a second
    // connection to an item or object, one click would run more than once and the counts below
    // would exceed 2 and 1.
    m.handler->announceServicesAgain();
    m.handler->announceServicesAgain();

    QSignalSpy dndDone(m.service(Object::DoNotDisturb), &Object::doneChanged);
    QSignalSpy dndChanged(&helper, &CallSettingsToolbarHelper::doNotDisturbActiveChanged);
    helper.doNotDisturbItem()->trigger();
    Menu::serverTurn();
    // One request: not done, then done; and one announcement of the new state.
    EXPECT_EQ(dndDone.count(), 2);
    EXPECT_EQ(dndChanged.count(), 1);
    EXPECT_TRUE(helper.getDoNotDisturbActive());
    EXPECT_TRUE(helper.doNotDisturbItem()->isChecked());

    QSignalSpy hideDone(m.service(Object::HideOwnNumber), &Object::doneChanged);
    helper.hideNumberItem()->trigger();
    Menu::serverTurn();
    EXPECT_EQ(hideDone.count(), 2);
    EXPECT_TRUE(helper.getHideNumberActive());

    // The sub-menus were rebuilt, not stacked.
    EXPECT_EQ(Menu::visibleTexts(helper.callForwardingItem()->getCreateMenuModel()),
              (QStringList{"Call Forward Always", "Call Forward Busy", "Call Forward No Answer",
                           "Call Forward Not Reachable", "-", "Configure"}));
}

TEST(CallSettingsMenu, WritingDoNotDisturbWaitsForTheServer)
{
    Menu m({427, 438}, {Object::DoNotDisturb});
    m.handler->setReady();
    CallSettingsToolbarHelper& helper = m.make();
    QSignalSpy krw(&helper, &CallSettingsToolbarHelper::krwDoNotDisturbActiveChanged);
    // Writing the property only sends a request. Reading it straight afterwards still gives false,
    // and the item stays unchecked until the server has answered.
    helper.setProperty("krwDoNotDisturbActive", true);
    EXPECT_FALSE(helper.property("krwDoNotDisturbActive").toBool());
    EXPECT_FALSE(helper.doNotDisturbItem()->isChecked());
    Menu::serverTurn();
    EXPECT_EQ(krw.count(), 1);
    EXPECT_TRUE(helper.property("doNotDisturbActive").toBool());
    EXPECT_TRUE(helper.doNotDisturbItem()->isChecked());
    EXPECT_EQ(helper.getCallSettingsTooltip(), QStringLiteral("Do Not Disturb enabled"));
}

TEST(CallSettingsMenu, RemoteOfficeFollowsItsNumberAndState)
{
    Menu m({427, 431}, {Object::RemoteOffice});
    m.handler->setReady();
    CallSettingsToolbarHelper& helper = m.make();
    MenuModel* sub = helper.remoteOfficeItem()->menuModel();
    ASSERT_EQ(Menu::visibleTexts(sub), (QStringList{"Enable", "-", "Configure"}));
    MenuItem* toggle = sub->getItemAt(0);
    EXPECT_FALSE(toggle->isEnabled()) << "no number to forward to";
    EXPECT_TRUE(helper.remoteOfficeNumberEmpty());

    Object* remoteOffice = m.service(Object::RemoteOffice);
    // Active but still without a number: the getter reports the state, while the tooltip leaves
    // the line out.
    remoteOffice->serverSetsActive(true);
    EXPECT_TRUE(helper.getRemoteOfficeActive());
    EXPECT_TRUE(helper.getCallSettingsTooltip().isEmpty()) << "no Remote Office line without a number";

    QSignalSpy number(&helper, &CallSettingsToolbarHelper::remoteOfficeNumberChanged);
    remoteOffice->setRemoteOfficeNumber(QStringLiteral("+15550103"));
    EXPECT_EQ(number.count(), 1);
    // The number alone is only shown to raise its signal; a complete request, started and
    // answered, is what refreshes the entry's enabled state and text.
    remoteOffice->serverStartsRequest();
    remoteOffice->serverAnswers();
    EXPECT_TRUE(toggle->isEnabled());
    EXPECT_EQ(toggle->text(), QStringLiteral("Disable"));
    EXPECT_TRUE(helper.remoteOfficeItem()->isChecked());
    EXPECT_EQ(helper.getCallSettingsTooltip(), QStringLiteral("Remote Office enabled"));

    // The entry is a toggle: Remote Office is active at this point, so the click asks for it to be
    // switched off.
    toggle->trigger();
    Menu::serverTurn();
    EXPECT_FALSE(remoteOffice->getActive());
    EXPECT_EQ(toggle->text(), QStringLiteral("Enable"));
    EXPECT_FALSE(helper.remoteOfficeItem()->isChecked());

    // A state the server sets on its own shows at the next rebuild of the texts (a language change).
    remoteOffice->serverSetsActive(true);
    EXPECT_EQ(toggle->text(), QStringLiteral("Enable"));
    // The rebuild has to update the existing entry and not replace it, because the pointer taken
    // at the start is read again afterwards.
    helper.rebuildMenuItems();
    EXPECT_EQ(toggle->text(), QStringLiteral("Disable"));
}

TEST(CallSettingsMenu, TooltipListsEveryActiveSettingInOrder)
{
    Menu m(kAll, kAllServices);
    // The states are set before the helper exists, so it must read them when it is built and
    // cannot depend on change signals. Call Forwarding gets its line without a number, while
    // Remote Office needs the one set below.
    m.service(Object::DoNotDisturb)->serverSetsActive(true);
    m.service(Object::ForwardAlways)->serverSetsActive(true);
    m.service(Object::RemoteOffice)->serverSetsActive(true);
    m.service(Object::RemoteOffice)->setRemoteOfficeNumber(QStringLiteral("+15550104"));
    m.service(Object::HideOwnNumber)->serverSetsActive(true);
    m.handler->setReady();
    CallSettingsToolbarHelper& helper = m.make();
    EXPECT_EQ(helper.getCallSettingsTooltip(),
              QStringLiteral("Do Not Disturb enabled\nCall Forwarding enabled\nRemote Office enabled\n"
                             "Block My Caller ID enabled"));
}

TEST(CallSettingsMenu, ReconnectingDisablesEveryItem)
{
    Menu m(kAll, kAllServices);
    m.handler->setReady();
    CallSettingsToolbarHelper& helper = m.make();
    QList<MenuItem*> items{helper.doNotDisturbItem(), helper.callForwardingItem(), helper.remoteOfficeItem(),
                           helper.hideNumberItem(),   helper.incomingCallsItem(),  helper.outgoingCallsItem()};
    for (MenuItem* item : items)
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();

    QSignalSpy offline(&helper, &CallSettingsToolbarHelper::sessionOfflineChanged);
    // One change of the session state must give exactly one signal, and the items must already be
    // disabled when this call returns.
    m.session.setReconnecting(true);
    EXPECT_TRUE(helper.sessionOffline());
    ASSERT_EQ(offline.count(), 1);
    for (MenuItem* item : items)
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    // Four forwarding kinds take positions 0 to 3 and the separator 4, so 5 is Configure, an entry
    // that does not depend on a forwarding number.
    EXPECT_FALSE(helper.callForwardingItem()->menuModel()->getItemAt(5)->isEnabled()) << "sub-items too";

    m.session.setReconnecting(false);
    EXPECT_FALSE(helper.sessionOffline());
    for (MenuItem* item : items)
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
}

TEST(CallSettingsMenu, ShortcutsOpenTheirPagesAndTheMenuBarGetsTheSameItems)
{
    // Without 438 the Do Not Disturb service adds no entry of its own; the two services are here
    // to bring up Incoming Calls and Outgoing Calls.
    Menu m({427, 428}, {Object::DoNotDisturb, Object::HideOwnNumber});
    m.handler->setReady();
    CallSettingsToolbarHelper& helper = m.make();
    QSignalSpy open(&helper, &CallSettingsToolbarHelper::openCallSettings);
    helper.incomingCallsItem()->trigger();
    helper.outgoingCallsItem()->trigger();
    ASSERT_EQ(open.count(), 2);
    EXPECT_EQ(open.at(1).at(0).toInt(), int(Utils::Settings::SettingsPageType::OutgoingCalls));
    EXPECT_EQ(open.at(1).at(1).toInt(), int(Utils::Settings::SettingsSectionType::SupplementaryServicesAndHighlightCall));
    EXPECT_EQ(open.at(1).at(2).toInt(), int(Utils::Settings::SettingsItemTextId::Invalid));

    MenuModel bar(nullptr);
    helper.addItemsToMenuModel(&bar);
    ASSERT_EQ(bar.count(), helper.menuModel()->count());
    // Compares pointers: the bar shares the helper's items and gets no copies. Being declared
    // after the fixture, the bar is destroyed before the helper whose items it lists.
    EXPECT_EQ(bar.getItemAt(1), helper.incomingCallsItem());
}

TEST(CallSettingsMenu, AnswersAfterTheSessionWentDoNothing)
{
    // On the heap so that the session can be destroyed in the middle of the test.
    auto m = std::make_unique<Menu>(kAll, kAllServices);
    m->handler->setReady();
    CallSettingsToolbarHelper& helper = m->make();
    helper.doNotDisturbItem()->trigger();
    // Takes the helper out of the fixture, which would otherwise destroy it along with the
    // session. The object itself does not move, so the reference above still names it.
    std::unique_ptr<CallSettingsToolbarHelper> kept = std::move(m->helper);
    m.reset(); // the session and its setting objects go before the server answers
    // The request from the click was still pending when its object went; this turn gives a late
    // answer the chance to arrive.
    Menu::serverTurn();
    EXPECT_FALSE(kept->getDoNotDisturbActive());
    EXPECT_TRUE(kept->remoteOfficeNumberEmpty() == false);
    // Both calls would normally send a request; with the session gone they must return without
    // touching it.
    kept->remoteOfficeClicked();
    kept->setKrwDoNotDisturbActive(true);
    EXPECT_TRUE(kept->doNotDisturbItem()) << "the items are the helper's own";
}

TEST(CallSettingsMenu, ConvocatSessionWindowsGetTheReducedMenu)
{
    // The variant is a static setting shared by the whole test program. The destructor switches it
    // off even when an ASSERT leaves the test early, so later tests do not run with it on.
    struct Variant {
        explicit Variant(bool on) { Ulm::Setting::Settings::setConvocatVariant(on); }
        ~Variant() { Ulm::Setting::Settings::setConvocatVariant(false); }
    };
    for (const bool configured : {false, true}) {
        SCOPED_TRACE(configured ? "427 on" : "427 off");
        // Declared before the fixture, so the variant is on while the window data is built and
        // until the fixture has been destroyed.
        Variant convocat(true);
        UiTest::SessionUiDataFixture f("tessel-callsettings");
        f.session->config()->setValue(427, configured);
        Utils::CommunicationSessionUiData& data = f.make();
        // An empty name matches a child of any name, so the search goes by type among direct
        // children and gives null when there is none, which is the result expected with 427 off.
        auto* reduced = data.findChild<CallSettingsToolbarHelper*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(reduced != nullptr, configured);
        if (reduced) {
            // Key 427 is on in this branch, yet the toolbar stays off and there is no Do Not
            // Disturb item, as with a helper built without a session.
            EXPECT_FALSE(reduced->toolbarEnabled());
            EXPECT_FALSE(reduced->doNotDisturbItem());
        }
    }
}

} // namespace
