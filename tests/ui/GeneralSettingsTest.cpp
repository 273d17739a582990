// The General settings page on Linux: start at login through XDG autostart entries, the desktop's
// default programs against xdg-mime, the default calling application, the calling-window section,
// the password change, the notification/appearance/accessibility switches, software updates, the
// language choice (real translations, and read back by a second start of the program) and the
// forgot-password link. Every test works in XDG folders of its own.
#include "outside/ulm/Client.h"
#include "outside/ulm/RegisterCallProtocol/RegisterCallProtocolHelper.h"
#include "outside/ulm/Rova/PasswordService.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/Credentials/CredentialsManager.h"
#include "outside/ulm/Utils/KeyHelper.h"
#include "outside/ulm/VersionUpdateControl/VersionUpdateHandler.h"
#include "tests/support/SecretSearch.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/OpenedUrls.h"
#include "tests/ui/XdgFolders.h"
#include "ui/pc/Platform/Autostart.h"
#include "ui/pc/Platform/PlatformServices.h"
#include "ui/pc/Settings/DefaultApps.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/Settings/GeneralPageHandler.h"
#include "ui/pc/Utils/Settings/Helpers/RunOnStartup.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"
#include "ui/pc/Utils/SupportedLanguages.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace Utils::Settings;
using S = SettingsSectionType;
using T = SettingsItemTextId;
using Channel = Ulm::VersionUpdateControl::VersionUpdateData;
using UiTest::check;
using UiTest::finish;

using UiTest::XdgFolders;
using UiTest::run;

// Builds a session with the listed configuration keys set to true and the others left at their
// defaults. The page offers its rows by these keys, so the list decides what a test sees:
// sessionWith({216, 219}) switches on exactly those two.
std::unique_ptr<Ulm::Sessions::SessionManagerBase> sessionWith(const QList<int>& on)
{
    auto session = std::make_unique<Ulm::Sessions::SessionManagerBase>();
    for (int key : on)
        session->getConfiguration()->setValue(key, true);
    return session;
}

// Keeps the order of the section, so comparing the result checks the sequence of the rows as well
// as their presence.
QList<T::Value> textIds(const SettingsSection& section)
{
    QList<T::Value> ids;
    for (SettingsItem* item : section.items())
        ids << item->getTextId();
    return ids;
}

// Returns the first top-level item with the id, or null. Child items, such as the password fields,
// are not searched.
SettingsItem* itemOf(const SettingsSection& section, T::Value id)
{
    for (SettingsItem* item : section.items())
        if (item->getTextId() == id)
            return item;
    return nullptr;
}

// Reads a user key through a Settings object of its own, not through the page. The tests pass the
// opposite of the value they expect as the default, so a key that was never stored cannot pass.
bool userBool(Ulm::Sessions::SessionManagerBase* session, int key, bool defaultValue)
{
    return Ulm::Setting::Settings(Ulm::Setting::SettingKey::User, session->getUserLocalDataDb())
        .value(Ulm::Setting::UserKey(key), defaultValue)
        .toBool();
}

// Application settings belong to no user, so no user database is passed.
Ulm::Setting::Settings applicationSettings()
{
    return Ulm::Setting::Settings(Ulm::Setting::SettingKey::Application, nullptr);
}

// ---- Start at login -------------------------------------------------------------------------

TEST(GeneralStartAtLogin, StateFollowsTheUserEntryElseTheMachineEntry)
{
    // The base of the valid entries: the next two variants add one line each, so a different
    // result can only come from that line.
    const QByteArray valid = "[Desktop Entry]\nType=Application\nName=Tessel\nExec=\"/opt/tessel/Tessel\"\n";
    const QByteArray hidden = valid + "Hidden=true\n";
    const QByteArray gnomeOff = valid + "X-GNOME-Autostart-enabled=false\n";
    const QByteArray noExec = "[Desktop Entry]\nType=Application\nName=Tessel\n";
    const QByteArray onlyHidden = "[Desktop Entry]\nHidden=true\n";
    // The explicit length is needed because the data starts with a NUL byte, where a plain
    // conversion from a C string would stop. The 3000 further bytes add an overlong line.
    const QByteArray garbage = QByteArray("\x00\xff\x13garbage=\n[[[", 13) + QByteArray(3000, 'x');
    // A null array, told apart with isNull() below, means that no file is written at all.
    const QByteArray none; // no file
    struct Case {
        const char* name;
        QByteArray user;
        QByteArray machine;
        // What isRunOnStartupEnabled must answer for this pair of files.
        bool enabled;
        // Whether a warning about an autostart entry must appear. Entries that are deliberately
        // off are no reason for one; those that cannot be used are.
        bool logged;
    };
    // A usable user entry settles the matter, on or off: hidden against a valid machine entry
    // gives off. An unusable one does not count: garbage against the same machine entry gives on,
    // with a warning. A user entry holding nothing but Hidden=true still counts as a decision,
    // although it has no Exec line.
    const QList<Case> cases = {
        {"no entry anywhere", none, none, false, false},
        {"user entry", valid, none, true, false},
        {"user entry the desktop skips", hidden, none, false, false},
        {"user entry switched off in GNOME", gnomeOff, none, false, false},
        {"user entry without Exec", noExec, none, false, true},
        {"user entry of garbage", garbage, none, false, true},
        {"machine entry only", none, valid, true, false},
        {"machine entry the desktop skips", none, hidden, false, false},
        {"user entry decides over the machine's", hidden, valid, false, false},
        {"user skip-only entry hides the machine's", onlyHidden, valid, false, false},
        {"garbage user entry leaves the machine's", garbage, valid, true, true},
        {"user entry on, machine's skipped", valid, hidden, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // New folders for each row, so no entry of an earlier case is left to influence the next.
        XdgFolders xdg;
        if (!c.user.isNull())
            XdgFolders::write(xdg.userAutostart(), c.user);
        if (!c.machine.isNull())
            XdgFolders::write(xdg.machineAutostart(), c.machine);
        // Capturing starts after the files are written, so the warnings belong to the query alone.
        UiTest::LogCapture log;
        EXPECT_EQ(Helpers::isRunOnStartupEnabled(), c.enabled);
        EXPECT_EQ(log.lines(QtWarningMsg).join('\n').contains("Autostart entry"), c.logged)
            << log.lines(QtWarningMsg).join('\n').toStdString();
        // The MsConfig check has to answer no for either argument, whatever the autostart files
        // say.
        EXPECT_FALSE(Helpers::isStartupDisabledByMsConfig(false));
        EXPECT_FALSE(Helpers::isStartupDisabledByMsConfig(true));
    }
}

TEST(GeneralStartAtLogin, SwitchingOnTwiceLeavesOneValidEntryAndOffRemovesOnlyTheUsers)
{
    XdgFolders xdg;
    // Hidden in the machine's entry matters at the end: once the user's entry is removed this one
    // decides, and the state must be off.
    const QByteArray machine = "[Desktop Entry]\nType=Application\nName=Tessel\nExec=/usr/bin/tessel\nHidden=true\n";
    XdgFolders::write(xdg.machineAutostart(), machine);
    // An earlier entry the desktop was told to skip: switching on replaces it.
    XdgFolders::write(xdg.userAutostart(), "[Desktop Entry]\nType=Application\nExec=old\nHidden=true\n");
    EXPECT_FALSE(Helpers::isRunOnStartupEnabled());

    ASSERT_TRUE(Helpers::setRunOnStartup(true));
    // The second call shows that the entry is replaced and not added to: the folder keeps one
    // file, and that file has one Exec line.
    ASSERT_TRUE(Helpers::setRunOnStartup(true));
    EXPECT_TRUE(Helpers::isRunOnStartupEnabled());
    const QStringList entries = QDir(xdg.configHome() + "/autostart").entryList(QDir::Files);
    EXPECT_EQ(entries, QStringList{"Tessel.desktop"});
    const QString text = QString::fromUtf8(XdgFolders::read(xdg.userAutostart()));
    EXPECT_EQ(text.count("Exec="), 1);
    // The Hidden line of the earlier entry must not survive, as the desktop would go on skipping
    // the program.
    EXPECT_FALSE(text.contains("Hidden"));
    EXPECT_TRUE(text.contains("Exec=\"" + Helpers::runOnStartupProgram() + "\"")) << text.toStdString();

    // Starts at -1, so a validator that never reports an exit code cannot be taken for a success.
    int code = -1;
    const QString verdict = run("desktop-file-validate", {xdg.userAutostart()}, xdg.environment(), &code);
    EXPECT_EQ(code, 0) << verdict.toStdString();

    ASSERT_TRUE(Helpers::setRunOnStartup(false));
    EXPECT_FALSE(QFileInfo::exists(xdg.userAutostart()));
    // The machine's entry is compared byte for byte: switching off may remove only the file in the
    // user's folder.
    EXPECT_EQ(XdgFolders::read(xdg.machineAutostart()), machine);
    EXPECT_FALSE(Helpers::isRunOnStartupEnabled());
    // Off with nothing there is still done.
    EXPECT_TRUE(Helpers::setRunOnStartup(false));
}

TEST(GeneralStartAtLogin, ProgramPathsWithSpacesAndReservedCharactersStayOneArgument)
{
    XdgFolders xdg;
    // Space, double quote, dollar sign, backtick and backslash need quoting or escaping in an Exec
    // line, and a percent sign starts a field code unless it is doubled.
    for (const QString& program : {QStringLiteral("/opt/My Apps/Tessel"), QStringLiteral("/opt/a\"b/$x`y\\z/Tessel"),
                                   QStringLiteral("/opt/100%/Tessel")}) {
        SCOPED_TRACE(program.toStdString());
        // Overwrites the entry of the previous path, so each round validates and reads back its
        // own program.
        ASSERT_TRUE(Platform::Autostart::writeUserEntry(program));
        int code = -1;
        const QString verdict = run("desktop-file-validate", {xdg.userAutostart()}, xdg.environment(), &code);
        EXPECT_EQ(code, 0) << verdict.toStdString();
        EXPECT_TRUE(Helpers::isRunOnStartupEnabled());
        // The desktop's reading of the Exec= line gives the path back whole. The test copies the
        // entry into the applications folder, where the default-program reader finds it.
        XdgFolders::write(xdg.dataHome() + "/applications/autostart-copy.desktop", XdgFolders::read(xdg.userAutostart()));
        // Undoing the escaping must give the original text: "/opt/100%/Tessel" comes back with a
        // single percent sign, and the path with a space as one program, not as a program and an
        // argument.
        EXPECT_EQ(Utils::DefaultApps::desktopEntryProgram("autostart-copy.desktop"), program);
    }
}

// ---- Default programs -----------------------------------------------------------------------

TEST(GeneralDefaultApps, DefaultEntryAgreesWithXdgMime)
{
    const QString mime = "x-scheme-handler/mailto";
    // "true" is a standard command found through PATH, so entries with this content count as
    // installed programs.
    const QByteArray runnable = "[Desktop Entry]\nType=Application\nName=Mail\nExec=true %u\n";
    // A well-formed entry whose program cannot be found. It separates "the desktop file is
    // missing" from "the program is missing".
    const QByteArray missingProgram = "[Desktop Entry]\nType=Application\nName=Gone\nExec=no-such-program-4711 %u\n";
    struct Case {
        const char* name;
        QByteArray userList;   // config home mimeapps.list
        QByteArray systemList; // system config mimeapps.list
        QByteArray dataList;   // user applications mimeapps.list
        // The desktop file id both lookups must give. Empty means that there is no default.
        QString expected;
    };
    // A candidate counts only if its desktop file exists and its program can be found; otherwise
    // the search goes on in the next list. With gone.desktop in the user's list and mail-b.desktop
    // in the data list the answer is mail-b.desktop. With gone.desktop alone there is no default.
    // Only the Default Applications group is read.
    const QList<Case> cases = {
        {"no lists", {}, {}, {}, {}},
        {"user list", "[Default Applications]\nx-scheme-handler/mailto=mail-a.desktop\n", {}, {}, "mail-a.desktop"},
        {"user list wins over the system's", "[Default Applications]\nx-scheme-handler/mailto=mail-a.desktop\n",
         "[Default Applications]\nx-scheme-handler/mailto=mail-b.desktop\n", {}, "mail-a.desktop"},
        {"missing desktop file falls through", "[Default Applications]\nx-scheme-handler/mailto=missing.desktop\n",
         "[Default Applications]\nx-scheme-handler/mailto=mail-b.desktop\n", {}, "mail-b.desktop"},
        {"missing program falls through", "[Default Applications]\nx-scheme-handler/mailto=gone.desktop\n", {},
         "[Default Applications]\nx-scheme-handler/mailto=mail-b.desktop\n", "mail-b.desktop"},
        {"other group ignored", "[Added Associations]\nx-scheme-handler/mailto=mail-a.desktop\n", {}, {}, {}},
        {"garbage list", QByteArray("\x01\x02[Default Applications\nx-scheme-handler/mailto\n==\n", 50), {}, {}, {}},
        {"only a missing program", "[Default Applications]\nx-scheme-handler/mailto=gone.desktop\n", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        XdgFolders xdg;
        // The same three entries are installed for every row, in user and system folders, so the
        // rows differ in their mimeapps.list files alone.
        XdgFolders::write(xdg.dataHome() + "/applications/mail-a.desktop", runnable);
        XdgFolders::write(xdg.systemData() + "/applications/mail-b.desktop", runnable);
        XdgFolders::write(xdg.dataHome() + "/applications/gone.desktop", missingProgram);
        if (!c.userList.isEmpty())
            XdgFolders::write(xdg.configHome() + "/mimeapps.list", c.userList);
        if (!c.systemList.isEmpty())
            XdgFolders::write(xdg.systemConfig() + "/mimeapps.list", c.systemList);
        if (!c.dataList.isEmpty())
            XdgFolders::write(xdg.dataHome() + "/applications/mimeapps.list", c.dataList);

        // The program's own reader and the desktop's xdg-mime tool get the same folders and must
        // both give the expected id. A disagreement between them would show up here as one failing
        // line.
        EXPECT_EQ(Utils::DefaultApps::defaultDesktopEntry(mime), c.expected);
        EXPECT_EQ(run("xdg-mime", {"query", "default", mime}, xdg.environment()), c.expected);
        EXPECT_EQ(Utils::DefaultApps::isDefaultAppSetForProtocol("mailto"), !c.expected.isEmpty());
    }
}

TEST(GeneralDefaultApps, LookupsOfProgramsAndBadInput)
{
    XdgFolders xdg;
    UiTest::LogCapture log;
    // An empty protocol is refused with a warning and not looked up as a scheme without a name.
    EXPECT_FALSE(Utils::DefaultApps::isDefaultAppSetForProtocol(QString()));
    EXPECT_TRUE(log.contains(QtWarningMsg, "No valid search data given."));

    QString path;
    // A bare name is searched for and comes back as the path of an executable file.
    EXPECT_TRUE(Utils::lookupExecutable("sh", path));
    EXPECT_TRUE(QFileInfo(path).isExecutable());
    // A command with an icon index: the program part alone.
    EXPECT_TRUE(Utils::lookupExecutableFromCmd("/bin/sh,0", path));
    EXPECT_EQ(path, "/bin/sh");
    EXPECT_FALSE(Utils::lookupExecutableFromCmd(QString(), path));
    EXPECT_FALSE(Utils::lookupExecutable("/no/such/program", path));
    EXPECT_FALSE(Utils::lookupExecutable("no-such-program-4711", path));
    // An installed desktop entry stands for the program's shortcut.
    XdgFolders::write(xdg.dataHome() + "/applications/mailer.desktop", "[Desktop Entry]\nExec=mailer\n");
    // When a desktop entry stands for the program, the result is the path of the entry itself, not
    // of an executable.
    EXPECT_TRUE(Utils::lookupExecutable("mailer", path));
    EXPECT_EQ(QFileInfo(path).fileName(), "mailer.desktop");
    // Names that would leave the applications folder are no desktop file ids.
    EXPECT_TRUE(Utils::DefaultApps::desktopEntryProgram("../mailer.desktop").isEmpty());
    EXPECT_TRUE(Utils::DefaultApps::desktopEntryProgram("missing.desktop").isEmpty());
}

// ---- Calling window section -----------------------------------------------------------------

struct GeneralPage : ::testing::Test {
    // Declared before the handler, so the test's own folders are in place when the handler is
    // constructed and stay until it is destroyed.
    XdgFolders xdg;
    GeneralPageHandler handler;

    // Fills a new section from the fixture's one handler, so a test can show several sections and
    // see state carried between them. The caller owns the section. In textIds(*populate(...)) the
    // temporary lives until the end of the full expression, long enough for the ids to be copied
    // out.
    std::unique_ptr<SettingsSection> populate(S::Value type, const SettingsConfig& config)
    {
        auto section = std::make_unique<SettingsSection>(type, nullptr);
        handler.populateSection(section.get(), config, section.get());
        return section;
    }
};

TEST_F(GeneralPage, CallingWindowSectionFollowsSessionAndConfiguration)
{
    // Without a session the section still has the three rows that need no user.
    EXPECT_EQ(textIds(*populate(S::CallingWindow, SettingsConfig())),
              (QList<T::Value>{T::RunOnStartup, T::LaunchCallingWindowOnStartup, T::KeepCallingWindowOnTop}));
    auto plain = sessionWith({});
    EXPECT_EQ(textIds(*populate(S::CallingWindow, SettingsConfig(plain.get()))),
              (QList<T::Value>{T::RunOnStartup, T::LaunchCallingWindowOnStartup, T::KeepCallingWindowOnTop,
                               T::AskBeforeDeletingContact}));
    auto calling = sessionWith({125});
    auto section = populate(S::CallingWindow, SettingsConfig(calling.get()));
    // Five rows: the three that need no session, the contact question that comes with one, and the
    // calling registration that key 125 adds at the end.
    EXPECT_EQ(textIds(*section).size(), 5);
    EXPECT_EQ(textIds(*section).last(), T::RegisterDefaultCalling);
    EXPECT_EQ(itemOf(*section, T::RegisterDefaultCalling)->getDescription(),
              "Set Tessel as the default calling application");
}

TEST_F(GeneralPage, StartAtLoginSwitchShowsTheEntryWithoutWritingAndWritesOnlyWhenEnabled)
{
    const QByteArray entry = "[Desktop Entry]\nType=Application\nName=Tessel\nExec=/opt/tessel/Tessel\n";
    // Written before the section is filled, because the switch takes its first state from this
    // file.
    XdgFolders::write(xdg.userAutostart(), entry);
    UiTest::LogCapture log;
    auto section = populate(S::CallingWindow, SettingsConfig());
    SettingsItem* item = itemOf(*section, T::RunOnStartup);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->isOn());
    EXPECT_EQ(XdgFolders::read(xdg.userAutostart()), entry); // shown, not written

    // Shown again (a second population of the same switch): one connection, nothing logged.
    auto login = populate(S::Login, SettingsConfig());
    // The log has been captured since before the first population, so a failed connection in
    // either of the two would be found.
    EXPECT_FALSE(log.contains(QtCriticalMsg, "___uniq_conn4_chk___ failed"));

    SettingsItem* loginSwitch = itemOf(*login, T::RunOnStartup);
    ASSERT_TRUE(loginSwitch);
    EXPECT_TRUE(loginSwitch->getShowColumnContentAlways());
    ASSERT_EQ(loginSwitch->childItems().size(), 1);
    // A disabled switch may change its state but must not touch the file: the entry stays as it
    // was.
    loginSwitch->setEnabled(false);
    loginSwitch->setOn(false);
    EXPECT_EQ(XdgFolders::read(xdg.userAutostart()), entry);
    loginSwitch->setEnabled(true);
    // Now the change is written. The file's earlier /opt/tessel/Tessel gives way to the path of
    // the running program.
    loginSwitch->setOn(true);
    EXPECT_TRUE(XdgFolders::read(xdg.userAutostart()).contains("Exec=\"" + Helpers::runOnStartupProgram().toUtf8()));
    loginSwitch->setOn(false);
    EXPECT_FALSE(QFileInfo::exists(xdg.userAutostart()));
    EXPECT_FALSE(Helpers::isRunOnStartupEnabled());
}

TEST_F(GeneralPage, DefaultCallingApplicationRegistersAndUnregisters)
{
    // A program that exists, because a desktop entry whose program cannot be found is passed over
    // when the default is looked up. The setting is static and is cleared again at the end of the
    // test.
    Ulm::RegisterCallProtocol::RegisterCallProtocolHelper::setProgram("/bin/true");
    auto session = sessionWith({125});
    // Another program's default for an unrelated scheme stays.
    XdgFolders::write(xdg.configHome() + "/mimeapps.list",
                      "[Default Applications]\ntext/html=browser.desktop\n[Added Associations]\nx=y\n");
    auto section = populate(S::CallingWindow, SettingsConfig(session.get()));
    SettingsItem* item = itemOf(*section, T::RegisterDefaultCalling);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isOn());

    // Switching on does three things that are checked in turn: it stores key 153, makes
    // Tessel.desktop the default for both schemes and installs a desktop file that validates.
    item->setOn(true);
    // The default is false here and true after switching off, so an absent key fails both checks.
    EXPECT_TRUE(applicationSettings().value(Ulm::Setting::ApplicationKey(153), false).toBool());
    for (const QString mime : {QStringLiteral("x-scheme-handler/tel"), QStringLiteral("x-scheme-handler/callto")}) {
        EXPECT_EQ(run("xdg-mime", {"query", "default", mime}, xdg.environment()), "Tessel.desktop");
        EXPECT_EQ(Utils::DefaultApps::defaultDesktopEntry(mime), "Tessel.desktop");
    }
    int code = -1;
    const QString desktop = xdg.dataHome() + "/applications/Tessel.desktop";
    const QString verdict = run("desktop-file-validate", {desktop}, xdg.environment(), &code);
    EXPECT_EQ(code, 0) << verdict.toStdString();
    // Registering edits the list in place, so the line for an unrelated type must still be there.
    EXPECT_TRUE(XdgFolders::read(xdg.configHome() + "/mimeapps.list").contains("text/html=browser.desktop"));

    item->setOn(false);
    EXPECT_FALSE(applicationSettings().value(Ulm::Setting::ApplicationKey(153), true).toBool());
    EXPECT_FALSE(QFileInfo::exists(desktop));
    EXPECT_TRUE(run("xdg-mime", {"query", "default", "x-scheme-handler/tel"}, xdg.environment()).isEmpty());
    // Unregistering takes out only what names Tessel.desktop. The other default and the other
    // group stay.
    const QByteArray list = XdgFolders::read(xdg.configHome() + "/mimeapps.list");
    EXPECT_FALSE(list.contains("Tessel.desktop"));
    EXPECT_TRUE(list.contains("text/html=browser.desktop"));
    EXPECT_TRUE(list.contains("[Added Associations]\nx=y"));
    // One switch on and one switch off make one registration and one removal, so filling the
    // section must not have registered anything by itself.
    EXPECT_EQ(session->getRegisterCallProtocolHelper()->repairCount(), 1);
    EXPECT_EQ(session->getRegisterCallProtocolHelper()->unregisterCount(), 1);
    // Clears the static program path, which would otherwise apply to later tests in this process.
    Ulm::RegisterCallProtocol::RegisterCallProtocolHelper::setProgram(QString());
}

// ---- Password change ------------------------------------------------------------------------

struct PasswordGroup : GeneralPage {
    // Key 489 is set so that the login section offers the password group, whose items SetUp
    // insists on.
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> session = sessionWith({489});
    // Declared after the session, so it is destroyed first. The handler belongs to the base
    // fixture and outlives both.
    std::unique_ptr<SettingsSection> login;
    // This and the three pointers below are borrowed from the handler. They are null until SetUp
    // has filled the login section.
    SettingsItem* toggle = nullptr;
    SettingsItem* current = nullptr;
    SettingsItem* fresh = nullptr;
    SettingsItem* verify = nullptr;
    // Made in SetUp, since a spy needs its signal at construction. It stays null if SetUp stops
    // early, and deleting null is harmless.
    QSignalSpy* requests = nullptr;

    // The passwords are registered with SecretSearch before any field holds them. The item
    // pointers are fetched after the section is filled, as filling it is what creates the group. A
    // failed assertion here makes googletest skip the test body.
    void SetUp() override
    {
        for (const char* secret : {"old-secret-Passw0rd", "new-secret-Passw0rd", "other-secret-Passw0rd"})
            TestSupport::SecretSearch::remember(secret);
        login = populate(S::Login, SettingsConfig(session.get()));
        toggle = handler.updatePasswordItem();
        current = handler.currentPasswordItem();
        fresh = handler.newPasswordItem();
        verify = handler.verifyNewPasswordItem();
        ASSERT_TRUE(toggle && current && fresh && verify);
        requests = new QSignalSpy(&handler, &GeneralPageHandler::updatePassword);
    }
    void TearDown() override { delete requests; }

    // As the view does: typing, then committing the field.
    static void enter(SettingsItem* field, const QString& text)
    {
        // The two steps have different effects: edited text enables the next field, while setting
        // the value is the commit that can raise errors or send the request.
        field->setEditedText(text);
        field->setValue(text);
    }
};

TEST_F(PasswordGroup, GroupLayoutAndCommitRules)
{
    // The list is compared whole, so the password group must come last, after the three ordinary
    // switches.
    EXPECT_EQ(textIds(*login), (QList<T::Value>{T::RememberPassword, T::SignInAutomatically, T::RunOnStartup,
                                                T::UpdatePassword}));
    QList<T::Value> children;
    for (SettingsItem* child : toggle->childItems())
        children << child->getTextId();
    // No forgot-password address is configured: no link.
    EXPECT_EQ(children, (QList<T::Value>{T::CurrentPassword, T::NewPassword, T::VerifyNewPassword}));
    EXPECT_FALSE(fresh->isEnabled());
    EXPECT_FALSE(verify->isEnabled());

    // Switch off: commits change nothing.
    enter(current, "old-secret-Passw0rd");
    enter(fresh, "new-secret-Passw0rd");
    enter(verify, "new-secret-Passw0rd");
    // Three complete and matching fields send nothing as long as the group's switch is off.
    EXPECT_EQ(requests->count(), 0);
    toggle->setOn(true);
    // Switching on and off again empties the fields, so text entered while the group was off does
    // not linger.
    toggle->setOn(false);
    EXPECT_TRUE(current->getValue().isEmpty() && fresh->getValue().isEmpty() && verify->getValue().isEmpty());

    toggle->setOn(true);
    // Typing enables the next fields.
    current->setEditedText("o");
    // The fields are enabled in a chain: text in the current password enables the new one, and
    // text in the new one enables the verify field.
    EXPECT_TRUE(fresh->isEnabled());
    EXPECT_FALSE(verify->isEnabled());
    fresh->setEditedText("n");
    EXPECT_TRUE(verify->isEnabled());
    // Emptying the first field breaks the whole chain: the verify field goes too, although the new
    // password still holds an "n".
    current->setEditedText(QString());
    EXPECT_FALSE(fresh->isEnabled());
    EXPECT_FALSE(verify->isEnabled());

    // An empty current password blocks everything.
    fresh->setEnabled(true);
    // Both fields are enabled by hand, past the chain, so that the rules for commits are tested
    // apart from those for enabling.
    verify->setEnabled(true);
    fresh->setValue("new-secret-Passw0rd");
    verify->setValue("other-secret-Passw0rd");
    // The two new passwords differ, yet no error appears while the current password is empty: that
    // check comes first.
    EXPECT_EQ(verify->getErrorTextId(), T::NoError);
    EXPECT_EQ(requests->count(), 0);

    enter(current, "old-secret-Passw0rd");
    // A differing verify text is an error from the verify field only.
    EXPECT_EQ(verify->getErrorTextId(), T::NoError);
    // A different text is used because committing the same non-empty text again would count as no
    // change. The commit now comes from the verify field, so the mismatch is reported.
    verify->setValue("other-secret-Passw0rd2");
    EXPECT_EQ(verify->getErrorText(), "New passwords don't match");
    // An empty (or blank) new password committed from the enabled new field.
    fresh->setValue(QString());
    EXPECT_EQ(fresh->getErrorText(), "New password can't be empty");
    // Three blanks are treated like an empty text, though the length is not zero.
    fresh->setValue("   ");
    EXPECT_EQ(fresh->getErrorText(), "New password can't be empty");
    EXPECT_EQ(requests->count(), 0);

    // Setting a field to the same non-empty text is refused; empty is always taken.
    EXPECT_FALSE(handler.setText(*current, "old-secret-Passw0rd"));
    // Taking an empty text twice lets a field be cleared at any time, and afterwards the former
    // text counts as new and is accepted again.
    EXPECT_TRUE(handler.setText(*current, QString()));
    EXPECT_TRUE(handler.setText(*current, QString()));
    EXPECT_TRUE(handler.setText(*current, "old-secret-Passw0rd"));

    // Switching off empties the three fields and clears the errors.
    toggle->setOn(false);
    EXPECT_TRUE(handler.getText(*current, true).isEmpty());
    EXPECT_EQ(fresh->getErrorTextId(), T::NoError);
    EXPECT_EQ(verify->getErrorTextId(), T::NoError);
    EXPECT_EQ(toggle->getErrorTextId(), T::NoError);
}

TEST_F(PasswordGroup, MatchingPasswordsGoToTheServiceOnceAndAFailureIsShown)
{
    // Prepared before the commit, so that the service answers the coming request with this
    // failure.
    session->getPasswordService()->setError("Current password is wrong", 4031);
    toggle->setOn(true);
    enter(current, "old-secret-Passw0rd");
    enter(fresh, "new-secret-Passw0rd");
    enter(verify, "new-secret-Passw0rd");
    // Only the third commit completes the group, so three entries make one request. It carries the
    // current password first and the new one second.
    ASSERT_EQ(requests->count(), 1);
    EXPECT_EQ(requests->at(0).at(0).toString(), "old-secret-Passw0rd");
    EXPECT_EQ(requests->at(0).at(1).toString(), "new-secret-Passw0rd");
    EXPECT_TRUE(toggle->isWaiting());
    // Commits while the service has not answered are ignored.
    fresh->setValue("other-secret-Passw0rd");
    // The two fields match again at this point and would make a valid request. Only the waiting
    // state holds it back.
    verify->setValue("other-secret-Passw0rd");
    EXPECT_EQ(requests->count(), 1);

    // The answer arrives through the event loop, which this macro keeps running until the waiting
    // state ends.
    QTRY_VERIFY_WITH_TIMEOUT(!toggle->isWaiting(), 30000);
    // The text of the service comes first, then a line break and the code.
    EXPECT_EQ(toggle->getErrorText(), "Current password is wrong\nError Code: 4031");
    // A failure keeps the fields.
    EXPECT_EQ(current->getValue(), "old-secret-Passw0rd");
    // The ignored commits did not reach the service either; this counts on its side, not by the
    // handler's signal.
    EXPECT_EQ(session->getPasswordService()->requestCount(), 1);

    // An empty error text still begins with the line break.
    handler.passwordChangeResult(false, Ulm::Rova::RovaErrorInfo(QString(), 7));
    // With no text, only the line break and the code remain.
    EXPECT_EQ(toggle->getErrorText(), "\nError Code: 7");
}

TEST_F(PasswordGroup, SuccessStoresTheNewPasswordAndForgetsTheFields)
{
    using namespace Ulm::Utils::Credentials;
    // Borrowed from the session, which keeps the store alive for the rest of the test.
    CredentialsManager* store = session->getCredentialsManager();
    UserCredentials user;
    // Two sets of credentials for one user: the change may replace the password of the first and
    // must leave the second alone.
    user.setCredentials(ROVA, CredentialsData("2145550100", "old-secret-Passw0rd"));
    user.setCredentials(SIP, CredentialsData("2145550100", "sip-secret-unchanged"));
    // The login name is the one the credentials are filed under, so the record to update can be
    // found.
    store->setLoginUsername("2145550100");
    store->addCredentials(user);

    toggle->setOn(true);
    // Long and non-ASCII passwords travel unchanged.
    const QString longPassword = "new-secret-Passw0rd" + QString(2000, QChar(0x00e9)) + QString::fromUtf8("✓");
    // 19 ASCII characters, 2000 accented ones and a check mark make 2020 characters but 4022 bytes
    // in UTF-8 (19 + 4000 + 3). Cutting the text or squeezing it into one byte per character would
    // show in the comparisons below.
    TestSupport::SecretSearch::remember(longPassword.toStdString());
    enter(current, "old-secret-Passw0rd");
    enter(fresh, longPassword);
    enter(verify, longPassword);
    ASSERT_EQ(requests->count(), 1);
    EXPECT_EQ(requests->at(0).at(1).toString(), longPassword);
    QTRY_VERIFY_WITH_TIMEOUT(!toggle->isWaiting(), 30000);

    UserCredentials stored;
    // Filled from the store into a new object, so the checks see what was saved and not the object
    // prepared above.
    ASSERT_TRUE(store->getCredentials("2145550100", stored));
    EXPECT_EQ(stored.getCredentials(ROVA).getPassword(), longPassword);
    EXPECT_EQ(stored.getCredentials(ROVA).getUsername(), "2145550100");
    EXPECT_EQ(stored.getCredentials(SIP).getPassword(), "sip-secret-unchanged");
    // Nothing of the passwords is left in the page.
    for (SettingsItem* field : {current, fresh, verify}) {
        // Committed value and edited text are kept apart, so both have to be emptied.
        EXPECT_TRUE(field->getValue().isEmpty());
        EXPECT_TRUE(field->getEditedText().isEmpty());
        EXPECT_TRUE(handler.getText(*field, true).isEmpty());
    }
    EXPECT_EQ(toggle->getErrorTextId(), T::NoError);
}

TEST_F(GeneralPage, RememberPasswordDrivesSignInAutomaticallyAndTheStore)
{
    auto session = sessionWith({});
    // Both keys are written explicitly, so the switches start off whatever was stored before.
    applicationSettings().setValue(Ulm::Setting::ApplicationKey(25), false);
    applicationSettings().setValue(Ulm::Setting::ApplicationKey(24), false);
    auto login = populate(S::Login, SettingsConfig(session.get()));
    SettingsItem* remember = itemOf(*login, T::RememberPassword);
    SettingsItem* automatic = itemOf(*login, T::SignInAutomatically);
    ASSERT_TRUE(remember && automatic);
    EXPECT_FALSE(automatic->isEnabled());
    remember->setOn(true);
    EXPECT_TRUE(automatic->isEnabled());
    // Remembering the password only makes the second switch available. It does not turn it on.
    EXPECT_FALSE(automatic->isOn());
    EXPECT_TRUE(session->getCredentialsManager()->savePassword());
    automatic->setOn(true);
    EXPECT_TRUE(applicationSettings().value(Ulm::Setting::ApplicationKey(24)).toBool());
    // Switching off reaches further than switching on: the dependent switch is disabled and turned
    // off, its stored key goes from true to false, and the store stops saving passwords.
    remember->setOn(false);
    EXPECT_FALSE(automatic->isEnabled());
    EXPECT_FALSE(automatic->isOn());
    EXPECT_FALSE(applicationSettings().value(Ulm::Setting::ApplicationKey(24)).toBool());
    EXPECT_FALSE(session->getCredentialsManager()->savePassword());
}

TEST_F(GeneralPage, ForgotPasswordOpensTheCarriersPageWithTheLanguage)
{
    // The address is static and shared by the whole process, so the old value is kept to be put
    // back.
    const QString saved = Ulm::Setting::Settings::KForgotPasswordUrl;
    // The surrounding blanks and the query already present are deliberate: the blanks must go, and
    // the language has to join x=1, not replace it.
    Ulm::Setting::Settings::KForgotPasswordUrl = " https://help.example.org/reset?x=1 ";
    applicationSettings().setValue(Ulm::Setting::ApplicationKey(54), "fr");
    UiTest::OpenedUrls opened("https");
    auto session = sessionWith({489});
    auto login = populate(S::Login, SettingsConfig(session.get()));
    SettingsItem* toggle = handler.updatePasswordItem();
    ASSERT_TRUE(toggle);
    // One child more than without an address: the link is inserted at index 1, between the current
    // and the new password.
    ASSERT_EQ(toggle->childItems().size(), 4);
    SettingsItem* link = toggle->childItems().at(1);
    EXPECT_EQ(link->getTextId(), T::ForgotPassword);
    EXPECT_EQ(link->getDescription(), "Forgot password?");
    UiTest::LogCapture log;
    emit link->clicked();
    // Restored right after the click and before the checks, because a failing ASSERT would leave
    // the test at once and later tests would see the changed address.
    Ulm::Setting::Settings::KForgotPasswordUrl = saved;
    applicationSettings().setValue(Ulm::Setting::ApplicationKey(54), "en");
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.at(0).host(), "help.example.org");
    EXPECT_EQ(QUrlQuery(opened.urls.at(0)).queryItemValue("lang"), "fr");
    EXPECT_EQ(QUrlQuery(opened.urls.at(0)).queryItemValue("x"), "1");
    EXPECT_TRUE(log.containsStart(QtInfoMsg, "Opening pw help link: https://help.example.org/reset"));
}

// ---- Notifications, appearance, accessibility, device id ------------------------------------

TEST_F(GeneralPage, NotificationSwitchesFollowTheConfiguration)
{
    struct Case {
        const char* name;
        QList<int> on;
        // The expected rows in their order, compared as a whole.
        QList<T::Value> ids;
    };
    // The contact question is in every row; the others depend on keys. Key 358 alone brings the
    // question about ending a communication, while 125 brings that one and the question about
    // holding a call.
    const QList<Case> cases = {
        {"nothing provisioned", {}, {T::AskBeforeDeletingContact}},
        {"history", {162}, {T::AskBeforeDeletingContact, T::AskBeforeDeletingHistoryInformation,
                            T::PlayIncomingMessageTone}},
        {"location", {422}, {T::AskBeforeDeletingContact, T::AskBeforePublishingLocation}},
        {"chat only", {358}, {T::AskBeforeDeletingContact, T::AskBeforeEndingCommunication}},
        {"calls", {125}, {T::AskBeforeDeletingContact, T::AskBeforeEndingCommunication, T::AskBeforeHoldingCall}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The session is new for each row but the handler is the same, so rows of an earlier
        // configuration must not reappear.
        auto session = sessionWith(c.on);
        EXPECT_EQ(textIds(*populate(S::Notifications, SettingsConfig(session.get()))), c.ids);
    }
    // Without a session: nothing, logged.
    UiTest::LogCapture log;
    EXPECT_TRUE(populate(S::Notifications, SettingsConfig())->items().isEmpty());
    EXPECT_TRUE(populate(S::Appearance, SettingsConfig())->items().isEmpty());
    EXPECT_TRUE(populate(S::Accessibility, SettingsConfig())->items().isEmpty());
    // One message for each of the three sections filled without a session.
    EXPECT_EQ(log.countStart(QtCriticalMsg, "session failed"), 3);
    // SpaceNotifications adds nothing and logs nothing.
    log.clear();
    // A session is given here, so the empty section is the regular result and not the failure
    // counted above.
    auto session = sessionWith({});
    EXPECT_TRUE(populate(S::SpaceNotifications, SettingsConfig(session.get()))->items().isEmpty());
    EXPECT_TRUE(log.lines(QtCriticalMsg).isEmpty());
}

TEST_F(GeneralPage, LocationSwitchIsTheInverseOfItsKey)
{
    auto session = sessionWith({422});
    auto section = populate(S::Notifications, SettingsConfig(session.get()));
    SettingsItem* item = itemOf(*section, T::AskBeforePublishingLocation);
    ASSERT_TRUE(item);
    // The switch asks before publishing, while key 8 says the reverse: key true means switch off.
    EXPECT_FALSE(item->isOn()); // a fresh user: key 8 defaults to true
    item->setOn(true);
    EXPECT_FALSE(userBool(session.get(), 8, true));
    // Changed from outside the page through another Settings object. The switch has to follow by
    // itself, before any event is processed.
    Ulm::Setting::Settings(Ulm::Setting::SettingKey::User, session->getUserLocalDataDb())
        .setValue(Ulm::Setting::UserKey(8), true);
    EXPECT_FALSE(item->isOn());
}

TEST_F(GeneralPage, AppearanceAndAccessibilitySwitches)
{
    auto single = sessionWith({385});
    EXPECT_EQ(textIds(*populate(S::Appearance, SettingsConfig(single.get()))),
              (QList<T::Value>{T::EnableMessagingPreview, T::EnableDarkMode}));
    auto both = sessionWith({385, 162});
    auto appearance = populate(S::Appearance, SettingsConfig(both.get()));
    // Key 162 adds the single-click row in front of the two others.
    ASSERT_EQ(textIds(*appearance), (QList<T::Value>{T::EnableSingleClick, T::EnableMessagingPreview, T::EnableDarkMode}));
    EXPECT_TRUE(appearance->items().at(0)->getTooltipText().contains("\nIncludes other usability"));

    // Without the spell checker offered, both keys are stored off.
    auto plain = sessionWith({});
    Ulm::Setting::Settings user(Ulm::Setting::SettingKey::User, plain->getUserLocalDataDb());
    // Both keys are set to true first, so that it can be seen when filling the section resets
    // them.
    user.setValue(Ulm::Setting::UserKey(41), true);
    user.setValue(Ulm::Setting::UserKey(42), true);
    // Filling the section has a side effect: with no spell checker on offer it stores false under
    // keys 41 and 42, so nothing stays on that the user could not switch off.
    EXPECT_EQ(textIds(*populate(S::Accessibility, SettingsConfig(plain.get()))),
              (QList<T::Value>{T::EnablePopupErrors, T::EnableTooltips}));
    EXPECT_FALSE(userBool(plain.get(), 41, true));
    EXPECT_FALSE(userBool(plain.get(), 42, true));

    auto spelling = sessionWith({497});
    auto accessibility = populate(S::Accessibility, SettingsConfig(spelling.get()));
    SettingsItem* spell = itemOf(*accessibility, T::EnableSpellChecker);
    SettingsItem* capitals = itemOf(*accessibility, T::EnableSpellCheckerAutoCapitalization);
    ASSERT_TRUE(spell && capitals);
    // The dependent switch starts disabled because the spell checker itself is off.
    EXPECT_FALSE(capitals->isEnabled());
    spell->setOn(true);
    EXPECT_TRUE(capitals->isEnabled());
    capitals->setOn(true);
    EXPECT_TRUE(userBool(spelling.get(), 42, false));
    // Turning off the spell checker also turns off the capitalization and stores that, not merely
    // greys it out.
    spell->setOn(false);
    EXPECT_FALSE(capitals->isEnabled());
    EXPECT_FALSE(userBool(spelling.get(), 42, true));
    spell->setOn(true);
    EXPECT_TRUE(capitals->isEnabled());
    // The earlier choice is not brought back: after off and on again, the capitalization has to be
    // chosen anew.
    EXPECT_FALSE(capitals->isOn());
}

TEST_F(GeneralPage, DeviceIdAndUnknownSections)
{
    // The key is static, so it is set before the section is filled and cleared afterwards.
    Ulm::Utils::KeyHelper::setDeviceLockKey("DEVICE-0123");
    auto section = populate(S::DeviceID, SettingsConfig());
    ASSERT_EQ(section->items().size(), 1);
    EXPECT_EQ(section->items().at(0)->getType(), SettingsItemType::SelectableLabel);
    EXPECT_EQ(section->items().at(0)->getDescription(), "DEVICE-0123");
    Ulm::Utils::KeyHelper::setDeviceLockKey(QString());
    // Clearing the set value does not leave the key empty: one still comes back.
    EXPECT_FALSE(Ulm::Utils::KeyHelper::getDeviceLockKey().isEmpty());

    UiTest::LogCapture log;
    // A section this handler does not fill stays empty and leaves a critical message, unlike a
    // section that is merely without rows.
    EXPECT_TRUE(populate(S::Audio, SettingsConfig())->items().isEmpty());
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "false failed"));
    auto profile = populate(S::UserProfile, SettingsConfig());
    ASSERT_EQ(profile->items().size(), 1);
    EXPECT_EQ(profile->items().at(0)->getType(), SettingsItemType::UserProfile);
    EXPECT_EQ(profile->items().at(0)->getTextId(), T::ShowUserProfile);
}

// ---- Software updates -----------------------------------------------------------------------

TEST_F(GeneralPage, SoftwareUpdateSwitchAndChannels)
{
    auto session = sessionWith({216, 219});
    // The session gets a plain pointer to this object, which is destroyed before the session
    // because it is declared later. The pointer is therefore taken back at the end of the test.
    Ulm::VersionUpdateControl::VersionUpdateHandler updates;
    session->setVersionUpdateHandler(&updates);
    // The value 5 has no name and must be left out, so three channels make two entries in the
    // drop-down.
    updates.setAvailableUpdateChannels({Channel::Alpha, Channel::Beta, static_cast<Channel::UpdateChannel>(5)});
    updates.setCurrentUpdateChannel(Channel::Beta);
    // Stored before the section is filled, as the switch takes its first state from here.
    applicationSettings().setValue(Ulm::Setting::ApplicationKey(84), true);

    auto section = populate(S::SoftwareUpdate, SettingsConfig(session.get()));
    // The drop-down is the second row and has no text id of its own, hence None.
    ASSERT_EQ(textIds(*section), (QList<T::Value>{T::EnableAutomaticUpdate, T::None}));
    SettingsItem* toggle = section->items().at(0);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(toggle->isEnabled());
    SettingsItem* dropDown = handler.updateChannelsDropdown();
    ASSERT_TRUE(dropDown);
    EXPECT_EQ(dropDown->getValues(), (QStringList{"Alpha", "Beta"}));
    EXPECT_EQ(dropDown->getValue(), "Beta");

    QSignalSpy chosen(&handler, &GeneralPageHandler::updateChannelChanged);
    // Accepted without being a change: the result is true, but no signal goes out. An unknown name
    // on the next line is refused with false.
    EXPECT_TRUE(handler.setText(*dropDown, "Beta")); // the current one: nothing
    EXPECT_FALSE(handler.setText(*dropDown, "Nightly"));
    EXPECT_EQ(chosen.count(), 0);
    dropDown->setValue("Alpha");
    EXPECT_EQ(chosen.count(), 1);
    // A choice on the page has to reach the update handler, not only the drop-down.
    EXPECT_EQ(updates.getCurrentUpdateChannel(), Channel::Alpha);

    // The core picks a channel; an unnamed one is logged and ignored.
    updates.announceChannelOnAvailability(Channel::Beta);
    EXPECT_EQ(updates.getCurrentUpdateChannel(), Channel::Beta);
    UiTest::LogCapture log;
    // Recommended is not among the channels set above, so no name is found for it. Once it is
    // offered, further down, it appears by name.
    updates.announceChannelOnAvailability(Channel::Recommended);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "!channelName.isEmpty() failed"));

    // Only one named channel left: the drop-down goes when the page is next shown.
    updates.setAvailableUpdateChannels({Channel::Recommended});
    // The list of channels is read again when setActive is called. One named channel leaves
    // nothing to choose, so the drop-down is removed. The pointer fetched earlier is not used
    // after this; the handler is asked again.
    handler.setActive(true);
    EXPECT_FALSE(handler.updateChannelsDropdown());
    updates.setAvailableUpdateChannels({Channel::Recommended, Channel::Beta});
    handler.setActive(false);
    ASSERT_TRUE(handler.updateChannelsDropdown());
    // The channels were given as Recommended, Beta and are listed as Beta, Recommended: the order
    // of the argument is not kept.
    EXPECT_EQ(handler.updateChannelsDropdown()->getValues(), (QStringList{"Beta", "Recommended"}));

    // Withdrawn availability: off, disabled, stored false, passed on.
    updates.setAutomaticUpdateOn(true);
    // Switched on just before, so that the handler's own flag is seen to go from on to off as
    // well.
    updates.setAutomaticUpdateAvailable(false);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(toggle->isEnabled());
    EXPECT_FALSE(applicationSettings().value(Ulm::Setting::ApplicationKey(84), true).toBool());
    EXPECT_FALSE(updates.isAutomaticUpdateOn());
    session->setVersionUpdateHandler(nullptr);
}

TEST_F(GeneralPage, SoftwareUpdateSectionOfferedAndAllowedByConfiguration)
{
    Ulm::VersionUpdateControl::VersionUpdateHandler updates;
    // Key 219 without 216: the section is not offered and stays empty.
    auto hidden = sessionWith({219});
    hidden->setVersionUpdateHandler(&updates);
    EXPECT_TRUE(populate(S::SoftwareUpdate, SettingsConfig(hidden.get()))->items().isEmpty());

    applicationSettings().setValue(Ulm::Setting::ApplicationKey(84), true);
    // Key 216 without 219: the section is shown, but its switch is off and disabled.
    auto barred = sessionWith({216});
    barred->setVersionUpdateHandler(&updates);
    updates.setAvailableUpdateChannels({Channel::Recommended});
    auto section = populate(S::SoftwareUpdate, SettingsConfig(barred.get()));
    ASSERT_FALSE(section->items().isEmpty());
    EXPECT_FALSE(section->items().at(0)->isOn());
    EXPECT_FALSE(section->items().at(0)->isEnabled());
    // The stored wish stays true although the switch shows off. This differs from availability
    // withdrawn while the page is shown, which stores false.
    EXPECT_TRUE(applicationSettings().value(Ulm::Setting::ApplicationKey(84)).toBool());
    // A single channel: no drop-down.
    EXPECT_FALSE(handler.updateChannelsDropdown());
    hidden->setVersionUpdateHandler(nullptr);
    barred->setVersionUpdateHandler(nullptr);
}

// ---- Language -------------------------------------------------------------------------------

TesselApplication* app()
{
    // The tests below need the process's application object to be a TesselApplication; for any
    // other type the cast gives null.
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

// Opens the store anew on each call, so it sees what the page wrote through an object of its own.
// No store and no value both give an empty text.
QString installerLanguage()
{
    std::unique_ptr<QSettings> registry = Platform::services().openUserRegistryKey(I18N::installerRegistryKey());
    return registry ? registry->value("Installer Language").toString() : QString();
}

TEST_F(GeneralPage, LanguageTableOffersTranslatedLanguagesAndSwitchesTheTranslators)
{
    // The tables of names and ids used below have to be loaded before the section is filled.
    I18N::loadSupportedLanguages();
    applicationSettings().setValue(Ulm::Setting::ApplicationKey(54), "en");
    auto section = populate(S::Language, SettingsConfig());
    ASSERT_EQ(section->items().size(), 1);
    SettingsItem* item = section->items().at(0);

    // Exactly the supported languages with a translation resource are offered.
    QStringList expected;
    // The expectation is worked out from the translation resources and not written down, so adding
    // a language needs no change here.
    const QMap<QString, QString> names = I18N::languageNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        if (QFile::exists(":/translations/ui_" + it.key() + ".qm"))
            expected << it.value();
    // The names are sorted, not the codes: the map runs by code, while the page lists what the
    // user reads.
    expected.sort();
    // Without this, two empty lists would agree and the test would prove nothing.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(item->getValues(), expected);
    const QString german = names.value("de");
    const QString english = names.value("en");
    ASSERT_TRUE(item->getValues().contains(german));
    EXPECT_EQ(item->getValue(), english);
    EXPECT_EQ(handler.getLanguageCode(german), "de");

    // The stored language again, or an unknown one: nothing is written.
    std::unique_ptr<QSettings> registry = Platform::services().openUserRegistryKey(I18N::installerRegistryKey());
    ASSERT_TRUE(registry);
    // Removes what an earlier choice may have left, so the value can only be present below if one
    // of the next calls wrote it.
    registry->remove("Installer Language");
    registry->sync();
    handler.languageChanged(english);
    // An unknown name is refused by the field, and the handler's own slot ignores it too when
    // called directly on the next line.
    EXPECT_FALSE(handler.setText(*item, "Klingon"));
    handler.languageChanged("Klingon");
    EXPECT_TRUE(installerLanguage().isEmpty());
    EXPECT_EQ(applicationSettings().value(Ulm::Setting::ApplicationKey(54)).toString(), "en");

    // A new choice: the setting, the installer language and German texts.
    auto login = populate(S::Login, SettingsConfig());
    // Fetched while the texts are English. The same item is looked at after each change, so its
    // text must be translated in place, without filling the section again.
    SettingsItem* automatic = itemOf(*login, T::SignInAutomatically);
    ASSERT_TRUE(automatic);
    EXPECT_EQ(automatic->getDescription(), "Sign in automatically");
    item->setValue(german);
    EXPECT_EQ(applicationSettings().value(Ulm::Setting::ApplicationKey(54)).toString(), "de");
    // The installer's store takes an id from its own table, not the code "de" kept in the
    // application settings.
    EXPECT_EQ(installerLanguage(), I18N::languageIds().value("de"));
    EXPECT_EQ(automatic->getDescription(), "Automatisch anmelden");
    ASSERT_TRUE(app()->translator(Utils::TranslatorType::UiTranslator));
    // A translator that is installed but holds nothing would leave the texts untranslated, so its
    // content is checked as well.
    EXPECT_FALSE(app()->translator(Utils::TranslatorType::UiTranslator)->isEmpty());

    // Switching back shows that the change works both ways, and it leaves the process in English
    // for the tests that follow.
    item->setValue(english);
    EXPECT_EQ(applicationSettings().value(Ulm::Setting::ApplicationKey(54)).toString(), "en");
    EXPECT_EQ(automatic->getDescription(), "Sign in automatically");
}

TEST(GeneralLanguage, CorruptTranslationFileIsRefused)
{
    TestSupport::TempDir dir("tessel-corrupt-qm");
    const QString folder = QString::fromStdString(dir.str());
    QFile file(folder + "/ui_xx.qm");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\x3c\xb8\x64\x18\xca\xef\x9c\x95", 8) + QByteArray(64, '\xff'));
    // Closing writes out the buffered bytes, so the translator reads the complete file.
    file.close();
    QTranslator translator;
    // QTranslator adds the suffix itself, so "ui_xx" names the file written above. With any other
    // name the load would fail merely because nothing was found.
    EXPECT_FALSE(translator.load("ui_xx", folder));
}

// The language chosen in one start of the program is the language of the next.
class GeneralLanguageProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In this style googletest starts the test program again for each EXPECT_EXIT, so each
        // block runs in a new process with nothing loaded yet. The variable set next is inherited
        // by both, which gives them the same home folder.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ::setenv("TESSEL_UI_TEST_HOME", home.str().c_str(), 1);
    }
    // Taken back so that processes started by later tests do not get this folder.
    void TearDown() override { ::unsetenv("TESSEL_UI_TEST_HOME"); }

    // Lives as long as the test, so what the first child process stores is still there for the
    // second.
    TestSupport::TempDir home{"tessel-language-home"};
};

TEST_F(GeneralLanguageProcess, ChoiceIsReadBackAfterARestart)
{
    // The block runs in a child process, whose failed assertions would not reach this one. It
    // therefore collects its findings in a list for finish. The parent sees only the exit code,
    // which must be 0, and the error output, which must contain the marker.
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Client::setInitializeResult(true);
            check(failures, app()->initialize(), "initialize");
            GeneralPageHandler handler;
            SettingsSection section(S::Language, nullptr);
            handler.populateSection(&section, SettingsConfig(), &section);
            const QString german = I18N::languageNames().value("de");
            check(failures, section.items().size() == 1 && section.items().at(0)->getValues().contains(german),
                  "German offered");
            if (!section.items().isEmpty())
                section.items().at(0)->setValue(german);
            check(failures, QCoreApplication::translate("Utils::Settings::GeneralPageHandler", "Remember password")
                                == QString::fromUtf8("Passwort speichern"),
                  "German at once");
            finish(failures, "FIRST RUN DONE", false);
        },
        ::testing::ExitedWithCode(0), "FIRST RUN DONE");
    // Makes no choice of its own. The two processes share nothing but the files in the home
    // folder, so German texts here can only come from the setting stored by the first run. The
    // blocks must stay in this order.
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Client::setInitializeResult(true);
            check(failures, app()->initialize(), "initialize");
            check(failures, applicationSettings().value(Ulm::Setting::ApplicationKey(54)).toString() == "de",
                  "stored language");
            check(failures, QCoreApplication::translate("Utils::Settings::GeneralPageHandler", "Remember password")
                                == QString::fromUtf8("Passwort speichern"),
                  "German after the restart");
            GeneralPageHandler handler;
            SettingsSection section(S::Language, nullptr);
            handler.populateSection(&section, SettingsConfig(), &section);
            check(failures,
                  !section.items().isEmpty()
                      && section.items().at(0)->getValue() == I18N::languageNames().value("de"),
                  "German shown as the choice");
            finish(failures, "SECOND RUN DONE");
        },
        ::testing::ExitedWithCode(0), "SECOND RUN DONE");
}

} // namespace
