// The carrier's services on the main window: call forwarding, the voicemail greetings and the
// user's meeting rooms.
#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/ApiProvider/Utils.h"
#include "outside/ulm/Communications/KrVvmHandler.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/MediaFilePlayer.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Data/TimeLineInfo.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Setting/UserSettings.h"

#include <QDateTime>
#include <QMetaMethod>
#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QUrl>

#include "outside/ulm/Utils/AudioRecorder.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <limits>

namespace QML {
namespace {

using ForwardType = Ulm::Services::CallSettingsObject::Type;

// The user keys of the server's forwarding state.
enum ForwardingKey {
    ForwardAllOn = 85,
    ForwardBusyOn = 86,
    ForwardNoAnswerOn = 87,
    ForwardRings = 88,
    ForwardAllNumber = 89,
    ForwardBusyNumber = 90,
    ForwardNoAnswerNumber = 91,
};

// A forwarding kind by the core's name, or its number when the core has no name for it.
QString forwardTypeName(int type)
{
    const char* key = QMetaEnum::fromType<ForwardType>().valueToKey(type);
    return key ? QString::fromLatin1(key) : QString::number(type);
}

bool isForwardKind(int type)
{
    return type == ForwardType::ForwardAlways || type == ForwardType::ForwardBusy
           || type == ForwardType::ForwardNoAnswer;
}

QString onOff(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

using GreetingType = KorvelVisualVoicemail::Enums::GreetingType;

const int kGreetingPlaybackMs = 31000;
const int kGreetingPositionIntervalMs = 50;

// A local path from what the views hand over: a plain path or a file URL; empty for a URL of any
// other scheme, which the greeting dialog never plays nor saves.
QString localGreetingPath(const QString& path)
{
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(path).toLocalFile();
    const QUrl url(path);
    if (url.scheme().size() > 1) // not a drive letter
        return QString();
    return path;
}

// True when the file lies directly in the folder of recorded greetings.
bool inGreetingFolder(const QString& path)
{
    const QFileInfo file(path);
    return !path.isEmpty() && !file.isSymLink()
           && QDir::cleanPath(file.absolutePath())
                  == QDir::cleanPath(QDir(Ulm::ApiProvider::Utils::voicemailGreetingFolder()).absolutePath());
}

} // namespace

void MainWindow::loadCallForwardingSettings()
{
    Ulm::Setting::UserSettings settings(userData());
    m_IsForwardAllCalls = settings.value(ForwardAllOn, false).toBool();
    m_ForwardAllCallsNumber = settings.value(ForwardAllNumber, QString()).toString();
    m_IsForwardWhenBusy = settings.value(ForwardBusyOn, false).toBool();
    m_ForwardWhenBusyNumber = settings.value(ForwardBusyNumber, QString()).toString();
    m_IsForwardCallsAfter = settings.value(ForwardNoAnswerOn, false).toBool();
    m_ForwardCallsAfterNumber = settings.value(ForwardNoAnswerNumber, QString()).toString();
    m_NumberOfRings = settings.value(ForwardRings, 0).toInt();
    qCInfo(appUi).noquote() << QStringLiteral("Always: ") + onOff(m_IsForwardAllCalls) + QStringLiteral(" number=")
                                   + m_ForwardAllCallsNumber + QStringLiteral(", Busy: ") + onOff(m_IsForwardWhenBusy)
                                   + QStringLiteral(" number=") + m_ForwardWhenBusyNumber
                                   + QStringLiteral(", NoAnswer: ") + onOff(m_IsForwardCallsAfter)
                                   + QStringLiteral(" number=") + m_ForwardCallsAfterNumber
                                   + QStringLiteral(" rings=") + QString::number(m_NumberOfRings);
    emit callForwardingStatusChanged();
}

void MainWindow::saveCallForwarding(bool forwardAllCalls, QString forwardAllCallsNumber, bool forwardWhenBusy,
                                    QString forwardWhenBusyNumber, bool forwardCallsAfter,
                                    QString forwardCallsAfterNumber, int numberOfRings)
{
    qCInfo(appUi).noquote() << QStringLiteral("Always: ") + onOff(forwardAllCalls) + QLatin1Char(' ')
                                   + forwardAllCallsNumber;
    qCInfo(appUi).noquote() << QStringLiteral("Busy: ") + onOff(forwardWhenBusy) + QLatin1Char(' ')
                                   + forwardWhenBusyNumber;
    qCInfo(appUi).noquote() << QStringLiteral("NoAnswer: ") + onOff(forwardCallsAfter) + QLatin1Char(' ')
                                   + forwardCallsAfterNumber + QStringLiteral(", rings:")
                                   + QString::number(numberOfRings);
    Ulm::Controllers::CallSettingsHandler* handler = m_Session ? m_Session->getCallSettingsHandler() : nullptr;
    if (!handler)
        return;

    bool sent = false;
    auto send = [&](ForwardType type, bool active, const QString& number, int rings) {
        handler->saveCallForward(type, active, number, rings);
        sent = true;
    };
    // The server keeps one kind on: another kind that is on goes off first, and the requested
    // kind goes on once the server has confirmed that.
    if (forwardAllCalls) {
        if (m_IsForwardWhenBusy) {
            send(ForwardType::ForwardBusy, false, forwardWhenBusyNumber, 0);
            m_ExpectedCallForwardType = ForwardType::ForwardBusy;
        } else if (m_IsForwardCallsAfter) {
            send(ForwardType::ForwardNoAnswer, false, forwardCallsAfterNumber, numberOfRings);
            m_ExpectedCallForwardType = ForwardType::ForwardNoAnswer;
        } else {
            send(ForwardType::ForwardAlways, true, forwardAllCallsNumber, 0);
            m_ExpectedCallForwardType = 0;
        }
    } else if (forwardWhenBusy) {
        if (m_IsForwardAllCalls) {
            send(ForwardType::ForwardAlways, false, forwardAllCallsNumber, 0);
            m_ExpectedCallForwardType = ForwardType::ForwardAlways;
        } else if (m_IsForwardCallsAfter) {
            send(ForwardType::ForwardNoAnswer, false, forwardCallsAfterNumber, numberOfRings);
            m_ExpectedCallForwardType = ForwardType::ForwardNoAnswer;
        } else {
            send(ForwardType::ForwardBusy, true, forwardWhenBusyNumber, 0);
            m_ExpectedCallForwardType = 0;
        }
    } else if (forwardCallsAfter) {
        if (m_IsForwardAllCalls) {
            send(ForwardType::ForwardAlways, false, forwardAllCallsNumber, 0);
            m_ExpectedCallForwardType = ForwardType::ForwardAlways;
        } else if (m_IsForwardWhenBusy) {
            send(ForwardType::ForwardBusy, false, forwardWhenBusyNumber, 0);
            m_ExpectedCallForwardType = ForwardType::ForwardBusy;
        } else {
            send(ForwardType::ForwardNoAnswer, true, forwardCallsAfterNumber, numberOfRings);
            m_ExpectedCallForwardType = 0;
        }
    } else {
        m_ExpectedCallForwardType = 0;
        if (m_IsForwardAllCalls)
            send(ForwardType::ForwardAlways, false, forwardAllCallsNumber, 0);
        else if (m_IsForwardWhenBusy)
            send(ForwardType::ForwardBusy, false, forwardWhenBusyNumber, 0);
        else if (m_IsForwardCallsAfter)
            send(ForwardType::ForwardNoAnswer, false, forwardCallsAfterNumber, numberOfRings);
    }
    if (sent) {
        m_CallForwardRequestPending = true;
        m_CallForwarding = true;
    }

    m_IsForwardAllCalls = forwardAllCalls;
    m_ForwardAllCallsNumber = forwardAllCallsNumber;
    m_IsForwardWhenBusy = forwardWhenBusy;
    m_ForwardWhenBusyNumber = forwardWhenBusyNumber;
    m_IsForwardCallsAfter = forwardCallsAfter;
    m_ForwardCallsAfterNumber = forwardCallsAfterNumber;
    m_NumberOfRings = numberOfRings;
    emit callForwardingChanged();
    emit callForwardingStatusChanged();
}

void MainWindow::triggerNextCallForwarding(Ulm::Services::CallSettingsObject::Type type, bool active)
{
    if (m_CallForwarding) {
        m_ReceivedCallForwardType = type;
        triggerNextCallForwardingDelay();
        return;
    }
    // A change made elsewhere.
    loadCallForwardingSettings();
    emit callForwardingChanged();
}

void MainWindow::triggerNextCallForwardingDelay()
{
    qCInfo(appUi).noquote() << QStringLiteral("Expecting:") + forwardTypeName(m_ExpectedCallForwardType)
                                   + QStringLiteral(" and got:") + forwardTypeName(m_ReceivedCallForwardType);
    // A reply for a kind the window never asks about answers none of its requests.
    if (!isForwardKind(m_ReceivedCallForwardType)) {
        emit callForwardingChanged();
        return;
    }
    const bool wasPending = m_CallForwardRequestPending;
    m_CallForwardRequestPending = false;

    if (m_ExpectedCallForwardType != 0 && m_ExpectedCallForwardType == m_ReceivedCallForwardType) {
        qCInfo(appUi) << "triggerNextCallForwarding matched";
        Ulm::Controllers::CallSettingsHandler* handler = m_Session ? m_Session->getCallSettingsHandler() : nullptr;
        if (handler) {
            bool sent = true;
            if (m_IsForwardAllCalls)
                handler->saveCallForward(ForwardType::ForwardAlways, true, m_ForwardAllCallsNumber, 0);
            else if (m_IsForwardWhenBusy)
                handler->saveCallForward(ForwardType::ForwardBusy, true, m_ForwardWhenBusyNumber, 0);
            else if (m_IsForwardCallsAfter)
                handler->saveCallForward(ForwardType::ForwardNoAnswer, true, m_ForwardCallsAfterNumber,
                                         m_NumberOfRings);
            else
                sent = false;
            if (sent)
                m_CallForwardRequestPending = true;
        }
        m_ExpectedCallForwardType = 0;
        emit callForwardingChanged();
        return;
    }

    bool error = false;
    if (m_ExpectedCallForwardType == 0) {
        // The last request of the chain is answered: what the server stored is what counts.
        const bool requestedAll = m_IsForwardAllCalls;
        const bool requestedBusy = m_IsForwardWhenBusy;
        const bool requestedAfter = m_IsForwardCallsAfter;
        loadCallForwardingSettings();
        m_CallForwarding = false;
        if (requestedAll != m_IsForwardAllCalls || requestedBusy != m_IsForwardWhenBusy
            || requestedAfter != m_IsForwardCallsAfter) {
            qCWarning(appUi) << "No CallForward changed";
            error = true;
        }
        m_ExpectedCallForwardType = 0;
    }
    emit callForwardingChanged();
    if (error && wasPending)
        showErrorCodeDialog(QStringLiteral("-10001"));
}

void MainWindow::callForwardingFailed()
{
    if (!m_CallForwardRequestPending)
        return;
    m_CallForwardRequestPending = false;
    m_CallForwarding = false;
    m_ExpectedCallForwardType = 0;
    loadCallForwardingSettings();
    emit callForwardingChanged();
    showErrorCodeDialog(QStringLiteral("-1002"));
}

// ---- Voicemail greetings

void MainWindow::updateGreetingData(int type)
{
    if (type != int(GreetingType::Name) && type != int(GreetingType::Custom))
        return;
    Ulm::Communications::KrVvmHandler* handler = m_Session ? m_Session->krVvmHandler(true) : nullptr;
    Ulm::Communications::GreetingsData* greeting =
        handler ? handler->getGreetingsDataForType(GreetingType(type)) : nullptr;
    QString path;
    int duration = 0;
    if (greeting) {
        path = handler->getWavFromAMR(greeting->folder() + QDir::separator() + greeting->fileName());
        duration = greeting->duration();
        if (type == int(GreetingType::Name))
            qCDebug(appUi).noquote() << QStringLiteral("** VGreetings: File : ") + path;
    }
    if (type == int(GreetingType::Name)) {
        m_VoiceSignatureGreetingPath = path;
        m_VoiceSignatureGreetingDuration = duration;
        emit voiceSignatureGreetingPathChanged();
        emit voiceSignatureGreetingDurationChanged();
    } else {
        m_CustomVoicemailPath = path;
        m_CustomVoicemailGreetingDuration = duration;
        emit customVoicemailPathChanged();
        emit customVoicemailGreetingDurationChanged();
    }
}

void MainWindow::recordVoicemailGreeting(int recordingLimitSec)
{
    m_RecordGreetingStatus = 1;
    emit recordGreetingStatusChanged();
    // An earlier recording that was never stopped ends here; its timer goes with it.
    if (m_GreetingRecorder)
        m_GreetingRecorder->stop();
    if (m_GreetingRecorderTimer)
        m_GreetingRecorderTimer->deleteLater();
    m_GreetingFilePath = Ulm::ApiProvider::Utils::getVoicemailGreetingFilePath();
    m_GreetingRecorder.reset(new Ulm::Utils::AudioRecorder(nullptr));
    qCDebug(appUi) << m_GreetingRecorder->getAudioInputs();
    m_GreetingRecorder->setPath(m_GreetingFilePath);
    m_GreetingRecorder->start();
    m_GreetingFilePath += QStringLiteral(".wav");

    const int limit = qBound(0, recordingLimitSec, kLongestGreetingSec);
    if (limit != recordingLimitSec)
        qCWarning(appUi) << "recordVoicemailGreeting: limit" << recordingLimitSec << "taken as" << limit;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(limit * 1000 + 500);
    m_GreetingRecorderTimer = timer;
    if (!connect(timer, SIGNAL(timeout()), this, SLOT(stopVoicemailGreetingRecording())))
        Ulm::checkFailed(false, "QObject::connect( (m_GreetingRecorderTimer), (\"2\"\"timeout()\"), this, "
                                "(\"1\"\"stopVoicemailGreetingRecording()\") )");
    timer->start();
}

void MainWindow::stopVoicemailGreetingRecording()
{
    qCDebug(appUi) << "stopVoicemailGreetingRecording m_RecordGreetingStatus: " << m_RecordGreetingStatus;
    if (m_RecordGreetingStatus != 1)
        return;
    if (m_GreetingRecorder) {
        m_GreetingRecorder->stop();
        m_GreetingRecorder.reset();
    }
    m_RecordGreetingStatus = 2;
    emit recordGreetingStatusChanged();
    emit greetingFilePathChanged();
}

void MainWindow::stopRecordingVoicemailGreeting()
{
    if (m_RecordGreetingStatus != 1)
        return;
    stopVoicemailGreetingRecording();
    if (m_GreetingRecorderTimer) {
        m_GreetingRecorderTimer->stop();
        m_GreetingRecorderTimer->deleteLater();
    }
    m_GreetingRecorderTimer.clear();
}

void MainWindow::cancelVoicemailGreeting()
{
    if (m_GreetingRecorder) {
        m_GreetingRecorder->stop();
        m_GreetingRecorder.reset();
    }
    m_RecordGreetingStatus = -1;
    emit recordGreetingStatusChanged();
    Ulm::ApiProvider::Utils::removeVoicemailGreetingFile(m_GreetingFilePath);
    m_GreetingFilePath.clear();
    emit greetingFilePathChanged();
    if (m_GreetingRecorderTimer) {
        m_GreetingRecorderTimer->stop();
        m_GreetingRecorderTimer->deleteLater();
    }
    m_GreetingRecorderTimer.clear();
}

void MainWindow::deleteGreetingPlayer()
{
    // Later, since a view may ask for this while the player's own signal is delivered.
    if (m_GreetingPlayer) {
        m_GreetingPlayer->stop();
        m_GreetingPlayer->disconnect(this);
        m_GreetingPlayer->deleteLater();
    }
    m_GreetingPlayer.clear();
    if (m_GreetingPlaybackTimer) {
        m_GreetingPlaybackTimer->stop();
        m_GreetingPlaybackTimer->deleteLater();
    }
    m_GreetingPlaybackTimer.clear();
}

void MainWindow::cancelledVoicemailGreeting()
{
    qCDebug(appUi) << "cancelledVoicemailGreeting";
    deleteGreetingPlayer();
    Ulm::ApiProvider::Utils::removeVoicemailGreetingFile(m_GreetingFilePath);
    m_RecordGreetingStatus = -1;
    emit recordGreetingStatusChanged();
    m_GreetingFilePath.clear();
    emit greetingFilePathChanged();
}

void MainWindow::playVoicemailGreeting(QString filePath)
{
    qCDebug(appUi).noquote() << QStringLiteral("playVoicemailGreeting: ") + filePath;
    const QString local = localGreetingPath(filePath);
    if (local.isEmpty()) {
        qCWarning(appUi) << "playVoicemailGreeting: not a local file, nothing played";
        return;
    }
    m_RecordGreetingStatus = 3;
    emit recordGreetingStatusChanged();
    // One playback at a time: the previous player stops and goes, and its timer with it.
    deleteGreetingPlayer();
    auto* player = new Ulm::MediaEngine::MediaFilePlayer(this);
    m_GreetingPlayer = player;
    player->setNotifyInterval(kGreetingPositionIntervalMs);
    player->setFile(local);
    player->play();
    ULM_CONNECT(player, &Ulm::MediaEngine::MediaFilePlayer::positionChanged, this,
                &MainWindow::updateVoicemailMediaPosition);
    // The end of the playback's status is this timer's alone, not the player's.
    auto* finish = new QTimer(this);
    finish->setSingleShot(true);
    finish->setInterval(kGreetingPlaybackMs);
    m_GreetingPlaybackTimer = finish;
    ULM_CONNECT(finish, &QTimer::timeout, this, &MainWindow::voicemailGreetingPlayingFinished);
    finish->start();
}

// Not used by the views: a stopped playback leaves the recording ready to play again.
void MainWindow::stopPlayingVoicemailGreeting()
{
    if (!m_GreetingPlayer)
        return;
    deleteGreetingPlayer();
    if (m_RecordGreetingStatus == 3) {
        m_RecordGreetingStatus = 2;
        emit recordGreetingStatusChanged();
    }
}

void MainWindow::updateVoicemailMediaPosition(qint64 value)
{
    m_UpdateGreetingPosition = static_cast<int>(qBound<qint64>(0, value, std::numeric_limits<int>::max()));
    qCDebug(appUi) << "updateVoicemailMediaPosition: " << value;
    emit updateGreetingPositionChanged();
}

void MainWindow::voicemailGreetingPlayingFinished()
{
    qCDebug(appUi) << "voicemailGreetingPlayingFinished: ";
    if (m_RecordGreetingStatus != 3)
        return;
    m_RecordGreetingStatus = 2;
    emit recordGreetingStatusChanged();
}

void MainWindow::voicemailGreetingCompleted()
{
    deleteGreetingPlayer();
    m_RecordGreetingStatus = -1;
    emit recordGreetingStatusChanged();
    m_GreetingFilePath.clear();
    emit greetingFilePathChanged();
}

void MainWindow::saveVoicemailSettings(int greetingType, QString greetingPath, int greetingDuration,
                                       bool newRecording)
{
    qCDebug(appUi).noquote() << QStringLiteral("saveVoicemailSettings greetingType: ") + QString::number(greetingType)
                                    + QStringLiteral(" greetingPath: ") + greetingPath
                                    + QStringLiteral(" greetingDuration: ") + QString::number(greetingDuration);
    Ulm::Communications::KrVvmHandler* handler = m_Session ? m_Session->krVvmHandler(true) : nullptr;
    if (!handler)
        return;
    // Only a file goes to the server, and a new recording only from the greetings folder.
    const QString path = greetingPath.isEmpty() ? QString() : localGreetingPath(greetingPath);
    if ((!greetingPath.isEmpty() && path.isEmpty()) || (newRecording && !path.isEmpty() && !inGreetingFolder(path))) {
        qCWarning(appUi) << "saveVoicemailSettings: greeting path refused";
        return;
    }
    m_IsSavingVoicemailSetting = true;
    emit savingVoicemailSettingChanged();
    auto* greeting = new Ulm::Communications::GreetingsData(greetingType);
    greeting->setDuration(greetingDuration);
    if (!path.isEmpty()) {
        const QFileInfo file(path);
        greeting->setFileName(file.fileName());
        greeting->setFolder(file.path());
    }
    greeting->setNewRecording(newRecording);
    handler->setActiveGreeting(greeting);
}

void MainWindow::onActiveVoicemailGreetingChanged(Ulm::Communications::GreetingsData* greeting)
{
    qCInfo(appUi) << "";
    if (!greeting) {
        qCCritical(appUi) << "Undefined greeting data";
        return;
    }
    Ulm::Communications::KrVvmHandler* handler = m_Session ? m_Session->krVvmHandler(true) : nullptr;
    if (!handler) {
        qCCritical(appUi) << "No session handler or VVM handler";
        return;
    }
    QString path;
    if (!greeting->folder().isEmpty() && !greeting->fileName().isEmpty())
        path = handler->getWavFromAMR(greeting->folder() + QLatin1Char('/') + greeting->fileName());
    const int kind = greeting->kind();
    m_VoicemailWithNumber = kind == int(GreetingType::PhoneNumber);
    m_VoicemailWithNameVoiceSignature = kind == int(GreetingType::Name);
    m_VoiceSignatureGreetingPath = kind == int(GreetingType::Name) ? path : QString();
    m_VoiceSignatureGreetingDuration = kind == int(GreetingType::Name) ? greeting->duration() : 0;
    m_CustomVoicemail = kind == int(GreetingType::Custom);
    m_CustomVoicemailPath = kind == int(GreetingType::Custom) ? path : QString();
    m_CustomVoicemailGreetingDuration = kind == int(GreetingType::Custom) ? greeting->duration() : 0;
    emit voicemailWithNumberChanged();
    emit voicemailWithNameVoiceSignatureChanged();
    emit voiceSignatureGreetingPathChanged();
    emit voiceSignatureGreetingDurationChanged();
    emit customVoicemailChanged();
    emit customVoicemailPathChanged();
    emit customVoicemailGreetingDurationChanged();
    m_IsSavingVoicemailSetting = false;
    emit savingVoicemailSettingChanged();
    Ulm::ApiProvider::Utils::clearTestCallFolder();
}

void MainWindow::onSavingVoicemailSettingFailed()
{
    qCInfo(appUi) << "";
    m_IsSavingVoicemailSetting = false;
    emit savingVoicemailSettingChanged();
    showErrorCodeDialog(QStringLiteral("-10001"));
}

void MainWindow::onVVMGreetingDeleted(KorvelVisualVoicemail::Enums::GreetingType type)
{
    if (type == GreetingType::Name) {
        m_VoicemailWithNameVoiceSignature = false;
        emit voicemailWithNameVoiceSignatureChanged();
        m_VoiceSignatureGreetingPath.clear();
        emit voiceSignatureGreetingPathChanged();
        m_VoiceSignatureGreetingDuration = 0;
        emit voiceSignatureGreetingDurationChanged();
        qCDebug(appUi) << "** Greeting Voice Type deleted";
    } else if (type == GreetingType::Custom) {
        m_CustomVoicemailPath.clear();
        emit customVoicemailPathChanged();
        m_CustomVoicemailGreetingDuration = 0;
        emit customVoicemailGreetingDurationChanged();
        m_CustomVoicemail = false;
        emit customVoicemailChanged();
        qCDebug(appUi) << "** Greeting Custom Type deleted";
    }
}

// ---- Meeting rooms

namespace {

using Ulm::Setting::Settings;
using Ulm::Data::Call::KrwMeetingInfo;

const int kConferoMeeting = 0;
const int kZoomMeeting = 2;
const int kCustomMeeting = 3;

struct CustomSlot {
    QString name, url, greeting;
    qint64 timestamp;
};

CustomSlot customSlot(int index, Ulm::Data::UserLocalDataDb* user)
{
    switch (index) {
    case 1:
        return {Settings::getKrwCustomMeeting1Name(user), Settings::getKrwCustomMeeting1Url(user),
                Settings::getKrwCustomMeeting1Greeting(user), Settings::getKrwCustomMeeting1Timestamp(user)};
    case 2:
        return {Settings::getKrwCustomMeeting2Name(user), Settings::getKrwCustomMeeting2Url(user),
                Settings::getKrwCustomMeeting2Greeting(user), Settings::getKrwCustomMeeting2Timestamp(user)};
    default:
        return {Settings::getKrwCustomMeeting3Name(user), Settings::getKrwCustomMeeting3Url(user),
                Settings::getKrwCustomMeeting3Greeting(user), Settings::getKrwCustomMeeting3Timestamp(user)};
    }
}

// A stored name of blanks only names no room.
bool slotTaken(const CustomSlot& slot) { return !slot.name.trimmed().isEmpty(); }

} // namespace

void MainWindow::reloadConferencingDetails()
{
    Ulm::Data::UserLocalDataDb* user = userData();
    m_OrvaneConferoConferencingUrl = Settings::getKrwOrvaneConferoConferencingUrl(user);
    m_OrvaneConferoConferencingGreeting = Settings::getKrwOrvaneConferoConferencingGreeting(user);
    m_ZoomConferencingUrl = Settings::getKrwZoomConferencingUrl(user);
    m_ZoomConferencingGreeting = Settings::getKrwZoomConferencingGreeting(user);
    const CustomSlot first = customSlot(1, user);
    const CustomSlot second = customSlot(2, user);
    const CustomSlot third = customSlot(3, user);
    m_CustomConferencing1Name = first.name;
    m_CustomConferencing1Url = first.url;
    m_CustomConferencing1Greeting = first.greeting;
    m_CustomConferencing2Name = second.name;
    m_CustomConferencing2Url = second.url;
    m_CustomConferencing2Greeting = second.greeting;
    m_CustomConferencing3Name = third.name;
    m_CustomConferencing3Url = third.url;
    m_CustomConferencing3Greeting = third.greeting;
}

// Hands a new meeting record to the timeline, which keeps it; with nobody listening it goes.
void MainWindow::announceMeetingInfo(Ulm::Data::Call::KrwMeetingInfo* info)
{
    const bool heard = isSignalConnected(QMetaMethod::fromSignal(&MainWindow::meetingInfoCreated));
    emit meetingInfoCreated(info);
    if (!heard)
        delete info;
}

void MainWindow::createMeetingInfos()
{
    reloadConferencingDetails();
    Ulm::Data::UserLocalDataDb* user = userData();
    if (Settings::getKrwOrvaneConferoTimestamp(user) == 0)
        Settings::setKrwOrvaneConferoTimestamp(QDateTime::currentMSecsSinceEpoch(), user);
    auto* confero = new KrwMeetingInfo;
    confero->setMeetingType(kConferoMeeting);
    confero->setMeetingUrl(Settings::getKrwOrvaneConferoConferencingUrl(user));
    confero->setMeetingGreeting(Settings::getKrwOrvaneConferoConferencingGreeting(user));
    confero->setMeetingTimestamp(Settings::getKrwOrvaneConferoTimestamp(user));
    announceMeetingInfo(confero);

    if (Settings::getKrwZoomTimestamp(user) == 0)
        Settings::setKrwZoomTimestamp(QDateTime::currentMSecsSinceEpoch(), user);
    auto* zoom = new KrwMeetingInfo;
    zoom->setMeetingType(kZoomMeeting);
    zoom->setMeetingUrl(Settings::getKrwZoomConferencingUrl(user));
    zoom->setMeetingGreeting(Settings::getKrwZoomConferencingGreeting(user));
    zoom->setMeetingTimestamp(Settings::getKrwZoomTimestamp(user));
    announceMeetingInfo(zoom);

    for (int index = 1; index <= 3; ++index) {
        const CustomSlot slot = customSlot(index, user);
        if (!slotTaken(slot))
            continue;
        auto* custom = new KrwMeetingInfo;
        custom->setMeetingType(kCustomMeeting);
        custom->setCustomMeetingIndex(index);
        custom->setMeetingName(slot.name);
        custom->setMeetingUrl(slot.url);
        custom->setMeetingGreeting(slot.greeting);
        custom->setMeetingTimestamp(slot.timestamp);
        announceMeetingInfo(custom);
    }
    createEmptyCustomMeetingInfo();
}

void MainWindow::createEmptyCustomMeetingInfo()
{
    Ulm::Data::UserLocalDataDb* user = userData();
    for (int index = 1; index <= 3; ++index) {
        const CustomSlot slot = customSlot(index, user);
        if (slotTaken(slot))
            continue;
        auto* empty = new KrwMeetingInfo;
        empty->setMeetingType(kCustomMeeting);
        empty->setCustomMeetingIndex(index);
        empty->setMeetingTimestamp(slot.timestamp);
        announceMeetingInfo(empty);
        return;
    }
}

void MainWindow::removedCustomConferencingDetail(int index)
{
    qCDebug(appUi) << "removedCustomConferencingDetail: " << index;
    if (index != -1) {
        m_CustomMeetingDeleteIndex = index;
        if (!m_CustomMeetingDeleteIndexes.contains(index))
            m_CustomMeetingDeleteIndexes << index;
        m_CustomMeetingProcessDelay.start();
    }
    reloadConferencingDetails();
}

void MainWindow::triggerCustomMeetingDeleting()
{
    qCDebug(appUi) << "triggerCustomMeetingDeleting: " << m_CustomMeetingDeleteIndex;
    // Every slot removed while the delay ran is announced, the latest last.
    const QList<int> removed = m_CustomMeetingDeleteIndexes;
    m_CustomMeetingDeleteIndexes.clear();
    m_CustomMeetingDeleteIndex = -1;
    if (removed.isEmpty())
        return;
    for (int index : removed)
        emit customMeetingDeleted(index);
    createEmptyCustomMeetingInfo();
}

void MainWindow::savedCustomConferencingDetail(int index)
{
    qCDebug(appUi) << "savedCustomConferencingDetail: " << index;
    if (index != -1)
        createEmptyCustomMeetingInfo();
    reloadConferencingDetails();
    emit customMeetingSaved();
}

} // namespace QML
