// The main window's support tools: mail URLs caught at the desktop services, the troubleshooting
// period with its end-of-period timer (also across restarts of the program, in child processes
// with one home), a crash on request that leaves a report, the audio test's steps and the levels.
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/ApiProvider/Utils.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/KrwLog/KrwTroubleshootLogHandler.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/Path.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/OpenedUrls.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/Models/RecentNumbersModel.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/PresenceHelper.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Presence/PresenceData.h"
#include "outside/ulm/Setting/UserSettings.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QMediaPlayer>
#include <QQuickItem>
#include <QAbstractItemModelTester>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <cstdlib>

namespace {

using Ulm::Setting::Settings;
using UiTest::check;
using UiTest::finish;

// Milliseconds in 64 bits, because the longest period below, 100,000 minutes, is 6,000,000,000 ms
// and does not fit a 32-bit int.
const qint64 kMinute = 60000;

// A signed-in session's main window, not loaded unless a test activates it.
struct SupportWindow : UiTest::SessionWindow {
    // The support address is static and would otherwise still be set for the next test in this
    // process.
    ~SupportWindow() { Settings::KSupportEmailAddress.clear(); }
    // The handler lists the requests it receives ("start", "stop", "upload", "delete") in order,
    // and the tests compare that list to see what the window asked of it.
    Ulm::KrwLog::KrwTroubleshootLogHandler* handler() const { return session->getKrwTroubleshootLogHandler(); }
};

TEST(SupportMail, AddressesBecomeOneMailUrlOrNone)
{
    struct Case {
        const char* address;
        const char* url; // "" for nothing opened
    };
    // Surrounding blanks are trimmed, and an empty address still opens a mail without a recipient.
    // An address that could bring in a second recipient, a query, an encoded line break or another
    // scheme opens nothing, and so does one without an at sign.
    const Case cases[] = {
        {"help@example.com", "mailto:help@example.com"},
        {"  help@example.com ", "mailto:help@example.com"},
        {"", "mailto:"},
        {"x@y?attach=~/.ssh/id_rsa&body=hello", ""},
        {"a@b,c@d", ""},
        {"a@b;c@d", ""},
        {"a b@c", ""},
        {"a@b%0Abcc:c@d", ""},
        {"a@b\nbcc:c@d", ""},
        {"javascript:alert(1)@x", ""},
        {"no-at-sign", ""},
    };
    SupportWindow w;
    UiTest::OpenedUrls mails(QStringLiteral("mailto"));
    for (const Case& c : cases) {
        // The catcher keeps collecting across rounds, so the list is emptied before each address.
        mails.urls.clear();
        w.window->sendEmail(QString::fromUtf8(c.address));
        if (QLatin1String(c.url).isEmpty()) {
            EXPECT_TRUE(mails.urls.isEmpty()) << c.address;
            continue;
        }
        ASSERT_EQ(mails.urls.size(), 1) << c.address;
        EXPECT_EQ(mails.urls.first().toString(), QString::fromUtf8(c.url)) << c.address;
        // The whole text has to end up in the path of the URL; a query would mean that part of the
        // address had become a header or body field.
        EXPECT_TRUE(mails.urls.first().query().isEmpty()) << c.address;
    }
}

TEST(SupportMail, SupportMessageCarriesBodyAndSubjectAsQueryItems)
{
    SupportWindow w;
    UiTest::OpenedUrls mails(QStringLiteral("mailto"));
    Settings::KSupportEmailAddress = QStringLiteral("support@example.com");
    w.window->sendLogsViaEmail();
    ASSERT_EQ(mails.urls.size(), 1);
    const QUrl url = mails.urls.first();
    EXPECT_EQ(url.path(), QStringLiteral("support@example.com"));
    const QUrlQuery query(url);
    // In the URL the blanks are percent-encoded; FullyDecoded turns them back so that the plain
    // text can be compared.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("Please provide a short description of the issue"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Customer feedback - (Linux)"));
    EXPECT_EQ(query.queryItems().size(), 2);

    // A deployment address that smuggles its own query opens nothing.
    mails.urls.clear();
    Settings::KSupportEmailAddress = QStringLiteral("support@example.com?bcc=x@y");
    w.window->sendLogsViaEmail();
    EXPECT_TRUE(mails.urls.isEmpty());
}

TEST(SupportMail, LogFolderOpensAsALocalFileUrl)
{
    SupportWindow w;
    UiTest::OpenedUrls files(QStringLiteral("file"));
    w.window->openLogFolder();
    ASSERT_EQ(files.urls.size(), 1);
    EXPECT_TRUE(files.urls.first().isLocalFile());
    // Comparing the decoded local path rather than the URL text keeps this independent of how
    // special characters in the data path are encoded.
    EXPECT_EQ(files.urls.first().toLocalFile(), Ulm::Utils::Path::writableDataPath() + QStringLiteral("/logs"));
}

TEST(Troubleshooting, StartStoresThePeriodAndArmsOneTimerAfterTheHandlerStarted)
{
    SupportWindow w;
    QSignalSpy flag(w.window.get(), &QML::MainWindow::showContinueTroubleShootingChanged);
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    w.window->startTroubleshooting(10);
    EXPECT_EQ(flag.count(), 1) << "the flag's change is told even when it stays false";
    // The start is stored at once, before the handler has been asked. Equality is allowed because
    // both readings can fall in the same millisecond.
    EXPECT_GE(Settings::getTroubleshootStartTimestamp(), before);
    EXPECT_EQ(w.window->troubleshootingSessionTime(), 10);
    EXPECT_TRUE(w.handler()->requests().isEmpty()) << "the handler starts after the short delay";
    // Waiting runs the event loop, which the delayed start needs in order to happen. The timer
    // exists only after that, so its presence also means the handler has been asked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.window->continueTroubleshootTimer() != nullptr; }, 5000));
    EXPECT_EQ(w.handler()->requests(), QStringList{QStringLiteral("start")});
    EXPECT_EQ(w.handler()->troubleshootLogStatus(), 1);
    QTimer* timer = w.window->continueTroubleshootTimer();
    EXPECT_TRUE(timer->isActive() && timer->isSingleShot());
    // The interval is what is left of the period at the moment of arming, so it falls short of
    // 600,000 ms by the time already passed. The tolerance of two seconds covers that delay.
    EXPECT_NEAR(timer->interval(), 10 * kMinute, 2000);

    // Arming again leaves exactly one timer.
    w.window->startContinueTroubleshootTimer();
    w.window->startContinueTroubleshootTimer();
    // A replaced timer may still be waiting for its deferred deletion; delivering those events now
    // keeps it out of the search below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int active = 0;
    // The window may own other timers, so only active ones with an interval of about ten minutes
    // are counted.
    for (QTimer* t : w.window->findChildren<QTimer*>())
        if (t->isActive() && qAbs(t->interval() - 10 * kMinute) < 2000)
            ++active;
    EXPECT_EQ(active, 1);

    // Continuing restarts the period without the handler; stopping discards the timer and stops it.
    w.window->continueTroubleshooting(30);
    EXPECT_EQ(w.handler()->requests(), QStringList{QStringLiteral("start")});
    ASSERT_TRUE(w.window->continueTroubleshootTimer());
    EXPECT_NEAR(w.window->continueTroubleshootTimer()->interval(), 30 * kMinute, 2000);
    w.window->stopTroubleshooting();
    EXPECT_EQ(w.window->continueTroubleshootTimer(), nullptr);
    EXPECT_EQ(w.handler()->requests(), (QStringList{QStringLiteral("start"), QStringLiteral("stop")}));
    EXPECT_EQ(w.handler()->troubleshootLogStatus(), 2) << "the collected logs wait to be sent";
    w.window->sendTroubleshootingLogs();
    w.window->deleteTroubleshootingLogs();
    // The first two requests, "start" and "stop", were compared above and are skipped here.
    EXPECT_EQ(w.handler()->requests().mid(2), (QStringList{QStringLiteral("upload"), QStringLiteral("delete")}));
}

TEST(Troubleshooting, StoredPeriodsArmTheRestOrEndAtOnce)
{
    struct Case {
        const char* what;
        // Negative values lie in the past: -5 minutes with a period of 10 leaves 5, and -20
        // minutes means the period ended 10 minutes ago.
        qint64 startOffsetMs; // from now
        int minutes;
        bool timer;
        qint64 interval;  // expected, when a timer is armed
        bool endsAtOnce;
    };
    // QTimer takes its interval as an int of milliseconds, at most 2,147,483,647. Longer waits are
    // cut into steps of half that, 1,073,741,823 ms or about 12.4 days, and so 100,000 minutes
    // begins with one such step.
    const qint64 longest = std::numeric_limits<int>::max() / 2;
    // The start in the future would leave 60 + 10 = 70 minutes by plain subtraction; the expected
    // interval shows the cap at the period's own 10. Zero or negative minutes mean that there is
    // no period: no timer is armed and the flag is not raised either.
    const Case cases[] = {
        {"half of a 10-minute period left", -5 * kMinute, 10, true, 5 * kMinute, false},
        {"period over while the program was closed", -20 * kMinute, 10, false, 0, true},
        {"no minutes", 0, 0, false, 0, false},
        {"negative minutes", 0, -5, false, 0, false},
        {"start stored in the future: no longer than the period", 60 * kMinute, 10, true, 10 * kMinute, false},
        {"100,000 minutes: waited in steps", 0, 100000, true, longest, false},
    };
    for (const Case& c : cases) {
        // A new window for each case, so that neither a timer nor a raised flag is carried over
        // from the case before.
        SupportWindow w;
        Settings::setTroubleshootStartTimestamp(QDateTime::currentMSecsSinceEpoch() + c.startOffsetMs);
        Settings::setTroubleShootingSessionTime(c.minutes);
        QSignalSpy flag(w.window.get(), &QML::MainWindow::showContinueTroubleShootingChanged);
        w.window->startContinueTroubleshootTimer();
        EXPECT_EQ(w.window->continueTroubleshootTimer() != nullptr, c.timer) << c.what;
        // The EXPECT above does not stop the test, so the pointer is checked again before it is
        // used.
        if (c.timer && w.window->continueTroubleshootTimer()) {
            EXPECT_NEAR(w.window->continueTroubleshootTimer()->interval(), c.interval, 2000) << c.what;
        }
        EXPECT_EQ(w.window->showContinueTroubleShooting(), c.endsAtOnce) << c.what;
        // The signal comes only with a real change here, unlike in startTroubleshooting, which
        // sends it even when the flag stays false.
        EXPECT_EQ(flag.count(), c.endsAtOnce ? 1 : 0) << c.what;
    }
}

TEST(Troubleshooting, StoredValuesThatAreNoNumbersReadAsNone)
{
    SupportWindow w;
    // The typed setters take numbers only, so the texts are written under the raw keys. Neither
    // parses as a number, and the window then behaves as if no period had been stored: no timer
    // and no flag.
    Settings::applicationSettings().setNamedValue(QStringLiteral("troubleshoot/SessionTime"), QStringLiteral("ten"));
    Settings::applicationSettings().setNamedValue(QStringLiteral("troubleshoot/StartTimestamp"), QStringLiteral("x"));
    w.window->startContinueTroubleshootTimer();
    EXPECT_EQ(w.window->continueTroubleshootTimer(), nullptr);
    EXPECT_FALSE(w.window->showContinueTroubleShooting());
}

TEST(Troubleshooting, PeriodEndRaisesTheFlag)
{
    SupportWindow w;
    // The period began ten minutes ago less 300 ms, so about 300 ms are left and the real timer
    // can be watched as it fires.
    Settings::setTroubleshootStartTimestamp(QDateTime::currentMSecsSinceEpoch() - 10 * kMinute + 300);
    Settings::setTroubleShootingSessionTime(10);
    QSignalSpy flag(w.window.get(), &QML::MainWindow::showContinueTroubleShootingChanged);
    w.window->startContinueTroubleshootTimer();
    ASSERT_TRUE(w.window->continueTroubleshootTimer());
    // Runs the event loop until the signal arrives and gives false after five seconds, which would
    // mean that the timer never fired.
    ASSERT_TRUE(flag.wait(5000));
    EXPECT_TRUE(w.window->showContinueTroubleShooting());
    // The timer is already gone when the flag's signal has been handled, so a null timer and a
    // raised flag go together at the end of a period.
    EXPECT_EQ(w.window->continueTroubleshootTimer(), nullptr);
    // Starting again lowers it.
    w.window->startTroubleshooting(10);
    EXPECT_FALSE(w.window->showContinueTroubleShooting());
}

TEST(Troubleshooting, WithoutHandlerOnlyTheFlagIsLowered)
{
    Settings::reset();
    // SupportWindow would bring a session and with it a handler, so the parts are put together
    // here without one. The main window is declared last and is therefore destroyed first, before
    // the client, the window manager and the factory whose pointers it was given.
    std::unique_ptr<Ulm::Client> client(new Ulm::Client(nullptr, nullptr));
    client->setConfig(std::make_unique<Ulm::Configuration::Config>());
    Utils::CommunicationsWindowManager windows(nullptr);
    Providers::Factory factory(nullptr, nullptr, &windows, nullptr);
    QML::MainWindow window(client.get(), &factory, nullptr, &windows, nullptr, false);
    QSignalSpy flag(&window, &QML::MainWindow::showContinueTroubleShootingChanged);
    window.startTroubleshooting(10);
    EXPECT_EQ(flag.count(), 1);
    EXPECT_EQ(Settings::getTroubleShootingSessionTime(), 0) << "nothing stored without a handler";
    // Arming comes with a delay, so the event loop runs for a moment before the absence of a timer
    // is checked.
    QTest::qWait(200);
    EXPECT_EQ(window.continueTroubleshootTimer(), nullptr);
    // These three calls have nothing to pass their requests to and must simply return.
    window.stopTroubleshooting();
    window.sendTroubleshootingLogs();
    window.deleteTroubleshootingLogs();
    Settings::reset();
}

TEST(AudioTest, RecordsPlaysBackAndDeletesTheRecordingSlow)
{
    SupportWindow w;
    QSignalSpy status(w.window.get(), &QML::MainWindow::testCallStatusChanged);
    QSignalSpy position(w.window.get(), &QML::MainWindow::updatePositionChanged);
    w.window->initiateTestCall();
    // Status values as these tests see them: 1 while recording, 2 while playing back, 0 when the
    // test has finished and 3 after a cancel.
    EXPECT_EQ(w.window->testCallStatus(), 1);
    // The path comes without an extension; the recording is written beside it as a .wav file.
    const QString wav = Ulm::ApiProvider::Utils::getTestCallFilePath() + QStringLiteral(".wav");
    const QFileInfo folder(QFileInfo(wav).path());
    // The mask keeps the read and write bits of group and others, and none of them may be set, so
    // that other users cannot list or change the folder with the recording.
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    // A stop before the recording ends would play nothing: only the timer ends it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.window->testCallStatus() == 2; }, 15000));
    EXPECT_TRUE(QFile::exists(wav)) << "the recording is played from its file";
    // 11 s at 8,000 samples of 2 bytes make about 176,000 bytes. The lower bound leaves room for a
    // slow start and still shows that more than a header was written.
    EXPECT_GT(QFileInfo(wav).size(), 100000) << "about 11 s of 8 kHz 16-bit audio";
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.window->testCallStatus() == 0; }, 15000));
    EXPECT_FALSE(QFile::exists(wav)) << "the finished test deletes its recording";
    // One change each for recording, playback and the end.
    EXPECT_EQ(status.count(), 3);
    // Positions come from the player when the platform can play the file; none is negative.
    EXPECT_GE(w.window->updatePosition(), 0);
}

TEST(AudioTest, CancelStopsTheRecordingAndNoPlaybackFollowsSlow)
{
    SupportWindow w;
    w.window->initiateTestCall();
    w.window->initiateTestCall(); // replaces the first recorder and timer
    QTest::qWait(300);
    w.window->cancelTestCall();
    EXPECT_EQ(w.window->testCallStatus(), 3);
    w.window->stopTestCall(); // not recording any more: nothing happens
    EXPECT_EQ(w.window->testCallStatus(), 3);
    // A recording takes about 11 seconds, so within 12 the timer of either start would have run
    // out and begun a playback if the cancel had missed it.
    QTest::qWait(12000);
    EXPECT_EQ(w.window->testCallStatus(), 3) << "neither timer started a playback";
    // The player would be a child of the window, so finding none shows that no playback was even
    // prepared.
    EXPECT_EQ(w.window->findChildren<QMediaPlayer*>().size(), 0);
}

TEST(AudioLevels, LevelsAreStoredAndGoToTheCallOrTheAudioHandler)
{
    SupportWindow w;
    Ulm::Controllers::CallController* calls = w.session->callController();
    ASSERT_TRUE(calls && calls->GetMediaHandlerAudio());
    struct Case {
        bool inCall;
        int speaker;
        int stored;
    };
    // Values outside 0 to 100 are cut to the nearest end: -5 is stored as 0 and 150 as 100. The
    // last stored level, 100, is the one that the checks on muting and on the new window rely on.
    const Case cases[] = {{false, 30, 30}, {true, 70, 70}, {false, -5, 0}, {false, 150, 100}};
    for (const Case& c : cases) {
        calls->setCurrentCall(c.inCall);
        // Remembered so that the call case can show that a level set during a call leaves the
        // audio handler alone.
        const int handlerBefore = calls->GetMediaHandlerAudio()->getOutputVolume();
        w.window->setSpeakerVolume(c.speaker);
        EXPECT_EQ(w.window->speakerVolume(), c.stored);
        // The same value has to be reachable by property name, which is how the QML page reads it.
        EXPECT_EQ(w.window->property("speakerVolume").toInt(), c.stored);
        if (c.inCall) {
            EXPECT_EQ(calls->currentCallSpeakerVolume(), c.stored);
            EXPECT_EQ(calls->GetMediaHandlerAudio()->getOutputVolume(), handlerBefore);
        } else {
            EXPECT_EQ(calls->GetMediaHandlerAudio()->getOutputVolume(), c.stored);
        }
    }
    calls->setCurrentCall(true);
    w.window->setMicrophoneVolume(40);
    EXPECT_EQ(calls->GetMediaHandlerAudio()->getInputVolume(), 40) << "the microphone level applies in a call too";

    // Muting changes only the flag.
    w.window->setMuted(true);
    EXPECT_TRUE(w.window->muted());
    EXPECT_EQ(w.window->speakerVolume(), 100);
    EXPECT_EQ(w.window->microphoneVolume(), 40);

    // A new window of the same user reads the stored levels and hands both to the audio handler.
    w.window->setMicrophoneVolume(10);
    // Levels that were never stored are put straight into the handler, so the values found after
    // the new window is made can only have come from the stored settings.
    calls->GetMediaHandlerAudio()->setInputVolume(77);
    calls->GetMediaHandlerAudio()->setOutputVolume(77);
    // The new window is constructed before reset deletes the old one, so both exist for a moment.
    w.window.reset(new QML::MainWindow(w.client.get(), w.factory.get(), nullptr, w.windows.get(), nullptr, false));
    EXPECT_EQ(w.window->speakerVolume(), 100);
    EXPECT_EQ(w.window->microphoneVolume(), 10);
    EXPECT_EQ(calls->GetMediaHandlerAudio()->getOutputVolume(), 100);
    EXPECT_EQ(calls->GetMediaHandlerAudio()->getInputVolume(), 10);
    // The old window was muted; the mute flag is not carried over as the two levels are.
    EXPECT_FALSE(w.window->muted());
}

TesselApplication* app()
{
    // Gives null if the running application is of another class, so callers depend on the test
    // program having created a TesselApplication.
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

class SupportProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In the threadsafe style every EXPECT_EXIT starts the test program anew and runs the test
        // there up to that statement. The child begins with a copy of this process's environment,
        // which is why the home is set before any of them is reached.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ::setenv("TESSEL_UI_TEST_HOME", home.str().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("TESSEL_UI_TEST_HOME"); }

    // One folder for the whole test, made before SetUp and removed after TearDown. Two children
    // started one after the other therefore find the same stored data.
    TestSupport::TempDir home{"tessel-support-home"};
};

// Runs only inside the child processes. It relies on finish ending the process, because the lines
// after each failed check use the pointer that was found to be null.
QML::MainWindow* startAndSignIn(QStringList& failures)
{
    // Set before initialize, which is the call whose result it decides.
    Ulm::Client::setInitializeResult(true);
    check(failures, app()->initialize(), "initialize");
    if (!app()->client())
        finish(failures << "client", "");
    Settings::setLoginUsername(QStringLiteral("2145550199"));
    app()->client()->openSession(Ulm::Sessions::SessionParts());
    // The main window is made in response to the opened session, through the event loop, so its
    // pointer is polled for up to a minute.
    UiTest::waitFor([] { return app()->qmlMainWindow() != nullptr; }, 60000);
    if (!app()->qmlMainWindow())
        finish(failures << "main window", "");
    return app()->qmlMainWindow();
}

TEST_F(SupportProcess, TroubleshootingPeriodGoesOnAcrossARestart)
{
    // The parent sees only the exit code and the error output. The marker text shows that the
    // child reached its last line and did not leave early with code 0.
    EXPECT_EXIT(
        {
            QStringList failures;
            QML::MainWindow* window = startAndSignIn(failures);
            window->startTroubleshooting(10);
            UiTest::waitFor([&] { return window->continueTroubleshootTimer() != nullptr; }, 10000);
            check(failures, window->continueTroubleshootTimer() != nullptr, "timer armed");
            finish(failures, "FIRST RUN DONE", false);
        },
        ::testing::ExitedWithCode(0), "FIRST RUN DONE");
    // A second process with the same home: everything it knows about the period comes from what
    // the first one stored. The rest must lie above 9 and at most at 10 minutes, since the restart
    // takes some seconds but less than a minute. Moving the start back 11 minutes then puts the
    // end one minute into the past.
    EXPECT_EXIT(
        {
            QStringList failures;
            QML::MainWindow* window = startAndSignIn(failures);
            auto* handler = app()->client()->currentSession()
                                ? app()->client()->currentSession()->getKrwTroubleshootLogHandler()
                                : nullptr;
            check(failures, handler && handler->troubleshootLogStatus() == 1, "still collecting after the restart");
            // The page's watcher re-arms the timer when it sees the status; the rest of the period.
            window->startContinueTroubleshootTimer();
            QTimer* timer = window->continueTroubleshootTimer();
            check(failures, timer && timer->interval() <= 10 * kMinute && timer->interval() > 9 * kMinute,
                  QStringLiteral("rest of the period %1").arg(timer ? timer->interval() : -1));
            check(failures, window->troubleshootingSessionTime() == 10, "minutes kept");
            // The period ran out while the program was closed: it ends at once.
            Settings::setTroubleshootStartTimestamp(QDateTime::currentMSecsSinceEpoch() - 11 * kMinute);
            window->startContinueTroubleshootTimer();
            check(failures, window->showContinueTroubleShooting() && !window->continueTroubleshootTimer(),
                  "expired period ends at once");
            finish(failures, "SECOND RUN DONE");
        },
        ::testing::ExitedWithCode(0), "SECOND RUN DONE");
}

// Built with a sanitizer, the sanitizer meets the fault first (the null store, or the signal)
// and ends the process with its error code; the process's own report is not reached then.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
const bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
// GCC announces its sanitizers by the macros tested first, Clang through __has_feature. That query
// has a nested #if of its own because a preprocessor without __has_feature could not parse the
// call, even behind a defined() check on the same line.
const bool kSanitized = true;
#else
const bool kSanitized = false;
#endif
#else
const bool kSanitized = false;
#endif

// The fault kills the process by SIGSEGV (under a sanitizer: any error exit).
bool endedByTheFault(int status)
{
    // The status is the raw value from waitpid, so it has to be taken apart with the wait macros.
    // A sanitizer that catches the fault ends the process by a normal exit with a non-zero code,
    // not by a signal.
    if (kSanitized && WIFEXITED(status) && WEXITSTATUS(status) != 0)
        return true;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV;
}

TEST_F(SupportProcess, CrashOnRequestEndsByTheFaultAndLeavesAReport)
{
    // The empty pattern matches any error output, so only the way in which the process ended is
    // judged. If the crash call returned, finish would end the child by a normal exit, which the
    // predicate does not accept in a build without sanitizers.
    EXPECT_EXIT(
        {
            QStringList failures;
            QML::MainWindow* window = startAndSignIn(failures);
            window->triggerNativeCrash();
            finish(failures << "still running after the crash", "");
        },
        endedByTheFault, "");
    if (kSanitized)
        return;
    const QDir reports(QString::fromStdString(home.str()) + QStringLiteral("/.local/share/korvel/tessel/CrashReports"));
    // The home was empty before this test, so exactly one report must come from the one crash.
    const QStringList files = reports.entryList({QStringLiteral("crash-*.txt")}, QDir::Files);
    ASSERT_EQ(files.size(), 1) << reports.path().toStdString();
    QFile report(reports.filePath(files.first()));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("product Tessel"))) << text.toStdString();
    // SIGSEGV is signal 11 on Linux, the same one that the predicate above expects from the
    // child's status.
    EXPECT_TRUE(text.contains(QStringLiteral("signal 11"))) << text.toStdString();
    // The faulting thread's stack follows, one frame a line ("object(symbol+offset) [address]").
    const int stack = text.indexOf(QStringLiteral("\nstack\n"));
    ASSERT_GE(stack, 0) << text.toStdString();
    // The marker, with its two line breaks, is 7 characters long, so the text after it begins with
    // the first frame. Skipping empty parts drops the piece after a final line break.
    const QStringList frames = text.mid(stack + 7).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_GE(frames.size(), 3) << text.toStdString();
    // Each line has to carry an address even when no symbol name could be found for it.
    for (const QString& frame : frames)
        EXPECT_TRUE(frame.contains(QStringLiteral("[0x"))) << frame.toStdString();
}

} // namespace

namespace {

// The loaded page's dialogs of a tag (the page draws them over the window's content).
QList<QObject*> dialogsTagged(QML::MainWindow* window, const QString& tag)
{
    QList<QObject*> found;
    // There is no root object before the page has been loaded; the list is then empty rather than
    // an error.
    QObject* root = window->rootObject();
    if (!root)
        return found;
    // All dialogs share one object name, so they are found by that and then told apart by their
    // tag property. The search goes through the whole tree of children.
    for (QObject* object : root->findChildren<QObject*>(QStringLiteral("tesselDialog")))
        if (object->property("tag").toString() == tag)
            found << object;
    return found;
}

TEST(TroubleshootingPage, StatusArmsTheTimerAndTheAnswersReachTheHandler)
{
    SupportWindow w;
    // Loads the page, whose own reactions to status changes are tested here; without it nothing
    // would arm the timer.
    ASSERT_TRUE(w.activate());

    // Collection runs: the page arms the end-of-period timer; collection ends: it goes.
    Settings::setTroubleshootStartTimestamp(QDateTime::currentMSecsSinceEpoch());
    Settings::setTroubleShootingSessionTime(10);
    // The period is stored before the status changes, because the page arms the timer in reaction
    // to it and the timer's length comes from the stored values.
    w.handler()->setTroubleshootLogStatus(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.window->continueTroubleshootTimer() != nullptr; }, 5000));
    QObject* bar = w.window->rootObject()->findChild<QObject*>(QStringLiteral("troubleshootBar"));
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->property("visible").toBool());

    // Logs collected: the page offers to send them; "Send" uploads.
    w.handler()->setTroubleshootLogStatus(2);
    // Checked without waiting: the page discards the timer during the status change itself.
    EXPECT_EQ(w.window->continueTroubleshootTimer(), nullptr);
    QList<QObject*> offers = dialogsTagged(w.window.get(), QStringLiteral("SendLog"));
    ASSERT_EQ(offers.size(), 1);
    QMetaObject::invokeMethod(offers.first(), "confirm");
    // The status was set directly on the handler, so no "start" stands in the list and "upload" is
    // the first request. value(0) gives an empty text if the list is empty, where first() would
    // not be allowed.
    EXPECT_EQ(w.handler()->requests().value(0), QStringLiteral("upload"));
    EXPECT_EQ(w.handler()->troubleshootLogStatus(), 0);

    // The period ran out: the page asks whether to go on; "Continue" restarts the period for the
    // stored minutes, without restarting the collection.
    Settings::setTroubleshootStartTimestamp(QDateTime::currentMSecsSinceEpoch() - 11 * kMinute);
    // 11 minutes have passed of a period of 10, so no timer is armed and the flag goes up within
    // this call.
    w.window->startContinueTroubleshootTimer();
    ASSERT_TRUE(w.window->showContinueTroubleShooting());
    QList<QObject*> questions = dialogsTagged(w.window.get(), QStringLiteral("troubleshootConfirmation"));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first()->property("text").toString().contains(QStringLiteral("10 more minutes")));
    QMetaObject::invokeMethod(questions.first(), "confirm");
    EXPECT_FALSE(w.window->showContinueTroubleShooting());
    ASSERT_TRUE(w.window->continueTroubleshootTimer());
    EXPECT_NEAR(w.window->continueTroubleshootTimer()->interval(), 10 * kMinute, 2000);
    // Still the one request from before: going on restarts the timer but asks nothing of the
    // handler.
    EXPECT_EQ(w.handler()->requests(), QStringList{QStringLiteral("upload")});
}

} // namespace

namespace {

// Display texts of the first column from top to bottom, so that a whole model can be compared with
// one list.
QStringList rows(const QAbstractItemModel& model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row, 0).data().toString();
    return texts;
}

TEST(RecentNumbers, KeepsFiveNewestLabelledAndSurvivesTheModel)
{
    SupportWindow w;
    Ulm::Data::UserLocalDataDb* user = w.session->getUserLocalDataDb();
    {
        Models::RecentNumbersModel model(user, w.session->getCountryCodeDataRetriever(), nullptr);
        // Watches the model's signals and indexes through every change below and ends the program
        // at the first inconsistency, for example a row inserted without notice.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Two rows are always there, one at the top and one at the bottom; the stored numbers
        // stand between them.
        EXPECT_EQ(rows(model), (QStringList{"Do Not Transfer", "Add a Number..."}));
        for (int i = 1; i <= 6; ++i)
            model.addNumber(QString(), QStringLiteral("555000000%1").arg(i), 0);
        // Six numbers were added and five are kept, which gives 7 with the two fixed rows. Row 1
        // holds the newest, ending in 6, row 5 the one ending in 2, and the first one added has
        // dropped out.
        EXPECT_EQ(model.rowCount(), 7);
        EXPECT_EQ(model.indexOfAddANumber(), 6);
        EXPECT_EQ(model.getNumberFromIndex(1), QStringLiteral("5550000006"));
        EXPECT_EQ(model.getNumberFromIndex(5), QStringLiteral("5550000002"));
        // The two fixed rows carry no number and answer with an empty text.
        EXPECT_EQ(model.getNumberFromIndex(0), QString());
        EXPECT_EQ(model.getNumberFromIndex(6), QString());

        // A number written differently that is the same number replaces its entry, labelled, on top.
        QSignalSpy added(&model, &Models::RecentNumbersModel::indexOfAddANumberChanged);
        model.addNumber(QStringLiteral("Alice"), QStringLiteral("+1 (555) 000-0003"), 28);
        EXPECT_EQ(model.rowCount(), 7);
        // One entry left and one came, so the bottom row is still row 6 and its index must not be
        // announced as changed.
        EXPECT_EQ(added.count(), 0);
        EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("Alice, Mobile: +1 (555) 000-0003"));
        // The lookup compares numbers, not their spelling, so the plain digits find the entry that
        // is now written with country code and brackets.
        EXPECT_EQ(model.getIndexOfNumber(QStringLiteral("5550000003")), 1);
        // A name without a known kind, or a kind without a name, shows the number alone.
        model.addNumber(QStringLiteral("Bob"), QStringLiteral("5551112222"), 43);
        model.addNumber(QString(), QStringLiteral("5553334444"), 27);
        EXPECT_EQ(model.index(1, 0).data().toString(), QStringLiteral("5553334444"));
        EXPECT_EQ(model.index(2, 0).data().toString(), QStringLiteral("5551112222"));
        // An exact duplicate moves to the top; an own transfer number already listed stays put.
        model.addNumber(QStringLiteral("Bob"), QStringLiteral("5551112222"), 43);
        EXPECT_EQ(model.getNumberFromIndex(1), QStringLiteral("5551112222"));
        model.addOwnPresenceTransferNumber(QStringLiteral("555-333-4444"));
        // The number is already listed in another spelling. Unlike addNumber, this call leaves it
        // in row 2 and does not move it to the top.
        EXPECT_EQ(model.getNumberFromIndex(2), QStringLiteral("5553334444"));
        model.addNumber(QStringLiteral("x"), QString(), 27);
        EXPECT_EQ(model.rowCount(), 7) << "an empty number is ignored";
        EXPECT_EQ(model.contactPropertyToString(30), QStringLiteral("Extension"));
        EXPECT_EQ(model.contactPropertyToString(99), QString());
    }
    // The list was written when the model went; a new model reads it back in order.
    Models::RecentNumbersModel again(user, nullptr, nullptr);
    // The first model was destroyed at the closing brace, which is when it wrote the list. The
    // order is now 5551112222, 5553334444, Alice's number, then those ending in 6 and 5, so Alice
    // is in row 3.
    EXPECT_EQ(again.rowCount(), 7);
    EXPECT_EQ(again.getNumberFromIndex(1), QStringLiteral("5551112222"));
    EXPECT_EQ(again.index(3, 0).data().toString(), QStringLiteral("Alice, Mobile: +1 (555) 000-0003"));
}

TEST(RecentNumbers, StoredTextsFromElsewhereLoadSafely)
{
    struct Case {
        const char* what;
        QString stored;
        int entries;
        bool warning;
    };
    // The two raw strings are joined into one JSON text with seven entries. The last one has an
    // unknown type and markup in its name, and it must still load as an entry.
    const QString seven = QStringLiteral(
        R"({"version":1,"numbers":[{"number":"1"},{"number":"2"},{"number":"3"},{"number":"4"},)"
        R"({"number":"5"},{"number":"6"},{"number":"7","type":99,"name":"<b>x</b>"}]})");
    // The limit of five does not apply on loading. An entry with an empty number is left out, so
    // the text without a version gives one entry of two. Only a version above 1 logs the warning;
    // text that cannot be used at all gives an empty list without one.
    const Case cases[] = {
        {"newer version", QStringLiteral(R"({"version":2,"numbers":[{"number":"1"}]})"), 0, true},
        {"no version counts as 0", QStringLiteral(R"({"numbers":[{"number":"1"},{"number":""}]})"), 1, false},
        {"more than five stored: all loaded", seven, 7, false},
        {"not JSON", QStringLiteral("{{{"), 0, false},
        {"numbers not an array", QStringLiteral(R"({"version":1,"numbers":{"number":"1"}})"), 0, false},
        {"elements not objects", QStringLiteral(R"({"version":1,"numbers":[1,"2",null,[]]})"), 0, false},
        {"far too long", QString(100000, QLatin1Char(' ')), 0, false},
    };
    for (const Case& c : cases) {
        SupportWindow w;
        Ulm::Data::UserLocalDataDb* user = w.session->getUserLocalDataDb();
        // Stored before the model is made, since the model reads its list on construction.
        Ulm::Setting::UserSettings(user).setValue(79, c.stored);
        UiTest::LogCapture log;
        Models::RecentNumbersModel model(user, nullptr, nullptr);
        // The two fixed rows are there even when nothing could be loaded.
        EXPECT_EQ(model.rowCount(), c.entries + 2) << c.what;
        EXPECT_EQ(log.contains(QtWarningMsg, QStringLiteral("Recent numbers data stored with newer unsupported version: 2. "
                                                            "Current version: 1")),
                  c.warning)
            << c.what;
    }
}

TEST(AdvancedPresence, OpeningMakesTheModelOnceAndRaisesTheWindowEachTime)
{
    SupportWindow w;
    Ulm::Presence::PresenceData* own = w.session->contactsManager()->getOwnContact()->getPresence();
    ASSERT_TRUE(own);
    // Set before the first opening, so that the new model starts with the own transfer number in
    // row 1.
    own->setTransferNumber(QStringLiteral("5557778888"));
    Utils::PresenceHelper* helper = w.factory->getPresenceHelper();
    ASSERT_TRUE(helper);
    QSignalSpy shown(w.window.get(), &QML::MainWindow::showNordicPresenceDialogChanged);
    QSignalSpy made(w.window.get(), &QML::MainWindow::recentNumbersModelChanged);
    EXPECT_EQ(w.window->recentNumbersModel(), nullptr);

    helper->openAdvancedPresence(Ulm::Presence::PresenceData::Vacation);
    ASSERT_TRUE(w.window->recentNumbers());
    Models::RecentNumbersModel* model = w.window->recentNumbers();
    EXPECT_EQ(model->getNumberFromIndex(1), QStringLiteral("5557778888"));
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(w.window->showNordicPresenceDialog());

    helper->openAdvancedPresence(Ulm::Presence::PresenceData::Vacation);
    EXPECT_EQ(w.window->recentNumbers(), model);
    // The model is made on the first opening and kept; the later ones reuse it, and so its signal
    // is sent once in the whole test.
    EXPECT_EQ(made.count(), 1);
    EXPECT_EQ(shown.count(), 1) << "already shown: no second change";
    // Closed and opened again: the dialog shows again over the same list.
    w.window->setShowNordicPresenceDialog(false);
    helper->openAdvancedPresence(Ulm::Presence::PresenceData::Vacation);
    EXPECT_TRUE(w.window->showNordicPresenceDialog());
    // Shown, closed and shown again make three changes; the second opening, with the dialog
    // already up, added none.
    EXPECT_EQ(shown.count(), 3);
    EXPECT_EQ(made.count(), 1);

    // A new own transfer number joins the list; one already listed is not added again.
    own->setTransferNumber(QStringLiteral("5551230000"));
    // The model follows the own presence by itself, with the dialog still open and no further call
    // from the test.
    EXPECT_EQ(model->getNumberFromIndex(1), QStringLiteral("5551230000"));
    own->setTransferNumber(QStringLiteral("555-777-8888"));
    // Two numbers and the two fixed rows. The last one set is the first number written with
    // dashes, so it adds nothing.
    EXPECT_EQ(model->rowCount(), 4);

    // The dialog publishes through the helper.
    const QDateTime until = QDateTime::currentDateTime().addSecs(3600);
    helper->publishAdvancedPresence(until, QStringLiteral("5551230000"), true, false, 3);
    ASSERT_EQ(own->publications().size(), 1);
    // The publishing call is given no state; the helper has kept the one from the last opening.
    EXPECT_EQ(own->publications().first().state, int(Ulm::Presence::PresenceData::Vacation));
    EXPECT_EQ(own->publications().first().until, until);
    EXPECT_EQ(helper->customStateToText(Ulm::Presence::PresenceData::GoneForDay), QStringLiteral("Gone for the Day"));

    // Without a search manager the contact model is null, and the reading is logged.
    UiTest::LogCapture log;
    EXPECT_EQ(w.window->advPresenceContactModel(), nullptr);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, QStringLiteral("m_AdvPresenceSearchManager failed.")));
    w.window->setShowNordicPresenceDialog(false);
    EXPECT_EQ(shown.count(), 4);
}

} // namespace

namespace {

TEST(AdvancedPresencePage, PopoverShowsWhileAskedForAndPublishesTheChoice)
{
    SupportWindow w;
    Ulm::Presence::PresenceData* own = w.session->contactsManager()->getOwnContact()->getPresence();
    ASSERT_TRUE(own);
    own->setTransferNumber(QStringLiteral("5557778888"));
    // Started before the page loads, so that warnings from loading are caught as well as those
    // from the popover.
    UiTest::LogCapture log;
    ASSERT_TRUE(w.activate());
    QObject* loader = w.window->rootObject()->findChild<QObject*>(QStringLiteral("advancedPresenceLoader"));
    ASSERT_TRUE(loader);
    // The popover is built only when asked for, so its objects can be looked up only after the
    // loader has become active.
    EXPECT_FALSE(loader->property("active").toBool());

    w.factory->getPresenceHelper()->openAdvancedPresence(Ulm::Presence::PresenceData::Vacation);
    ASSERT_TRUE(loader->property("active").toBool());
    auto* popover = loader->property("item").value<QObject*>();
    ASSERT_TRUE(popover);
    QObject* title = popover->findChild<QObject*>(QStringLiteral("stateTitle"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Vacation"));
    QObject* line = popover->findChild<QObject*>(QStringLiteral("untilLine"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->property("text").toString(), QStringLiteral("Vacation until forever."));
    EXPECT_EQ(own->fetchCount(), 1);
    QObject* transfer = popover->findChild<QObject*>(QStringLiteral("transferBox"));
    ASSERT_TRUE(transfer);
    // Index 0 is the row for no transfer, so 1 is the newest number, here the own one added on
    // opening.
    EXPECT_EQ(transfer->property("currentIndex").toInt(), 1) << "preselected on the own transfer number";

    // Calls the popover's own function by name, which publishes the choice, lowers the window's
    // flag and so unloads the popover. The pointers into it must not be used after this.
    QMetaObject::invokeMethod(popover, "update");
    ASSERT_EQ(own->publications().size(), 1);
    const auto published = own->publications().first();
    EXPECT_EQ(published.state, int(Ulm::Presence::PresenceData::Vacation));
    EXPECT_FALSE(published.until.isValid()) << "forever has no end";
    EXPECT_EQ(published.transferNumber, QStringLiteral("5557778888"));
    EXPECT_FALSE(w.window->showNordicPresenceDialog());
    EXPECT_FALSE(loader->property("active").toBool());

    // Only warnings that name a file under Presence/ count here; other parts of the page may log
    // their own.
    for (const QString& warning : log.lines(QtWarningMsg))
        EXPECT_FALSE(warning.contains(QStringLiteral("Presence/"))) << warning.toStdString();
}

} // namespace
