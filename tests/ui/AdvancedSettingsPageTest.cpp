// The Advanced settings page over the stand-in core: its sections and texts, the log actions that
// reach the application, the meeting-room values kept with the credentials, the proxy row on the
// real proxy settings (and a restart that sends a request through a real proxy), the directory
// credentials, the main window's download folder and system preferences, and the page's QML
// controls.
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/KrwLog/KrwTroubleshootLogHandler.h"
#include "outside/ulm/NetworkProxy/ProxyInitializer.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/Credentials/CredentialsManager.h"
#include "outside/ulm/Utils/Path.h"
#include "tests/support/SecretSearch.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tinyproxy.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/FakePlatform.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/LoopbackPage.h"
#include "tests/ui/OpenedUrls.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/Application.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Platform/LinuxServices.h"
#include "ui/pc/Utils/Settings/PageContentProviders/AdvancedPageHandler.h"
#include "ui/pc/Utils/Settings/PageContentProviders/ProxySelectionItem.h"
#include "ui/pc/Utils/Settings/PageContentProviders/SettingsCredentialItem.h"
#include "ui/pc/Utils/Settings/SettingsConfig.h"
#include "ui/pc/Utils/Settings/SettingsItem.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/Utils/Settings/SettingsPage.h"
#include "ui/pc/Utils/Settings/SettingsSection.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "outside/ulm/Actions/Provider.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QPushButton>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace {

using namespace Utils::Settings;
using S = SettingsSectionType;
using T = SettingsItemTextId;
using I = SettingsItemType;
namespace Cred = Ulm::Utils::Credentials;
using UiTest::check;
using UiTest::finish;

// The cast gives null when the running application object is of another type. Tests use the result
// unchecked, so this binary has to be started with an Application as its QCoreApplication.
Application* app()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

// Joins the captured lines for a failure message. They come out grouped by level, with debug lines
// first and critical lines last, so the order of the text is not the order in which lines of
// different levels were logged.
std::string dump(const UiTest::LogCapture& log)
{
    QStringList all;
    for (QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
        all << log.lines(type);
    return all.join(QLatin1Char('\n')).toStdString();
}

// A logged line of the level that holds the text anywhere.
bool logged(const UiTest::LogCapture& log, QtMsgType type, const QString& text)
{
    // Only lines of the given level are searched, so a text logged as critical is not found when a
    // warning is asked for. The tests rely on this to pin the level as well as the words.
    for (const QString& line : log.lines(type))
        if (line.contains(text))
            return true;
    return false;
}

// Reads a proxy key from the settings themselves through a new Settings object on each call, so a
// test sees what was stored and not what a row or a field still holds. Keys 0 and 1 are the server
// and port, 2 and 3 the secure server and port, and 4 the mode: 0 for none, 1 for system, 2 for
// client. A key that was never written gives an invalid QVariant.
QVariant proxyKey(int key)
{
    return Ulm::Setting::Settings(Ulm::Setting::SettingKey::Proxy, nullptr).value(Ulm::Setting::ProxyKey(key));
}

// A signed-in session of the stand-in core, its settings in a data folder of the test's own, and
// the Advanced page's handler over it.
struct AdvancedPage {
    // The members are ready before this body runs, so the data folder and the handler already
    // exist. The process-wide settings are emptied, pointed at that folder and given the login
    // name before the session is created, so the session starts on this test's settings and not on
    // those an earlier test left behind.
    AdvancedPage()
    {
        // QSignalSpy keeps signal arguments as QVariants, which needs the types known to the
        // meta-type system. credentialsChanged carries all three: the full set of credentials, the
        // old pair and the type.
        qRegisterMetaType<Cred::UserCredentials>();
        qRegisterMetaType<Cred::CredentialsData>();
        qRegisterMetaType<Cred::Type>();
        Ulm::Setting::Settings::reset();
        Ulm::Setting::Settings::setPath(1, QString::fromStdString(data.str()));
        Ulm::Setting::Settings::setLoginUsername(QStringLiteral("2145550123"));
        session = std::make_unique<Ulm::Sessions::SessionManagerBase>();
        config = SettingsConfig(session.get());
    }
    ~AdvancedPage()
    {
        // The order is written out because implicit destruction would take the sections before the
        // handler. Here the handler goes first, while the sections and the session it was used
        // with still exist, then the sections, then the session.
        handler.reset();
        sections.clear();
        session.reset();
        // Objects handed to deleteLater are normally deleted only by an event loop, which a plain
        // test does not run. Flushing them here lets them go while the data folder still exists
        // and before the settings are emptied for the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Ulm::Setting::Settings::reset();
    }
    // Each call makes a new section, also for a type filled before, and keeps it in the page. The
    // returned pointer stays valid until the page goes: when the vector grows it moves the owning
    // pointers, not the sections. The handler learns its session from the configuration passed
    // here, so tests that need the session fill some section first.
    SettingsSection* populate(S::Value type)
    {
        auto section = std::make_unique<SettingsSection>(type, nullptr);
        handler->populateSection(section.get(), config, section.get());
        sections.push_back(std::move(section));
        return sections.back().get();
    }
    // The signed-in user's credentials: SIP and the corporate directory's.
    void storeCredentials(const QString& ldapUser, const QString& ldapPassword)
    {
        // The SIP pair is stored next to the directory's so that tests can show two things: that
        // SIP gets no row of its own, and that saving the directory pair leaves the SIP password
        // alone.
        Cred::UserCredentials all;
        all.setCredentials(Cred::SIP, Cred::CredentialsData(QStringLiteral("2145550123"), QStringLiteral("Sip-Pa55-7781")));
        all.setCredentials(Cred::LDAP, Cred::CredentialsData(ldapUser, ldapPassword));
        session->getCredentialsManager()->addCredentials(all);
    }
    // Reads the pair back from the credentials manager and not from a row, because a row may hold
    // an edit that the saving rules refused.
    Cred::CredentialsData storedLdap() const
    {
        Cred::CredentialsData data;
        session->getCredentialsManager()->getCurrentCredentials(Cred::LDAP, data);
        return data;
    }

    // Declared first so that it is created before and removed after everything that may keep files
    // in it.
    TestSupport::TempDir data{"tessel-advanced-data"};
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> session;
    SettingsConfig config;
    // Created without a session, before the constructor's body runs. Tests pass it to the rows
    // they build themselves, so such rows should be declared after the page and go before it.
    std::unique_ptr<AdvancedPageHandler> handler = std::make_unique<AdvancedPageHandler>(nullptr);
    std::vector<std::unique_ptr<SettingsSection>> sections;
};

// Reduces a section to pairs of type and text id, in order. Plain integers let one comparison
// check the number, the order and the kind of the rows. A section without rows gives an empty
// list.
QList<QPair<int, int>> rows(const SettingsSection* section)
{
    QList<QPair<int, int>> result;
    for (SettingsItem* item : section->items())
        result << qMakePair(int(item->getType()), int(item->getTextId()));
    return result;
}

// ---- Sections and texts

TEST(AdvancedPage, SectionsHoldTheirRows)
{
    AdvancedPage page;
    struct Case {
        S::Value section;
        QList<QPair<int, int>> rows;
    };
    // Cookies is a known section that has no rows. The two buttons in TundraSettings share a type
    // and differ only in their text id, and their order matters beyond this test: the log test
    // below takes "Show Logs" at index 0 and "Clear All Logs" at index 1.
    const QList<Case> cases = {
        {S::SystemPreferences, {{I::SystemPreferences, T::SystemPreferences}}},
        {S::DownloadLocation, {{I::DownloadLocation, T::DownloadLocation}}},
        {S::Troubleshoot, {{I::Troubleshoot, T::Troubleshoot}}},
        {S::Proxy, {{I::ProxySelection, T::ProxyRestartText}}},
        {S::Cookies, {}},
        {S::DeviceLists, {{I::DeactivateDevices, T::DeviceLists}}},
        {S::SendLog, {{I::SendLogs, T::SendLog}}},
        {S::TundraSettings,
         {{I::ButtonSecondary, T::OpenFolder}, {I::ButtonSecondary, T::ClearAllLogs}, {I::TundraSettings, T::TundraSettings}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rows(page.populate(c.section)), c.rows) << int(c.section);

    // A section the page does not know stays empty and is logged.
    UiTest::LogCapture log;
    // The capture starts after the loop, so the critical line can only come from this call and not
    // from one of the known sections above.
    EXPECT_TRUE(page.populate(S::Audio)->items().isEmpty());
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, QStringLiteral("false failed"))) << dump(log);

    // The page itself asks for five sections, in this order; the others are asked for by no page.
    SettingsPage advanced(SettingsPageType::Advanced, nullptr, nullptr);
    advanced.configure(page.config, false);
    // Compared as a list, so the order counts as well. Of the sections in the table above, Proxy,
    // Cookies and TundraSettings are not among the five, which is why the tests fill them through
    // the handler directly.
    QList<int> types;
    for (SettingsSection* section : advanced.sections())
        types << int(section->getType());
    EXPECT_EQ(types, (QList<int>{S::SystemPreferences, S::DownloadLocation, S::SendLog, S::Troubleshoot, S::DeviceLists}));
}

TEST(AdvancedPage, TextsValuesAndTheMeetingRoom)
{
    AdvancedPage page;
    page.populate(S::Troubleshoot); // the page knows its session once it fills a section
    // Builds a fresh item for every look, so that a description or value has to come through the
    // handler and cannot be something an earlier item remembered. All of them have the same item
    // type; the text id alone decides the answer.
    auto item = [&](T::Value id) { return std::make_unique<SettingsItem>(I::InputField, page.handler.get(), id, nullptr); };
    struct Case {
        T::Value id;
        QString description;
    };
    // An id without a text gives an empty string, while ROVACredentials, a credential kind without
    // a name of its own here, gives a fallback text and not an empty label.
    const QList<Case> descriptions = {
        {T::None, QString()},
        {T::EnableBasicLogging, QStringLiteral("Basic Logging")},
        {T::OpenFolder, QStringLiteral("Show Logs")},
        {T::ClearAllLogs, QStringLiteral("Clear All Logs")},
        {T::ProxyRestartText, QStringLiteral("Restart this application for changes to take effect.")},
        {T::SIPCredentials, QStringLiteral("SIP")},
        {T::ROVACredentials, QStringLiteral("Unknown credentials type")},
        {T::LDAPCredentials, QStringLiteral("Corporate Directory (LDAP)")},
        {T::VorraHostPin, QStringLiteral("Moderator PIN")},
        {T::ConferoUserName, QStringLiteral("Confero Username")},
    };
    for (const Case& c : descriptions)
        EXPECT_EQ(item(c.id)->getDescription(), c.description) << int(c.id);
    {
        // The carrier rows carry no description of the page: refused and logged.
        UiTest::LogCapture log;
        EXPECT_EQ(item(T::DownloadLocation)->getDescription(), QString());
        EXPECT_TRUE(logged(log, QtCriticalMsg, QStringLiteral("Using text id: Value::DownloadLocation")))
            << dump(log);
    }

    // Application keys 12 and 27.
    Ulm::Setting::Settings::applicationSettings().setValue(12, QStringLiteral("https://dm.example.org/config"));
    // The address is shown but cannot be edited on the page: setText answers false and key 12
    // keeps its value. The user name after it is the opposite case, where setText answers true and
    // key 27 holds the new text.
    auto url = item(T::DMUrl);
    EXPECT_EQ(url->getValue(), QStringLiteral("https://dm.example.org/config"));
    EXPECT_FALSE(page.handler->setText(*url, QStringLiteral("https://other.example.org")));
    EXPECT_EQ(Ulm::Setting::Settings::applicationSettings().value(12).toString(),
              QStringLiteral("https://dm.example.org/config"));
    EXPECT_TRUE(page.handler->setText(*item(T::ConferoUserName), QStringLiteral("anna.berg")));
    EXPECT_EQ(Ulm::Setting::Settings::applicationSettings().value(27).toString(), QStringLiteral("anna.berg"));

    // The meeting room's number and PINs: kept with the credentials, never in the settings file,
    // whatever was typed.
    const QString longPin = QStringLiteral("Pin-") + QString(300, QLatin1Char('7'));
    struct Value {
        T::Value id;
        QString text;
        const char* secret;
    };
    // The texts are chosen to catch a handler that trims, filters or shortens: blanks and a plus
    // sign in the number, letters in the PINs, and a PIN of 304 characters, 4 for "Pin-" and 300
    // sevens. The last column is the name under which the credentials manager keeps the value.
    const QList<Value> values = {
        {T::VorraDialInNumber, QStringLiteral("+1 214 555 0188"), "vorra/dialInNumber"},
        {T::VorraHostPin, QStringLiteral("Mod-8841-PIN"), "vorra/hostPin"},
        {T::VorraPin1, QStringLiteral("abc123def"), "vorra/pin1"},
        {T::VorraPin2, longPin, "vorra/pin2"},
    };
    TestSupport::SecretSearch::remember("Mod-8841-PIN");
    for (const Value& v : values) {
        auto row = item(v.id);
        // Each value is checked at three points: the handler accepts it, a read through the row
        // gives it back unchanged, and the credentials manager holds it under its own name.
        EXPECT_TRUE(page.handler->setText(*row, v.text));
        EXPECT_EQ(row->getValue(), v.text);
        EXPECT_EQ(page.session->getCredentialsManager()->secret(QLatin1String(v.secret)), v.text);
    }
    // The user settings are checked in two ways, first by key in the user's local data and then by
    // searching the bytes of the file itself, which would also find a value stored under some
    // other key.
    for (int key : {16, 17, 18, 19})
        EXPECT_FALSE(page.session->getUserLocalDataDb()->hasUserSetting(key)) << key;
    // With an empty data path the name below would become /user_setting.ini at the root of the
    // file system, and the search would look at the wrong file.
    ASSERT_FALSE(page.session->getDataPath().isEmpty());
    QFile userFile(page.session->getDataPath() + QStringLiteral("/user_setting.ini"));
    // A file that cannot be opened reads as empty, so a settings file that was never written
    // satisfies the search below as well.
    const QByteArray stored = userFile.open(QIODevice::ReadOnly) ? userFile.readAll() : QByteArray();
    for (const Value& v : values)
        EXPECT_FALSE(stored.contains(v.text.toUtf8())) << v.secret;

    // The room's data as the core reports it: four signals each time, also for the same values.
    QSignalSpy number(page.handler.get(), &AdvancedPageHandler::vorraDialInNumberChanged);
    // The spies are attached after the edits above, so they count only what the two reports cause.
    QSignalSpy host(page.handler.get(), &AdvancedPageHandler::vorraHostPinChanged);
    QSignalSpy pin1(page.handler.get(), &AdvancedPageHandler::vorraPin1Changed);
    QSignalSpy pin2(page.handler.get(), &AdvancedPageHandler::vorraPin2Changed);
    // The second argument is the dial-in number, the third arrives as PIN 1, the fourth as the
    // host PIN and the fifth as PIN 2. The host PIN therefore stands between the other two, and
    // swapping neighbours would go unnoticed by the compiler, as all are strings.
    for (int round = 0; round < 2; ++round)
        page.handler->onVorraDataChanged("bridge", "2145550100", "11223", "Mod-8841-PIN", "99881");
    EXPECT_EQ(number.count(), 2);
    EXPECT_EQ(host.count(), 2);
    EXPECT_EQ(pin1.count(), 2);
    EXPECT_EQ(pin2.count(), 2);
    EXPECT_EQ(pin1.at(1).at(0).toString(), QStringLiteral("11223"));
    EXPECT_EQ(host.at(1).at(0).toString(), QStringLiteral("Mod-8841-PIN"));
    // The reported PIN has replaced the 304-character one typed earlier, so getValue follows the
    // core's report and not only the user's edits.
    EXPECT_EQ(item(T::VorraPin2)->getValue(), QStringLiteral("99881"));
}

// ---- Log actions

// The question box on the screen, once it shows.
Dialogs::MessageWindow* shownQuestion()
{
    // The assignment inside the condition keeps the box that ended the wait. The result is null if
    // no box shows within 30 seconds, so callers assert on it before use.
    Dialogs::MessageWindow* box = nullptr;
    UiTest::waitFor([&] { return (box = UiTest::visibleMessageBox()) != nullptr; }, 30000);
    return box;
}

TEST(AdvancedPage, ShowLogsAndClearAllLogsReachTheApplication)
{
    // Deleting the logs moves into the data folder; the tests after this one stay where they were.
    const QString workingFolder = QDir::currentPath();
    TestSupport::TempDir folder("tessel-advanced-logs");
    const QString dataFolder = QString::fromStdString(folder.str());
    // The path is set before logging starts, so that the log folder is made under the temporary
    // folder and the deletion further down cannot touch the logs of the machine running the tests.
    Ulm::Utils::Path::setWritableDataPath(dataFolder);
    app()->initializeLogging();
    const QString oldLog = dataFolder + QStringLiteral("/logs/tessel-earlier.log");
    {
        // The block closes the file before anything tries to delete it, so the text is on disk and
        // no handle of the test keeps it open.
        QDir().mkpath(dataFolder + QStringLiteral("/logs"));
        QFile file(oldLog);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("an earlier run\n");
    }
    AdvancedPage page;
    SettingsSection* section = page.populate(S::TundraSettings);
    ASSERT_EQ(section->items().size(), 3);
    // The rows are taken by position, in the order that SectionsHoldTheirRows checks.
    SettingsItem* showLogs = section->items().at(0);
    SettingsItem* clearLogs = section->items().at(1);
    // Application::clearLogs is a signal, so the spy counts how often the request reaches the
    // application, apart from what then happens to the files.
    QSignalSpy cleared(app(), &Application::clearLogs);

    // "Show Logs" opens the folder at once, without a question.
    {
        // File links are caught here and not handed to the desktop. The signal is emitted twice
        // and two equal addresses are expected, so a second click must neither be dropped nor
        // merged with the first.
        UiTest::OpenedUrls opened(QStringLiteral("file"));
        emit showLogs->clicked();
        emit showLogs->clicked();
        EXPECT_EQ(opened.urls, (QList<QUrl>{QUrl::fromLocalFile(dataFolder + "/logs"), QUrl::fromLocalFile(dataFolder + "/logs")}));
    }
    EXPECT_EQ(UiTest::visibleMessageBox(), nullptr);

    // "Clear All Logs" asks first; Return takes the focused default, Cancel.
    emit clearLogs->clicked();
    Dialogs::MessageWindow* box = shownQuestion();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirm Deletion"));
    EXPECT_EQ(box->ui_message_window_dialog.messageText->text(), QStringLiteral("Delete all log files for this application?"));
    // A button box arranges its buttons by the platform's layout, so the test compares texts and
    // count and finds the buttons by their text, never by position.
    const QList<QAbstractButton*> buttons = box->ui_message_window_dialog.buttonBox->buttons();
    QStringList texts;
    for (QAbstractButton* button : buttons)
        texts << button->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Cancel")) && texts.contains(QStringLiteral("Delete Logs"))
                && texts.size() == 2)
        << texts.join(',').toStdString();
    QPushButton* cancel = nullptr;
    QPushButton* remove = nullptr;
    for (QAbstractButton* button : buttons) {
        auto* push = qobject_cast<QPushButton*>(button);
        (button->text() == QStringLiteral("Cancel") ? cancel : remove) = push;
    }
    ASSERT_TRUE(cancel && remove);
    EXPECT_TRUE(cancel->isDefault());
    EXPECT_FALSE(remove->isDefault());
    // Cancel sits in the box with NoRole, not RejectRole. Code that looks for the reject button by
    // its role would not find it.
    EXPECT_EQ(box->ui_message_window_dialog.buttonBox->buttonRole(cancel), QDialogButtonBox::NoRole);
    // The box may be deleted once it closes, so the wait goes through a guarded pointer that turns
    // null, and accepts either a deleted or a hidden box.
    QPointer<Dialogs::MessageWindow> first = box;
    box->dialog()->activateWindow();
    QTest::keyClick(box->dialog(), Qt::Key_Return);
    EXPECT_TRUE(UiTest::waitFor([&] { return first.isNull() || !first->isVisible(); }, 30000));
    EXPECT_EQ(cleared.count(), 0);
    // Cancelling must leave both traces untouched: no signal was sent and the earlier log is still
    // there.
    EXPECT_TRUE(QFile::exists(oldLog));

    // "Delete Logs": once, and the earlier log files are gone.
    emit clearLogs->clicked();
    box = shownQuestion();
    ASSERT_TRUE(box);
    for (QAbstractButton* button : box->ui_message_window_dialog.buttonBox->buttons())
        if (button->text() == QStringLiteral("Delete Logs"))
            button->click();
    EXPECT_TRUE(UiTest::waitFor([&] { return cleared.count() == 1; }, 30000));
    // The wait ends at the first signal. One more pass over the event queue gives a second, queued
    // one the chance to arrive, so that the next check means exactly once and not at least once.
    QCoreApplication::processEvents();
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_FALSE(QFile::exists(oldLog));

    // Takes the path back and starts logging again, so that later tests do not log into a folder
    // that disappears when this one ends. The working folder is restored while the temporary one
    // still exists; otherwise the process would be left in a deleted directory.
    Ulm::Utils::Path::setWritableDataPath(QString());
    app()->initializeLogging();
    QDir::setCurrent(workingFolder);
}

// ---- Proxy

TEST(ProxySelectionItem, ModesAndServersFollowTheProxyKeys)
{
    AdvancedPage page;
    ProxySelectionItem item(page.handler.get(), nullptr);
    // Nothing has been stored yet, so an unset mode counts as "No proxy" and an unset server as an
    // empty text.
    EXPECT_TRUE(item.isNoProxy());
    EXPECT_FALSE(item.isSystemProxy() || item.isClientProxy());
    EXPECT_EQ(item.server(), QString());
    EXPECT_EQ(item.getDescription(), QStringLiteral("Restart this application for changes to take effect."));

    QSignalSpy modes(&item, &ProxySelectionItem::clientProxyChanged);
    QSignalSpy servers(&item, &ProxySelectionItem::serverChanged);
    item.setClientProxy(true);
    EXPECT_EQ(proxyKey(4).toInt(), 2);
    EXPECT_TRUE(item.isClientProxy() && !item.isNoProxy());
    // setClientProxy writes key 4 at once but does not emit clientProxyChanged. The new mode is
    // seen by reading the row again.
    EXPECT_EQ(modes.count(), 0);

    // Each text goes to its key at once, as typed; the signal carries what the key holds.
    item.setServer(QStringLiteral("http://proxy.example.org"));
    item.setPort(QStringLiteral("3128"));
    item.setSecureServer(QStringLiteral("secure.example.org"));
    item.setSecurePort(QStringLiteral("8443"));
    EXPECT_EQ(proxyKey(0).toString(), QStringLiteral("http://proxy.example.org"));
    EXPECT_EQ(proxyKey(1).toString(), QStringLiteral("3128"));
    EXPECT_EQ(proxyKey(2).toString(), QStringLiteral("secure.example.org"));
    EXPECT_EQ(proxyKey(3).toString(), QStringLiteral("8443"));
    // Four texts were set but only one serverChanged is expected: the port and the secure pair do
    // not raise the server's signal.
    ASSERT_EQ(servers.count(), 1);
    EXPECT_EQ(servers.at(0).at(0).toString(), QStringLiteral("http://proxy.example.org"));

    // Writing false changes nothing; "No proxy" keeps the servers and ports.
    item.setClientProxy(false);
    // Exclusive buttons may report false for the one being left after the new one reported true.
    // As false is ignored, such a late report cannot undo the choice. Here the mode is 2, both
    // false writes leave it at 2, and only setNoProxy(true) brings it to 0.
    item.setSystemProxy(false);
    EXPECT_TRUE(item.isClientProxy());
    item.setNoProxy(true);
    EXPECT_EQ(proxyKey(4).toInt(), 0);
    EXPECT_EQ(item.server(), QStringLiteral("http://proxy.example.org"));
    EXPECT_EQ(item.securePort(), QStringLiteral("8443"));

    // The keys are in the proxy settings file; a new row reads the stored mode.
    item.setSystemProxy(true);
    // Reading the file through a QSettings of its own pins the stored form: one group named proxy,
    // with the key numbers as names. Renumbering the keys would make existing files read wrongly.
    QSettings file(QString::fromStdString((page.data / "proxy_setting.ini").string()), QSettings::IniFormat);
    EXPECT_EQ(file.value(QStringLiteral("proxy/4")).toInt(), 1);
    EXPECT_EQ(file.value(QStringLiteral("proxy/0")).toString(), QStringLiteral("http://proxy.example.org"));
    EXPECT_TRUE(ProxySelectionItem(page.handler.get(), nullptr).isSystemProxy());
    // A mode that is no number reads as none.
    Ulm::Setting::Settings::proxySettings().setValue(4, QStringLiteral("client"));
    // The text does not convert to a number, so it reads as 0, which is the mode for no proxy.
    EXPECT_TRUE(ProxySelectionItem(page.handler.get(), nullptr).isNoProxy());
}

TEST(ProxyInitializer, StartsWithTheStoredProxies)
{
    // One stored configuration and the proxies expected from it. A default-constructed QVariant
    // means that the key is not written at all, which is not the same as writing an empty text.
    struct Case {
        const char* name;
        QVariant mode, server, port, secureServer, securePort;
        QNetworkProxy::ProxyType plain;
        QString plainHost;
        int plainPort;
        QString secureHost;
    };
    // In client mode without a secure server, the secure proxy takes the plain one's host; with
    // one, it has its own. A bad value drops the whole proxy instead of being mended: 0 and 65536
    // lie just outside the valid ports 1 to 65535, "31a8" is not cut to 31, and a server of blanks
    // counts as none.
    const QList<Case> cases = {
        {"nothing stored", {}, {}, {}, {}, {}, QNetworkProxy::NoProxy, {}, 0, {}},
        {"none with servers", 0, "proxy.example.org", "3128", {}, {}, QNetworkProxy::NoProxy, {}, 0, {}},
        {"client", 2, "proxy.example.org", "3128", {}, {}, QNetworkProxy::HttpProxy, "proxy.example.org", 3128,
         "proxy.example.org"},
        {"client with a secure proxy", 2, "proxy.example.org", "3128", "secure.example.org", "8443",
         QNetworkProxy::HttpProxy, "proxy.example.org", 3128, "secure.example.org"},
        {"port 0", 2, "proxy.example.org", "0", {}, {}, QNetworkProxy::NoProxy, {}, 0, {}},
        {"port 65536", 2, "proxy.example.org", "65536", {}, {}, QNetworkProxy::NoProxy, {}, 0, {}},
        {"port with letters", 2, "proxy.example.org", "31a8", {}, {}, QNetworkProxy::NoProxy, {}, 0, {}},
        {"blank server", 2, "   ", "3128", {}, {}, QNetworkProxy::NoProxy, {}, 0, {}},
        {"mode with letters", "two", "proxy.example.org", "3128", {}, {}, QNetworkProxy::NoProxy, {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, keys of the case before would stay. "port 0" sets no secure server, for
        // example, and would still find secure.example.org from the case above it.
        Ulm::Setting::Settings::reset();
        Ulm::Setting::ApplicationSettings& stored = Ulm::Setting::Settings::proxySettings();
        // The order is that of the keys 0 to 4, so the mode comes last although it is the first
        // value in the table. The index in the loop below is the key.
        const QVariant values[] = {c.server, c.port, c.secureServer, c.securePort, c.mode};
        for (int key = 0; key < 5; ++key)
            if (values[key].isValid())
                stored.setValue(key, values[key]);
        // Created only after the keys are stored, and asked for its proxy at once, with no event
        // loop run in between.
        Ulm::NetworkProxy::ProxyInitializer initializer;
        const QNetworkProxy plain = initializer.getSessionProxyFactory()->proxy();
        EXPECT_EQ(plain.type(), c.plain);
        EXPECT_EQ(plain.hostName(), c.plainHost);
        EXPECT_EQ(int(plain.port()), c.plainPort);
        QNetworkProxy plainRead, secureRead;
        // The static read fills both proxies from the same keys. The factory gives the plain one
        // above, and this call is how the test gets at the secure one.
        Ulm::NetworkProxy::ProxyInitializer::readStoredProxies(plainRead, secureRead);
        EXPECT_EQ(secureRead.hostName(), c.secureHost);
    }
    Ulm::Setting::Settings::reset();
}

// Runs the program twice as real child processes, so that the second start can only know the proxy
// from what the first one left on disk. The parent owns the proxy and the home folder, which both
// have to last across the two children.
class ProxyRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The threadsafe style starts the test binary anew for each EXPECT_EXIT instead of only
        // forking. A forked copy would lack the parent's other threads, which a running Qt
        // application may depend on. As a result SetUp also runs in each child.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ::setenv("TESSEL_UI_TEST_HOME", home.str().c_str(), 1);
        // The children run this test again from its start: only the parent starts the proxy, and
        // the children find its port in the environment they inherit.
        if (!std::getenv("TESSEL_TEST_PROXY_PORT")) {
            proxy = std::make_unique<TestSupport::Tinyproxy>();
            ::setenv("TESSEL_TEST_PROXY_PORT", std::to_string(proxy->port()).c_str(), 1);
        }
    }
    void TearDown() override
    {
        ::unsetenv("TESSEL_UI_TEST_HOME");
        // Only the process that started the proxy removes the variable. A child has a null pointer
        // here and leaves it alone.
        if (proxy)
            ::unsetenv("TESSEL_TEST_PROXY_PORT");
    }

    // Null in the children. It is also null in the parent if TESSEL_TEST_PROXY_PORT was already
    // set outside the run, and then the test fails at its last assertions.
    std::unique_ptr<TestSupport::Tinyproxy> proxy;
    // A member and not a local of SetUp, so that the folder lasts until the test is over. Its path
    // goes into the environment, and both children start with the parent's value.
    TestSupport::TempDir home{"tessel-proxy-home"};
};

// One start of the program in the child's own home; the proxy initializer has run.
Ulm::NetworkProxy::SessionProxyFactory* startProgram(QStringList& failures)
{
    // Has to come before initialize, which uses this result. Problems are collected in failures
    // and not raised as test assertions, because this runs in a child whose only report to the
    // parent is its exit code and its error output.
    Ulm::Client::setInitializeResult(true);
    check(failures, app()->initialize(), "initialize");
    Ulm::Client* client = app()->client();
    // The code below uses client unchecked, so it relies on finish ending the process.
    if (!client)
        finish(failures << "client", "");
    check(failures, UiTest::waitFor([client] {
              return client->getProxyInitializer() && client->getProxyInitializer()->isFinished();
          }),
          "proxy initializer finished");
    // If the settings lived only in memory, the choice made in the first child would be lost with
    // that process and the second start would have nothing to read.
    check(failures, !Ulm::Setting::Settings::proxySettings().file().isEmpty(), "proxy settings in a file");
    // May be null, so both callers test the factory before they use it.
    return client->getProxyInitializer() ? client->getProxyInitializer()->getSessionProxyFactory() : nullptr;
}

TEST_F(ProxyRestart, AProxyChosenOnThePageCarriesTheRequestsOfTheNextStart)
{
    // The first start. The statement runs in a child, and the parent expects exit code 0 and the
    // given words on its error output. The row is filled through its setters, each of which stores
    // its key at once, so there is no separate save step.
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::NetworkProxy::SessionProxyFactory* factory = startProgram(failures);
            check(failures, factory && factory->proxy().type() == QNetworkProxy::NoProxy, "no proxy at first");
            // The row of the page, as the user fills it.
            AdvancedPageHandler handler(nullptr);
            SettingsSection section(S::Proxy, nullptr);
            handler.populateSection(&section, SettingsConfig(), &section);
            auto* row = section.items().isEmpty() ? nullptr : qobject_cast<ProxySelectionItem*>(section.items().at(0));
            if (!row)
                finish(failures << "proxy row", "");
            row->setClientProxy(true);
            row->setServer(QStringLiteral("127.0.0.1"));
            row->setPort(QString::fromLocal8Bit(qgetenv("TESSEL_TEST_PROXY_PORT")));
            finish(failures, "PROXY CHOSEN", false);
        },
        ::testing::ExitedWithCode(0), "PROXY CHOSEN");
    // The second start, a new process. It makes no choice itself: type, host and port must all
    // come from the stored keys before any request is sent.
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::NetworkProxy::SessionProxyFactory* factory = startProgram(failures);
            if (!factory)
                finish(failures << "proxy factory", "");
            const QString port = QString::fromLocal8Bit(qgetenv("TESSEL_TEST_PROXY_PORT"));
            check(failures,
                  factory->proxy().type() == QNetworkProxy::HttpProxy && factory->proxy().hostName() == "127.0.0.1"
                      && QString::number(factory->proxy().port()) == port,
                  "stored proxy in use");
            factory->setCredentials(QStringLiteral("proxy-user"), QStringLiteral("Proxy-Pa55word"),
                                    QStringLiteral("127.0.0.1"));
            UiTest::LoopbackPage upstream;
            std::unique_ptr<QNetworkReply> reply(factory->get(upstream.url(QStringLiteral("tessel-through-proxy"))));
            check(failures, UiTest::waitFor([&] { return reply->isFinished(); }), "reply finished");
            check(failures, reply->error() == QNetworkReply::NoError, "reply: " + reply->errorString());
            check(failures, reply->readAll() == "hello", "upstream page");
            reply.reset();
            finish(failures, "REQUEST THROUGH PROXY");
        },
        ::testing::ExitedWithCode(0), "REQUEST THROUGH PROXY");
    // Back in the parent. The page and the proxy are both on the loopback address, so the reply
    // "hello" would also arrive over a direct connection. Only the request's path in the proxy's
    // own log proves the way it took.
    ASSERT_TRUE(proxy);
    EXPECT_NE(proxy->log().find("tessel-through-proxy"), std::string::npos) << proxy->log();
}

// ---- Directory credentials

TEST(AdvancedCredentials, TheDirectoryPairIsSavedByItsRules)
{
    TestSupport::SecretSearch::remember("Ldap-Secret-42");
    TestSupport::SecretSearch::remember("Sip-Pa55-7781");
    AdvancedPage page;
    page.storeCredentials(QStringLiteral("anna.berg"), QStringLiteral("Ldap-Secret-42"));
    SettingsSection* section = page.populate(S::Credentials);
    ASSERT_EQ(section->items().size(), 1) << "only the directory's row; SIP is not shown";
    auto* row = qobject_cast<SettingsCredentialItem*>(section->items().at(0));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->getTextId(), T::LDAPCredentials);
    EXPECT_EQ(row->username(), QStringLiteral("anna.berg"));
    EXPECT_EQ(row->password(), QStringLiteral("Ldap-Secret-42"));
    EXPECT_EQ(row->getDescription(), QStringLiteral("Corporate Directory (LDAP)"));

    // Attached after the credentials are stored, so it sees only changes that come from the row.
    QSignalSpy announced(page.session.get(), &Ulm::Sessions::SessionManagerBase::credentialsChanged);
    // One edit of the row and its outcome. oldUser is the name in the announcement's old pair and
    // is read only when saved is true; user and password are what the store holds after the step.
    struct Step {
        const char* name;
        std::function<void()> change;
        bool saved;
        QString oldUser;
        QString user, password; // stored afterwards
    };
    // The steps build on each other, so their order matters. A name with a password is saved and
    // so is a fully empty pair, but a password without a name is not. Emptying the name of a.berg
    // leaves the store as it was, since the password remains; emptying the password too makes the
    // pair empty, and then the stored one is removed with a.berg announced as the old name.
    const QList<Step> steps = {
        {"same user name", [&] { row->setUsername(QStringLiteral("anna.berg")); }, false, {}, "anna.berg",
         "Ldap-Secret-42"},
        {"new user name keeps the password", [&] { row->setUsername(QStringLiteral("a.berg")); }, true, "anna.berg",
         "a.berg", "Ldap-Secret-42"},
        {"new password", [&] { row->setPassword(QStringLiteral("Ldap-Secret-43")); }, true, "a.berg", "a.berg",
         "Ldap-Secret-43"},
        {"user name emptied, password left", [&] { row->setUsername(QString()); }, false, {}, "a.berg",
         "Ldap-Secret-43"},
        {"both empty", [&] { row->setPassword(QString()); }, true, "a.berg", "", ""},
        {"password without a user name", [&] { row->setPassword(QStringLiteral("Ldap-Secret-44")); }, false, {}, "",
         ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        announced.clear();
        step.change();
        // Fatal, because the checks below read the first announcement, which exists only if there
        // was exactly one.
        ASSERT_EQ(announced.count(), step.saved ? 1 : 0);
        if (step.saved) {
            EXPECT_EQ(announced.at(0).at(2).value<Cred::Type>(), Cred::LDAP);
            EXPECT_EQ(announced.at(0).at(1).value<Cred::CredentialsData>().getUsername(), step.oldUser);
            const auto all = announced.at(0).at(0).value<Cred::UserCredentials>();
            EXPECT_EQ(all.getCredentials(Cred::LDAP).getUsername(), step.user);
            // The announcement carries the full set of credentials, so a save built from the
            // directory pair alone would lose the SIP password. This line catches that.
            EXPECT_EQ(all.getCredentials(Cred::SIP).getPassword(), QStringLiteral("Sip-Pa55-7781"));
        }
        EXPECT_EQ(page.storedLdap().getUsername(), step.user);
        EXPECT_EQ(page.storedLdap().getPassword(), step.password);
    }

    // Filling the section again connects the page to the session once.
    page.populate(S::Credentials);
    announced.clear();
    // The edit goes through the property, as QML would do it, on the newest row. A second
    // connection from the repeated filling would announce it twice. The stored pair is empty at
    // this point, so this also shows a name without a password being saved.
    page.sections.back()->items().at(0)->setProperty("username", QStringLiteral("c.berg"));
    EXPECT_EQ(announced.count(), 1);
}

TEST(AdvancedCredentials, NoDirectoryRowWhenProvisionedOrSignedOut)
{
    AdvancedPage page;
    page.storeCredentials(QStringLiteral("anna.berg"), QStringLiteral("Ldap-Secret-42"));
    // The credentials are stored in both halves of this part; only this flag, and then the mode,
    // hides the row. The flag is cleared again before mode 2 is tried, so that each condition is
    // tested alone.
    page.session->getConfiguration()->setHasLdapCredentials(true);
    EXPECT_TRUE(page.populate(S::Credentials)->items().isEmpty());
    page.session->getConfiguration()->setHasLdapCredentials(false);
    page.config.setMode(2);
    EXPECT_TRUE(page.populate(S::Credentials)->items().isEmpty());

    // No current credentials: nothing stored, nothing announced.
    page.config.setMode(1);
    // Its constructor empties the process-wide settings and points them at a folder of its own, so
    // the first page is not used from here on.
    AdvancedPage empty;
    // A page without stored credentials is given a row made by hand and connected by hand, so that
    // the saving code runs in a state the normal path may not reach. The section is filled
    // afterwards because that is what gives the handler its session.
    SettingsCredentialItem orphan(empty.handler.get(), T::LDAPCredentials, nullptr);
    QObject::connect(&orphan, &SettingsCredentialItem::usernameChanged, empty.handler.get(),
                     &AdvancedPageHandler::saveLdapCredentials);
    empty.populate(S::Credentials);
    QSignalSpy announced(empty.session.get(), &Ulm::Sessions::SessionManagerBase::credentialsChanged);
    orphan.setUsername(QStringLiteral("anna.berg"));
    EXPECT_EQ(announced.count(), 0);
    // Checks the number of writes and not only the stored pair, as a write of unchanged or empty
    // credentials would otherwise go unseen.
    EXPECT_EQ(empty.session->getCredentialsManager()->writeCount(), 0);
}

// ---- Main window members

TEST(AdvancedMainWindow, DownloadLocationIsStoredAndReadBack)
{
    registerQmlTypes();
    UiTest::SessionWindow w;
    TestSupport::TempDir folder("tessel-downloads");
    const QString path = QString::fromStdString(folder.str());
    QSignalSpy changed(w.window.get(), &QML::MainWindow::attachmentDownloadLocationChanged);
    // The folder goes in as a file URL and comes back as a plain local path.
    w.window->saveAttachmentDownloadLocation(QUrl::fromLocalFile(path).toString());
    EXPECT_EQ(w.window->attachmentDownloadLocation(), path);
    EXPECT_EQ(changed.count(), 1);

    // Refused, logged, and the stored folder kept.
    QFile file(path + QStringLiteral("/a-file.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Each entry fails for its own reason: a web address, a bare path without a scheme, a folder
    // that does not exist, a file in place of a folder, an empty text, and encoded dots followed
    // by markup.
    QStringList refused = {QStringLiteral("https://example.org/downloads"), path + QStringLiteral("/missing"),
                           QUrl::fromLocalFile(path + QStringLiteral("/missing")).toString(),
                           QUrl::fromLocalFile(path + QStringLiteral("/a-file.txt")).toString(), QString(),
                           QStringLiteral("file:///%2e%2e/<b>x</b>")};
    // This folder exists and can be read, but mode 0500 takes away the right to write. It can
    // therefore only be refused by a test of writing, not by one of existence.
    const QString locked = path + QStringLiteral("/locked");
    QDir().mkpath(locked);
    ::chmod(locked.toLocal8Bit().constData(), 0500);
    if (::geteuid() != 0) // root writes anywhere
        refused << QUrl::fromLocalFile(locked).toString();
    for (const QString& url : refused) {
        UiTest::LogCapture log;
        w.window->saveAttachmentDownloadLocation(url);
        EXPECT_EQ(w.window->attachmentDownloadLocation(), path) << url.toStdString();
        EXPECT_TRUE(logged(log, QtWarningMsg, QStringLiteral("not a writable local folder"))) << url.toStdString();
    }
    ::chmod(locked.toLocal8Bit().constData(), 0700);
    // Still the one signal of the accepted folder: a refused one must not announce a change.
    EXPECT_EQ(changed.count(), 1);
}

TEST(AdvancedMainWindow, SystemPreferencesStartTheDesktopsSettingsProgram)
{
    registerQmlTypes();
    // A platform without one: logged.
    {
        UiTest::SessionWindow w;
        // Put in place after the window is made, for this block only, so the Linux part below is
        // not affected by it.
        FakePlatform platform;
        UiTest::LogCapture log;
        w.window->openSystemPreferences();
        EXPECT_TRUE(logged(log, QtInfoMsg, QStringLiteral("No system preferences program found")))
            << dump(log);
    }
    // Linux: the first settings program on the search path is started.
    TestSupport::TempDir bin("tessel-settings-program");
    const QString marker = QString::fromStdString((bin / "started").string());
    const QString program = QString::fromStdString((bin / "xfce4-settings-manager").string());
    {
        // The script is closed before it is made executable and run, since Linux refuses to
        // execute a file that is still open for writing. Its only action is to create the marker,
        // which proves that it ran and was not merely found.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(marker).toUtf8());
        script.close();
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // With the temporary folder as the whole search path, no settings program installed on the
    // machine can be picked. The script still runs, because its interpreter has an absolute path
    // and echo is built into the shell.
    qputenv("PATH", QString::fromStdString(bin.str()).toLocal8Bit());
    Platform::LinuxServices services;
    QString started;
    const bool ok = services.startSystemSettings(&started);
    QString none;
    // An empty search path stands for a desktop without a settings program: the start must answer
    // false and leave the name empty.
    qputenv("PATH", QByteArray());
    const bool without = services.startSystemSettings(&none);
    // Restored before the checks, so a failing one cannot leave later tests without a search path.
    qputenv("PATH", path);
    EXPECT_TRUE(ok);
    EXPECT_EQ(started, program);
    // The program runs on its own after startSystemSettings returns, so its marker is waited for.
    EXPECT_TRUE(UiTest::waitFor([&] { return QFile::exists(marker); }, 30000));
    EXPECT_FALSE(without);
    EXPECT_TRUE(none.isEmpty());
}


// ---- The page's controls

// Loads a QML root made of the text into the session's window, shown; null on failure.
QObject* loadRoot(UiTest::SessionWindow& w, TestSupport::TempDir& dir, const QByteArray& text)
{
    // The text goes through a real file because loadQML takes a path. Context properties that the
    // text names have to be set before this call, or its bindings would not find them while
    // loading.
    const QString path = QString::fromStdString((dir / "Root.qml").string());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write(text);
    file.close();
    if (!w.window->loadQML(path, false))
        return nullptr;
    // The size of the test roots, so that items lie inside the window and can be reached by
    // clicks. Waiting for the window to be exposed comes before any mouse event for the same
    // reason.
    w.window->resize(600, 700);
    w.window->show();
    if (!QTest::qWaitForWindowExposed(w.window.get()))
        return nullptr;
    w.window->requestActivate();
    // Offscreen windows may never become active; keys reach the focused item either way.
    static_cast<void>(QTest::qWaitForWindowActive(w.window.get()));
    return w.window->rootObject();
}

// An object of the root by its name; list delegates are found through the item tree, as they
// have no QObject parent.
QObject* child(QObject* root, const char* name)
{
    if (!root)
        return nullptr;
    // Searches the QObject children first, which also finds plain objects such as the fake window.
    // That search does not look at the root itself.
    if (QObject* found = root->findChild<QObject*>(QLatin1String(name)))
        return found;
    QList<QQuickItem*> open;
    if (auto* item = qobject_cast<QQuickItem*>(root))
        open << item;
    // Walks the visual tree level by level, starting with the root, and returns the first match.
    // Delegates appear in it once their view has created them, so for those callers may have to
    // wait and ask again.
    while (!open.isEmpty()) {
        QQuickItem* item = open.takeFirst();
        if (item->objectName() == QLatin1String(name))
            return item;
        open << item->childItems();
    }
    return nullptr;
}

// Calls a QML function, whose parameters and result are all QVariants. An invalid QVariant means
// that the argument is left out, so b counts only when a is valid. If the call does not succeed
// the result stays invalid.
QVariant call(QObject* object, const char* method, const QVariant& a = QVariant(), const QVariant& b = QVariant())
{
    QVariant result;
    if (!a.isValid())
        QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(QVariant, result));
    else if (!b.isValid())
        QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a));
    else
        QMetaObject::invokeMethod(object, method, Q_RETURN_ARG(QVariant, result), Q_ARG(QVariant, a), Q_ARG(QVariant, b));
    return result;
}

// Clicks the middle of a visible item of the window.
void click(UiTest::SessionWindow& w, QObject* object)
{
    // A fatal assertion in a helper leaves only the helper; the calling test goes on and fails at
    // its next check.
    auto* item = qobject_cast<QQuickItem*>(object);
    ASSERT_TRUE(item);
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(w.window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

// Types into a field as the user does, with the field focused first.
void type(UiTest::SessionWindow& w, QObject* field, const QString& text)
{
    // The characters are added to what the field already holds, so clearField comes first when the
    // text is to be replaced. They are sent as Latin-1 keys, which limits the text to that range.
    // No Return follows: committing is left to the test.
    auto* item = qobject_cast<QQuickItem*>(field);
    ASSERT_TRUE(item);
    item->forceActiveFocus();
    for (QChar c : text)
        QTest::keyClick(w.window.get(), c.toLatin1());
}

// Empties the field by keys, as a user would, and does not commit it. Setting the text property
// would skip the field's handling of user edits.
void clearField(UiTest::SessionWindow& w, QObject* field)
{
    auto* item = qobject_cast<QQuickItem*>(field);
    ASSERT_TRUE(item);
    item->forceActiveFocus();
    QMetaObject::invokeMethod(item, "selectAll");
    QTest::keyClick(w.window.get(), Qt::Key_Delete);
}

TEST(AdvancedControls, DeviceNamesReachTheRemovalQuestionEscaped)
{
    registerQmlTypes();
    UiTest::SessionWindow w;
    SettingsItem row(I::DeactivateDevices, nullptr, T::DeviceLists, nullptr);
    // Set before the root is loaded, because the QML text below refers to deviceRow while it is
    // being created.
    w.window->setContextProperty(QStringLiteral("deviceRow"), &row);
    TestSupport::TempDir dir("tessel-advanced-devices");
    // The fake object takes the main window's place and records the removed indexes. It assigns a
    // new array each time, since changing the array in place would not notify bindings. The three
    // devices cover a name with markup, the device in use, and the entry for all devices.
    QObject* root = loadRoot(w, dir, R"QML(import QtQuick 2.15
import "qrc:/modules/Quillon/Controls/Settings/"
Item {
    width: 600; height: 700
    QtObject {
        id: fake
        objectName: "fakeWindow"
        property var registeredDevicesList: [
            {"DevName": "<b>x</b>&", "deactivateAll": false},
            {"DevName": "Laptop (this device)", "deactivateAll": false},
            {"DevName": "All devices", "deactivateAll": true}]
        property bool isFetchingRegisteredDevices: false
        property var removed: []
        function deactivateDevices(index) { removed = removed.concat([index]) }
    }
    KorvelSettingsDeactivateDevices { objectName: "control"; width: 600; height: 300; settingsItem: deviceRow; mainWindow: fake }
}
)QML");
    ASSERT_TRUE(root);
    QObject* control = child(root, "control");
    ASSERT_TRUE(control);
    // The list shows the name as the server sent it, as plain text.
    QObject* name = nullptr;
    // The list creates its delegates after loading, so the name may not be there at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (name = child(root, "deviceName")) != nullptr; }, 30000));
    EXPECT_EQ(name->property("text").toString(), QStringLiteral("<b>x</b>&"));
    EXPECT_EQ(name->property("textFormat").toInt(), int(Qt::PlainText));

    struct Case {
        int index;
        QString title;
        QString text;
    };
    // The question is rich text, so the name has to be escaped to appear as it is: "<b>x</b>&"
    // becomes "&lt;b&gt;x&lt;/b&gt;&amp;" between the question's own bold tags. The device in use
    // and the entry for all devices get fixed wording instead of their names.
    const QList<Case> cases = {
        {0, QStringLiteral("Remove Device"),
         QStringLiteral("Are you sure you want to remove <b>&lt;b&gt;x&lt;/b&gt;&amp;</b> from your devices?")},
        {1, QStringLiteral("Remove Device"), QStringLiteral("Are you sure you want to remove <b> this device </b>?")},
        {2, QStringLiteral("Remove Devices"), QStringLiteral("Are you sure you want to remove <b>All</b> the devices?")},
    };
    for (const Case& c : cases) {
        QObject* dialog = call(control, "askRemoval", c.index).value<QObject*>();
        ASSERT_TRUE(dialog) << c.index;
        EXPECT_EQ(dialog->property("title").toString(), c.title);
        EXPECT_EQ(dialog->property("text").toString(), c.text);
        EXPECT_EQ(dialog->property("confirmButtonText").toString(), QStringLiteral("Confirm"));
        QMetaObject::invokeMethod(dialog, "confirm");
    }
    // Each confirmation passed on the index it was asked about, in turn, and each did so once.
    EXPECT_EQ(child(root, "fakeWindow")->property("removed").toList(), (QVariantList{0, 1, 2}));
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

TEST(AdvancedControls, TroubleshootingStartsForTheChosenMinutesAndStopsAtOnce)
{
    registerQmlTypes();
    UiTest::SessionWindow w;
    SettingsItem row(I::Troubleshoot, nullptr, T::Troubleshoot, nullptr);
    w.window->setContextProperty(QStringLiteral("troubleshootRow"), &row);
    TestSupport::TempDir dir("tessel-advanced-troubleshoot");
    // The fake window records the minutes and the stops, and the handler object offers only the
    // status that the control reads. No log is therefore started by this test.
    QObject* root = loadRoot(w, dir, R"QML(import QtQuick 2.15
import "qrc:/modules/Quillon/Controls/Settings/"
Item {
    width: 600; height: 700
    QtObject {
        id: fake
        objectName: "fakeWindow"
        property var started: []
        property int stops: 0
        function startTroubleshooting(minutes) { started = started.concat([minutes]) }
        function stopTroubleshooting() { stops = stops + 1 }
    }
    QtObject { id: handler; objectName: "handler"; property int troubleshootLogStatus: 0 }
    KorvelSettingsTroubleshoot {
        objectName: "control"; width: 600; settingsItem: troubleshootRow; mainWindow: fake; logHandler: handler
    }
}
)QML");
    ASSERT_TRUE(root);
    QObject* control = child(root, "control");
    QObject* fake = child(root, "fakeWindow");
    ASSERT_TRUE(control && fake);
    EXPECT_EQ(child(root, "troubleshootHeader")->property("text").toString(), QStringLiteral("Start Logging"));

    // The disclaimer: its duration field takes whole minutes from 1 to 60 only.
    QMetaObject::invokeMethod(control, "buttonClicked");
    QObject* dialog = control->property("disclaimer").value<QObject*>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->property("title").toString(), QStringLiteral("Start Troubleshooting"));
    QObject* duration = dialog->property("durationField").value<QObject*>();
    ASSERT_TRUE(duration);
    EXPECT_EQ(duration->property("placeholderText").toString(), QStringLiteral("Duration in minutes (10)"));
    // The text is set without keys: a frame drawn with the dialog's picture would make Qt's
    // software scene graph keep that picture until the end of the process.
    EXPECT_EQ(duration->property("validator").value<QObject*>()->property("top").toInt(), 60);
    EXPECT_EQ(duration->property("validator").value<QObject*>()->property("bottom").toInt(), 1);
    // Setting the property bypasses the filtering of typed keys, so the text does become 75. It is
    // above the top of 60, so the field holds it but does not call it acceptable.
    duration->setProperty("text", QStringLiteral("75"));
    EXPECT_FALSE(duration->property("acceptableInput").toBool());
    // A dialog that closes may delete itself later. The deferred deletions are flushed after the
    // confirmation, so a dialog that had closed would really be gone and this pointer null.
    QPointer<QObject> open(dialog);
    QMetaObject::invokeMethod(dialog, "confirm");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(open) << "75 minutes: the dialog stays";
    EXPECT_TRUE(fake->property("started").toList().isEmpty());
    duration->setProperty("text", QString());
    // Confirmed empty: the default ten minutes.
    QMetaObject::invokeMethod(dialog, "confirm");
    EXPECT_EQ(fake->property("started").toList(), (QVariantList{10}));

    // Durations the field would refuse are refused by the control too; blanks around one are dropped.
    for (const char* text : {"0", "61", "abc", "1e1", "-5", " 25 "})
        call(control, "troubleshootConfirmCallback", 0, QString::fromLatin1(text));
    // Of the six texts only " 25 " gets through, as 25. 0 and 61 lie just outside the range, and
    // "1e1" is refused although JavaScript would convert it to 10. The first 10 is the one from
    // the empty field.
    EXPECT_EQ(fake->property("started").toList(), (QVariantList{10, 25}));

    // Running: the button stops without a question.
    child(root, "handler")->setProperty("troubleshootLogStatus", 1);
    EXPECT_EQ(child(root, "troubleshootHeader")->property("text").toString(), QStringLiteral("Stop Logging"));
    // Cleared so that a dialog opened by the next press would be noticed. It has to stay empty,
    // since stopping asks nothing.
    control->setProperty("disclaimer", QVariant());
    QMetaObject::invokeMethod(control, "buttonClicked");
    EXPECT_EQ(fake->property("stops").toInt(), 1);
    EXPECT_FALSE(control->property("disclaimer").value<QObject*>());
}

TEST(AdvancedControls, SendLogsAndTheLogLinkOpenMailAndTheFolder)
{
    registerQmlTypes();
    UiTest::SessionWindow w;
    SettingsItem row(I::SendLogs, nullptr, T::SendLog, nullptr);
    w.window->setContextProperty(QStringLiteral("sendLogsRow"), &row);
    w.window->setContextProperty(QStringLiteral("testMainWindow"), w.window.get());
    TestSupport::TempDir dir("tessel-advanced-send-logs");
    QObject* root = loadRoot(w, dir, R"QML(import QtQuick 2.15
import "qrc:/modules/Quillon/Controls/Settings/"
Item {
    width: 600; height: 700
    KorvelSettingsSendLogs { objectName: "control"; width: 600; settingsItem: sendLogsRow; mainWindow: testMainWindow }
}
)QML");
    ASSERT_TRUE(root);
    // The address is a process-wide variable. It is put back right after the clicks and before the
    // first assertion, so a failure cannot leave the test address behind.
    const QString previous = Ulm::Setting::Settings::KSupportEmailAddress;
    Ulm::Setting::Settings::KSupportEmailAddress = QStringLiteral("support@example.org");
    UiTest::OpenedUrls mail(QStringLiteral("mailto"));
    UiTest::OpenedUrls files(QStringLiteral("file"));
    click(w, child(root, "sendLogsButton"));
    // Emits the link's signal directly, as the place of a link inside a rendered text is not known
    // to the test.
    QMetaObject::invokeMethod(child(root, "logFolderLink"), "linkActivated", Q_ARG(QString, QStringLiteral("logs")));
    Ulm::Setting::Settings::KSupportEmailAddress = previous;

    ASSERT_EQ(mail.urls.size(), 1);
    const QUrl url = mail.urls.at(0);
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("support@example.org"));
    const QUrlQuery query(url);
    // Only the presence of a subject and a body is checked, not their wording.
    EXPECT_FALSE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded).isEmpty());
    EXPECT_FALSE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).isEmpty());
    EXPECT_EQ(files.urls, (QList<QUrl>{QUrl::fromLocalFile(Ulm::Utils::Path::writableDataPath() + "/logs")}));
}

TEST(AdvancedControls, TypingNeverSavesTheDirectoryPairCommittingDoes)
{
    registerQmlTypes();
    AdvancedPage page;
    page.storeCredentials(QStringLiteral("anna.berg"), QStringLiteral("Ldap-Secret-42"));
    SettingsSection* section = page.populate(S::Credentials);
    ASSERT_EQ(section->items().size(), 1);
    UiTest::SessionWindow w;
    // The window's session is not the page's: the page's settings stay where the page put them.
    w.window->setContextProperty(QStringLiteral("credentialsRow"), section->items().at(0));
    TestSupport::TempDir dir("tessel-advanced-credentials");
    QObject* root = loadRoot(w, dir, R"QML(import QtQuick 2.15
import "qrc:/modules/Quillon/Controls/Settings/"
Item {
    width: 600; height: 700
    SettingsCredentials { objectName: "control"; width: 400; settingsItem: credentialsRow }
}
)QML");
    ASSERT_TRUE(root);
    QObject* user = child(root, "credentialsUsername");
    QObject* password = child(root, "credentialsPassword");
    ASSERT_TRUE(user && password);
    EXPECT_EQ(password->property("echoMode").toInt(), 2); // TextInput.Password
    QSignalSpy announced(page.session.get(), &Ulm::Sessions::SessionManagerBase::credentialsChanged);

    // Typing a new user name stores nothing and leaves the password as it is.
    clearField(w, user);
    type(w, user, QStringLiteral("b.berg"));
    EXPECT_EQ(user->property("text").toString(), QStringLiteral("b.berg"));
    // Nothing is announced while typing, although the field itself already shows the new name.
    EXPECT_EQ(announced.count(), 0);
    EXPECT_EQ(page.storedLdap().getUsername(), QStringLiteral("anna.berg"));
    EXPECT_EQ(page.storedLdap().getPassword(), QStringLiteral("Ldap-Secret-42"));
    // Committing it saves the pair once, with the password kept.
    QTest::keyClick(w.window.get(), Qt::Key_Return);
    // Return in a text field raises both accepted and editingFinished, so a control that saved on
    // each without comparing would announce twice.
    EXPECT_EQ(announced.count(), 1);
    EXPECT_EQ(page.storedLdap().getUsername(), QStringLiteral("b.berg"));
    EXPECT_EQ(page.storedLdap().getPassword(), QStringLiteral("Ldap-Secret-42"));

    // A new password is saved when its editing finishes.
    clearField(w, password);
    type(w, password, QStringLiteral("Ldap-Secret-77"));
    // Moving to the password field ended the editing of the user name once more. The count is
    // still 1, so leaving an unchanged field saves nothing, and neither does typing the password.
    EXPECT_EQ(announced.count(), 1);
    QTest::keyClick(w.window.get(), Qt::Key_Return);
    EXPECT_EQ(announced.count(), 2);
    EXPECT_EQ(page.storedLdap().getPassword(), QStringLiteral("Ldap-Secret-77"));

    // An emptied user name committed removes the pair: one save, both empty.
    clearField(w, user);
    // The password field follows the name as it is typed, so it is disabled as soon as the name is
    // empty, before anything is committed.
    EXPECT_FALSE(password->property("enabled").toBool());
    QTest::keyClick(w.window.get(), Qt::Key_Return);
    // Here one commit removes the whole pair. Setting only the row's user name to empty, as in the
    // test of the saving rules above, saves nothing while the password remains; the control
    // therefore has to empty both.
    EXPECT_EQ(announced.count(), 3);
    EXPECT_EQ(page.storedLdap().getUsername(), QString());
    EXPECT_EQ(page.storedLdap().getPassword(), QString());
    TestSupport::SecretSearch::remember("Ldap-Secret-77");
}

TEST(AdvancedControls, TheProxyRowEditsTheProxyKeys)
{
    registerQmlTypes();
    AdvancedPage page;
    ProxySelectionItem row(page.handler.get(), nullptr);
    UiTest::SessionWindow w;
    w.window->setContextProperty(QStringLiteral("proxyRow"), &row);
    TestSupport::TempDir dir("tessel-advanced-proxy");
    QObject* root = loadRoot(w, dir, R"QML(import QtQuick 2.15
import "qrc:/modules/Quillon/Controls/Settings/"
Item {
    width: 600; height: 700
    SettingsProxySelection { objectName: "control"; width: 500; settingsItem: proxyRow }
}
)QML");
    ASSERT_TRUE(root);
    // SessionWindow emptied the core's settings: bind the proxy keys to the page's folder again.
    Ulm::Setting::Settings::setPath(1, QString::fromStdString(page.data.str()));
    QObject* none = child(root, "noProxyButton");
    QObject* client = child(root, "clientProxyButton");
    QObject* server = child(root, "proxyServerField");
    QObject* port = child(root, "proxyPortField");
    ASSERT_TRUE(none && client && server && port);
    // With no mode stored, "No proxy" is checked and the plain server and port cannot be edited
    // until the client mode is chosen.
    EXPECT_TRUE(none->property("checked").toBool());
    EXPECT_FALSE(server->property("enabled").toBool());
    EXPECT_FALSE(port->property("enabled").toBool());
    EXPECT_EQ(child(root, "proxyDescription")->property("text").toString(),
              QStringLiteral("Restart this application for changes to take effect."));

    click(w, client);
    EXPECT_TRUE(client->property("checked").toBool());
    EXPECT_EQ(proxyKey(4).toInt(), 2);
    EXPECT_TRUE(server->property("enabled").toBool());

    // Blanks are dropped from a server; a port takes 0 to 65535, digits only.
    type(w, server, QStringLiteral("proxy .example.org"));
    // Typing alone writes no key; the text is cleaned and stored when Return commits it.
    EXPECT_EQ(proxyKey(0), QVariant());
    QTest::keyClick(w.window.get(), Qt::Key_Return);
    EXPECT_EQ(proxyKey(0).toString(), QStringLiteral("proxy.example.org"));
    QObject* portValidator = port->property("validator").value<QObject*>();
    ASSERT_TRUE(portValidator);
    EXPECT_EQ(portValidator->property("top").toInt(), 65535);
    EXPECT_EQ(portValidator->property("bottom").toInt(), 0);
    // Out of range or letters: the port is not taken.
    type(w, port, QStringLiteral("65536"));
    type(w, port, QStringLiteral("ab"));
    // The validator lets 65536 be typed as an unfinished number but refuses the letters, so the
    // text stops at five digits. Return then commits nothing, because the field's input is not
    // acceptable. After one Backspace the text is 6553, which is in range and is stored.
    EXPECT_EQ(port->property("text").toString(), QStringLiteral("65536"));
    EXPECT_FALSE(port->property("acceptableInput").toBool());
    QTest::keyClick(w.window.get(), Qt::Key_Return);
    EXPECT_EQ(proxyKey(1), QVariant());
    QTest::keyClick(w.window.get(), Qt::Key_Backspace);
    QTest::keyClick(w.window.get(), Qt::Key_Return);
    EXPECT_EQ(proxyKey(1).toString(), QStringLiteral("6553"));
    // A server longer than an address may be is cut at the limit.
    clearField(w, server);
    const int longest = server->property("maximumLength").toInt();
    EXPECT_GT(longest, 0);
    EXPECT_LT(longest, 100000);

    // Return on an unchecked mode takes it.
    auto* system = qobject_cast<QQuickItem*>(child(root, "systemProxyButton"));
    ASSERT_TRUE(system);
    // Focus alone must not change the mode. Only the Return that follows checks the button and
    // writes 1 to key 4.
    system->forceActiveFocus();
    QTest::keyClick(w.window.get(), Qt::Key_Return);
    EXPECT_TRUE(system->property("checked").toBool());
    EXPECT_EQ(proxyKey(4).toInt(), 1);

    // Back to "No proxy": the servers and ports stay.
    click(w, none);
    EXPECT_EQ(proxyKey(4).toInt(), 0);
    EXPECT_EQ(proxyKey(1).toString(), QStringLiteral("6553"));
    EXPECT_FALSE(port->property("enabled").toBool());
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
}

// The page's rows in the carrier controls that the settings view picks for their types, over the
// real main window.
TEST(AdvancedControls, ThePageShowsItsControlsOverTheMainWindow)
{
    registerQmlTypes();
    UiTest::SessionWindow w;
    TestSupport::TempDir downloads("tessel-advanced-view-downloads");
    w.window->saveAttachmentDownloadLocation(QUrl::fromLocalFile(QString::fromStdString(downloads.str())).toString());
    SettingsModel model(nullptr);
    // Uses the session of the window, so the page's rows and the controls that call the main
    // window work on the same one.
    model.configure(SettingsConfig(w.session), false);
    SettingsPage* page = model.page(SettingsPageType::Advanced);
    ASSERT_TRUE(page);
    w.window->setContextProperty(QStringLiteral("advancedPage"), page);
    TestSupport::TempDir dir("tessel-advanced-view");
    // Each row's control file is looked up by item type in Controls.carrier. A type without an
    // entry gets an empty source, so its Loader shows nothing. The item is handed over only when
    // the control has loaded, so controls must cope with having no settingsItem for a moment.
    QObject* root = loadRoot(w, dir, R"QML(import QtQuick 2.15
import "qrc:/modules/Quillon/Controls/Settings/SettingsControls.js" as Controls
Column {
    width: 600
    Repeater {
        // The test's page goes before the window does.
        model: advancedPage ? advancedPage.sections : null
        Column {
            width: 600
            Repeater {
                model: modelData.items
                Loader {
                    width: 600
                    source: Controls.carrier[modelData.type] ? "qrc:/modules/Quillon/Controls/Settings/"
                                                               + Controls.carrier[modelData.type] : ""
                    onLoaded: item.settingsItem = modelData
                }
            }
        }
    }
}
)QML");
    ASSERT_TRUE(root);
    // One object for each of the page's five sections, so a type without a control shows up here
    // by name. The wait is needed because the rows are built by nested repeaters and loaders.
    for (const char* name : {"systemPreferencesButton", "chooseDownloadLocation", "sendLogsButton", "troubleshootButton",
                             "deviceList"})
        EXPECT_TRUE(QTest::qWaitFor([&] { return child(root, name) != nullptr; }, 30000)) << name;
    EXPECT_EQ(child(root, "downloadLocation")->property("text").toString(), QString::fromStdString(downloads.str()));
    // On Linux the shortcut help names the desktop's keyboard settings, not another system's keys.
    const QString help = child(root, "shortcutHelpText")->property("text").toString();
    EXPECT_TRUE(help.contains(QStringLiteral("keyboard settings"))) << help.toStdString();
    EXPECT_FALSE(help.contains(QStringLiteral("Command key"))) << help.toStdString();
    EXPECT_EQ(child(root, "systemPreferencesButton")->property("buttonText").toString(), QStringLiteral("Keyboard settings"));

    // The system-preferences button reaches the main window.
    FakePlatform platform;
    // Started just before the click, so the line looked for comes from the button and not from
    // loading the page.
    UiTest::LogCapture log;
    click(w, child(root, "systemPreferencesButton"));
    EXPECT_TRUE(logged(log, QtInfoMsg, QStringLiteral("No system preferences program found"))) << dump(log);
    EXPECT_TRUE(w.warnings.isEmpty()) << w.warnings.join('\n').toStdString();
    QTest::qWait(100); // a frame drawn for the look below
    // Grabbing the window can give an empty image on some platforms, so the screen's copy of the
    // window is tried before the test calls it a failure.
    QImage shot = w.window->grabWindow();
    if (shot.isNull())
        shot = w.window->screen()->grabWindow(w.window->winId()).toImage();
    EXPECT_FALSE(shot.isNull());
    // Written to the system's temporary folder and not to one of the test's own, so the picture is
    // still there after the run. The name is fixed, so the next run replaces it.
    shot.save(QDir::temp().filePath(QStringLiteral("tessel-advanced-settings-page.png")));
}

} // namespace

