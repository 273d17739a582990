// The Services page (the hub switch, the options and ring signal of the monitored team lines, the
// personal-room address), the Extensions page's connector switches and the rows of the Contact
// settings page.
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/ApiProvider/ConnectorModel.h"
#include "outside/ulm/Blf/BlfController.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/KrwImportContactsManager.h"
#include "outside/ulm/Contacts/Properties.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/URLUtilities.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/Models/ConflictContactListModel.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/Models/LeftPaneButtonsModel.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/Settings/PageContentProviders/AddContactsSettingsPageHandler.h"
#include "ui/pc/Utils/Settings/PageContentProviders/ExtensionsPageHandler.h"
#include "ui/pc/Utils/Settings/PageContentProviders/ServicesPageHandler.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace Utils::Settings;
using S = SettingsSectionType;
using T = SettingsItemTextId;
using UiTest::check;
using UiTest::finish;
using UiTest::waitFor;

// A signed-in session with the hub and the monitored lines provisioned, and one page handler
// over it (the Services handler unless a test makes another).
template <typename Handler>
struct Page {
    // A test passes its own parts to leave a piece out of the session, as the one that clears
    // blfController does. The handler is made by its member initializer, before this body runs.
    explicit Page(const Ulm::Sessions::SessionParts& parts = Ulm::Sessions::SessionParts())
        : session(std::make_unique<Ulm::Sessions::SessionManagerBase>(nullptr, parts))
    {
        // Both values must be set before config is built from the session, so that whatever
        // SettingsConfig reads while it is constructed already finds them.
        session->getConfiguration()->setValue(461, true);
        session->getConfiguration()->setValue(194, true);
        config = SettingsConfig(session.get());
    }
    // The items in the sections were built by the handler, so the sections go first and the
    // handler after them. The session is still alive throughout, because members are destroyed
    // only after this body, and the session, declared first, goes last.
    ~Page()
    {
        sections.clear();
        handler.reset();
        // No event loop runs at this point, so objects released with deleteLater() would stay
        // behind. A null receiver delivers the pending deletions of all objects, here while the
        // session still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Makes a new section on each call and keeps it in the page, so the returned pointer holds
    // until the page is destroyed. When the vector grows it moves the unique_ptrs, not the
    // sections. A type the handler doesn't build gives an empty section, not null.
    SettingsSection* populate(S::Value type)
    {
        auto section = std::make_unique<SettingsSection>(type, nullptr);
        handler->populateSection(section.get(), config, section.get());
        sections.push_back(std::move(section));
        return sections.back().get();
    }
    // Reads through a Settings object of its own, so the result is what reached the user's
    // database and not what an item shows. The variant is invalid if the key was never stored,
    // which tests use to tell "nothing written" from "false".
    QVariant stored(int userKey) const
    {
        return Ulm::Setting::Settings(0, session->getUserLocalDataDb()).value(Ulm::Setting::UserKey(userKey));
    }
    // Writes past the handler, as another part of the program would. Tests use it to prepare a
    // state before a section is built, or to check that a built item follows the change.
    void store(int userKey, const QVariant& value)
    {
        Ulm::Setting::Settings(0, session->getUserLocalDataDb()).setValue(Ulm::Setting::UserKey(userKey), value);
    }

    std::unique_ptr<Ulm::Sessions::SessionManagerBase> session;
    SettingsConfig config;
    std::unique_ptr<Handler> handler = std::make_unique<Handler>(nullptr);
    std::vector<std::unique_ptr<SettingsSection>> sections;
};

// Application keys use scope 1 and no database, while the user's keys use scope 0 and the
// session's database. No Page is needed, so the child process of the hub test can call this too.
QVariant applicationValue(int key)
{
    return Ulm::Setting::Settings(1, nullptr).value(Ulm::Setting::ApplicationKey(key));
}

// Keeps the order of the items, so a comparison with the result checks their sequence as well as
// their presence.
QList<int> textIds(const QList<SettingsItem*>& items)
{
    QList<int> ids;
    for (SettingsItem* item : items)
        ids << item->getTextId();
    return ids;
}

// A file that plays as a ring signal: a RIFF WAVE header.
QString writeWave(const TestSupport::TempDir& dir, const QString& name)
{
    const QString path = QString::fromStdString(dir.str()) + "/" + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The length 16 is given because the literal holds NUL bytes, at which a plain C string would
    // end after five characters. With the 28 zero bytes the file has 44 bytes, and the size field
    // 0x24 is 36, which is 44 less the 8 bytes of the RIFF tag and the field itself.
    file.write(QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + QByteArray(28, '\0'));
    return path;
}

// ---- Hub ------------------------------------------------------------------------------------

TEST(ServicesPage, HubSwitchStoresTheApplicationKeyAndTheUsersPreference)
{
    Page<ServicesPageHandler> page;
    SettingsSection* hub = page.populate(S::Hub);
    // An ASSERT, because at(0) below needs the list to hold an item.
    ASSERT_EQ(textIds(hub->items()), QList<int>{T::EnableHub});
    SettingsItem* enableHub = hub->items().at(0);
    EXPECT_TRUE(enableHub->isOn()) << "nothing stored: the hub is on";
    EXPECT_EQ(textIds(enableHub->childItems()), (QList<int>{T::LinkHubDesc, T::LinkHub}));
    EXPECT_EQ(enableHub->getDescription(), "Enable Hub");
    EXPECT_EQ(enableHub->childItems().at(0)->getDescription(), "Go to Hub Settings to Enable Apps");
    EXPECT_EQ(enableHub->childItems().at(1)->getDescription(), "Hub Settings");

    // One switch writes two places: key 71 for the application and key 62 for the user. It also
    // disables the description and the link below it.
    enableHub->setOn(false);
    EXPECT_FALSE(applicationValue(71).toBool());
    EXPECT_FALSE(page.stored(62).toBool());
    for (SettingsItem* child : enableHub->childItems())
        EXPECT_FALSE(child->isEnabled());

    // A change of the key made elsewhere reaches the switch and the user's preference.
    Ulm::Setting::Settings(1, nullptr).setValue(Ulm::Setting::ApplicationKey(71), true);
    // No event loop runs between the write and these checks, so the switch and key 62 must have
    // been updated within the setValue call itself.
    EXPECT_TRUE(enableHub->isOn());
    EXPECT_TRUE(page.stored(62).toBool());
}

// Runs tests that need a whole TesselApplication in a child process. The home directory is handed
// over in an environment variable, which the child inherits when it starts.
class ServicesProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This style starts the test program anew for the child and runs it up to the EXPECT_EXIT.
        // A plain fork would carry over the Qt objects of the parent but none of its other
        // threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ::setenv("TESSEL_UI_TEST_HOME", home.str().c_str(), 1);
    }
    // Unset again so that later tests in this process don't inherit a home directory that belonged
    // to this one.
    void TearDown() override { ::unsetenv("TESSEL_UI_TEST_HOME"); }

    TestSupport::TempDir home{"tessel-services-process"};
};

// Gives null if the running application object is of another class, so this is meant for the code
// inside the child process.
TesselApplication* app()
{
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

TEST_F(ServicesProcess, HubSwitchHidesTheMainWindowsHubButton)
{
    // The block runs in the child, where a failed EXPECT would not be counted by the parent.
    // Failures are therefore gathered in a list and handed to finish(). The parent sees only the
    // exit code, which must be 0, and the error output, which must contain "HUB DONE".
    EXPECT_EXIT(
        {
            QStringList failures;
            auto config = std::make_unique<Ulm::Configuration::Config>();
            for (int key : {20, 22, 24})
                config->setValue(key, 0);
            config->setValue(461, true);
            Ulm::Client::setInitializeResult(true);
            check(failures, app()->initialize(), "initialize");
            app()->client()->setConfig(std::move(config));
            Ulm::Sessions::SessionManagerBase* session =
                app()->client()->openSession(Ulm::Sessions::SessionParts());
            QML::MainWindow* main = app()->qmlMainWindow();
            if (!session || !main)
                finish(failures << "signed in", "");
            auto* buttons = main->findChild<Models::LeftPaneButtonFilter*>();
            const auto hubShown = [buttons] {
                // A hidden button is one that is missing from the filter's rows, so the rows are
                // walked afresh on each call. A missing filter also gives false, which the first
                // check, that the button is shown, would catch.
                for (int row = 0; buttons && row < buttons->rowCount(); ++row)
                    if (buttons->index(row, 0).data(298).toInt() == Models::LeftPaneButtonsModel::Hub)
                        return true;
                return false;
            };
            check(failures, hubShown(), "hub button shown at first");

            ServicesPageHandler handler(nullptr);
            SettingsSection section(S::Hub, nullptr);
            handler.populateSection(&section, SettingsConfig(session), &section);
            SettingsItem* enableHub = section.items().value(0);
            check(failures, enableHub && enableHub->isOn(), "switch on");
            if (enableHub)
                enableHub->setOn(false);
            check(failures, !hubShown(), "hub button hidden");
            check(failures, !main->hubEnabled(), "main window's hub off");
            check(failures, !applicationValue(71).toBool(), "key 71 stored");
            if (enableHub)
                enableHub->setOn(true);
            check(failures, hubShown(), "hub button back");
            finish(failures, "HUB DONE");
        },
        ::testing::ExitedWithCode(0), "HUB DONE");
}

// ---- Monitored team lines -------------------------------------------------------------------

TEST(ServicesPage, LineOptionsStayHiddenUntilTheMonitoredListArrivesAndAreBuiltOnce)
{
    Page<ServicesPageHandler> page;
    SettingsSection* rallin = page.populate(S::Rallin);
    ASSERT_EQ(rallin->items().size(), 1);
    SettingsItem* column = rallin->items().at(0);
    // The section and its column exist from the start, but the section is hidden and the column is
    // disabled and empty until the controller reports the list.
    EXPECT_FALSE(rallin->isVisible());
    EXPECT_FALSE(column->isEnabled());
    EXPECT_TRUE(column->childItems().isEmpty());

    Ulm::Contacts::BlfController* blf = page.session->getBlfController();
    // A report of false says that there is no list yet, so it must not build the options.
    blf->reportMonitoredList(false);
    EXPECT_FALSE(rallin->isVisible());
    EXPECT_TRUE(column->childItems().isEmpty());

    blf->reportMonitoredList(true);
    EXPECT_TRUE(rallin->isVisible());
    EXPECT_EQ(textIds(column->childItems()),
              (QList<int>{T::ShowRallinWindow, T::AlwaysOnTop, T::OpenWhenTeamMemberRings,
                          T::BringToFrontWhenLineRings, T::AlwaysAskBeforeClosingWindow, T::ChooseSoundLabel}));
    // These are the item pointers. Comparing them below shows that the same items are still in
    // place, since rebuilt ones would differ even with equal texts.
    const QList<SettingsItem*> built = column->childItems();

    // A later report without the list keeps the options as they are.
    blf->reportMonitoredList(false);
    blf->reportMonitoredList(true);
    EXPECT_TRUE(rallin->isVisible());
    EXPECT_EQ(column->childItems(), built);

    // Each option is bound to its user key (on when nothing is stored).
    const QList<QPair<int, int>> keys = {{0, 21}, {1, 22}, {2, 23}, {3, 25}, {4, 28}};
    // Each pair is the position in the column and the user key: {3, 25} binds the fourth option,
    // BringToFrontWhenLineRings, to key 25. Position 5 is the sound row, which isn't a switch and
    // has tests of its own.
    for (const auto& key : keys) {
        SettingsItem* option = built.at(key.first);
        EXPECT_TRUE(option->isOn()) << key.second;
        option->setOn(false);
        // Compared as a variant rather than with toBool(), because a key that was never written
        // would convert to false as well.
        EXPECT_EQ(page.stored(key.second), QVariant(false)) << key.second;
        page.store(key.second, true);
        EXPECT_TRUE(option->isOn()) << key.second;
    }
}

TEST(ServicesPage, LineOptionsAreBuiltAtOnceWhenTheControllerIsReadyAndLeftOutWithoutOne)
{
    {
        Page<ServicesPageHandler> page;
        // The report comes before the section is built, so no signal will follow. The handler has
        // to ask the controller for its present state.
        page.session->getBlfController()->reportMonitoredList(true);
        SettingsSection* rallin = page.populate(S::Rallin);
        ASSERT_EQ(rallin->items().size(), 1);
        EXPECT_TRUE(rallin->isVisible());
        // The five switches and the sound row.
        EXPECT_EQ(rallin->items().at(0)->childItems().size(), 6);
    }
    {
        Ulm::Sessions::SessionParts parts;
        // Without a controller even the empty column is left out, unlike the case where the list
        // has merely not arrived.
        parts.blfController = false;
        Page<ServicesPageHandler> page(parts);
        EXPECT_TRUE(page.populate(S::Rallin)->items().isEmpty());
    }
}

// Finds the two controls of the sound row, the sixth child of the column. The list is reported
// first so that populate() builds the options at once. A missing item at any step leaves null
// pointers for the test to assert on. The page owns the items, so it must outlive this struct.
struct RingSignalRow {
    explicit RingSignalRow(Page<ServicesPageHandler>& page)
    {
        page.session->getBlfController()->reportMonitoredList(true);
        SettingsItem* column = page.populate(S::Rallin)->items().value(0);
        SettingsItem* row = column ? column->childItems().value(5) : nullptr;
        dropDown = row ? row->childItems().value(0) : nullptr;
        playButton = row ? row->childItems().value(1) : nullptr;
    }
    SettingsItem* dropDown = nullptr;
    SettingsItem* playButton = nullptr;
};

TEST(ServicesPage, FileChosenWhileNoneIsActiveTurnsTheRingSignalOn)
{
    Page<ServicesPageHandler> page;
    // Stored before the row is built, so that the drop-down starts from it.
    page.store(24, false); // "None"
    RingSignalRow row(page);
    ASSERT_TRUE(row.dropDown && row.playButton);
    EXPECT_EQ(row.dropDown->getValue(), "None");
    // The two ratios add up to 1, so the drop-down and the button share the whole width of the
    // row.
    EXPECT_DOUBLE_EQ(row.dropDown->getWidthRatio(), 0.7);
    EXPECT_DOUBLE_EQ(row.playButton->getWidthRatio(), 0.3);

    TestSupport::TempDir dir("tessel-ring");
    // The space in the name matters: the file's address carries it as %20 when encoded, while the
    // stored value must be the plain path.
    const QString wave = writeWave(dir, "team bell.wav");
    QSignalSpy values(row.dropDown, &SettingsItem::valuesChanged);
    emit row.dropDown->fileSelected(QUrl::fromLocalFile(wave));
    // Key 68 holds the file and key 24 whether a signal is played. Choosing a file has to write
    // both, because the file alone would leave the row at "None".
    EXPECT_EQ(page.stored(68).toString(), wave);
    EXPECT_EQ(page.stored(24), QVariant(true));
    EXPECT_EQ(row.dropDown->getValue(), wave);
    // The chosen file is listed at position 1, directly after the entry that opens the file
    // dialog.
    EXPECT_EQ(row.dropDown->getValues().value(1), wave);
    // Two keys and the list of entries change, yet the drop-down is told once.
    EXPECT_EQ(values.count(), 1);

    // A page built anew shows the file, not "None".
    Page<ServicesPageHandler> again;
    // The new page takes over the first page's session but has a fresh handler, so the file can
    // only come from what was stored.
    again.session.swap(page.session);
    // The config made by the constructor belongs to the session just swapped away, so it is built
    // again from the present one.
    again.config = SettingsConfig(again.session.get());
    RingSignalRow rebuilt(again);
    ASSERT_TRUE(rebuilt.dropDown);
    EXPECT_EQ(rebuilt.dropDown->getValue(), wave);
}

TEST(ServicesPage, RingSignalChoices)
{
    Page<ServicesPageHandler> page;
    RingSignalRow row(page);
    ASSERT_TRUE(row.dropDown);
    EXPECT_EQ(row.dropDown->getValue(), "Cellular (default)");
    const QStringList choices = row.dropDown->getValues();
    ASSERT_EQ(choices.size(), 5);

    // The first entry opens the file dialog and stores nothing.
    QSignalSpy dialog(row.dropDown, &SettingsItem::openFileDialog);
    row.dropDown->setValue(choices.first());
    ASSERT_EQ(dialog.count(), 1);
    // The signal carries the title as its first argument and the name filters as its third.
    EXPECT_EQ(dialog.at(0).at(0).toString(), "Open Sound File");
    EXPECT_EQ(dialog.at(0).at(2).toStringList(), QStringList{"Sound files (*.wav)"});
    // Checked for validity and not for false, since opening the dialog must not write the keys at
    // all.
    EXPECT_FALSE(page.stored(24).isValid());
    EXPECT_FALSE(page.stored(68).isValid());

    row.dropDown->setValue("Cordless");
    EXPECT_EQ(page.stored(24), QVariant(true));
    // The built-in signals are stored as Qt resource paths, not by the name shown.
    EXPECT_EQ(page.stored(68).toString(), ":/sounds/Cordless.wav");
    row.dropDown->setValue("None");
    EXPECT_EQ(page.stored(24), QVariant(false));
    EXPECT_EQ(page.stored(68).toString(), ":/sounds/Cordless.wav") << "None leaves the file";

    // A text that is no choice, and an address that is no local file, change nothing.
    row.dropDown->setValue("Bells <b>of</b> nowhere");
    EXPECT_EQ(page.stored(24), QVariant(false));
    EXPECT_EQ(page.stored(68).toString(), ":/sounds/Cordless.wav");
    // QUrl::toLocalFile() gives an empty string for such an address, so storing it unchecked would
    // lose the Cordless path.
    emit row.dropDown->fileSelected(QUrl("https://example.org/ring.wav"));
    EXPECT_EQ(page.stored(68).toString(), ":/sounds/Cordless.wav");

    // A language change re-emits the names.
    QSignalSpy names(page.handler.get(), &ServicesPageHandler::ringSignalsChanged);
    QEvent change(QEvent::LanguageChange);
    // sendEvent delivers at once and doesn't take ownership, so the event may live on the stack
    // and the spy can be read on the next line.
    QCoreApplication::sendEvent(page.handler.get(), &change);
    EXPECT_EQ(names.count(), 1);
}

// "Select other..." asks for a sound file each time it is chosen, as the drop-down chooses it
// (index, then text): after a cancelled dialog and after a taken file.
TEST(ServicesPage, SelectOtherOpensTheDialogEachTimeItIsChosen)
{
    TestSupport::TempDir dir("tessel-ring-again");
    const QString wave = writeWave(dir, "bell.wav");
    Page<ServicesPageHandler> page;
    RingSignalRow row(page);
    ASSERT_TRUE(row.dropDown);
    const QString other = row.dropDown->getValues().value(0);
    QSignalSpy dialog(row.dropDown, &SettingsItem::openFileDialog);
    // Stays at zero to the end of the test: neither the entry that opens the dialog nor the file
    // taken from it is reported as a changed setting.
    QSignalSpy reported(row.dropDown, &SettingsItem::settingsChanged);
    const auto choose = [&] {
        row.dropDown->setCurrentIndex(0);
        row.dropDown->setValue(other);
    };
    choose();
    EXPECT_EQ(dialog.count(), 1);
    // The value stays at the signal in force. If it became "Select other...", choosing that entry
    // again could pass for no change and open no dialog.
    EXPECT_EQ(row.dropDown->getValue(), "Cellular (default)");
    choose(); // the dialog was cancelled
    EXPECT_EQ(dialog.count(), 2);
    emit row.dropDown->fileSelected(QUrl::fromLocalFile(wave));
    EXPECT_EQ(row.dropDown->getValue(), wave);
    // choose() has set the index to 0, the entry of "Select other...". Taking a file must undo
    // that, or the index and the value would name different entries.
    EXPECT_EQ(row.dropDown->getCurrentIndex(), -1) << "the shown entry is the file's";
    choose();
    EXPECT_EQ(dialog.count(), 3);
    EXPECT_EQ(row.dropDown->getValue(), wave);
    EXPECT_EQ(reported.count(), 0);
}

TEST(ServicesPage, PlayButtonIsDisabledDuringCalls)
{
    Page<ServicesPageHandler> page;
    RingSignalRow row(page);
    ASSERT_TRUE(row.playButton);
    EXPECT_EQ(row.playButton->getDescription(), QString(QChar(0x25BA)));
    EXPECT_TRUE(row.playButton->isEnabled());
    // The test emits the controller's signal itself, so no real call is needed. True disables the
    // button and false gives it back.
    emit page.session->callController()->activeCalls(true);
    EXPECT_FALSE(row.playButton->isEnabled());
    emit page.session->callController()->activeCalls(false);
    EXPECT_TRUE(row.playButton->isEnabled());
}

TEST(ServicesPage, PersonalRoomAddressIsKeptAsTypedAndAnOverlongOneRefused)
{
    Page<ServicesPageHandler> page;
    // The section itself stays empty, but this call is what hands the handler the config and with
    // it the session. The address item below is made by hand and works through that handler.
    page.populate(S::MeetingMethod);
    SettingsItem address(SettingsItemType::InputField, page.handler.get(), T::MeetingMethodConferoUrlInput, nullptr);
    Ulm::Contacts::OwnContact* own = page.session->contactsManager()->getOwnContact();
    // Set on the contact directly, so reading the item shows that its value comes from there and
    // not from a copy taken earlier.
    own->setConferoMyPersonalRoomUrl("https://rooms.example.org/ada");
    EXPECT_EQ(address.getValue(), "https://rooms.example.org/ada");

    // Tags, an ampersand and quotes must arrive unescaped and unstripped, because the address is
    // data and not text for display.
    const QString markup = "https://rooms.example.org/<b>ada</b>?a=1&b=\"2\"";
    address.setValue(markup);
    EXPECT_EQ(own->conferoMyPersonalRoomUrl(), markup);

    UiTest::LogCapture log;
    // The start of the address has 26 characters, so the whole is 26 over the limit, whatever that
    // is.
    const QString overlong = "https://rooms.example.org/" + QString(Ulm::Utils::URLUtilities::getURLMaxLength(), 'x');
    address.setValue(overlong);
    // The earlier address stays whole. The long one is neither cut to fit nor does it clear the
    // field.
    EXPECT_EQ(own->conferoMyPersonalRoomUrl(), markup);
    EXPECT_TRUE(log.containsStart(QtWarningMsg, "Personal room address too long"));
}

TEST(ServicesPage, QueuesAndMeetingSectionsStayEmptyAndUnknownSectionsAreLogged)
{
    Page<ServicesPageHandler> page;
    EXPECT_TRUE(page.populate(S::Queues)->items().isEmpty());
    EXPECT_TRUE(page.populate(S::MeetingMethod)->items().isEmpty());
    // The Queues section builds no item, so one is made by hand to reach the handler's code for
    // it. Its list is empty, and setting a text still returns true.
    SettingsItem queues(SettingsItemType::DropDown, page.handler.get(), T::QueuesStates, nullptr);
    EXPECT_TRUE(queues.getValues().isEmpty());
    EXPECT_TRUE(page.handler->setText(queues, "Available"));
    UiTest::LogCapture log;
    EXPECT_TRUE(page.populate(S::Audio)->items().isEmpty());
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "false failed"));
}

// ---- Extensions -----------------------------------------------------------------------------

TEST(ExtensionsPage, ConnectorSwitchesFollowAndSetTheConnectorsState)
{
    Page<ExtensionsPageHandler> page;
    Ulm::ApiProvider::ConnectorModel model;
    // Only state 1 counts as on. A test for "not zero" would wrongly show the states 2, 7 and -1
    // as on.
    struct Case {
        const char* name;
        int state;
        bool on;
    };
    const Case cases[] = {{"enabled", 1, true}, {"disabled", 2, false}, {"not answered", 0, false},
                          {"a state the core does not name", 7, false}, {"negative", -1, false}};
    for (const Case& c : cases)
        model.addConnector(c.name, "Vendor", "Description", "1.0")->setState(c.state);
    // Set before the section is built, so the column gets a row for each connector already in the
    // model.
    page.handler->setConnectorModel(&model);
    SettingsSection* section = page.populate(S::ManageExtensions);
    ASSERT_EQ(section->items().size(), 1);
    SettingsItem* column = section->items().at(0);
    ASSERT_EQ(column->childItems().size(), int(std::size(cases)));
    for (int i = 0; i < int(std::size(cases)); ++i) {
        // The rows follow the order of the model, so case i, model row i and child i belong
        // together.
        SettingsItem* row = column->childItems().at(i);
        EXPECT_EQ(row->isOn(), cases[i].on) << cases[i].name;
        EXPECT_EQ(row->getDescription(), cases[i].name);
        EXPECT_EQ(textIds(row->childItems()), (QList<int>{T::ConnectorConnected, T::ConnectorVendor,
                                                          T::ConnectorDescription, T::ConnectorVersion}));
    }

    // The switch sets the connector's state: 1 on, 2 off.
    auto* connector = qobject_cast<Ulm::ApiProvider::ConnectorData*>(
        model.index(3, 0).data(ExtensionsPageHandler::kConnectorRole).value<QObject*>());
    ASSERT_TRUE(connector);
    // This connector began with state 7. Switching it on and off ends at 2, so a state without a
    // name is not brought back.
    column->childItems().at(3)->setOn(true);
    EXPECT_EQ(connector->state(), 1);
    column->childItems().at(3)->setOn(false);
    EXPECT_EQ(connector->state(), 2);

    // The core changes a connector: its labels are read anew and its switch follows.
    SettingsItem* row = column->childItems().at(1);
    QSignalSpy connected(row->childItems().at(0), &SettingsItem::descriptionChanged);
    EXPECT_EQ(row->childItems().at(0)->getDescription(), "Not connected");
    auto* second = qobject_cast<Ulm::ApiProvider::ConnectorData*>(
        model.index(1, 0).data(ExtensionsPageHandler::kConnectorRole).value<QObject*>());
    second->setConnected(true);
    // The signal carries the new text, and it must come on the existing label: the row is updated
    // in place, not rebuilt.
    ASSERT_EQ(connected.count(), 1);
    EXPECT_EQ(connected.at(0).at(0).toString(), "Connected");
    // Row 1 is the case "disabled" with state 2, so this change has to turn its switch on.
    second->setState(1);
    EXPECT_TRUE(row->isOn());

    // A connector the core adds later gets its switch.
    model.addConnector("Later", "V", "D", "2");
    // The column grows from five rows to six without another populate().
    EXPECT_EQ(column->childItems().size(), int(std::size(cases)) + 1);
}

TEST(ExtensionsPage, RowsWithoutConnectorAddNothingAndOnlyTheHubsSwitchingOnReloadsTheHub)
{
    Page<ExtensionsPageHandler> page;
    // A plain item model can hold rows that addConnector() doesn't make: one without data in the
    // connector role, and one whose object is something else.
    QStandardItemModel model;
    auto* hub = new Ulm::ApiProvider::ConnectorData(&model);
    hub->setHub(true);
    // The hub's connector starts switched off, so that switching it on below is a real change.
    hub->setState(2);
    auto* plain = new Ulm::ApiProvider::ConnectorData(&model);
    model.appendRow(new QStandardItem("no connector"));
    auto* notAConnector = new QStandardItem("some other object");
    // The model itself serves as the wrong object. It is a valid QObject but no ConnectorData, so
    // a check for null alone would let it through.
    notAConnector->setData(QVariant::fromValue<QObject*>(&model), ExtensionsPageHandler::kConnectorRole);
    model.appendRow(notAConnector);
    for (Ulm::ApiProvider::ConnectorData* connector : {hub, plain}) {
        auto* item = new QStandardItem("connector");
        item->setData(QVariant::fromValue<QObject*>(connector), ExtensionsPageHandler::kConnectorRole);
        model.appendRow(item);
    }
    page.handler->setConnectorModel(&model);
    SettingsItem* column = page.populate(S::ManageExtensions)->items().value(0);
    ASSERT_TRUE(column);
    // Four model rows give two switches, so positions differ from here on: child 0 is model row 2,
    // the hub, and child 1 is model row 3.
    ASSERT_EQ(column->childItems().size(), 2);

    // Counts the entries in the session's record of calls. The total stays at 1 after the hub is
    // switched off and after the other connector is switched on.
    const auto reloads = [&] { return page.session->calls().count("reloadHub"); };
    column->childItems().at(0)->setOn(true);
    EXPECT_EQ(reloads(), 1);
    column->childItems().at(0)->setOn(false);
    EXPECT_EQ(reloads(), 1);
    column->childItems().at(1)->setOn(true);
    EXPECT_EQ(reloads(), 1) << "only the hub's connector reloads the hub";
}

// ---- Contact settings rows ------------------------------------------------------------------

TEST(AddContactsPage, FourRowsInTwoSectionsAndOtherSectionsAreLogged)
{
    Page<AddContactsSettingsPageHandler> page;
    SettingsSection* cloud = page.populate(S::AddCloudContacts);
    SettingsSection* local = page.populate(S::AddLocalContacts);
    QList<int> types;
    for (SettingsSection* section : {cloud, local})
        for (SettingsItem* item : section->items())
            types << item->getType();
    EXPECT_EQ(types, (QList<int>{SettingsItemType::ImportGoogleContacts, SettingsItemType::ImportOutlookContacts,
                                 SettingsItemType::ImportLocalContacts, SettingsItemType::DownloadCSVTemplate}));
    EXPECT_EQ(textIds(cloud->items()), (QList<int>{T::ImportGoogleContacts, T::ImportOutlookContacts}));
    // The type and the text of a row are separate values: the first row here has the type
    // ImportLocalContacts but the text LocalContacts.
    EXPECT_EQ(textIds(local->items()), (QList<int>{T::LocalContacts, T::DownloadTemplate}));

    UiTest::LogCapture log;
    EXPECT_TRUE(page.populate(S::Hub)->items().isEmpty());
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "false failed. Returning from failed assertion"));
}

// The contact rows' controls on a real main window: a CSV file goes through the import control
// to the import manager, its clash reaches the main window's conflict list, and a failed import
// shows the main window's message; the template control writes the template.
struct ContactControls : UiTest::SessionWindow {
    // The types must be registered before show() loads a control that uses them. The base has
    // already made the session, and the members below exist before this body runs, so the section
    // can be filled here.
    ContactControls()
    {
        registerQmlTypes();
        handler.populateSection(&local, SettingsConfig(session), &local);
    }
    // Shows the control of a row of the page in a view of its own, over the main window.
    QQuickItem* show(const char* file, SettingsItem* item)
    {
        // Set before the source is loaded, because the bindings of the control are evaluated
        // during loading and look this name up.
        view.rootContext()->setContextProperty("rootWindow", window.get());
        view.setSource(QUrl(QStringLiteral("qrc:/modules/Quillon/Controls/Settings/") + file));
        EXPECT_EQ(view.status(), QQuickView::Ready);
        for (const QQmlError& error : view.errors())
            ADD_FAILURE() << error.toString().toStdString();
        QQuickItem* control = view.rootObject();
        // The root object is null if loading failed. The errors are then reported above, and the
        // caller asserts on the returned pointer.
        if (control) {
            control->setProperty("settingsItem", QVariant::fromValue<QObject*>(item));
            // No picture in the notices: Qt Quick keeps the images it drew in a cache of the
            // process that LeakSanitizer reports (the settings views' tests are left out of that
            // run for the same reason).
            control->setProperty("noticeIcon", QUrl());
        }
        view.resize(500, 300);
        view.show();
        return control;
    }
    // Searches all levels below the view's content and gives null if nothing has that name. Tests
    // read this as "the panel is open" or "the panel is gone".
    QObject* find(const char* objectName) const
    {
        return view.contentItem() ? view.contentItem()->findChild<QObject*>(objectName) : nullptr;
    }
    // Opened without text mode, so byte order marks and line ends reach the import exactly as
    // written.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = QString::fromStdString(dir.str()) + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The order of these members matters: they are destroyed from the last to the first, so the
    // view goes before the section whose item it shows, and the section before its handler.
    AddContactsSettingsPageHandler handler{nullptr};
    SettingsSection local{S::AddLocalContacts, nullptr};
    QQuickView view;
    TestSupport::TempDir dir{"tessel-contact-rows"};
};

TEST(AddContactsPage, CsvFileThroughTheImportControlListsItsConflicts)
{
    ContactControls w;
    auto ann = QSharedPointer<Ulm::Contacts::Contact>::create("s1");
    ann->setNames(QString(), QString(), QString(), "Ann Bell");
    // The file below has the same display name with another mobile number, which makes the clash.
    // Its other row matches no stored contact.
    ann->setPropertyValue(Ulm::Contacts::Properties::MobilePhone, "+1 555 0100");
    w.session->contactsManager()->putContact(ann);
    QQuickItem* control = w.show("KorvelSettingsLocalContacts.qml", w.local.items().value(0));
    ASSERT_TRUE(control);

    // The byte order mark stands in a literal of its own, because the F of "First" is a hex digit
    // and would be read as part of \xBF. The file also covers CRLF line ends, an empty display
    // name and a comma inside quotes.
    const QString path = w.write("team.csv", "\xEF\xBB\xBF"
                                             "First Name,Last Name,Display Name,Company,Mobile Phone\r\n"
                                             "Cy,Dunn,,\"Dunn, Ltd\",+1 555 0200\r\n"
                                             "Ann,Bell,Ann Bell,,+1 555 0999\r\n");
    QSignalSpy popup(w.window.get(), &QML::MainWindow::showConflictPopupChanged);
    // A function declared in QML takes its arguments as QVariant, so the address is wrapped in
    // one.
    QMetaObject::invokeMethod(control, "fileChosen", Q_ARG(QVariant, QUrl::fromLocalFile(path)));
    EXPECT_TRUE(w.find("csvProgressPanel"));
    // The import goes on after fileChosen returns, so the test keeps the event loop running until
    // the status is 6. The panel may close later than that and gets a wait of its own.
    QTRY_COMPARE_WITH_TIMEOUT(w.window->csvSyncStatus(), 6, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!w.find("csvProgressPanel"), 60000);
    EXPECT_FALSE(w.find("tesselDialog")) << "a finished import shows no notice";
    EXPECT_EQ(popup.count(), 1);
    EXPECT_TRUE(w.window->showConflictPopup());
    Ulm::Models::ConflictContactListModel* conflicts = w.window->conflictListModel();
    ASSERT_TRUE(conflicts);
    // Two rows were imported, but only the one that clashes with the stored contact is listed.
    ASSERT_EQ(conflicts->rowCount(), 1);
    EXPECT_EQ(conflicts->index(0).data(Ulm::Models::ConflictContactListModel::DisplayNameRole), "Ann Bell");
    EXPECT_TRUE(w.session->getRemoteContactsManager()->calls().contains("importCSVContacts " + path));

    // A file the import cannot use: the main window's message in the notice.
    const QString bad = w.write("colours.csv", "Colour,Size\nred,4\n");
    QMetaObject::invokeMethod(control, "fileChosen", Q_ARG(QVariant, QUrl::fromLocalFile(bad)));
    QTRY_VERIFY_WITH_TIMEOUT(w.find("tesselDialog"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!w.find("csvProgressPanel"), 60000);
    QObject* notice = w.find("tesselDialog");
    EXPECT_EQ(notice->property("title").toString(), "CSV import error");
    // A failed import ends with status 7, where the finished one above ended with 6.
    EXPECT_EQ(w.window->csvSyncStatus(), 7);
    EXPECT_FALSE(notice->property("text").toString().isEmpty());
    // The notice is compared with the control's own message, so the wording may change without
    // breaking the test.
    EXPECT_EQ(notice->property("text").toString(), control->property("csvMessage").toString());
}

TEST(AddContactsPage, TemplateControlWritesTheTemplate)
{
    ContactControls w;
    QQuickItem* control = w.show("KorvelSettingsDownloadTemplate.qml", w.local.items().value(1));
    ASSERT_TRUE(control);
    QMetaObject::invokeMethod(control, "download");
    // Checked without waiting, so the template has to be written by the time download() returns.
    EXPECT_TRUE(w.find("templateDonePanel"));
    const QString written = w.session->getRemoteContactsManager()->templatePath();
    ASSERT_FALSE(written.isEmpty());
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.readLine();
    // Compared from the first byte, so a byte order mark in front of the header would fail here.
    EXPECT_TRUE(header.startsWith("First Name")) << header.constData();
    EXPECT_TRUE(written.startsWith(QDir::homePath())) << "in the test's own home";
}

} // namespace
