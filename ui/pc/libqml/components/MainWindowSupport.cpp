// The main window's support tools: the log folder, mail to support, the troubleshooting period,
// a crash on request, the audio test and the audio levels.
#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/ApiProvider/Utils.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/KrwLog/KrwTroubleshootLogHandler.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/MediaFilePlayer.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/AudioRecorder.h"
#include "outside/ulm/Utils/Path.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QDateTime>
#include <QDesktopServices>
#include <QRegularExpression>
#include <QUrlQuery>

#include <limits>

namespace QML {
namespace {

enum UserKey { SpeakerVolume = 117, MicrophoneVolume = 118 };

// Pause between storing a new troubleshooting period and starting the handler.
const int kStartDelayMs = 100;
// Recording and playback get the same time, so a full recording can be heard to its end.
const int kTestCallRecordMs = 11000;
const int kTestCallPlaybackMs = 11000;
const int kPositionIntervalMs = 50;
const qint64 kMsPerMinute = 60000;
// A QTimer counts in int milliseconds; a longer wait is taken in steps of this size.
const qint64 kLongestTimerMs = std::numeric_limits<int>::max() / 2;

const QLatin1String kSupportBody("Please provide a short description of the issue");
const QLatin1String kSupportSubject("Customer feedback - (Linux)");

// One plain address: a local part and a domain of printable characters without blanks, and none
// of the characters that would begin a second address, a header or an escape in a mail URL.
bool isPlainAddress(const QString& address)
{
    // Compiled once, on the first call. Both sides of the '@' need at least one character, and
    // neither may hold another '@'.
    static const QRegularExpression pattern(
        QStringLiteral("^[^\\s@?&#%,;:<>\"'\\\\/()\\[\\]]+@[^\\s@?&#%,;:<>\"'\\\\/()\\[\\]]+$"));
    // The length is tested first, so an overlong text never reaches the pattern.
    return address.size() <= 254 && pattern.match(address).hasMatch();
}

void openUrl(const QUrl& url)
{
    qCDebug(appUi).noquote() << QStringLiteral("Opening email: ") + url.toString();
    if (!QDesktopServices::openUrl(url))
        qCCritical(appUi).noquote() << QStringLiteral("Failed to open url ") + url.toString();
}

} // namespace

// Three outcomes: a plain address gives a mailto URL to it, an empty or blank one gives a mailto
// URL without a recipient, which is still valid and opens an unaddressed mail, and everything else
// gives an invalid URL. Callers must test isValid() before opening the result.
QUrl MainWindow::mailUrl(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (!trimmed.isEmpty() && !isPlainAddress(trimmed))
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    // Decoded mode takes the text as literal characters, so nothing in it is read as a percent
    // escape.
    url.setPath(trimmed, QUrl::DecodedMode);
    return url;
}

void MainWindow::openLogFolder()
{
    const QString folder = Ulm::Utils::Path::writableDataPath() + QStringLiteral("/logs");
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        qCCritical(appUi).noquote() << QStringLiteral("Failed to open url ") + folder;
}

void MainWindow::sendLogsViaEmail()
{
    QUrl url = mailUrl(Ulm::Setting::Settings::KSupportEmailAddress);
    if (!url.isValid()) {
        qCWarning(appUi) << "sendLogsViaEmail: the configured support address is not one plain address";
        return;
    }
    // The query is added only after the address has passed, and carries body and subject as
    // separate items, so their blanks are escaped along with the rest of the URL.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("body"), kSupportBody);
    query.addQueryItem(QStringLiteral("subject"), kSupportSubject);
    url.setQuery(query);
    openUrl(url);
}

void MainWindow::sendEmail(QString emailID)
{
    const QUrl url = mailUrl(emailID);
    if (!url.isValid()) {
        qCWarning(appUi) << "sendEmail: not one plain address, nothing opened";
        return;
    }
    openUrl(url);
}

// Hides the question about continuing, stores the new period, and starts the handler and the
// countdown a moment later. Without a session or handler only the question is hidden; no period is
// stored and no countdown runs.
void MainWindow::startTroubleshooting(int durationInMins)
{
    m_ShowContinueTroubleShooting = false;
    emit showContinueTroubleShootingChanged();
    Ulm::KrwLog::KrwTroubleshootLogHandler* handler = m_Session ? m_Session->getKrwTroubleshootLogHandler() : nullptr;
    if (!handler)
        return;
    // Start and length must be stored before the countdown begins, because
    // startContinueTroubleshootTimer() takes no arguments and reads both back from the settings.
    Ulm::Setting::Settings::setTroubleshootStartTimestamp(QDateTime::currentMSecsSinceEpoch());
    Ulm::Setting::Settings::setTroubleShootingSessionTime(durationInMins);
    // The handler may be destroyed during the delay; the guarded pointer is then null and only the
    // countdown starts. With the window as context object, the whole step is dropped if the window
    // goes first.
    QPointer<Ulm::KrwLog::KrwTroubleshootLogHandler> guarded(handler);
    QTimer::singleShot(kStartDelayMs, this, [this, guarded] {
        if (guarded)
            guarded->startTroubleshoot();
        startContinueTroubleshootTimer();
    });
}

// Renews the period from now without touching the handler, which is neither started nor stopped
// here. The old countdown is replaced by the new one.
void MainWindow::continueTroubleshooting(int durationInMins)
{
    qCDebug(appUi) << "continueTroubleshooting: " << durationInMins;
    m_ShowContinueTroubleShooting = false;
    emit showContinueTroubleShootingChanged();
    Ulm::Setting::Settings::setTroubleshootStartTimestamp(QDateTime::currentMSecsSinceEpoch());
    Ulm::Setting::Settings::setTroubleShootingSessionTime(durationInMins);
    startContinueTroubleshootTimer();
}

// Counts down to the end of the stored period, measured against the clock rather than from the
// call, so it can be called at any time. With a start at 10:00 and 30 minutes, a call at 10:10
// waits 1200000 ms and one at 10:45 ends the period at once. If the clock has been set back to
// 9:00, the 90 minutes left are cut to 30.
void MainWindow::startContinueTroubleshootTimer()
{
    qCDebug(appUi) << "startContinueTroubleshootTimer: ";
    // Removes the earlier timer first, so that two countdowns never run side by side. That timer
    // may be the very one whose timeout led here, which is why it is deleted later and not at
    // once.
    stopContinueTroubleshootTimer();
    const qint64 start = Ulm::Setting::Settings::getTroubleshootStartTimestamp();
    const int minutes = Ulm::Setting::Settings::getTroubleShootingSessionTime();
    qCDebug(appUi) << "startContinueTroubleshootTimer troubleshootStartTime: " << start;
    qCDebug(appUi) << "startContinueTroubleshootTimer sessionTime: " << minutes;
    if (minutes <= 0)
        return;
    // Reckoned in 64 bits: 35792 minutes are already more milliseconds than an int can hold.
    const qint64 length = qint64(minutes) * kMsPerMinute;
    const qint64 end = start + length;
    qCDebug(appUi) << "startContinueTroubleshootTimer troubleshootEndTime: " << end;
    // A start stored in the future cannot make the period longer than its length; a period that
    // is already over ends now.
    const qint64 remaining = qBound<qint64>(0, end - QDateTime::currentMSecsSinceEpoch(), length);
    qCDebug(appUi) << "startContinueTroubleshootTimer for: " << remaining;
    if (remaining == 0) {
        continueTroubleshootTimerEnds();
        return;
    }
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    m_ShowContinueTroubleShootTimer = timer;
    if (remaining <= kLongestTimerMs) {
        timer->setInterval(static_cast<int>(remaining));
        // This connection is made by name at run time, so renaming the slot would still compile
        // and fail only here. The returned connection is tested for that reason.
        if (!connect(timer, SIGNAL(timeout()), this, SLOT(continueTroubleshootTimerEnds())))
            Ulm::checkFailed(false, "QObject::connect( (m_ShowContinueTroubleShootTimer), (\"2\"\"timeout()\"), this, "
                                    "(\"1\"\"continueTroubleshootTimerEnds()\") )");
    } else {
        // Longer than one timer can wait: wait a step, then measure again from the stored values.
        timer->setInterval(static_cast<int>(kLongestTimerMs));
        // One step is about 12.4 days. A period of 30 days waits two full steps and then the
        // remaining 5.1 days, which fit the branch above.
        ULM_CONNECT(timer, &QTimer::timeout, this, &MainWindow::startContinueTroubleshootTimer);
    }
    timer->start();
}

// Ends the countdown without raising the question about continuing; the flag keeps its value.
// Calling it with no timer running does no harm.
void MainWindow::stopContinueTroubleshootTimer()
{
    qCDebug(appUi) << "stopContinueTroubleshootTimer: ";
    if (m_ShowContinueTroubleShootTimer) {
        m_ShowContinueTroubleShootTimer->stop();
        m_ShowContinueTroubleShootTimer->deleteLater();
    }
    m_ShowContinueTroubleShootTimer.clear();
}

// Reached from the timer's timeout, or directly when the period was over before a timer was made,
// so the timer may be null. If it is the sender it must outlive this call, hence the deferred
// deletion. The flag then tells the view to ask about continuing.
void MainWindow::continueTroubleshootTimerEnds()
{
    qCDebug(appUi) << "continueTroubleshootTimerEnds: ";
    if (m_ShowContinueTroubleShootTimer) {
        m_ShowContinueTroubleShootTimer->stop();
        m_ShowContinueTroubleShootTimer->deleteLater();
    }
    m_ShowContinueTroubleShootTimer.clear();
    m_ShowContinueTroubleShooting = true;
    emit showContinueTroubleShootingChanged();
}

int MainWindow::troubleshootingSessionTime()
{
    return Ulm::Setting::Settings::getTroubleShootingSessionTime();
}

// The countdown is removed before the handler is looked up, so it ends even when there is no
// session any more.
void MainWindow::stopTroubleshooting()
{
    if (m_ShowContinueTroubleShootTimer) {
        m_ShowContinueTroubleShootTimer->stop();
        m_ShowContinueTroubleShootTimer->deleteLater();
    }
    m_ShowContinueTroubleShootTimer.clear();
    if (Ulm::KrwLog::KrwTroubleshootLogHandler* handler = m_Session ? m_Session->getKrwTroubleshootLogHandler() : nullptr)
        handler->stopTroubleshoot();
}

void MainWindow::sendTroubleshootingLogs()
{
    qCDebug(appUi) << "sendTroubleshootingLogs";
    // With no session, or none that has a handler, the request leaves just its log line and the
    // caller is not told.
    if (Ulm::KrwLog::KrwTroubleshootLogHandler* handler = m_Session ? m_Session->getKrwTroubleshootLogHandler() : nullptr)
        handler->startUploadingLog();
}

void MainWindow::deleteTroubleshootingLogs()
{
    qCDebug(appUi) << "deleteTroubleshootingLogs";
    if (Ulm::KrwLog::KrwTroubleshootLogHandler* handler = m_Session ? m_Session->getKrwTroubleshootLogHandler() : nullptr)
        handler->cancelAndDeleteLogs();
}

void MainWindow::triggerNativeCrash()
{
    qCDebug(appUi) << "Trigger crash";
    // A real fault, so that it takes the crash reporter's path: a volatile write through a
    // pointer the compiler cannot see is null, so neither may be left out.
    volatile int* volatile address = nullptr;
    *address = 0x7e55e1;
}

// Begins the audio test, whose status then moves by timers: 1 while recording, 2 after 11 seconds
// when stopTestCall() starts the playback, and 0 another 11 seconds later in testCallFinished().
// cancelTestCall() sets 3 instead.
void MainWindow::initiateTestCall()
{
    m_TestCallStatus = 1;
    emit testCallStatusChanged();
    qCDebug(appUi) << "initiateTestCall:";
    qCDebug(appUi) << "Showing the Widget:";
    m_TestCallFilePath = Ulm::ApiProvider::Utils::getTestCallFilePath();
    // An earlier test's recorder, timers and player go; only this test's timer ends the recording.
    if (m_TestCallTimer)
        m_TestCallTimer->deleteLater();
    if (m_TestCallPlaybackTimer)
        m_TestCallPlaybackTimer->deleteLater();
    if (m_TestCallPlayer) {
        m_TestCallPlayer->stop();
        m_TestCallPlayer->deleteLater();
    }
    m_AudioRecorder.reset(new Ulm::Utils::AudioRecorder(nullptr));
    qCDebug(appUi) << m_AudioRecorder->getAudioInputs();
    m_AudioRecorder->setPath(m_TestCallFilePath);
    m_AudioRecorder->start();
    auto* timer = new QTimer(this);
    timer->setInterval(kTestCallRecordMs);
    timer->setSingleShot(true);
    m_TestCallTimer = timer;
    if (!connect(timer, SIGNAL(timeout()), this, SLOT(stopTestCall())))
        Ulm::checkFailed(false,
                         "QObject::connect( (m_TestCallTimer), (\"2\"\"timeout()\"), this, (\"1\"\"stopTestCall()\") )");
    timer->start();
}

void MainWindow::stopTestCall()
{
    // Only a running recording may go on to playback. A timeout arriving after a cancel finds
    // status 3, and a second call finds 2, so neither starts another player.
    if (m_TestCallStatus != 1)
        return;
    if (m_AudioRecorder)
        m_AudioRecorder->stop();
    m_TestCallStatus = 2;
    emit testCallStatusChanged();
    auto* player = new Ulm::MediaEngine::MediaFilePlayer(this);
    m_TestCallPlayer = player;
    // A position every 50 ms, about 20 a second, keeps a progress display moving smoothly.
    player->setNotifyInterval(kPositionIntervalMs);
    // The recorder was given the path without an extension, while the recording is read back with
    // ".wav" added.
    player->setFile(m_TestCallFilePath + QStringLiteral(".wav"));
    ULM_CONNECT(player, &Ulm::MediaEngine::MediaFilePlayer::positionChanged, this, &MainWindow::updateMediaPosition);
    player->play();
    // The playback is ended by this timer and not by the player reaching the end of the file, so a
    // short or unreadable recording still brings the status back to 0.
    auto* finish = new QTimer(this);
    finish->setSingleShot(true);
    finish->setInterval(kTestCallPlaybackMs);
    m_TestCallPlaybackTimer = finish;
    ULM_CONNECT(finish, &QTimer::timeout, this, &MainWindow::testCallFinished);
    finish->start();
}

// The player is stopped before the test folder is cleared, so that the recording is not removed
// while it is being played.
void MainWindow::testCallFinished()
{
    if (m_TestCallPlaybackTimer)
        m_TestCallPlaybackTimer->deleteLater();
    if (m_TestCallPlayer) {
        m_TestCallPlayer->stop();
        m_TestCallPlayer->deleteLater();
    }
    m_TestCallStatus = 0;
    emit testCallStatusChanged();
    Ulm::ApiProvider::Utils::clearTestCallFolder();
}

void MainWindow::cancelTestCall()
{
    if (m_AudioRecorder)
        m_AudioRecorder->stop();
    m_TestCallStatus = 3;
    emit testCallStatusChanged();
    // Without its timer the recording can no longer run on into stopTestCall(), and the recorder
    // can be let go below.
    if (m_TestCallTimer) {
        m_TestCallTimer->stop();
        m_TestCallTimer->deleteLater();
    }
    m_TestCallTimer.clear();
    m_AudioRecorder.reset();
}

void MainWindow::updateMediaPosition(qint64 position)
{
    // Clamped before narrowing: a negative position becomes 0, and one beyond about 24.8 days
    // stays at the largest int and does not wrap round.
    m_UpdatePosition = static_cast<int>(qBound<qint64>(0, position, std::numeric_limits<int>::max()));
    emit updatePositionChanged();
}

// The volume is brought into 0 to 100, so 130 becomes 100 and -5 becomes 0. It is stored before
// the session is looked at, so the choice is kept even when there is nothing to apply it to.
void MainWindow::setSpeakerVolume(int volume)
{
    volume = qBound(0, volume, 100);
    m_SpeakerVolume = volume;
    setUserSetting(SpeakerVolume, volume);
    Ulm::Controllers::CallController* calls = m_Session ? m_Session->callController() : nullptr;
    if (!calls)
        return;
    // During a call the volume goes to that call; otherwise it goes to the audio handler's output,
    // if there is one.
    if (calls->hasCurrentCall())
        calls->setCurrentCallSpeakerVolume(volume);
    else if (Ulm::MediaEngine::IMediaHandlerAudio* audio = calls->GetMediaHandlerAudio())
        audio->setOutputVolume(volume);
}

// Clamps and stores like the speaker volume, but hands the value to the audio handler whether or
// not a call is running.
void MainWindow::setMicrophoneVolume(int volume)
{
    volume = qBound(0, volume, 100);
    m_MicrophoneVolume = volume;
    setUserSetting(MicrophoneVolume, volume);
    Ulm::Controllers::CallController* calls = m_Session ? m_Session->callController() : nullptr;
    if (Ulm::MediaEngine::IMediaHandlerAudio* audio = calls ? calls->GetMediaHandlerAudio() : nullptr)
        audio->setInputVolume(volume);
}

} // namespace QML
