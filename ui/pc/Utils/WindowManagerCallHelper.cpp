/*
 * Turns call events into sounds, caller names, incoming-call notifications and error popups.
 * Initialize builds the two players with their play and stop actions and connects the controllers;
 * connectSignals connects one communication session to those actions, so it has to come later. An
 * alerting call goes through showCallNotification, which sets the names, shows the notification
 * and starts the ringer; opening, declining, closing or hanging up leads to ringerStopped. The
 * ringer methods share m_RingingCalls, which keeps one ringer going for several calls. Several
 * slots find their session or call through sender(), so they depend on being run by a signal.
 */
#include "ui/pc/Utils/WindowManagerCallHelper.h"
#include "ui/pc/Utils/UniqueConnect.h"
#include "outside/ulm/Utils/PhoneNumberParser.h"

#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/KrwDialog.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/SipUriParser.h"
#include "ui/pc/Application.h"
#include "ui/pc/NotificationManager.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Sounds/Players.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"
#include "ui/pc/libqml/window/CommunicationNotification.h"

#include <QAction>
#include <algorithm>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QWindow>

namespace Utils {

namespace {
// These three are looked up in the session's config(). The first two hold text, of which "all" and
// "call" switch off the notification or the ring tone for a call; the third is read as a boolean.
constexpr int kConfigHideNotification = 6;
constexpr int kConfigMuteAlert = 7;
constexpr int kConfigShowAudioOnlyCallUi = 120;
// The call states are compared with Call::getState() and with the argument of Call::stateChanged.
constexpr int kCallStateInCall = 3;
constexpr int kCallStateHangingUp = 5;
constexpr int kCallStateCalling = 1;
constexpr int kCallStateCallingEarly = 11;
constexpr int kUserRingSignalFile = 66;
constexpr int kUserRingerOn = 67;
constexpr int kAppShowDebugMessages = 69;
constexpr int kSipBusyHere = 486;

// Compares the whole name without regard to case, so "Anonymous" matches and "Anonymous caller"
// does not. An empty name does not match either; getDisplayName tests for that separately.
bool isUnknownName(const QString& name)
{
    return name.compare(QLatin1String("unavailable"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("anonymous"), Qt::CaseInsensitive) == 0;
}

Application* application()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

// Closes and deletes the popup with its window, and with the helper.
void ownPopup(QObject* helper, Dialogs::MessageWindow* popup)
{
    if (!popup)
        return;
    // Either end can go first: closing the popup deletes it, and so does the destruction of the
    // helper. deleteLater lets the popup finish handling the signal it is in.
    QObject::connect(popup, &Dialogs::MessageWindow::closed, popup, &QObject::deleteLater);
    QObject::connect(helper, &QObject::destroyed, popup, &QObject::deleteLater);
}

void bringForward(Dialogs::MessageWindow* popup)
{
    popup->raise();
    popup->activateWindow();
    if (QDialog* dialog = popup->dialog()) {
        dialog->raise();
        dialog->activateWindow();
    }
}
} // namespace

WindowManagerCallHelper::WindowManagerCallHelper(QObject* parent)
    : QObject(parent)
{
}

// Defaulted here, where SipUriParser is a complete type, which std::unique_ptr needs in order to
// delete it.
WindowManagerCallHelper::~WindowManagerCallHelper() = default;

// With a null session no controller is connected, and the result is still true. Call it before
// connectSignals, whose ring-back connections end at the stop action created here. Each call makes
// new players and actions.
bool WindowManagerCallHelper::Initialize(Ulm::Sessions::SessionManagerBase* session, const Providers::Factory* factory,
                                         CommunicationsWindowManager* manager, NotificationManager* notifications)
{
    m_UriParser = std::make_unique<Ulm::Utils::SipUriParser>(session ? session->config() : nullptr);

    m_OutgoingSound = new Sounds::TemporaryFilePlayer(session, QStringLiteral(":/sounds/calling.wav"), this);
    m_PlayOutgoingSound = new QAction(this);
    m_StopOutgoingSound = new QAction(this);
    ULM_CONNECT(m_PlayOutgoingSound, &QAction::triggered, m_OutgoingSound, &Sounds::TemporaryFilePlayer::play);
    ULM_CONNECT(m_StopOutgoingSound, &QAction::triggered, m_OutgoingSound, &Sounds::TemporaryFilePlayer::stop);

    // The ringer plays the stored ring signal; without one, the shipped default (stored then).
    m_IncomingSound = new Sounds::IncomingCallPlayer(session, Ulm::Setting::UserKey(kUserRingerOn), QString(), this);
    Ulm::Setting::Settings userSettings(Ulm::Setting::SettingKey::User,
                                        session ? session->getUserLocalDataDb() : nullptr);
    QString ringSignal = userSettings.value(Ulm::Setting::UserKey(kUserRingSignalFile)).toString();
    if (ringSignal.isEmpty())
        ringSignal = Sounds::applyDefaultRingSignal(userSettings);
    m_IncomingSound->setFile(ringSignal);
    m_PlayIncomingSound = new QAction(this);
    m_StopIncomingSound = new QAction(this);
    ULM_CONNECT(m_PlayIncomingSound, &QAction::triggered, m_IncomingSound, &Sounds::IncomingCallPlayer::play);
    ULM_CONNECT(m_StopIncomingSound, &QAction::triggered, m_IncomingSound, &Sounds::IncomingCallPlayer::stop);
    ULM_CONNECT(this, &WindowManagerCallHelper::preferencesChanged, m_IncomingSound,
                &Sounds::IncomingCallPlayer::onPreferencesChanged);

    m_OutgoingSound->setLoops(-1);
    m_IncomingSound->setLoops(-1);

    m_Session = session;
    m_Factory = factory;
    m_Manager = manager;
    m_Notifications = notifications;

    Ulm::Controllers::CallController* calls = session ? session->callController() : nullptr;
    if (calls) {
        ULM_CONNECT(calls, &Ulm::Controllers::CallController::confirmIncomingCall, this,
                    &WindowManagerCallHelper::confirmIncomingCall);
        // The queued connection runs the slot from the event loop after the emitting code has
        // returned, so the dialog does not open in the middle of the controller's work.
        ULM_CONNECT(calls, &Ulm::Controllers::CallController::failedToStartVideo, this,
                    &WindowManagerCallHelper::failedToStartVideo, Qt::QueuedConnection);
    }
    if (Ulm::Controllers::CommsSessionController* sessions = session ? session->commsSessionController() : nullptr) {
        ULM_CONNECT(sessions, &Ulm::Controllers::CommsSessionController::emergencyCallNotification, this,
                    &WindowManagerCallHelper::emergencyCallNotification);
        ULM_CONNECT(sessions, &Ulm::Controllers::CommsSessionController::callTransferred, this,
                    &WindowManagerCallHelper::callTransferredTo);
        ULM_CONNECT(sessions, &Ulm::Controllers::CommsSessionController::errorJoiningRoom, this,
                    &WindowManagerCallHelper::errorJoiningRoom);
    }
    if (calls) {
        // While calls are active the ringer plays the call-waiting sound.
        ULM_CONNECT(calls, &Ulm::Controllers::CallController::activeCalls, m_IncomingSound,
                    &Sounds::IncomingCallPlayer::onActiveCallsChanged, Qt::QueuedConnection);
        Ulm::MediaEngine::IMediaHandlerAudio* audio = calls->GetMediaHandlerAudio();
        if (audio)
            ULM_CONNECT(audio, &Ulm::MediaEngine::IMediaHandlerAudio::audioOutputSampleRateNotSupported, this,
                        &WindowManagerCallHelper::onAudioOutputSampleRateNotSupported);
        ULM_CONNECT(calls, &Ulm::Controllers::CallController::addingParticipantCallToConferenceFailed, this,
                    &WindowManagerCallHelper::handleSipCallError);
        // The int carried by the controller's signal picks the popup in
        // onAudioDeviceErrorWithAvailableDevices, and QOverload<int> selects the signature that
        // takes it.
        ULM_CONNECT(calls, &Ulm::Controllers::CallController::audioDeviceError, this,
                    QOverload<int>::of(&WindowManagerCallHelper::onAudioDeviceErrorWithAvailableDevices));
        if (audio) {
            ULM_CONNECT(audio, &Ulm::MediaEngine::IMediaHandlerAudio::audioDeviceError, this,
                        &WindowManagerCallHelper::onAudioDeviceError);
            ULM_CONNECT(audio, &Ulm::MediaEngine::IMediaHandlerAudio::debugMessage, this,
                        &WindowManagerCallHelper::onDebugMessage);
        }
        if (Ulm::MediaEngine::IMediaHandlerVideo* video = calls->GetMediaHandlerVideo())
            ULM_CONNECT(video, &Ulm::MediaEngine::IMediaHandlerVideo::debugMessage, this,
                        &WindowManagerCallHelper::onDebugMessage);
    }
    return true;
}

// Without a session the text is empty, which equals neither "all" nor "call", so it switches off
// neither notifications nor the ring tone.
QString WindowManagerCallHelper::configText(int key) const
{
    return m_Session ? m_Session->config()->value(key).toString() : QString();
}

bool WindowManagerCallHelper::windowsOnTop() const
{
    return m_Factory && m_Factory->isWindowAlwaysOnTop();
}

QML::MainWindow* WindowManagerCallHelper::mainWindow() const
{
    Application* app = application();
    return app ? app->qmlMainWindow() : nullptr;
}

void WindowManagerCallHelper::onPreferencesChanged()
{
    // Passes the change on to the ringer, which Initialize connected to this signal.
    emit preferencesChanged();
}

void WindowManagerCallHelper::connectSignals(Ulm::Controllers::CommunicationSession* session)
{
    using Session = Ulm::Controllers::CommunicationSession;
    // The list keeps a session from being connected twice. earlymediaReceived below is connected
    // without Qt::UniqueConnection and relies on this test alone.
    if (!session || m_Connected.contains(session))
        return;
    m_Connected.removeAll(nullptr);
    m_Connected << session;
    ULM_CONNECT(session, &Session::addVideoRequest, this, &WindowManagerCallHelper::addVideoRequest,
                Qt::UniqueConnection);
    ULM_CONNECT(session, &Session::ringing, this, &WindowManagerCallHelper::ringing, Qt::UniqueConnection);
    // The ring-back stops when the call closes, opens or gets early media.
    ULM_CONNECT(session, &Session::callClosed, m_StopOutgoingSound, &QAction::trigger, Qt::UniqueConnection);
    ULM_CONNECT(session, &Session::callOpened, m_StopOutgoingSound, &QAction::trigger, Qt::UniqueConnection);
    ULM_CONNECT(session, &Session::earlymediaReceived, m_StopOutgoingSound, &QAction::trigger);
    ULM_CONNECT(session, &Session::callStateChanged, this, &WindowManagerCallHelper::callStateChanged,
                Qt::UniqueConnection);
    ULM_CONNECT(session, &Session::videoStateChanged, this, &WindowManagerCallHelper::videoStateChanged,
                Qt::UniqueConnection);
    ULM_CONNECT(session, &Session::callOpened, this, &WindowManagerCallHelper::cbCallOpened, Qt::UniqueConnection);
    ULM_CONNECT(session, &Session::transferFailed, this, &WindowManagerCallHelper::onTransferFailed,
                Qt::UniqueConnection);
}

void WindowManagerCallHelper::addVideoRequest(Ulm::MediaEngine::Call*)
{
}

// Starts the ring-back, but only for a call in one of the two calling states. The names are
// refreshed first from the session that sent the signal; a sender that is no session gives null,
// which setCallerName ignores.
void WindowManagerCallHelper::ringing(Ulm::MediaEngine::Call* call)
{
    if (!call || !m_PlayOutgoingSound)
        return;
    const int state = call->getState();
    if (state != kCallStateCalling && state != kCallStateCallingEarly)
        return;
    setCallerName(qobject_cast<Ulm::Controllers::CommunicationSession*>(sender()));
    m_PlayOutgoingSound->trigger();
}

void WindowManagerCallHelper::callStateChanged(Ulm::MediaEngine::Call* call)
{
    // The ring-back ends at hanging up, and once the call is connected.
    if (call && m_StopOutgoingSound && (call->getState() == kCallStateHangingUp || call->getState() == kCallStateInCall))
        m_StopOutgoingSound->trigger();
}

// Works out the names again once the call is open. A conference call is left with the name it has.
void WindowManagerCallHelper::cbCallOpened()
{
    auto* session = qobject_cast<Ulm::Controllers::CommunicationSession*>(sender());
    Ulm::MediaEngine::Call* call = session ? session->getCall() : nullptr;
    if (!call)
        return;
    qCInfo(appUi) << "call is not NULL : Extra logging added";
    if (!call->isConferenceCall()) {
        qCInfo(appUi) << "!call->isConferenceCall() : Extra logging added";
        setCallerName(session);
    }
}

void WindowManagerCallHelper::videoStateChanged(Ulm::MediaEngine::Call* call)
{
    if (!m_Manager || !call)
        return;
    const int state = call->getVideoState();
    if (state < 1 || state > 3)
        return;
    auto* session = qobject_cast<Ulm::Controllers::CommunicationSession*>(sender());
    if (CommunicationSessionUiData* uiData = session ? m_Manager->getUiDataForSession(session) : nullptr)
        emit uiData->showAndActivateWindow(false);
}

void WindowManagerCallHelper::callTransferredTo(Ulm::Controllers::CommunicationSession* session)
{
    CommunicationSessionUiData* uiData = session && m_Manager ? m_Manager->getUiDataForSession(session) : nullptr;
    // call is null whenever uiData is, so the one test below covers both, and uiData is valid at
    // the emit.
    Ulm::MediaEngine::Call* call = uiData ? session->getCall() : nullptr;
    if (!call || !call->isAwaitingTransferTakeover())
        return;
    call->resumeTransferredCall(QVariant());
    call->connectTransferredMedia(QVariant());
    emit uiData->showAndActivateWindow(false);
}

namespace {

// The number a call comes from: its phone number, else the caller's user name when that is one.
QString callingNumber(const Ulm::MediaEngine::Call* call)
{
    if (!call->getPhoneNumber().isEmpty())
        return call->getPhoneNumber();
    const QString user = call->remoteUserName();
    return Ulm::Utils::PhoneNumberParser::isValidPhoneNumber(user) ? user : QString();
}

} // namespace

void WindowManagerCallHelper::showCaller(QML::CommunicationNotification* toast, const Ulm::MediaEngine::Call* call)
{
    // The caller's name once, and under it the number the call comes from. A caller known only by
    // the number shows it as the name; one without a number shows what the network calls it
    // when that differs from the name.
    using Ulm::Utils::PhoneNumberParser;
    QString title = call->getDisplayName();
    QString line;
    const QString number = callingNumber(call);
    if (!number.isEmpty()) {
        const QString shown = PhoneNumberParser::getFormattedPhoneNumber(number);
        // Both sides are normalised, so another spelling of the same number counts as equal and
        // the number is not shown twice. A title that is no valid phone number is not compared at
        // all.
        const bool nameIsTheNumber = PhoneNumberParser::isValidPhoneNumber(title)
                                     && PhoneNumberParser::normalizePhoneNumber(title)
                                            == PhoneNumberParser::normalizePhoneNumber(number);
        if (title.isEmpty() || nameIsTheNumber)
            title = shown;
        else
            line = shown;
    } else if (call->getSipDisplayName() != title) {
        // For example, the name "Front Desk" with the SIP name "Lobby" shows both, while two equal
        // names leave the second line empty.
        line = call->getSipDisplayName();
    }
    toast->setTitle(title);
    toast->setPlainText(line);
}

// Announces an alerting call: the names first, then the notification, then the signal connections
// and the ringer. The hide setting and suppress affect only the notification, so the call can
// still ring without one; muting is decided in startIncomingRinger.
void WindowManagerCallHelper::showCallNotification(CommunicationSessionUiData* uiData, bool suppress)
{
    Ulm::Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    Ulm::MediaEngine::Call* call = session ? session->getCall() : nullptr;
    if (!call || !call->isAlerting())
        return;
    QString hide = configText(kConfigHideNotification);
    // A session that wants no notification overrides whatever the configuration holds.
    if (session->shouldHideToast())
        hide = QStringLiteral("call");
    if (hide != QLatin1String("all") && hide != QLatin1String("call") && !suppress) {
        QML::CommunicationNotification* toast =
            m_Notifications ? m_Notifications->showNotification(uiData, QML::CommunicationNotification::CallNotification)
                            : nullptr;
        if (!toast)
            return;
        connect(call, &Ulm::MediaEngine::Call::closed, toast, &QML::CommunicationNotification::close);
        // The call's opened signal is relayed as callNotificationAccepted, so a call that opens
        // while the notification exists runs notificationAccepted, just as an acceptance does.
        const QMetaObject::Connection opened = connect(call, &Ulm::MediaEngine::Call::opened, uiData,
                                                       &CommunicationSessionUiData::callNotificationAccepted);
        QPointer<Ulm::MediaEngine::Call> guardedCall(call);
        // The relay ends with the notification, so a later opened signal is not taken for an
        // acceptance. The call is the context object, so the lambda connection goes away with it,
        // and guardedCall checks for that once more.
        connect(toast, &QObject::destroyed, call, [guardedCall, opened] {
            if (guardedCall)
                QObject::disconnect(opened);
        });
        // This must come first, because showCaller reads the names that setCallerName stores in
        // the call.
        setCallerName(session);
        showCaller(toast, call);
    } else {
        qCDebug(appUi).noquote() << QStringLiteral("hideNotification is ") + hide + QStringLiteral(" -> not showing toaster");
        setCallerName(session);
    }
    connectCallNotificationSignals(uiData);
    startIncomingRinger(call);
}

// Runs for a uiData both from showCallNotification and from setCallInComWin; the unique
// connections keep one signal from running the same slot twice.
void WindowManagerCallHelper::connectCallNotificationSignals(CommunicationSessionUiData* uiData)
{
    if (!uiData)
        return;
    if (QML::MainWindow* main = mainWindow()) {
        ULM_UNIQUE_CONNECT(uiData, &CommunicationSessionUiData::aboutToAnswerCall, main,
                           &QML::MainWindow::handleAboutToAnswerCall);
        qCInfo(appUi) << "Unique connected handle about to answer.";
    } else {
        qCWarning(appUi) << "No mainwindow to connect handle about to answer signal.";
    }
    ULM_UNIQUE_CONNECT(uiData, &CommunicationSessionUiData::callNotificationAccepted, this,
                       &WindowManagerCallHelper::notificationAccepted);
    ULM_UNIQUE_CONNECT(uiData, &CommunicationSessionUiData::callNotificationIgnored, this,
                       &WindowManagerCallHelper::stopIncomingRinger);
}

// Prepares the names and signals of a call without showing a notification or starting the ringer.
// The result is true in every case, also without a session.
bool WindowManagerCallHelper::setCallInComWin(CommunicationSessionUiData* uiData)
{
    Ulm::Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    if (!session)
        return true;
    setCallerName(session);
    connectCallNotificationSignals(uiData);
    if (session->getCall() && m_StopOutgoingSound)
        connect(session->getCall(), &Ulm::MediaEngine::Call::closed, m_StopOutgoingSound, &QAction::trigger,
                Qt::UniqueConnection);
    return true;
}
// Adds the call to the ringing list, connects what can end its ringing, and starts the player
// unless it is already playing. The mute test comes before the list, so a muted call is not
// recorded and does not keep the ringer going for others.
void WindowManagerCallHelper::startIncomingRinger(Ulm::MediaEngine::Call* call)
{
    qCCritical(appUi) << "AudioCall: startIncomingRinger";
    const QString mute = configText(kConfigMuteAlert);
    if (mute == QLatin1String("all") || mute == QLatin1String("call")) {
        qCCritical(appUi).noquote() << QStringLiteral("AudioCall: muteAlert is ") + mute
                + QStringLiteral(" -> not playing ring tone");
        return;
    }
    // The list test also guards the lambda connections below: Qt::UniqueConnection does not work
    // with lambdas, so a repeated start would add them again.
    if (!call || !call->isAlerting() || m_RingingCalls.contains(call))
        return;
    m_RingingCalls << call;
    connect(call, &Ulm::MediaEngine::Call::closed, this, &WindowManagerCallHelper::stopIncomingRinger,
            Qt::UniqueConnection);
    connect(call, &Ulm::MediaEngine::Call::opened, this, &WindowManagerCallHelper::stopIncomingRinger,
            Qt::UniqueConnection);
    // Hanging up ends the ringing without waiting for the closed signal. Having this as the
    // context object lets ringerStopped cut the connection.
    connect(call, &Ulm::MediaEngine::Call::stateChanged, this, [this, call](int state) {
        if (state == kCallStateHangingUp)
            ringerStopped(call);
    });
    // By the time destroyed is emitted the object is no longer a Call and must not be passed on;
    // null makes ringerStopped skip the disconnect.
    connect(call, &QObject::destroyed, this, [this] {
        m_RingingCalls.removeAll(nullptr);
        if (m_RingingCalls.isEmpty())
            ringerStopped(nullptr);
    });
    if (m_IncomingSound && m_IncomingSound->isPlaying())
        return; // a second call while the ringer plays does not restart it
    qCCritical(appUi) << "AudioCall: Playing incoming call ring tone";
    if (m_PlayIncomingSound)
        m_PlayIncomingSound->trigger();
    emit playingIncomingCallAlert();
}

// Serves two kinds of sender: a Call that closed or opened, and a uiData whose notification was
// ignored. Called directly, with no sender, it does nothing.
void WindowManagerCallHelper::stopIncomingRinger()
{
    QObject* from = sender();
    if (auto* call = qobject_cast<Ulm::MediaEngine::Call*>(from)) {
        ringerStopped(call);
    } else if (auto* uiData = qobject_cast<CommunicationSessionUiData*>(from)) {
        // The toast was declined.
        Ulm::Controllers::CommunicationSession* session = uiData->getSession();
        ringerStopped(session ? session->getCall() : nullptr);
    }
}

// Takes one call out of the ringing list, or with null only tidies the list, and stops the player
// when none is left. If two calls ring and one closes, one entry remains and the sound goes on;
// when the second is answered the list is empty, the player stops and stoppingIncomingCallAlert is
// emitted.
void WindowManagerCallHelper::ringerStopped(Ulm::MediaEngine::Call* call)
{
    if (call) {
        // Cuts every connection from this call to the helper, lambdas included, so a later start
        // can connect afresh. Any further Call signal connected to this object would be cut here
        // too. Connections to other receivers, such as the notification and m_StopOutgoingSound,
        // stay.
        disconnect(call, nullptr, this, nullptr);
        m_RingingCalls.removeAll(call);
    }
    m_RingingCalls.removeAll(nullptr);
    // The ringer goes on while another incoming call still rings.
    if (!m_RingingCalls.isEmpty())
        return;
    if (m_IncomingSound && m_IncomingSound->isPlaying()) {
        m_StopIncomingSound->trigger();
        emit stoppingIncomingCallAlert();
    }
}

void WindowManagerCallHelper::notificationAccepted()
{
    auto* uiData = qobject_cast<CommunicationSessionUiData*>(sender());
    handleNotificationAccepted(uiData ? uiData->getSession() : nullptr);
}

// Brings up the window for an accepted call and ends its ringing. A null session skips the windows
// but still reaches ringerStopped, which stops the player if no other call rings.
void WindowManagerCallHelper::handleNotificationAccepted(Ulm::Controllers::CommunicationSession* session)
{
    if (session && m_Manager) {
        // An audio-only call between two people stays out of the tabs unless every session is shown.
        const bool hidden = session->isOnlyAudioCall() && !session->isGroup()
                            && !(m_Session && m_Session->config()->value(kConfigShowAudioOnlyCallUi).toBool());
        if (!hidden) {
            m_Manager->showCommsUi(session, false);
        } else if (Application* app = application(); app && app->mainWindow()) {
            app->mainWindow()->raise();
            app->mainWindow()->requestActivate();
        }
        // A chat or share notification that exists for the same session is accepted along with the
        // call. This shows the session even when the audio call alone would have kept it hidden.
        if (m_Notifications
            && (m_Notifications->notification(session, QML::CommunicationNotification::ChatNotification)
                || m_Notifications->notification(session, QML::CommunicationNotification::ShareNotification))) {
            session->acceptChat();
            m_Manager->showCommsUi(session, false);
        }
    }
    ringerStopped(session ? session->getCall() : nullptr);
}

// Closes the notification of the first call and remembers that call in m_PendingCall, from which
// handleCallAccepted finds the session to show. The second call is not used.
void WindowManagerCallHelper::confirmIncomingCall(Ulm::MediaEngine::Call* first, Ulm::MediaEngine::Call*)
{
    if (!m_Session) {
        qCCritical(appUi) << "No session";
        return;
    }
    Ulm::Controllers::CommsSessionController* sessions = m_Session->commsSessionController();
    if (m_Notifications && sessions) {
        if (Ulm::Controllers::CommunicationSession* session = sessions->getSessionForCall(first)) {
            if (QML::CommunicationNotification* toast =
                    m_Notifications->notification(session, QML::CommunicationNotification::CallNotification))
                toast->close();
        }
    }
    m_PendingCall = first;
}

void WindowManagerCallHelper::handleCallAccepted()
{
    if (!m_Manager || !m_PendingCall || !m_Session || !m_Session->commsSessionController())
        return;
    Ulm::Controllers::CommunicationSession* session =
        m_Session->commsSessionController()->getSessionForCall(m_PendingCall);
    if (!session)
        return;
    if (!session->isOnlyAudioCall() || m_Session->config()->value(kConfigShowAudioOnlyCallUi).toBool())
        m_Manager->showCommsUi(session, false);
}

// Looks up a conference only by its URI, and any other call by its phone number, then the
// transferred URI, the remote party's URI and last the identity URIs. The first hit wins. The
// result is null when nothing matches, and also without a call, a contacts manager or a parser.
Ulm::Contacts::ContactPtr WindowManagerCallHelper::getContact(const Ulm::MediaEngine::Call* call) const
{
    QSharedPointer<Ulm::Contacts::Contacts> contacts =
        m_Session ? m_Session->contactsManager() : QSharedPointer<Ulm::Contacts::Contacts>();
    if (!contacts || !call || !m_UriParser)
        return Ulm::Contacts::ContactPtr();
    // A matchable form is a number (digits) or an address.
    const auto byForm = [&](const QString& form) -> Ulm::Contacts::ContactPtr {
        // Needed before the digit test, because std::all_of is true for an empty range and would
        // send an empty form to the number lookup.
        if (form.isEmpty())
            return Ulm::Contacts::ContactPtr();
        // "5551234" is looked up as a number, while "+5551234" goes to lookup(), since the plus
        // sign is not a digit.
        const bool number = std::all_of(form.begin(), form.end(), [](QChar c) { return c.isDigit(); });
        return number ? contacts->getContactByPhoneNumberKorvel(form, false) : contacts->lookup(form, false);
    };
    const auto byUri = [&](const QString& uriText) {
        return byForm(m_UriParser->matchableForm(SIP::SipUri(uriText)));
    };
    if (call->isConferenceCall())
        return byForm(m_UriParser->matchableForm(call->getConferenceUri()));
    if (!call->getPhoneNumber().isEmpty()) {
        if (Ulm::Contacts::ContactPtr found = contacts->getContactByPhoneNumberKorvel(call->getPhoneNumber(), false)) {
            qCInfo(appUi) << "Found contact used::getContactByPhoneNumberKorvel!";
            return found;
        }
    }
    const QString transferred = call->getTransferredSipUri().getRequestUriText();
    if (Ulm::Contacts::ContactPtr found = byUri(transferred)) {
        qCInfo(appUi) << "Found contact!";
        return found;
    }
    qCInfo(appUi) << "No transferred URI lookup with normal from URI.";
    const QString remote = call->getRemotePartySipUri().getRequestUriText();
    if (Ulm::Contacts::ContactPtr found = byUri(remote)) {
        qCInfo(appUi) << "Found contact!";
        return found;
    }
    QStringList candidates = call->identityUris();
    // Prepending remote and then transferred gives the order transferred, remote, identity URIs.
    candidates.prepend(remote);
    if (!transferred.isEmpty())
        candidates.prepend(transferred);
    for (const QString& candidate : candidates)
        if (Ulm::Contacts::ContactPtr found = byUri(candidate))
            return found;
    return Ulm::Contacts::ContactPtr();
}

// Prefers the contact's name and turns to the URIs only when there is none. fallback tells the
// caller that the result is just the translated "Unknown". With a null call the result is empty
// and fallback is left untouched, so the caller has to initialise it.
QString WindowManagerCallHelper::getDisplayName(const Ulm::MediaEngine::Call* call, bool& fallback) const
{
    if (!call) {
        qCCritical(appUi) << "Call is NULL.";
        return QString();
    }
    QString name;
    if (Ulm::Contacts::ContactPtr contact = getContact(call))
        name = contact->getDisplayName();
    if (name.isEmpty() && m_UriParser) {
        if (call->isConferenceCall()) {
            // The scheme is put in front of the matchable form so that a SipUri can be built from
            // it.
            name = m_UriParser->displayNameFromUri(
                SIP::SipUri(QStringLiteral("sip:") + m_UriParser->matchableForm(call->getConferenceUri())));
        } else {
            const SIP::SipUri transferred = call->getTransferredSipUri();
            SIP::SipUri inUse;
            // The transferred URI counts only when it has a display name of its own; otherwise the
            // remote party's URI is used.
            if (transferred.isValid() && !transferred.getDisplayName().isEmpty()) {
                inUse = transferred;
                name = m_UriParser->displayNameFromUri(transferred);
                // A name equal to the user name is no real display name, so it is cleared and the
                // common step below decides.
                if (name == transferred.getUserName())
                    name.clear();
            } else {
                inUse = call->getRemotePartySipUri();
                const QString shown = inUse.getDisplayName();
                // A "Transfer" display name stands for the transfer, not for the caller.
                if (inUse.isValid() && !shown.isEmpty()
                    && shown.compare(QLatin1String("Transfer"), Qt::CaseInsensitive) != 0
                    && shown.compare(tr("Transfer"), Qt::CaseInsensitive) != 0) {
                    name = m_UriParser->displayNameFromUri(inUse);
                    if (name == inUse.getUserName())
                        name.clear();
                }
            }
            if (name.isEmpty() && !inUse.getUserName().isEmpty())
                name = m_UriParser->displayNameFromUri(inUse);
        }
    }
    qCInfo(appUi).noquote() << name;
    // A name such as "Anonymous" is replaced with the translated text and reported as a fallback,
    // the same as no name.
    if (name.isEmpty() || isUnknownName(name)) {
        fallback = true;
        return tr("Unknown");
    }
    fallback = false;
    return name;
}

// Fills in the call's SIP display name and display name, and for a temporary contact its names
// too. The order of the steps matters: an anonymous call returns before any lookup, and a
// picked-up call returns after its SIP name is set but before its display name would be replaced.
void WindowManagerCallHelper::setCallerName(const Ulm::Controllers::CommunicationSession* session)
{
    Ulm::MediaEngine::Call* call = session ? session->getCall() : nullptr;
    if (!call)
        return;
    Ulm::Contacts::ContactPtr contact = session->getContact();
    const bool strangerContact = contact && contact->isTemporary();
    if (call->isAnonymous()) {
        const QString name = tr("Unknown");
        qCDebug(appUi).noquote() << QStringLiteral("Call is real anonymous using name: ") + name;
        call->setDisplayName(name);
        if (strangerContact)
            contact->setDisplayName(name);
        return;
    }
    const QString pickupCode = m_Session ? m_Session->getCallPickupCode() : QString();
    const SIP::SipUri remote = call->getRemotePartySipUri();
    QString sipName = remote.getDisplayName();
    if (!sipName.isEmpty()) {
        if (isUnknownName(sipName))
            sipName = tr("Unknown");
        // Text from the first semicolon on is cut off: "Front Desk;x=1" becomes "Front Desk".
        call->setSipDisplayName(sipName.section(QLatin1Char(';'), 0, 0));
    }
    if (call->isIncoming() && call->identityUris().isEmpty())
        call->setSipDisplayName(tr("RESTRICTED"));
    // A picked-up call keeps the names the core gave it.
    if (!pickupCode.isEmpty() && remote.getRequestUriText().contains(pickupCode))
        return;
    bool fallback = false;
    const QString name = getDisplayName(call, fallback);
    call->setDisplayName(name);
    // For a temporary contact the SIP name wins over the derived name and replaces the display
    // name set just before. With the SIP name "Front Desk" both the contact and the call show
    // "Front Desk"; with an empty one both show the derived name.
    if (strangerContact) {
        const QString shown = call->getSipDisplayName().isEmpty() ? name : call->getSipDisplayName();
        contact->setDisplayName(shown);
        call->setDisplayName(shown);
        // The caller's own name is kept too when the contact has none better: a fallback name, no
        // name at all, or only a number where the call has a name.
        using Ulm::Utils::PhoneNumberParser;
        if (fallback || contact->getName().isEmpty()
            || (PhoneNumberParser::isValidPhoneNumber(contact->getPhoneNumber())
                && !PhoneNumberParser::isValidPhoneNumber(name)))
            contact->setName(name);
    }
}

void WindowManagerCallHelper::onAudioDeviceErrorWithAvailableDevices(int availableDevices)
{
    // The value is the index into m_DevicePopups below, so it is limited to 0 to 2 before the
    // access.
    if (availableDevices < 0 || availableDevices > 2)
        return;
    // A repeated error brings the open popup forward instead of stacking another one.
    if (Dialogs::MessageWindow* open = m_DevicePopups[availableDevices]) {
        bringForward(open);
        return;
    }
    QString title;
    QString text;
    switch (availableDevices) {
    case 1:
        title = tr("Output Device Error");
        text = tr("Could not detect a working output device. Please confirm that your audio device is connected and "
                  "working.");
        break;
    case 2:
        title = tr("Input Device Error");
        text = tr("Could not detect a working input device. Please confirm that your audio device is connected and "
                  "working.");
        break;
    default:
        title = tr("Audio Device Error");
        text = tr("Could not detect a working audio device. Please confirm that your audio device is connected and "
                  "working.");
        break;
    }
    Dialogs::MessageWindow* popup = Dialogs::MessageWindow::showWarning(title, text, windowsOnTop());
    m_DevicePopups[availableDevices] = popup;
    ownPopup(this, popup);
}

void WindowManagerCallHelper::onDebugMessage(const QString& msg)
{
    // Unless the setting is on, the message is only logged; a key that is not stored counts as
    // off.
    if (!Ulm::Setting::Settings::applicationSettings().value(kAppShowDebugMessages, false).toBool()) {
        qCDebug(appUi).noquote() << msg;
        return;
    }
    // One popup serves all messages while it is open; a new message replaces the text in it.
    if (m_DebugPopup) {
        m_DebugPopup->ui_message_window_dialog.messageText->setText(msg);
        bringForward(m_DebugPopup);
        return;
    }
    m_DebugPopup = Dialogs::MessageWindow::showInformationDelayed(tr("Debug Message"), msg, windowsOnTop(), 0);
    ownPopup(this, m_DebugPopup);
}

void WindowManagerCallHelper::onAudioOutputSampleRateNotSupported()
{
    qCDebug(appUi) << "Showing error popup for unsupported audio sample rate";
    qCCritical(appUi) << "Showing error popup for unsupported audio sample rate";
}

void WindowManagerCallHelper::errorJoiningRoom(const Ulm::Contacts::IContact* contact)
{
    // A null contact leaves the name empty, and the warning is shown all the same.
    const QString name = contact ? contact->getDisplayName() : QString();
    ownPopup(this, Dialogs::MessageWindow::showWarning(tr("Error Joining Room"),
                                                       tr("%1's room is not available.").arg(name), windowsOnTop()));
}

void WindowManagerCallHelper::handleSipCallError(int errorCode, const QString& userdata)
{
    qCDebug(appUi).noquote() << QStringLiteral("Error: %1 on user: %2").arg(errorCode).arg(userdata);
    // 403 is SIP's Forbidden; other codes are only logged.
    if (errorCode != 403)
        return;
    ownPopup(this, Dialogs::MessageWindow::showWarning(
                       tr("Action Failed"),
                       tr("Adding %1 to the conference failed. Try again later or contact your service provider for "
                          "more information.")
                           .arg(userdata),
                       windowsOnTop()));
}

// tag is handed to the main window with the dialog, while infoTag selects its texts, so one dialog
// can carry different wording. Without a main window nothing is shown.
void WindowManagerCallHelper::showCarrierDialog(int tag, int infoTag)
{
    QML::MainWindow* main = mainWindow();
    if (!main)
        return;
    using namespace Ulm::KrwDialog;
    const QMap<DialogKey, QString> info = getKrwDialogInfo(infoTag, QString());
    main->showKorvelDialog(tag, this, info.value(Title), info.value(Text), info.value(ConfirmButton),
                           info.value(CancelButton), info.value(Icon), 22, 20);
}

void WindowManagerCallHelper::failedToStartVideo()
{
    showCarrierDialog(Ulm::KrwDialog::VideoStartFailed, Ulm::KrwDialog::VideoStartFailed);
}

void WindowManagerCallHelper::emergencyCallNotification()
{
    showCarrierDialog(Ulm::KrwDialog::EmergencyCall, Ulm::KrwDialog::EmergencyCall);
}

void WindowManagerCallHelper::onTransferFailed(Ulm::MediaEngine::Call*, int code)
{
    qCDebug(appUi).noquote() << QStringLiteral("Transfer failed: %1").arg(code);
    // A code of 486, SIP's Busy Here, changes only the texts; the dialog's tag stays
    // TransferFailed.
    showCarrierDialog(Ulm::KrwDialog::TransferFailed,
                      code == kSipBusyHere ? Ulm::KrwDialog::TransferTargetBusy : Ulm::KrwDialog::TransferFailed);
}

} // namespace Utils
