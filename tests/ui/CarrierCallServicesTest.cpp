// The main window's carrier services against the stand-in core: call forwarding as a chain of
// requests answered by the simulated server, the voicemail greetings' recording dialog and
// saving, and the user's meeting rooms.
#include "outside/ulm/ApiProvider/Utils.h"
#include "outside/ulm/Communications/KrVvmHandler.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Data/TimeLineInfo.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineEntryMeetings.h"
#include "outside/ulm/Models/TimelineFilter.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/ui/ChildProcess.h" // check()
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "outside/ulm/Utils/AudioRecorder.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/UserSettings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMediaContent>
#include <QMediaPlayer>
#include <QUrl>
#include <QTimer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Kind = Ulm::Services::CallSettingsObject::Type;
using Request = Ulm::Controllers::CallSettingsHandler::ForwardRequest;

// A root item that records the carrier dialogs it is asked to show, by tag.
const char kDialogRoot[] = R"(
import QtQuick 2.15
Item {
    property var dialogs: []
    function showBackendConfirmation(tag, title, text, confirm, cancel, icon, w, h) { dialogs.push(tag) }
}
)";

// A signed-in session's main window with the recording root.
struct CarrierWindow : UiTest::SessionWindow {
    CarrierWindow()
    {
        const QString path = QString::fromStdString((dir / "Root.qml").string());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(kDialogRoot);
        file.close();
        loaded = window->loadQML(path, false);
    }
    QList<int> dialogs() const
    {
        QList<int> tags;
        for (const QVariant& tag : window->rootObject()->property("dialogs").toList())
            tags << tag.toInt();
        return tags;
    }
    Ulm::Controllers::CallSettingsHandler& server() const { return *session->getCallSettingsHandler(); }
    // The server's state of the three kinds changes and the window hears of it while idle.
    void serverState(bool all, bool busy, bool after)
    {
        server().setServerForwarding(Kind::ForwardAlways, all, all ? "5550001" : "", 0);
        server().setServerForwarding(Kind::ForwardBusy, busy, busy ? "5550002" : "", 0);
        server().setServerForwarding(Kind::ForwardNoAnswer, after, after ? "5550003" : "", after ? 5 : 0);
        emit server().triggerNextCallForwarding(Kind::ForwardAlways, all);
    }
    bool on(int kind) const
    {
        switch (kind) {
        case Kind::ForwardAlways: return window->isForwardAllCalls();
        case Kind::ForwardBusy: return window->isforwardWhenBusy();
        case Kind::ForwardNoAnswer: return window->isForwardCallsAfter();
        default: return false;
        }
    }
    void request(int kind, const QString& number = QStringLiteral("5559999"), int rings = 5)
    {
        window->saveCallForwarding(kind == Kind::ForwardAlways, kind == Kind::ForwardAlways ? number : "",
                                   kind == Kind::ForwardBusy, kind == Kind::ForwardBusy ? number : "",
                                   kind == Kind::ForwardNoAnswer, kind == Kind::ForwardNoAnswer ? number : "", rings);
    }

    TestSupport::TempDir dir{"tessel-carrier"};
    bool loaded = false;
};

QString describe(const QList<Request>& requests)
{
    QStringList out;
    for (const Request& r : requests)
        out << QStringLiteral("%1 %2 %3 %4").arg(int(r.type)).arg(r.active ? "on" : "off", r.number).arg(r.rings);
    return out.join(QStringLiteral("; "));
}

// ---- Call forwarding

// From each starting state to each requested kind: the old kind goes off first, the new kind on
// only once the server reported the old kind; the chain ends with the server's state and no dialog.
TEST(CallForwarding, ChainSwitchesTheOldKindOffBeforeTheNewOneOn)
{
    struct Case {
        const char* name;
        bool all, busy, after; // the server's state before
        int requested;         // the kind asked for, 0 for everything off
        QString first;         // the first request
        QString second;        // the request after the first reply, empty when none
    };
    const Case cases[] = {
        {"busy to all", false, true, false, Kind::ForwardAlways, "3 off  0", "2 on 5559999 0"},
        {"no answer to all", false, false, true, Kind::ForwardAlways, "5 off  5", "2 on 5559999 0"},
        {"nothing to all", false, false, false, Kind::ForwardAlways, "2 on 5559999 0", ""},
        {"all to busy", true, false, false, Kind::ForwardBusy, "2 off  0", "3 on 5559999 0"},
        {"no answer to busy", false, false, true, Kind::ForwardBusy, "5 off  5", "3 on 5559999 0"},
        {"all to no answer", true, false, false, Kind::ForwardNoAnswer, "2 off  0", "5 on 5559999 5"},
        {"busy to no answer", false, true, false, Kind::ForwardNoAnswer, "3 off  0", "5 on 5559999 5"},
        {"all to nothing", true, false, false, 0, "2 off  0", ""},
        {"no answer to nothing", false, false, true, 0, "5 off  5", ""},
    };
    for (const Case& c : cases) {
        CarrierWindow w;
        ASSERT_TRUE(w.loaded);
        w.serverState(c.all, c.busy, c.after);
        ASSERT_EQ(w.on(Kind::ForwardBusy), c.busy) << c.name << ": the reply while idle re-read the state";
        QSignalSpy busy(w.window.get(), &QML::MainWindow::callForwardingChanged);
        w.request(c.requested);
        EXPECT_TRUE(w.window->callForwarding()) << c.name;
        EXPECT_EQ(describe(w.server().forwardRequests()).toStdString(), c.first.toStdString()) << c.name;
        const Kind firstKind = w.server().forwardRequests().value(0).type;
        ASSERT_TRUE(w.server().applyForwardRequest(firstKind)) << c.name;
        if (!c.second.isEmpty()) {
            EXPECT_TRUE(w.window->callForwarding()) << c.name << ": waits for the second reply";
            EXPECT_EQ(describe(w.server().forwardRequests()).toStdString(), c.second.toStdString()) << c.name;
            ASSERT_TRUE(w.server().applyForwardRequest(Kind(c.requested))) << c.name;
        }
        EXPECT_TRUE(w.server().forwardRequests().isEmpty())
            << c.name << ": " << describe(w.server().forwardRequests()).toStdString();
        EXPECT_FALSE(w.window->callForwarding()) << c.name;
        for (int kind : {Kind::ForwardAlways, Kind::ForwardBusy, Kind::ForwardNoAnswer})
            EXPECT_EQ(w.on(kind), kind == c.requested) << c.name << " kind " << kind;
        EXPECT_TRUE(w.dialogs().isEmpty()) << c.name;
        EXPECT_GE(busy.count(), 2) << c.name;
    }
}

TEST(CallForwarding, EverythingOffWithNothingOnSendsNothing)
{
    CarrierWindow w;
    QSignalSpy busy(w.window.get(), &QML::MainWindow::callForwardingChanged);
    QSignalSpy status(w.window.get(), &QML::MainWindow::callForwardingStatusChanged);
    w.request(0);
    EXPECT_TRUE(w.server().forwardRequests().isEmpty());
    EXPECT_FALSE(w.window->callForwarding());
    EXPECT_EQ(busy.count(), 1);
    EXPECT_EQ(status.count(), 1);
}

// The server answers without applying the change: one "-10001" and the stored state shown; a
// repeated reply, arriving while idle, only re-reads the state.
TEST(CallForwarding, MismatchShowsOneErrorOnlyForAPendingRequest)
{
    CarrierWindow w;
    UiTest::LogCapture log;
    w.request(Kind::ForwardAlways);
    emit w.server().triggerNextCallForwarding(Kind::ForwardAlways, true); // nothing stored
    EXPECT_FALSE(w.window->callForwarding());
    EXPECT_FALSE(w.window->isForwardAllCalls()) << "the server's state, not the request";
    EXPECT_EQ(log.count(QtWarningMsg, "No CallForward changed"), 1);
    EXPECT_TRUE(log.contains(QtInfoMsg, "Expecting:Invalid and got:ForwardAlways"));
    emit w.server().triggerNextCallForwarding(Kind::ForwardAlways, true);
    EXPECT_EQ(w.dialogs(), QList<int>{-10001});
    EXPECT_EQ(log.count(QtWarningMsg, "No CallForward changed"), 1);
}

// A failure report counts only while a request is pending; replies after it refresh the state.
TEST(CallForwarding, FailureWhilePendingAndWhileIdle)
{
    CarrierWindow w;
    w.serverState(false, true, false);
    emit w.server().callForwardingFailed();
    EXPECT_TRUE(w.dialogs().isEmpty()) << "idle: nothing happens";

    w.request(Kind::ForwardAlways);
    w.server().failForwardRequest();
    EXPECT_FALSE(w.window->callForwarding());
    EXPECT_TRUE(w.window->isforwardWhenBusy()) << "the stored state is back";
    EXPECT_FALSE(w.window->isForwardAllCalls());
    EXPECT_EQ(w.dialogs(), QList<int>{-1002});
    emit w.server().callForwardingFailed();
    emit w.server().triggerNextCallForwarding(Kind::ForwardBusy, false);
    EXPECT_EQ(w.dialogs(), QList<int>{-1002}) << "a second failure and a late reply show nothing";
    EXPECT_TRUE(w.server().forwardRequests().isEmpty()) << "no chain continues after a failure";
}

// Replies for kinds the window never asks about (4, 9) neither end nor advance the chain.
TEST(CallForwarding, RepliesForOtherKindsLeaveTheChainWaiting)
{
    CarrierWindow w;
    w.serverState(false, true, false);
    w.request(Kind::ForwardNoAnswer, QStringLiteral("5551234"), 3);
    emit w.server().triggerNextCallForwarding(Kind(4), true);
    emit w.server().triggerNextCallForwarding(Kind(9), false);
    EXPECT_TRUE(w.window->callForwarding());
    EXPECT_EQ(describe(w.server().forwardRequests()).toStdString(), "3 off  0");
    ASSERT_TRUE(w.server().applyForwardRequest(Kind::ForwardBusy));
    emit w.server().triggerNextCallForwarding(Kind(9), true);
    EXPECT_TRUE(w.window->callForwarding()) << "still waits for the last reply";
    ASSERT_TRUE(w.server().applyForwardRequest(Kind::ForwardNoAnswer));
    EXPECT_FALSE(w.window->callForwarding());
    EXPECT_TRUE(w.window->isForwardCallsAfter());
    EXPECT_EQ(w.window->numberOfRings(), 3);
    EXPECT_TRUE(w.dialogs().isEmpty());
}

// Numbers and rings go to the server as given; what the server keeps is what the window shows.
TEST(CallForwarding, OddNumbersAndRingsPassThrough)
{
    const QString longNumber(200, QLatin1Char('9'));
    struct Case {
        QString number;
        int rings;
    };
    const Case cases[] = {{"", 5}, {"   ", 0}, {"abc", -3}, {longNumber, 1 << 30}};
    for (const Case& c : cases) {
        CarrierWindow w;
        w.request(Kind::ForwardNoAnswer, c.number, c.rings);
        ASSERT_EQ(w.server().forwardRequests().size(), 1);
        EXPECT_EQ(w.server().forwardRequests()[0].number, c.number);
        EXPECT_EQ(w.server().forwardRequests()[0].rings, c.rings);
        ASSERT_TRUE(w.server().applyForwardRequest(Kind::ForwardNoAnswer));
        EXPECT_EQ(w.window->forwardCallsAfterNumber(), c.number);
        EXPECT_EQ(w.window->numberOfRings(), c.rings);
        EXPECT_TRUE(w.dialogs().isEmpty());
    }
}

// ---- Voicemail greetings

using Greeting = KorvelVisualVoicemail::Enums::GreetingType;

// The window's running single-shot timers of an interval.
QList<QTimer*> timersOf(QObject* window, int intervalMs)
{
    QList<QTimer*> found;
    for (QTimer* timer : window->findChildren<QTimer*>())
        if (timer->isActive() && timer->isSingleShot() && timer->interval() == intervalMs)
            found << timer;
    return found;
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A 1 s limit ends the recording after 1.5 s; the recording plays with positions from the player
// and status 3 until the playback timer ends it; "Done" keeps the file.
TEST(VoicemailGreetings, RecordToTheLimitPlayAndComplete)
{
    CarrierWindow w;
    QSignalSpy status(w.window.get(), &QML::MainWindow::recordGreetingStatusChanged);
    QSignalSpy path(w.window.get(), &QML::MainWindow::greetingFilePathChanged);
    w.window->recordVoicemailGreeting(1);
    EXPECT_EQ(w.window->recordGreetingStatus(), 1);
    EXPECT_EQ(path.count(), 0);
    const QString wav = w.window->greetingFilePath();
    EXPECT_EQ(wav, Ulm::ApiProvider::Utils::getVoicemailGreetingFilePath() + ".wav");
    EXPECT_EQ(QFileInfo(QFileInfo(wav).path()).permissions() & 0x077, QFile::Permissions()) << "owner only";
    ASSERT_EQ(timersOf(w.window.get(), 1500).size(), 1);
    w.window->stopVoicemailGreetingRecording(); // the timer's slot called early changes nothing but the status
    EXPECT_EQ(w.window->recordGreetingStatus(), 2);
    EXPECT_EQ(timersOf(w.window.get(), 1500).size(), 1) << "the timer is left running";
    QTest::qWait(1700);
    EXPECT_EQ(w.window->recordGreetingStatus(), 2);
    EXPECT_EQ(status.count(), 2);
    ASSERT_TRUE(QFile::exists(wav));

    QSignalSpy positions(w.window.get(), &QML::MainWindow::updateGreetingPositionChanged);
    w.window->playVoicemailGreeting(wav);
    EXPECT_EQ(w.window->recordGreetingStatus(), 3);
    const QList<QMediaPlayer*> players = w.window->findChildren<QMediaPlayer*>();
    ASSERT_EQ(players.size(), 1);
    EXPECT_EQ(players[0]->notifyInterval(), 50);
    EXPECT_EQ(players[0]->media().request().url(), QUrl::fromLocalFile(wav));
    // This machine has no audio sink, so the player's own positions cannot be waited for; the
    // positions it would send in 50 ms steps reach the property.
    for (qint64 at : {50, 100, 150})
        emit players[0]->positionChanged(at);
    EXPECT_EQ(positions.count(), 3);
    EXPECT_EQ(w.window->updateGreetingPosition(), 150);
    const int position = w.window->updateGreetingPosition();
    EXPECT_EQ(w.window->recordGreetingStatus(), 3) << "the player's end does not end the status";
    const QList<QTimer*> finish = timersOf(w.window.get(), 31000);
    ASSERT_EQ(finish.size(), 1);
    finish[0]->start(0); // the 31 s are up
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.window->recordGreetingStatus() == 2; }, 2000));
    EXPECT_GE(w.window->updateGreetingPosition(), position);

    w.window->voicemailGreetingCompleted();
    EXPECT_EQ(w.window->recordGreetingStatus(), -1);
    EXPECT_TRUE(w.window->greetingFilePath().isEmpty());
    EXPECT_TRUE(QFile::exists(wav)) << "the settings view keeps the recording";
    settle();
    EXPECT_TRUE(w.window->findChildren<QMediaPlayer*>().isEmpty());
    QFile::remove(wav);
}

// Each new playback stops and removes the previous player; one playback timer runs.
TEST(VoicemailGreetings, NewPlaybackReplacesThePreviousOne)
{
    CarrierWindow w;
    const QString wav = Ulm::ApiProvider::Utils::getVoicemailGreetingFilePath() + ".wav";
    ASSERT_TRUE(Ulm::Utils::AudioRecorder::writeToneWav(wav, 2000));
    for (int i = 0; i < 3; ++i) {
        w.window->playVoicemailGreeting(wav);
        QTest::qWait(100);
    }
    settle();
    EXPECT_EQ(w.window->findChildren<QMediaPlayer*>().size(), 1);
    EXPECT_EQ(timersOf(w.window.get(), 31000).size(), 1);
    w.window->stopPlayingVoicemailGreeting();
    settle();
    EXPECT_EQ(w.window->recordGreetingStatus(), 2);
    EXPECT_TRUE(w.window->findChildren<QMediaPlayer*>().isEmpty());
    EXPECT_TRUE(timersOf(w.window.get(), 31000).isEmpty());
    w.window->stopPlayingVoicemailGreeting(); // no player: nothing
    EXPECT_EQ(w.window->recordGreetingStatus(), 2);
    // Not a file: nothing plays.
    w.window->playVoicemailGreeting("http://example.com/greeting.wav");
    EXPECT_EQ(w.window->recordGreetingStatus(), 2);
    EXPECT_TRUE(w.window->findChildren<QMediaPlayer*>().isEmpty());
    w.window->cancelledVoicemailGreeting();
    QFile::remove(wav);
}

// Stop, cancel while recording and the limits the dialog may hand over.
TEST(VoicemailGreetings, StopCancelAndLimits)
{
    struct Case {
        int limit;
        int intervalMs;
    };
    const Case cases[] = {{30, 30500}, {0, 500}, {-5, 500}, {std::numeric_limits<int>::max(), 600500}};
    for (const Case& c : cases) {
        CarrierWindow w;
        w.window->stopRecordingVoicemailGreeting(); // not recording: nothing
        EXPECT_EQ(w.window->recordGreetingStatus(), -1);
        w.window->recordVoicemailGreeting(c.limit);
        EXPECT_EQ(timersOf(w.window.get(), c.intervalMs).size(), 1) << c.limit;
        w.window->stopRecordingVoicemailGreeting();
        EXPECT_EQ(w.window->recordGreetingStatus(), 2);
        settle();
        EXPECT_TRUE(timersOf(w.window.get(), c.intervalMs).isEmpty()) << "a user's stop ends the timer";
        w.window->cancelledVoicemailGreeting();
    }

    CarrierWindow w;
    w.window->recordVoicemailGreeting(30);
    const QString wav = w.window->greetingFilePath();
    QTest::qWait(100);
    w.window->cancelVoicemailGreeting();
    EXPECT_EQ(w.window->recordGreetingStatus(), -1);
    EXPECT_TRUE(w.window->greetingFilePath().isEmpty());
    EXPECT_FALSE(QFile::exists(wav)) << "a cancelled recording is deleted";
    settle();
    EXPECT_TRUE(timersOf(w.window.get(), 30500).isEmpty());
}

// A recorder that leaves no file still ends the recording.
TEST(VoicemailGreetings, RecordingWithoutAFileStillEnds)
{
    CarrierWindow w;
    const QString wav = Ulm::ApiProvider::Utils::getVoicemailGreetingFilePath() + ".wav";
    QFile::remove(wav);
    ASSERT_TRUE(QDir().mkpath(wav)); // a folder where the file should go
    w.window->recordVoicemailGreeting(1);
    w.window->stopRecordingVoicemailGreeting();
    EXPECT_EQ(w.window->recordGreetingStatus(), 2);
    EXPECT_FALSE(QFileInfo(wav).isFile());
    w.window->playVoicemailGreeting(wav);
    EXPECT_EQ(w.window->recordGreetingStatus(), 3);
    w.window->cancelledVoicemailGreeting();
    EXPECT_EQ(w.window->recordGreetingStatus(), -1);
    QDir(wav).removeRecursively();
}

// Saving hands the greeting to the server; its answer sets the properties, a failure shows
// "-10001" and leaves them; a new recording from outside the greetings folder, or a URL that is
// no file, is refused.
TEST(VoicemailGreetings, SaveAnswerFailureAndRefusedPaths)
{
    CarrierWindow w;
    Ulm::Communications::KrVvmHandler& vvm = *w.session->krVvmHandler(true);
    const QString wav = Ulm::ApiProvider::Utils::getVoicemailGreetingFilePath() + ".wav";
    ASSERT_TRUE(Ulm::Utils::AudioRecorder::writeToneWav(wav, 500));

    QSignalSpy saving(w.window.get(), &QML::MainWindow::savingVoicemailSettingChanged);
    w.window->saveVoicemailSettings(int(Greeting::Name), wav, 7, true);
    EXPECT_TRUE(w.window->isSavingVoicemailSetting());
    ASSERT_TRUE(vvm.activeGreeting() == nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window->isSavingVoicemailSetting(); }, 2000));
    ASSERT_TRUE(vvm.activeGreeting());
    EXPECT_EQ(vvm.activeGreeting()->fileName(), "greeting.wav");
    EXPECT_EQ(vvm.activeGreeting()->folder(), Ulm::ApiProvider::Utils::voicemailGreetingFolder());
    EXPECT_TRUE(vvm.activeGreeting()->newRecording());
    EXPECT_TRUE(w.window->voicemailWithNameVoiceSignature());
    EXPECT_FALSE(w.window->voicemailWithNumber());
    EXPECT_EQ(w.window->voiceSignatureGreetingPath(), wav);
    EXPECT_EQ(w.window->voiceSignatureGreetingDuration(), 7);
    EXPECT_EQ(saving.count(), 2);

    vvm.failNextGreetingSave();
    w.window->saveVoicemailSettings(int(Greeting::PhoneNumber), QString(), 0, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window->isSavingVoicemailSetting(); }, 2000));
    EXPECT_EQ(w.dialogs(), QList<int>{-10001});
    EXPECT_TRUE(w.window->voicemailWithNameVoiceSignature()) << "left as it was";

    w.window->saveVoicemailSettings(int(Greeting::PhoneNumber), QString(), 0, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.window->isSavingVoicemailSetting(); }, 2000));
    EXPECT_TRUE(vvm.activeGreeting()->fileName().isEmpty());
    EXPECT_TRUE(vvm.activeGreeting()->folder().isEmpty());
    EXPECT_TRUE(w.window->voicemailWithNumber());
    EXPECT_FALSE(w.window->voicemailWithNameVoiceSignature());
    EXPECT_TRUE(w.window->voiceSignatureGreetingPath().isEmpty());

    const int saved = vvm.savedGreetings();
    for (const QString& refused : {QStringLiteral("/etc/passwd"), QStringLiteral("http://example.com/g.wav"),
                                   Ulm::ApiProvider::Utils::voicemailGreetingFolder() + "/../greeting.wav"}) {
        w.window->saveVoicemailSettings(int(Greeting::Custom), refused, 5, true);
        EXPECT_FALSE(w.window->isSavingVoicemailSetting()) << refused.toStdString();
    }
    EXPECT_EQ(vvm.savedGreetings(), saved);
    QFile::remove(wav);
}

// The server's stored greetings as the settings view asks for them, and their deletion.
TEST(VoicemailGreetings, ServerGreetingsAndDeletion)
{
    CarrierWindow w;
    Ulm::Communications::KrVvmHandler& vvm = *w.session->krVvmHandler(true);
    TestSupport::TempDir store{"tessel-greetings"};
    const QString folder = QString::fromStdString(store.str());
    ASSERT_TRUE(Ulm::Utils::AudioRecorder::writeToneWav(folder + "/custom.wav", 300));
    vvm.setServerGreeting(int(Greeting::Custom), folder, "custom.amr", 12);

    QSignalSpy customPath(w.window.get(), &QML::MainWindow::customVoicemailPathChanged);
    w.window->updateGreetingData(int(Greeting::PhoneNumber));
    w.window->updateGreetingData(int(Greeting::Unknown));
    EXPECT_EQ(customPath.count(), 0) << "other kinds change nothing";
    w.window->updateGreetingData(int(Greeting::Custom));
    EXPECT_EQ(w.window->customVoicemailPath(), folder + "/custom.wav") << "the playable copy";
    EXPECT_EQ(w.window->customVoicemailGreetingDuration(), 12);
    w.window->updateGreetingData(int(Greeting::Name));
    EXPECT_TRUE(w.window->voiceSignatureGreetingPath().isEmpty()) << "none stored";

    emit w.session->activeVoicemailGreetingChanged(vvm.getGreetingsDataForType(Greeting::Custom));
    EXPECT_TRUE(w.window->customVoicemail());
    vvm.deleteServerGreeting(Greeting::Custom);
    EXPECT_FALSE(w.window->customVoicemail());
    EXPECT_TRUE(w.window->customVoicemailPath().isEmpty());
    EXPECT_EQ(w.window->customVoicemailGreetingDuration(), 0);

    UiTest::LogCapture log;
    emit w.session->activeVoicemailGreetingChanged(nullptr);
    EXPECT_TRUE(log.contains(QtCriticalMsg, "Undefined greeting data"));
}

// ---- Meeting rooms

using Ulm::Data::Call::KrwMeetingInfo;
using Ulm::Setting::Settings;

// The timeline's meeting records as "type:slot:name", in the order they came.
QStringList meetingRecords(QML::MainWindow& window)
{
    QStringList out;
    for (KrwMeetingInfo* info :
         window.getTimelineModel()->findChildren<KrwMeetingInfo*>(QString(), Qt::FindDirectChildrenOnly))
        out << QStringLiteral("%1:%2:%3").arg(info->meetingType()).arg(info->customMeetingIndex()).arg(info->meetingName());
    return out;
}

// Names the custom slots (1 to 3) in the user's store; an empty name frees a slot.
void nameSlots(Ulm::Data::UserLocalDataDb* user, const QStringList& names)
{
    Settings::setKrwCustomMeeting1Name(names.value(0), user);
    Settings::setKrwCustomMeeting2Name(names.value(1), user);
    Settings::setKrwCustomMeeting3Name(names.value(2), user);
}

// At construction: one record per room and the empty custom entry for the first free slot.
TEST(MeetingRooms, RecordsAtConstruction)
{
    struct Case {
        QStringList names;
        QStringList records;
    };
    const Case cases[] = {
        {{}, {"0:0:", "2:0:", "3:1:"}},
        {{"Team"}, {"0:0:", "2:0:", "3:1:Team", "3:2:"}},
        {{"Team", "", "Board"}, {"0:0:", "2:0:", "3:1:Team", "3:3:Board", "3:2:"}},
        {{"Team", "Sales", "Board"}, {"0:0:", "2:0:", "3:1:Team", "3:2:Sales", "3:3:Board"}},
        {{"   ", "Sales"}, {"0:0:", "2:0:", "3:2:Sales", "3:1:"}},
    };
    for (const Case& c : cases) {
        UiTest::SessionWindow w([&](Ulm::Sessions::SessionManagerBase* session) {
            nameSlots(session->getUserLocalDataDb(), c.names);
            Settings::setKrwZoomConferencingUrl("https://zoom.example/j/1", session->getUserLocalDataDb());
        });
        EXPECT_EQ(meetingRecords(*w.window), c.records) << c.names.join(',').toStdString();
        EXPECT_EQ(w.window->zoomConferencingUrl(), "https://zoom.example/j/1");
        EXPECT_EQ(w.window->customConferencing2Name(), c.names.value(1));
    }
}

// Two custom rooms removed within the delay: both slots are announced once the delay has run
// from the second removal, then one empty entry follows; a cleared Confero room announces nothing.
TEST(MeetingRooms, RemovalsWithinTheDelayAnnounceEverySlot)
{
    UiTest::SessionWindow w([](Ulm::Sessions::SessionManagerBase* session) {
        nameSlots(session->getUserLocalDataDb(), {"Team", "Sales", "Board"});
    });
    Ulm::Models::Timeline& timeline = *w.window->getTimelineModel();
    Ulm::Data::UserLocalDataDb* user = w.session->getUserLocalDataDb();
    QSignalSpy deleted(w.window.get(), &QML::MainWindow::customMeetingDeleted);

    w.window->removedCustomConferencingDetail(-1);
    EXPECT_TRUE(w.window->pendingCustomMeetingDeletions().isEmpty());

    Settings::setKrwCustomMeeting1Name(QString(), user);
    w.window->removedCustomConferencingDetail(1);
    EXPECT_TRUE(w.window->customConferencing1Name().isEmpty()) << "re-read at once";
    QTest::qWait(400);
    Settings::setKrwCustomMeeting3Name(QString(), user);
    w.window->removedCustomConferencingDetail(3);
    EXPECT_EQ(w.window->pendingCustomMeetingDeletions(), (QList<int>{1, 3}));
    QTest::qWait(700);
    EXPECT_EQ(deleted.count(), 0) << "the delay started again at the second removal";
    ASSERT_TRUE(QTest::qWaitFor([&] { return deleted.count() == 2; }, 3000));
    EXPECT_EQ(deleted[0][0].toInt(), 1);
    EXPECT_EQ(deleted[1][0].toInt(), 3);
    EXPECT_EQ(timeline.calls().count("onCustomMeetingDeleted 1"), 1);
    EXPECT_EQ(timeline.calls().count("onCustomMeetingDeleted 3"), 1);
    EXPECT_EQ(meetingRecords(*w.window), (QStringList{"0:0:", "2:0:", "3:2:Sales", "3:1:"}))
        << "no removed room stays listed; the empty entry takes the first free slot";
    QTest::qWait(1200);
    EXPECT_EQ(deleted.count(), 2) << "announced once";
}

// A saved new room moves the empty entry to the next free slot; with all slots named none is made.
TEST(MeetingRooms, SavingAddsTheNextEmptyEntry)
{
    UiTest::SessionWindow w([](Ulm::Sessions::SessionManagerBase* session) {
        nameSlots(session->getUserLocalDataDb(), {"Team"});
    });
    Ulm::Data::UserLocalDataDb* user = w.session->getUserLocalDataDb();
    QSignalSpy saved(w.window.get(), &QML::MainWindow::customMeetingSaved);
    const int before = meetingRecords(*w.window).size();
    Settings::setKrwOrvaneConferoConferencingUrl("https://confero.example/r/7", user);
    w.window->savedCustomConferencingDetail(-1);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(meetingRecords(*w.window).size(), before) << "no record for a room that is no new custom room";
    EXPECT_EQ(w.window->orvaneConferoConferencingUrl(), "https://confero.example/r/7");

    Settings::setKrwCustomMeeting2Name("Sales", user);
    w.window->savedCustomConferencingDetail(2);
    EXPECT_EQ(meetingRecords(*w.window).mid(before), QStringList{"3:3:"});
    Settings::setKrwCustomMeeting3Name("Board", user);
    w.window->savedCustomConferencingDetail(3);
    EXPECT_EQ(meetingRecords(*w.window).size(), before + 1) << "all three slots named: no empty entry";
    EXPECT_EQ(saved.count(), 3);
}

// The meetings list's rows as "type:slot:name", in their order.
QStringList meetingRows(QML::MainWindow& window)
{
    QStringList out;
    QAbstractItemModel* list = window.meetingsFilter();
    for (int row = 0; list && row < list->rowCount(); ++row) {
        auto* meeting = qobject_cast<Ulm::Models::TimelineEntryMeetings*>(
            list->index(row, 0).data(Ulm::Models::Timeline::TimelineEntryRole).value<QObject*>());
        if (meeting)
            out << QStringLiteral("%1:%2:%3").arg(meeting->meetingType()).arg(meeting->customMeetingIndex()).arg(meeting->meetingName());
    }
    return out;
}

Ulm::Models::TimelineEntryMeetings* meetingRow(QML::MainWindow& window, int type, int slot)
{
    QAbstractItemModel* list = window.meetingsFilter();
    for (int row = 0; list && row < list->rowCount(); ++row) {
        auto* meeting = qobject_cast<Ulm::Models::TimelineEntryMeetings*>(
            list->index(row, 0).data(Ulm::Models::Timeline::TimelineEntryRole).value<QObject*>());
        if (meeting && meeting->meetingType() == type && meeting->customMeetingIndex() == slot)
            return meeting;
    }
    return nullptr;
}

// Each record is a row of the list (one "Add other" at a time); a room's saved details are the
// user's stored values, a deleted custom room frees its slot and leaves the list.
TEST(MeetingRooms, RowsFollowTheRecordsAndTheDetailsAreStored)
{
    UiTest::SessionWindow w([](Ulm::Sessions::SessionManagerBase* session) {
        nameSlots(session->getUserLocalDataDb(), {"Team"});
        Settings::setKrwCustomMeeting1Url("https://team.example.com/r", session->getUserLocalDataDb());
    });
    Ulm::Data::UserLocalDataDb* user = w.session->getUserLocalDataDb();
    EXPECT_EQ(meetingRows(*w.window), (QStringList{"0:-1:", "2:-1:", "3:1:Team", "3:2:"}));

    // The Confero room: URL and greeting stored, no name.
    Ulm::Models::TimelineEntryMeetings* confero = meetingRow(*w.window, 0, -1);
    ASSERT_TRUE(confero);
    confero->saveConferencingDetail("ignored", "Daily", "https://confero.example/r/7");
    w.window->savedCustomConferencingDetail(-1);
    EXPECT_EQ(Settings::getKrwOrvaneConferoConferencingUrl(user), "https://confero.example/r/7");
    EXPECT_EQ(Settings::getKrwOrvaneConferoConferencingGreeting(user), "Daily");
    EXPECT_TRUE(confero->meetingName().isEmpty());
    EXPECT_EQ(w.window->orvaneConferoConferencingUrl(), "https://confero.example/r/7");

    // A room added in the empty entry: stored in its slot with a time; the next slot's entry follows.
    Ulm::Models::TimelineEntryMeetings* added = meetingRow(*w.window, 3, 2);
    ASSERT_TRUE(added);
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    added->saveConferencingDetail("Sales", "Hi", "https://sales.example.com/r");
    w.window->savedCustomConferencingDetail(2);
    EXPECT_EQ(Settings::getKrwCustomMeeting2Name(user), "Sales");
    EXPECT_EQ(Settings::getKrwCustomMeeting2Url(user), "https://sales.example.com/r");
    EXPECT_EQ(Settings::getKrwCustomMeeting2Greeting(user), "Hi");
    EXPECT_GE(Settings::getKrwCustomMeeting2Timestamp(user), before);
    EXPECT_EQ(meetingRows(*w.window), (QStringList{"0:-1:", "2:-1:", "3:1:Team", "3:2:Sales", "3:3:"}));

    // The first custom room deleted: its slot is free and its row leaves; the one empty entry is
    // then the freed slot's.
    Ulm::Models::TimelineEntryMeetings* team = meetingRow(*w.window, 3, 1);
    ASSERT_TRUE(team);
    team->deleteConferencingDetail();
    w.window->removedCustomConferencingDetail(1);
    EXPECT_TRUE(Settings::getKrwCustomMeeting1Name(user).isEmpty());
    EXPECT_TRUE(Settings::getKrwCustomMeeting1Url(user).isEmpty());
    EXPECT_EQ(Settings::getKrwCustomMeeting1Timestamp(user), 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return meetingRows(*w.window) == QStringList{"0:-1:", "2:-1:", "3:2:Sales", "3:1:"}; }, 10000))
        << meetingRows(*w.window).join(',').toStdString();

    // Three rooms named: no "Add other" is left.
    meetingRow(*w.window, 3, 1)->saveConferencingDetail("Board", "", "https://board.example.com/r");
    w.window->savedCustomConferencingDetail(1);
    ASSERT_TRUE(meetingRow(*w.window, 3, 3));
    meetingRow(*w.window, 3, 3)->saveConferencingDetail("Help", "", "https://help.example.com/r");
    w.window->savedCustomConferencingDetail(3);
    EXPECT_EQ(meetingRows(*w.window), (QStringList{"0:-1:", "2:-1:", "3:1:Board", "3:2:Sales", "3:3:Help"}));

    // A record of a room already listed takes its row's place.
    auto* again = new KrwMeetingInfo;
    again->setMeetingType(2);
    again->setMeetingUrl("https://zoom.example/j/2");
    emit w.window->meetingInfoCreated(again);
    EXPECT_EQ(meetingRows(*w.window).count("2:-1:"), 1);
    ASSERT_TRUE(meetingRow(*w.window, 2, -1));
    EXPECT_EQ(meetingRow(*w.window, 2, -1)->meetingUrl(), "https://zoom.example/j/2");
}

// The first start stores the Confero and Zoom timestamps; a later start over the same user's
// stored data (a new client and session bound to the same files) keeps them.
// One start of the program for the user: the stored timestamps, "confero zoom".
QString startAndReadTimestamps(const QString& data, QStringList& failures)
{
    Settings::reset();
    Settings::setPath(1, data);
    Settings::setLoginUsername(QStringLiteral("2145550177"));
    std::unique_ptr<Ulm::Client> client(new Ulm::Client(nullptr, nullptr));
    client->setConfig(std::make_unique<Ulm::Configuration::Config>());
    Ulm::Sessions::SessionManagerBase* session = client->openSession(Ulm::Sessions::SessionParts());
    auto windows = std::make_unique<Utils::CommunicationsWindowManager>(session);
    auto factory = std::make_unique<Providers::Factory>(session, session->contactsManager(), windows.get(),
                                                        session->ftController());
    auto window = std::make_unique<QML::MainWindow>(client.get(), factory.get(), nullptr, windows.get(), nullptr,
                                                    false);
    const QList<KrwMeetingInfo*> records =
        window->getTimelineModel()->findChildren<KrwMeetingInfo*>(QString(), Qt::FindDirectChildrenOnly);
    UiTest::check(failures, records.size() == 3, QStringLiteral("%1 records").arg(records.size()));
    Ulm::Data::UserLocalDataDb* user = session->getUserLocalDataDb();
    const qint64 confero = Settings::getKrwOrvaneConferoTimestamp(user);
    const qint64 zoom = Settings::getKrwZoomTimestamp(user);
    UiTest::check(failures, records.size() >= 2 && records[0]->meetingTimestamp() == confero
                                && records[1]->meetingTimestamp() == zoom,
                  "the records carry the stored times");
    window.reset();
    factory.reset();
    windows.reset();
    client.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Settings::reset();
    return QStringLiteral("%1 %2").arg(confero).arg(zoom);
}

TEST(MeetingRooms, TimestampsAreStoredOnTheFirstStartOnly)
{
    TestSupport::TempDir data{"tessel-meetings"};
    QStringList failures;
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QString first = startAndReadTimestamps(QString::fromStdString(data.str()), failures);
    const QStringList parts = first.split(' ');
    ASSERT_EQ(parts.size(), 2);
    EXPECT_GE(parts[0].toLongLong(), before);
    EXPECT_GE(parts[1].toLongLong(), before);
    QTest::qWait(20); // a later start would store a later time
    const QString second = startAndReadTimestamps(QString::fromStdString(data.str()), failures);
    EXPECT_EQ(second, first);
    EXPECT_TRUE(failures.isEmpty()) << failures.join("; ").toStdString();
}

} // namespace
