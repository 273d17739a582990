// The Outgoing calls page (the automatic-callback and hide-number services, highlight to call and
// its hotkey, review before dialling, the calling-link registration read back with xdg-mime) and
// the AMR codec page.
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/RegisterCallProtocol/RegisterCallProtocolHelper.h"
#include "outside/ulm/Services/CallSettingsObject.h"
#include "outside/ulm/Services/ShortcutDialController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/XdgFolders.h"
#include "ui/pc/Utils/Settings/PageContentProviders/AMRSettingsPageHandler.h"
#include "ui/pc/Utils/Settings/PageContentProviders/OutgoingCallsHandler.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <QKeySequence>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Utils::Settings;
using S = SettingsSectionType;
using T = SettingsItemTextId;
using Service = Ulm::Services::CallSettingsObject;
using UiTest::check;
using UiTest::finish;

// The order matters: tests compare it with the drop-down's list, and the first entry is the one
// shown and stored when the user has no key yet.
const QStringList kHotkeys = {"Ctrl+Shift+C", "Ctrl+Shift+P", "Ctrl+Shift+R", "Ctrl+Shift+M",
                              "Ctrl+Shift+D", "Ctrl+Alt+1",   "Ctrl+Alt+6"};

// A signed-in session with the given server services and configuration values, its shortcut-dial
// controller, and the outgoing-calls handler over it.
struct Outgoing {
    // The defaults give a user with both server services and configuration key 125 on, which is
    // enough for the section to contain all four of its items. Tests pass other lists to take
    // items away.
    explicit Outgoing(const QList<Service::Type>& services = {Service::AutomaticCallback, Service::HideOwnNumber},
                      const QList<int>& configOn = {125},
                      const Ulm::Sessions::SessionParts& parts = Ulm::Sessions::SessionParts())
        : session(std::make_unique<Ulm::Sessions::SessionManagerBase>(nullptr, parts))
    {
        // The configuration and services are put in place before the SettingsConfig is built from
        // the session, so populate() works with a session that is fully set up.
        for (int key : configOn)
            session->getConfiguration()->setValue(key, true);
        session->setShortcutDialController(&shortcuts);
        shortcuts.init(session.get());
        // Null when the parts ask for no call-settings handler; the services are then simply left
        // out.
        if (Ulm::Controllers::CallSettingsHandler* handler = session->getCallSettingsHandler()) {
            for (Service::Type type : services)
                handler->addService(type);
            // Declared ready only after the services have been added.
            handler->setReady();
        }
        config = SettingsConfig(session.get());
    }
    // Tears down from the outside in: the sections with their items, then the handler that filled
    // them, then whatever was queued with deleteLater(). The session and the shortcut controller
    // are members and so still exist during these steps.
    ~Outgoing()
    {
        sections.clear();
        handler.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Each call fills a new section and keeps the earlier ones alive. The vector holds
    // unique_ptrs, so a returned pointer stays valid when later calls make the vector grow.
    SettingsSection* populate(S::Value type)
    {
        auto section = std::make_unique<SettingsSection>(type, nullptr);
        handler->populateSection(section.get(), config, section.get());
        sections.push_back(std::move(section));
        return sections.back().get();
    }
    // Needs a session that has a call-settings handler; do not call it on a page built with
    // callSettingsHandler off.
    Service* service(Service::Type type) const
    {
        return session->getCallSettingsHandler()->getCallSettingsObject(type);
    }
    // Reads through a new Settings object on the session's user database, so a test sees what was
    // really stored and not what an item believes.
    QVariant stored(int userKey) const
    {
        return Ulm::Setting::Settings(0, session->getUserLocalDataDb()).value(Ulm::Setting::UserKey(userKey));
    }
    // Writes through a Settings object that the page knows nothing of, which makes it stand for a
    // change made elsewhere.
    void store(int userKey, const QVariant& value)
    {
        Ulm::Setting::Settings(0, session->getUserLocalDataDb()).setValue(Ulm::Setting::UserKey(userKey), value);
    }

    // Declared before the session, and so destroyed after it, because the session is given a plain
    // pointer to this controller.
    Ulm::Services::ShortcutDialController shortcuts;
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> session;
    SettingsConfig config;
    std::unique_ptr<OutgoingCallsHandler> handler = std::make_unique<OutgoingCallsHandler>(nullptr);
    std::vector<std::unique_ptr<SettingsSection>> sections;
};

// Keeps the order of the items, so comparing the result checks both which items exist and where
// they stand.
QList<int> textIds(const QList<SettingsItem*>& items)
{
    QList<int> ids;
    for (SettingsItem* item : items)
        ids << item->getTextId();
    return ids;
}

// Searches the top level only, not the child items. Null means that the section lacks the item, so
// callers assert before using it.
SettingsItem* itemOf(const SettingsSection* section, T::Value id)
{
    for (SettingsItem* item : section->items())
        if (item->getTextId() == id)
            return item;
    return nullptr;
}

// Application values need no user database and do not belong to a page's session. What one test
// stores can therefore still be there for the next page that is built.
QVariant applicationValue(int key)
{
    return Ulm::Setting::Settings(1, nullptr).value(Ulm::Setting::ApplicationKey(key));
}

void storeApplication(int key, const QVariant& value)
{
    Ulm::Setting::Settings(1, nullptr).setValue(Ulm::Setting::ApplicationKey(key), value);
}

// ---- Server services ------------------------------------------------------------------------

TEST(OutgoingCallsPage, SectionOrderAndTheServicesTheUserHas)
{
    {
        Outgoing page;
        EXPECT_EQ(textIds(page.populate(S::SupplementaryServicesAndHighlightCall)->items()),
                  (QList<int>{T::AutomaticCallback, T::HideNumber, T::HighlightCall, T::ReviewBeforeDialing}));
    }
    {
        // No automatic callback for this user, and no highlight to call provisioned.
        Outgoing page({Service::HideOwnNumber}, {238});
        // Key 238 replaces the default 125 here, and highlight to call disappears with it.
        // Reviewing before dialling needs neither a service nor a configuration value.
        EXPECT_EQ(textIds(page.populate(S::SupplementaryServicesAndHighlightCall)->items()),
                  (QList<int>{T::HideNumber, T::ReviewBeforeDialing}));
    }
    {
        // The carrier's switch alone provisions highlight to call.
        Outgoing page({}, {413});
        EXPECT_EQ(textIds(page.populate(S::SupplementaryServicesAndHighlightCall)->items()),
                  (QList<int>{T::HighlightCall, T::ReviewBeforeDialing}));
    }
    {
        // No call-settings handler: logged, no server switches, the rest as usual.
        UiTest::LogCapture log;
        // Only the handler is missing here, so the session's own items remain and just the two
        // server switches go.
        Ulm::Sessions::SessionParts parts;
        parts.callSettingsHandler = false;
        Outgoing page({}, {125}, parts);
        EXPECT_EQ(textIds(page.populate(S::SupplementaryServicesAndHighlightCall)->items()),
                  (QList<int>{T::HighlightCall, T::ReviewBeforeDialing}));
        EXPECT_TRUE(log.containsStart(QtCriticalMsg, "session && session->getCallSettingsHandler() failed"));
    }
    {
        // No session: logged, nothing at all.
        UiTest::LogCapture log;
        // Built without the Outgoing helper because that one creates a session in every case.
        OutgoingCallsHandler handler(nullptr);
        SettingsSection section(S::SupplementaryServicesAndHighlightCall, nullptr);
        handler.populateSection(&section, SettingsConfig(), &section);
        EXPECT_TRUE(section.items().isEmpty());
        // The same message as with a missing handler, since one condition covers both. The empty
        // section is what tells the two cases apart.
        EXPECT_TRUE(log.containsStart(QtCriticalMsg, "session && session->getCallSettingsHandler() failed"));
    }
}

TEST(OutgoingCallsPage, ServerSwitchesTakeCodeZeroAsSuccessAndShowOtherCodes)
{
    struct Case {
        const char* name;
        Service::Type type;
        T::Value textId;
        int code; // the server's answer to the request
        bool on;  // the switch afterwards
        QString error;
    };
    // A refusal is shown as the server's text, a line break and the code: 403 with "Not allowed"
    // becomes "Not allowed\nError Code: 403". The row with -1 makes sure that negative codes count
    // as failures too.
    const Case cases[] = {
        {"callback accepted", Service::AutomaticCallback, T::AutomaticCallback, 0, true, ""},
        {"callback refused", Service::AutomaticCallback, T::AutomaticCallback, 403, false,
         "Not allowed\nError Code: 403"},
        {"hide number accepted", Service::HideOwnNumber, T::HideNumber, 0, true, ""},
        {"hide number: -1 is an error here", Service::HideOwnNumber, T::HideNumber, -1, false,
         "Not allowed\nError Code: -1"},
        {"hide number: server failure", Service::HideOwnNumber, T::HideNumber, 500, false,
         "Not allowed\nError Code: 500"},
    };
    for (const Case& c : cases) {
        Outgoing page;
        SettingsItem* item = itemOf(page.populate(S::SupplementaryServicesAndHighlightCall), c.textId);
        ASSERT_TRUE(item) << c.name;
        Service* service = page.service(c.type);
        // Sets the answer before the switch is touched, because setOn() sends the request. Code 0
        // makes the request succeed, despite the method's name.
        service->failNextRequests(c.code, "Not allowed");
        item->setOn(true);
        // The item waits from the moment it is switched, before any event has been processed.
        EXPECT_TRUE(item->isWaiting()) << c.name;
        // Both conditions are needed. In the accepted rows the expected error is empty and may
        // hold before the answer arrives, so getDone() has to confirm that the request is over.
        QTRY_VERIFY_WITH_TIMEOUT(service->getDone() && item->getErrorText() == c.error, 60000);
        EXPECT_FALSE(item->isWaiting()) << c.name;
        EXPECT_EQ(item->isOn(), c.on) << c.name;

        // The next successful request clears the error.
        service->failNextRequests(0, QString());
        // After a refusal the switch has fallen back to off, so this is a fresh request. It has to
        // end with the switch on and the old error text gone.
        item->setOn(true);
        QTRY_VERIFY_WITH_TIMEOUT(service->getDone() && item->isOn() && item->getErrorText().isEmpty(), 60000);
        EXPECT_FALSE(item->isWaiting()) << c.name;
    }
}

TEST(OutgoingCallsPage, ServicesAreFetchedAgainOnlyWhileTheSessionIsConnected)
{
    Outgoing page;
    page.populate(S::SupplementaryServicesAndHighlightCall);
    Ulm::Controllers::CallSettingsHandler* handler = page.session->getCallSettingsHandler();
    page.handler->setActive(true);
    // One round in total after filling and activating the page, so the two steps together fetch
    // only once.
    EXPECT_EQ(handler->fetchAllRounds(), 1);
    page.session->setReconnecting(true);
    page.handler->setActive(false);
    page.handler->setActive(true);
    // Leaving and reopening the page while reconnecting adds no round: the count stays at 1.
    EXPECT_EQ(handler->fetchAllRounds(), 1);
    page.session->setReconnecting(false);
    // The page is already active here. Activating it again still fetches, now that the session is
    // connected, and the count goes from 1 to 2.
    page.handler->setActive(true);
    EXPECT_EQ(handler->fetchAllRounds(), 2);
}

TEST(OutgoingCallsPage, ReviewBeforeDialingIsApplicationKey66)
{
    Outgoing page;
    SettingsItem* review = itemOf(page.populate(S::SupplementaryServicesAndHighlightCall), T::ReviewBeforeDialing);
    ASSERT_TRUE(review);
    EXPECT_FALSE(review->isOn());
    EXPECT_EQ(textIds(review->childItems()), QList<int>{T::ReviewBeforeDialingHelpText});
    review->setOn(true);
    // Stored at once, without any event processing. The write below then goes the other way, from
    // the store to the item.
    EXPECT_EQ(applicationValue(66), QVariant(true));
    storeApplication(66, false);
    EXPECT_FALSE(review->isOn());
}

// ---- Calling links --------------------------------------------------------------------------

TEST(OutgoingCallsPage, CallingLinkColumnRegistersAndUnregistersAsXdgMimeReadsIt)
{
    // The test reads the registration back with this tool, so a machine without it fails here with
    // a clear reason instead of in a later comparison.
    ASSERT_FALSE(QStandardPaths::findExecutable("xdg-mime").isEmpty()) << "xdg-mime (xdg-utils) is not installed";
    UiTest::XdgFolders xdg;
    // The setter is static and so outlasts this page; the last line of the test sets it once more.
    Ulm::RegisterCallProtocol::RegisterCallProtocolHelper::setProgram("/bin/true");
    Outgoing page;
    SettingsSection* section = page.populate(S::RegisterCall);
    ASSERT_EQ(section->items().size(), 1);
    SettingsItem* column = section->items().at(0);
    // Reads the children anew on each call, because their texts change with the registration. The
    // first is the status line and the second the button.
    const auto texts = [column] {
        QStringList result;
        for (SettingsItem* child : column->childItems())
            result << child->getDescription();
        return result;
    };
    // Runs the tool with the environment of the test's own XDG folders, so that it looks at the
    // same files as the page.
    const auto defaultFor = [&xdg](const char* mime) {
        return UiTest::run("xdg-mime", {"query", "default", mime}, xdg.environment());
    };
    EXPECT_EQ(texts(), (QStringList{"Tessel is not registered as a calling application.", "Register Now"}));

    // The button is looked up again for every click instead of being kept, so a rebuilt column
    // cannot leave a stale pointer.
    emit column->childItems().at(1)->clicked();
    // The result arrives through the event loop, so the texts are polled. Only when they have
    // changed is it worth asking xdg-mime.
    QTRY_COMPARE_WITH_TIMEOUT(texts(),
                              (QStringList{"Tessel is registered as a calling application.", "Unregister"}), 60000);
    EXPECT_EQ(defaultFor("x-scheme-handler/tel"), "Tessel.desktop");
    EXPECT_EQ(defaultFor("x-scheme-handler/callto"), "Tessel.desktop");

    emit column->childItems().at(1)->clicked();
    QTRY_COMPARE_WITH_TIMEOUT(texts(), (QStringList{"Tessel is not registered as a calling application.",
                                                    "Register Now"}),
                              60000);
    EXPECT_TRUE(defaultFor("x-scheme-handler/tel").isEmpty());

    // Another program taking the links: the page sees it when it is shown again.
    page.session->getRegisterCallProtocolHelper()->repairRegistryEntries();
    // Only the tel link goes to the other program while callto stays with Tessel.desktop. Losing
    // one of the two is enough for the page to report that Tessel is not registered.
    UiTest::XdgFolders::write(xdg.configHome() + "/mimeapps.list",
                      "[Default Applications]\nx-scheme-handler/tel=other.desktop\n"
                      "x-scheme-handler/callto=Tessel.desktop\n");
    // Nothing tells the page that the file has changed; activating it makes it look again.
    page.handler->setActive(true);
    EXPECT_EQ(texts(), (QStringList{"Tessel is not registered as a calling application.", "Register Now"}));
    Ulm::RegisterCallProtocol::RegisterCallProtocolHelper::setProgram(QString());
}

// ---- Highlight to call ----------------------------------------------------------------------

struct HotkeyGroup {
    // Null when the section has no highlight-to-call item.
    SettingsItem* group = nullptr;
    SettingsItem* dropDown = nullptr;
    explicit HotkeyGroup(const SettingsSection* section)
    {
        group = itemOf(section, T::HighlightCall);
        // Child 0 is the help text and child 1 the drop-down. value() gives null when the index is
        // out of range, so a non-null dropDown also proves that group is set, and tests need to
        // assert only the former.
        dropDown = group ? group->childItems().value(1) : nullptr;
    }
};

TEST(HighlightToCall, NothingStoredShowsAndStoresTheFirstChoice)
{
    Outgoing page;
    HotkeyGroup hotkey(page.populate(S::SupplementaryServicesAndHighlightCall));
    ASSERT_TRUE(hotkey.dropDown);
    EXPECT_EQ(textIds(hotkey.group->childItems()), (QList<int>{T::HighlightCallHelpText, T::HighlightCallKeySequence}));
    EXPECT_FALSE(hotkey.group->isOn());
    EXPECT_EQ(hotkey.dropDown->getValue(), "Ctrl+Shift+C");
    // Merely filling the section writes the first choice to user key 60, even though the switch is
    // off.
    EXPECT_EQ(page.stored(60).toString(), "Ctrl+Shift+C");
    EXPECT_EQ(hotkey.dropDown->getValues(), kHotkeys);
    // The stored key alone does not arm the shortcut: the controller holds a key only while the
    // switch is on.
    EXPECT_TRUE(page.shortcuts.key().isEmpty()) << "the switch is off";

    // Filling the section again still offers the seven once each.
    HotkeyGroup again(page.populate(S::SupplementaryServicesAndHighlightCall));
    ASSERT_TRUE(again.dropDown);
    // The second section gets its own list and the first keeps its seven, so entries are neither
    // added twice nor taken away from the older drop-down.
    EXPECT_EQ(again.dropDown->getValues(), kHotkeys);
    EXPECT_EQ(hotkey.dropDown->getValues(), kHotkeys);
}

TEST(HighlightToCall, StoredKeysAreShownAsTheyStand)
{
    struct Case {
        const char* name;
        QVariant stored;
        QString shown;
    };
    // The last two rows are not in the list of seven. They must still be shown unchanged, without
    // being added to the choices or replaced by the first one.
    const Case cases[] = {
        {"one of the seven", QStringLiteral("Ctrl+Alt+6"), QStringLiteral("Ctrl+Alt+6")},
        {"not among the seven", QStringLiteral("Ctrl+Alt+Q"), QStringLiteral("Ctrl+Alt+Q")},
        {"garbage", QString::fromUtf8("<b>\xE2\x9C\x93</b>;;"), QString::fromUtf8("<b>\xE2\x9C\x93</b>;;")},
    };
    for (const Case& c : cases) {
        Outgoing page;
        // Has to come before populate(), which would otherwise find nothing stored and write the
        // first choice.
        page.store(60, c.stored);
        HotkeyGroup hotkey(page.populate(S::SupplementaryServicesAndHighlightCall));
        ASSERT_TRUE(hotkey.dropDown) << c.name;
        EXPECT_EQ(hotkey.dropDown->getValue(), c.shown) << c.name;
        EXPECT_EQ(page.stored(60), c.stored) << c.name << ": kept unchanged";
        EXPECT_EQ(hotkey.dropDown->getValues(), kHotkeys) << c.name;
    }
}

TEST(HighlightToCall, SwitchAndChoiceAreStoredAndTellTheController)
{
    Outgoing page;
    HotkeyGroup hotkey(page.populate(S::SupplementaryServicesAndHighlightCall));
    ASSERT_TRUE(hotkey.dropDown);
    // The core's key follows the switch and the choice at once.
    hotkey.group->setOn(true);
    // User key 59 holds the switch and key 60 the key sequence. Each change is stored and passed
    // on before the call returns, so no events are processed in between.
    EXPECT_EQ(page.stored(59), QVariant(true));
    EXPECT_EQ(page.shortcuts.key(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    hotkey.dropDown->setValue("Ctrl+Shift+M");
    EXPECT_EQ(page.stored(60).toString(), "Ctrl+Shift+M");
    EXPECT_EQ(page.shortcuts.key(), QKeySequence(QStringLiteral("Ctrl+Shift+M")));
    hotkey.group->setOn(false);
    EXPECT_EQ(page.stored(59), QVariant(false));
    EXPECT_EQ(page.stored(60).toString(), "Ctrl+Shift+M") << "switching off keeps the key";
    EXPECT_TRUE(page.shortcuts.key().isEmpty()) << "switched off, the core holds no key";

    // Changes made elsewhere reach the items.
    page.store(59, true);
    EXPECT_TRUE(hotkey.group->isOn());
    page.store(60, "Ctrl+Alt+1");
    EXPECT_EQ(hotkey.dropDown->getValue(), "Ctrl+Alt+1");
}

TEST(HighlightToCall, WithoutAControllerTheMissingReceiverIsLogged)
{
    UiTest::LogCapture log;
    Outgoing page;
    // Taken away before the section is filled, because the missing controller is logged during
    // filling.
    page.session->setShortcutDialController(nullptr);
    HotkeyGroup hotkey(page.populate(S::SupplementaryServicesAndHighlightCall));
    ASSERT_TRUE(hotkey.dropDown);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "(session->getShortcutDialController()) failed"));
    hotkey.group->setOn(true);
    // Storing the switch does not depend on the controller, so the setting is kept even with
    // nobody to tell.
    EXPECT_EQ(page.stored(59), QVariant(true));
}

// Runs parts of a test in child processes, so that settings have to go through the file to
// survive. Both children inherit the same home variable, which lets the second one find what the
// first has written.
class HotkeyProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In this style the child starts the test program afresh instead of continuing as a fork,
        // so no settings held in memory are carried over.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ::setenv("TESSEL_UI_TEST_HOME", home.str().c_str(), 1);
    }
    // Removes the variable so that processes started by later tests do not inherit it.
    void TearDown() override { ::unsetenv("TESSEL_UI_TEST_HOME"); }

    // In the home the child process was started with (the test's home).
    static QString file() { return QDir::homePath() + "/.local/share/tessel-hotkey/user_setting.ini"; }
    // Owned by the fixture and so kept until both children have ended. A child builds the fixture
    // again with its own member, which is why file() goes by QDir::homePath() instead.
    TestSupport::TempDir home{"tessel-hotkey-home"};
};

TEST_F(HotkeyProcess, ChosenHotkeyIsReadBackAfterARestart)
{
    // The parent sees only the exit code and the error output, so the checks are collected and
    // handed to finish(). The file is set before the section is filled. Ctrl+Alt+6 is chosen
    // because it differs from the first choice: a lost setting would show up as Ctrl+Shift+C in
    // the second run.
    EXPECT_EXIT(
        {
            QStringList failures;
            Outgoing page;
            page.session->getUserLocalDataDb()->setFile(file());
            HotkeyGroup hotkey(page.populate(S::SupplementaryServicesAndHighlightCall));
            check(failures, hotkey.dropDown && hotkey.dropDown->getValue() == "Ctrl+Shift+C", "first choice shown");
            if (hotkey.dropDown)
                hotkey.dropDown->setValue("Ctrl+Alt+6");
            if (hotkey.group)
                hotkey.group->setOn(true);
            finish(failures, "FIRST RUN DONE", false);
        },
        ::testing::ExitedWithCode(0), "FIRST RUN DONE");
    // A new process with the same file. It changes nothing itself, so the key and the switch it
    // finds can only come from the first run.
    EXPECT_EXIT(
        {
            QStringList failures;
            Outgoing page;
            page.session->getUserLocalDataDb()->setFile(file());
            HotkeyGroup hotkey(page.populate(S::SupplementaryServicesAndHighlightCall));
            check(failures, hotkey.dropDown && hotkey.dropDown->getValue() == "Ctrl+Alt+6",
                  "stored hotkey shown after the restart");
            check(failures, hotkey.group && hotkey.group->isOn(), "switch on after the restart");
            check(failures, page.stored(60).toString() == "Ctrl+Alt+6", "stored hotkey kept");
            finish(failures, "SECOND RUN DONE");
        },
        ::testing::ExitedWithCode(0), "SECOND RUN DONE");
}

// ---- AMR ------------------------------------------------------------------------------------

struct Amr {
    Amr()
    {
        session->getConfiguration()->setValue(125, true);
        config = SettingsConfig(session.get());
    }
    // The items go before the handler that filled them, and both before the session, which is a
    // member.
    ~Amr()
    {
        sections.clear();
        handler.reset();
    }
    SettingsSection* populate(S::Value type)
    {
        auto section = std::make_unique<SettingsSection>(type, nullptr);
        handler->populateSection(section.get(), config, section.get());
        sections.push_back(std::move(section));
        return sections.back().get();
    }
    // Goes by type because the position depends on the advanced options: the drop-down is second
    // without them and third with them. Null when the section has none.
    static SettingsItem* payload(const SettingsSection* section)
    {
        for (SettingsItem* item : section->items())
            if (item->getType() == SettingsItemType::DropDown)
                return item;
        return nullptr;
    }

    std::unique_ptr<Ulm::Sessions::SessionManagerBase> session = std::make_unique<Ulm::Sessions::SessionManagerBase>();
    SettingsConfig config;
    std::unique_ptr<AMRSettingsPageHandler> handler = std::make_unique<AMRSettingsPageHandler>(nullptr);
    std::vector<std::unique_ptr<SettingsSection>> sections;
};

TEST(AmrPage, AdvancedOptionsDecideTheItems)
{
    {
        Amr page;
        // Expects application key 126 not to be on yet; without it only the enable box and the
        // payload format are offered.
        EXPECT_EQ(textIds(page.populate(S::AMRNB)->items()), (QList<int>{T::AMRNB, T::AMRNBPayloadType}));
        EXPECT_EQ(textIds(page.populate(S::AMRWB)->items()), (QList<int>{T::AMRWB, T::AMRWBPayloadType}));
    }
    // Stored before the next page is built, since the key decides which items populate() creates.
    storeApplication(126, true);
    {
        Amr page;
        SettingsSection* nb = page.populate(S::AMRNB);
        SettingsSection* wb = page.populate(S::AMRWB);
        EXPECT_EQ(textIds(nb->items()),
                  (QList<int>{T::AMRNB, T::AMRNBPriority, T::AMRNBPayloadType, T::AMR12_20, T::AMR10_20, T::AMR7_95,
                              T::AMR7_40, T::AMR6_70, T::AMR5_90, T::AMR5_15, T::AMR4_75}));
        // Three leading items and nine modes, listed from the highest down: index 3 is mode 8 and
        // index 11 is mode 0.
        EXPECT_EQ(wb->items().size(), 12);
        EXPECT_EQ(wb->items().at(3)->getDescription(), "AMR_23.85 (Mode 8)");
        EXPECT_EQ(wb->items().at(11)->getDescription(), "AMR_6.60 (Mode 0)");

        // Mode boxes write their key at once and follow changes made elsewhere; no rule between them.
        wb->items().at(11)->setOn(true);
        // Mode 0 at index 11 goes with key 141 and mode 8 at index 3 with key 149.
        EXPECT_EQ(applicationValue(141), QVariant(true));
        storeApplication(149, true);
        EXPECT_TRUE(wb->items().at(3)->isOn());
        // The priority is stored as typed.
        nb->items().at(1)->setValue("high");
        EXPECT_EQ(applicationValue(129).toString(), "high");
        EXPECT_EQ(nb->items().at(1)->getValue(), "high");
        // The enable box is key 127.
        nb->items().at(0)->setOn(true);
        EXPECT_EQ(applicationValue(127), QVariant(true));
    }
    // The application store outlives the pages, so the advanced options are switched off again for
    // the tests that follow.
    storeApplication(126, false);
}

TEST(AmrPage, PayloadFormatIsWrittenOnlyWhenItsCodeChanges)
{
    Amr page;
    SettingsItem* nb = Amr::payload(page.populate(S::AMRNB));
    SettingsItem* wb = Amr::payload(page.populate(S::AMRWB));
    ASSERT_TRUE(nb && wb);
    const QStringList labels = {"Only octet aligned", "Only bandwidth efficient",
                                "Both octet aligned and bandwidth efficient"};
    EXPECT_EQ(nb->getValues(), labels);
    EXPECT_EQ(nb->getValue(), "Only octet aligned");
    EXPECT_EQ(wb->getValue(), "Only octet aligned");

    nb->setValue("Only octet aligned");
    // Requires that nothing has stored key 128 earlier. Choosing the label that is already shown
    // must not create the entry.
    EXPECT_FALSE(applicationValue(128).isValid()) << "the stored default is not rewritten";
    wb->setValue("Both octet aligned and bandwidth efficient");
    // The code is stored as text: the third label becomes "3". The narrowband key 128 stays unset,
    // so the two formats are independent.
    EXPECT_EQ(applicationValue(139).toString(), "3");
    EXPECT_FALSE(applicationValue(128).isValid());

    // Filling again keeps three labels and shows the stored choice.
    SettingsItem* wbAgain = Amr::payload(page.populate(S::AMRWB));
    ASSERT_TRUE(wbAgain);
    EXPECT_EQ(wbAgain->getValues(), labels);
    EXPECT_EQ(wbAgain->getValue(), "Both octet aligned and bandwidth efficient");
}

TEST(AmrPage, StoredCodesThatAreNoFormatShowTheFirstLabelAndStayUntilAChoice)
{
    const QVariant garbage[] = {QStringLiteral("7"), QStringLiteral("<b>1</b>"), QString(5000, 'x'), QVariant(3.5)};
    for (const QVariant& stored : garbage) {
        // Overwrites the "2" that the previous round left behind, and does so before the page is
        // built so that populate() meets the odd value.
        storeApplication(128, stored);
        Amr page;
        SettingsItem* nb = Amr::payload(page.populate(S::AMRNB));
        ASSERT_TRUE(nb);
        EXPECT_EQ(nb->getValue(), "Both octet aligned and bandwidth efficient") << stored.toString().left(20).toStdString();
        // Showing a fallback label does not repair the store; the unknown value stays until the
        // user picks a format.
        EXPECT_EQ(applicationValue(128), stored);
        // A text that is no label changes nothing either.
        nb->setValue("Octets, please");
        EXPECT_EQ(applicationValue(128), stored);
        nb->setValue("Only bandwidth efficient");
        // A real label finally replaces the odd value with its own code, "2" for the second label.
        EXPECT_EQ(applicationValue(128).toString(), "2");
    }
}

} // namespace
