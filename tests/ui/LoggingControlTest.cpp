// Logging control of the application: the start decides whether logging runs, Qt's lines reach the
// core's log file through the real message handler with the program's pattern, logging stops and
// restarts, the log files are deleted and the log folder opened.
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/KrwProvision/krw_util.h"
#include "outside/ulm/Logging/Controller.h"
#include "outside/ulm/Logging/Logger.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/Path.h"
#include "tests/support/SecretSearch.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "ui/pc/Application.h"
#include "ui/pc/Logging/ConfigurationLog.h"
#include "ui/pc/Logging/MessageHandlers.h"

#include <QDesktopServices>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using Ulm::Logging::Controller;

Application* app()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

Ulm::Setting::ApplicationSettings& settings()
{
    return Ulm::Setting::Settings::applicationSettings();
}

// Reads the log file afresh on each call, so a test sees what was written up to that moment. A
// file that cannot be opened yields an empty string.
QString logText()
{
    QFile file(Controller::logFilePath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

const QLoggingCategory& sampleCategory()
{
    // The name is the same one the tests pass to getLoggerRef, which is how a threshold set on
    // that logger applies to lines written through this category.
    static const QLoggingCategory category("test.logging");
    return category;
}

// The lines are written from a static member function so that the %{function} part of the message
// pattern has a qualified name to print, which the log file test then looks for.
struct LogSample {
    static void write(const QString& tag)
    {
        // Without noquote() QDebug would put the QString tag in quotation marks, and "debug all
        // levels" would reach the log as debug "all levels".
        qCDebug(sampleCategory()).noquote() << "debug" << tag;
        qCInfo(sampleCategory()).noquote() << "info" << tag;
        qCWarning(sampleCategory()).noquote() << "warning" << tag;
        qCCritical(sampleCategory()).noquote() << "critical" << tag;
    }
};

// Every test starts from a first start's logging and leaves it so.
class LoggingControl : public ::testing::Test {
protected:
    void SetUp() override { restore(); }
    void TearDown() override { restore(); }

    // Undoes everything a test may have changed in the global state: the simulated stop result,
    // the troubleshooting status, the data path, the threshold and both stored switches. It runs
    // before and after each test, so neither a failed test nor one outside this fixture passes its
    // state on.
    static void restore()
    {
        Controller::setStopResult(true);
        Ulm::Setting::Settings::setTroubleShootingStatus(0);
        Ulm::KrwProvision::krw_util::setTroubleshootingTimeExpired(false);
        Ulm::Utils::Path::setWritableDataPath(QString());
        Ulm::Logging::getLoggerRef("test.logging").clearThreshold();
        settings().remove(48);
        settings().remove(49);
        // Must come last, because the start reads the switches and the troubleshooting status
        // reset above and picks the running mode and the message handler from them.
        app()->initializeLogging();
    }
};

TEST_F(LoggingControl, QtLinesReachTheLogFileThroughTheMessageHandler)
{
    // Qt offers no call to read the current message pattern, so the one to put back is spelled out
    // here.
    const QString previousPattern = QStringLiteral("%{if-category}%{category}: %{endif}%{message}");
    qSetMessagePattern(QStringLiteral("%{function}:%{line}: %{message}"));
    LogSample::write(QStringLiteral("all levels"));
    // From here on debug lines are dropped before they reach the file. The second sample therefore
    // leaves "info above debug" but no "debug above debug", while the first sample has all four
    // levels.
    Ulm::Logging::getLoggerRef("test.logging").setThreshold(Ulm::Logging::Info);
    LogSample::write(QStringLiteral("above debug"));
    qSetMessagePattern(previousPattern);

    const QString text = logText();
    struct Case {
        const char* level;
        const char* message;
        bool written;
    };
    // Level names are padded to five characters in the log, hence the trailing space in "INFO "
    // and "WARN ".
    const Case cases[] = {
        {"DEBUG", "debug all levels", true},   {"INFO ", "info all levels", true},
        {"WARN ", "warning all levels", true}, {"ERROR", "critical all levels", true},
        {"DEBUG", "debug above debug", false}, {"INFO ", "info above debug", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Matches one complete log line: anything up to the level, then category, function with
        // line number, and message. For the first case that is a line ending in "DEBUG
        // test.logging {anonymous}::LogSample::write:12: debug all levels", with whatever number
        // the statement has.
        const QRegularExpression line(QStringLiteral("\\n[^\\n]* %1 test\\.logging \\{anonymous\\}::LogSample::write:[0-9]+: %2\\n")
                                          .arg(QLatin1String(c.level), QLatin1String(c.message)));
        // The expression needs a newline on both sides of the line, so one is put in front of the
        // text to let the very first line of the file match too.
        EXPECT_EQ(line.match(QLatin1Char('\n') + text).hasMatch(), c.written) << text.toStdString();
    }
}

TEST(LoggingHandlers, QtTypesMapToTheCoreLevels)
{
    EXPECT_EQ(Logging::levelFor(QtDebugMsg), 32);
    EXPECT_EQ(Logging::levelFor(QtInfoMsg), 16);
    EXPECT_EQ(Logging::levelFor(QtWarningMsg), 4);
    EXPECT_EQ(Logging::levelFor(QtCriticalMsg), 2);
    EXPECT_EQ(Logging::levelFor(QtFatalMsg), 1);
    // 42 is no Qt message type; such a value gets a level of its own, 64, and is not mistaken for
    // one of the five known ones.
    EXPECT_EQ(Logging::levelFor(static_cast<QtMsgType>(42)), 64);
}

// Runs the start with different stored switches, where 48 is the basic and 49 the advanced one. A
// missing basic switch is stored as true, a stored one is kept. The advanced switch is neither
// added nor removed, and it cannot turn logging on by itself when basic is stored as false.
TEST_F(LoggingControl, StartDecisionKeepsTheUsersStoredChoice)
{
    struct Case {
        const char* name;
        QVariant basic;    // invalid: not stored
        QVariant advanced; // invalid: not stored
        bool basicAfter;
        bool advancedStored;
        bool running;
    };
    const Case cases[] = {
        {"first start", {}, {}, true, false, true},
        {"logging turned off by the user", false, {}, false, false, false},
        {"logging on", true, false, true, true, true},
        {"only the advanced switch stored", {}, true, true, true, true},
        {"off with advanced stored", false, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both keys are removed for each case, since the previous start may have stored 48 and a
        // leftover value would hide the "not stored" cases.
        settings().remove(48);
        settings().remove(49);
        if (c.basic.isValid())
            settings().setValue(48, c.basic);
        if (c.advanced.isValid())
            settings().setValue(49, c.advanced);
        // Created after the settings are written, so the spy counts only what the start itself
        // emits.
        QSignalSpy basic(app(), &Application::basicLoggingEnabled);
        app()->initializeLogging();
        EXPECT_EQ(settings().value(48).toBool(), c.basicAfter);
        // A missing value also converts to false, so only this check tells a stored "off" from a
        // switch that was never written.
        EXPECT_TRUE(settings().contains(48));
        EXPECT_EQ(settings().contains(49), c.advancedStored);
        EXPECT_EQ(Controller::isRunning(), c.running);
        EXPECT_EQ(Controller::runningMode(), Ulm::Logging::Normal);
        if (!c.running) {
            // ASSERT rather than EXPECT, because at(0) on an empty spy would be out of range.
            ASSERT_EQ(basic.count(), 1);
            EXPECT_FALSE(basic.at(0).at(0).toBool());
            // The silent handler: nothing reaches the core's logger.
            EXPECT_EQ(qInstallMessageHandler(nullptr), &Logging::silentMessageHandler);
        } else {
            // Qt returns the active handler only when another one is installed. Passing nullptr
            // reads it but also leaves Qt's default handler in place, which is why the expected
            // handler is installed again after the check.
            EXPECT_EQ(qInstallMessageHandler(nullptr), &Logging::loggingMessageHandler);
        }
        qInstallMessageHandler(c.running ? Logging::loggingMessageHandler : Logging::silentMessageHandler);
    }
}

// Covers both outcomes of a start with troubleshooting status 1. With the time expired the status
// moves to 2 and logging runs in normal mode; with time left the status stays 1 and the mode is
// troubleshooting.
TEST_F(LoggingControl, TroubleshootingStartsInItsModeUntilItsTimeRunsOut)
{
    Ulm::Setting::Settings::setTroubleShootingStatus(1);
    Ulm::KrwProvision::krw_util::setTroubleshootingTimeExpired(true);
    app()->initializeLogging();
    EXPECT_EQ(Ulm::Setting::Settings::getTroubleShootingStatus(), 2);
    EXPECT_EQ(Controller::runningMode(), Ulm::Logging::Normal);

    // Empties the log between the two starts, so the version line checked at the end must come
    // from the second one.
    Controller::ClearLogs(true);
    Ulm::Setting::Settings::setTroubleShootingStatus(1);
    Ulm::KrwProvision::krw_util::setTroubleshootingTimeExpired(false);
    app()->initializeLogging();
    EXPECT_EQ(Ulm::Setting::Settings::getTroubleShootingStatus(), 1);
    EXPECT_EQ(Controller::runningMode(), Ulm::Logging::Troubleshooting);
    EXPECT_TRUE(logText().contains(QStringLiteral("Tessel App Version: 3.2.2"))) << logText().toStdString();
}

// While the controller refuses to stop, neither stopLogging() nor switching basic logging off may
// have a visible effect: no signal, the logger still running and the logging handler still
// installed. Once the stop is accepted, the same call emits the signal with false.
TEST_F(LoggingControl, RefusedStopChangesNothing)
{
    Controller::setStopResult(false);
    QSignalSpy basic(app(), &Application::basicLoggingEnabled);
    app()->stopLogging();
    app()->enableBasicLogging(false);
    EXPECT_EQ(basic.count(), 0);
    EXPECT_TRUE(Controller::isRunning());
    EXPECT_EQ(qInstallMessageHandler(nullptr), &Logging::loggingMessageHandler);
    qInstallMessageHandler(Logging::loggingMessageHandler);

    Controller::setStopResult(true);
    app()->stopLogging();
    // The spy has been active since the refused attempts, so a count of 1 also shows that they
    // emitted nothing belatedly.
    ASSERT_EQ(basic.count(), 1);
    EXPECT_FALSE(basic.at(0).at(0).toBool());
    EXPECT_FALSE(Controller::isRunning());

    // A restart in troubleshooting mode runs the logger again in that mode.
    app()->reStartLogging(Ulm::Logging::Troubleshooting);
    EXPECT_TRUE(Controller::isRunning());
    EXPECT_EQ(Controller::runningMode(), Ulm::Logging::Troubleshooting);
}

// Goes through deletion in three situations: logging on, both switches off, and the data folder
// missing. The clearLogs signal is emitted in each of them, so its count rises from 1 to 3 whether
// or not the logger restarts.
TEST_F(LoggingControl, DeletingLogFilesRestartsOnlyWhileLoggingIsOn)
{
    QSignalSpy cleared(app(), &Application::clearLogs);
    // The controller's counter is global and other tests clear logs too, so only the difference is
    // compared.
    const int clears = Controller::clearCount();
    qCInfo(sampleCategory()) << "before the deletion";
    // Makes sure the line really was in the file; otherwise its absence after the deletion would
    // prove nothing.
    ASSERT_TRUE(logText().contains(QStringLiteral("before the deletion")));

    app()->deleteLogFiles();
    EXPECT_EQ(Controller::clearCount(), clears + 1);
    EXPECT_TRUE(Controller::lastClearRestarted());
    EXPECT_FALSE(logText().contains(QStringLiteral("before the deletion")));
    // The restarted logger writes to the new file at once, so the file holds these opening lines
    // instead of being empty.
    EXPECT_TRUE(logText().contains(QStringLiteral("Log files removed. Starting over.")));
    EXPECT_TRUE(logText().contains(QStringLiteral("no config available to print out")));
    EXPECT_EQ(cleared.count(), 1);

    // With both switches stored as false the files are still cleared, but the logger is not
    // started again.
    settings().setValue(48, false);
    settings().setValue(49, false);
    app()->deleteLogFiles();
    EXPECT_FALSE(Controller::lastClearRestarted());
    EXPECT_FALSE(Controller::isRunning());
    EXPECT_EQ(cleared.count(), 2);

    // A data folder that is gone is reported; the core client still hears of it.
    Ulm::Utils::Path::setWritableDataPath(QStringLiteral("/nonexistent/tessel-data"));
    // Takes over from the handler installed so far in order to see the critical line directly. It
    // is destroyed at the end of the test body, before TearDown() runs, so the handler it puts
    // back cannot replace the one that restore() installs.
    UiTest::LogCapture log;
    app()->deleteLogFiles();
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Failed to locate directory /nonexistent/tessel-data")));
    EXPECT_EQ(cleared.count(), 3);
}

// QDesktopServices calls its handler by slot name, so this class needs Q_OBJECT and a real slot.
// As it is defined in a .cpp file, the .moc include at the end is needed as well.
class UrlRecorder : public QObject {
    Q_OBJECT
public slots:
    void open(const QUrl& url) { urls << url; }

public:
    QList<QUrl> urls;
};

TEST_F(LoggingControl, OpenLogFolderOpensTheLogsFolder)
{
    UrlRecorder recorder;
    // Sends file URLs to the recorder, so no file manager opens during the test. The handler is
    // removed before the assertions, which keeps an early return from skipping that step.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    app()->openLogFolder();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(recorder.urls.size(), 1);
    EXPECT_EQ(recorder.urls.at(0), QUrl::fromLocalFile(Ulm::Utils::Path::writableDataPath() + "/logs"));
}

// Prints a configuration with three secret and two harmless values and checks what reaches the
// log, then tests the masking alone on small XML samples.
TEST(ConfigurationLog, SecretsAreMaskedWhenTheConfigurationIsPrinted)
{
    // Registered before anything is printed, because LogCapture hands each line to the secret
    // search as it arrives.
    TestSupport::SecretSearch::remember("hunter2");
    TestSupport::SecretSearch::remember("tok-123");
    TestSupport::SecretSearch::remember("key-456");
    Ulm::Configuration::Config config;
    config.setValue(4, QStringLiteral("display-name"), QStringLiteral("Anna Berg"));
    config.setValue(12, QStringLiteral("sip-password"), QStringLiteral("hunter2"));
    config.setValue(13, QStringLiteral("hub-login-token"), QStringLiteral("tok-123"));
    config.setValue(14, QStringLiteral("api_key"), QStringLiteral("key-456"));
    // The name starts like "password" but is not a secret, so its value has to stay readable.
    config.setValue(15, QStringLiteral("passive-mode"), QStringLiteral("true"));
    UiTest::LogCapture log;
    Logging::logConfiguration(config.getXml());
    // The lines are joined so that the checks do not depend on how the printed XML is split into
    // log lines.
    const QString text = log.lines(QtInfoMsg).join('\n');
    for (const char* secret : {"hunter2", "tok-123", "key-456"})
        EXPECT_FALSE(text.contains(QLatin1String(secret))) << secret << " in " << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Anna Berg"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(">true<"))) << "only secrets are masked: " << text.toStdString();
    // One mask for each of the three secrets; a fourth would mean that a harmless value was
    // hidden.
    EXPECT_EQ(text.count(QStringLiteral("********")), 3);
    // The configuration read back is whole.
    EXPECT_EQ(Ulm::Configuration::Config(config.getXml(), QString(), false, false).value(12).toString(),
              QStringLiteral("hunter2"));

    struct Case {
        const char* xml;
        const char* expected;
    };
    // The samples cover a secret as element text, as an attribute, and as text nested below an
    // element whose name is capitalised. XML that cannot be parsed is replaced as a whole, since
    // nothing in it can be reliably told apart.
    const Case cases[] = {
        {"<config><password>p</password><user>u</user></config>",
         "<config><password>********</password><user>u</user></config>"},
        {"<config><proxy user=\"u\" pwd=\"p\"/></config>", "<config><proxy user=\"u\" pwd=\"********\"/></config>"},
        {"<config><Token><a>x</a></Token></config>", "<config><Token><a>********</a></Token></config>"},
        {"<config><broken>", "<unreadable configuration, not printed>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Logging::maskSecrets(QLatin1String(c.xml)), QLatin1String(c.expected)) << c.xml;
}

} // namespace

#include "LoggingControlTest.moc"
