#include "ui/pc/Utils/WindowManagerCallHelper.h"

#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/NotificationManager.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Sounds/Players.h"
#include "ui/pc/libqml/window/CommunicationNotification.h"

#include "ui/pc/Dialogs/MessageWindow.h"

#include <QAction>
#include <QDialog>

namespace Utils {

namespace {
constexpr int kConfigHideNotification = 6;
constexpr int kConfigMuteAlert = 7;
constexpr int kConfigShowAudioOnlyCallUi = 120;
constexpr int kCallStateHangingUp = 5;
constexpr int kCallStateCalling = 1;
constexpr int kCallStateCallingEarly = 11;

bool isUnknownName(const QString& name)
{
    return name.compare(QLatin1String("unavailable"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("anonymous"), Qt::CaseInsensitive) == 0;
}
} // namespace

bool WindowManagerCallHelper::Initialize(Ulm::Sessions::SessionManagerBase* session, const Providers::Factory*,
                                         CommunicationsWindowManager* manager, NotificationManager* notifications)
{
    m_Session = session;
    m_Manager = manager;
    m_Notifications = notifications;
    m_Calls << QStringLiteral("Initialize");

    m_OutgoingSound = new Sounds::TemporaryFilePlayer(QStringLiteral(":/sounds/calling.wav"), this);
    m_PlayOutgoingSound = new QAction(this);
    m_StopOutgoingSound = new QAction(this);
    connect(m_PlayOutgoingSound, &QAction::triggered, m_OutgoingSound, &Sounds::Player::play);
    connect(m_StopOutgoingSound, &QAction::triggered, m_OutgoingSound, &Sounds::Player::stop);

    m_IncomingSound = new Sounds::IncomingCallPlayer(QStringLiteral(":/sounds/ring.wav"), this);
    m_PlayIncomingSound = new QAction(this);
    m_StopIncomingSound = new QAction(this);
    connect(m_PlayIncomingSound, &QAction::triggered, m_IncomingSound, &Sounds::Player::play);
    connect(m_StopIncomingSound, &QAction::triggered, m_IncomingSound, &Sounds::Player::stop);
    connect(this, &WindowManagerCallHelper::preferencesChanged, m_IncomingSound,
            &Sounds::IncomingCallPlayer::onPreferencesChanged);

    m_OutgoingSound->setLoop(true);
    m_IncomingSound->setLoop(true);
    return true;
}

QString WindowManagerCallHelper::configText(int key) const
{
    return m_Session ? m_Session->config()->value(key).toString() : QString();
}

QString WindowManagerCallHelper::nameOf(CommunicationSessionUiData* uiData) const
{
    Ulm::Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    return session && session->getContact() ? session->getContact()->getDisplayName() : QString();
}

void WindowManagerCallHelper::onPreferencesChanged()
{
    m_Calls << QStringLiteral("onPreferencesChanged");
    emit preferencesChanged();
}

void WindowManagerCallHelper::connectSignals(Ulm::Controllers::CommunicationSession* session)
{
    m_Calls << QStringLiteral("connectSignals ")
                    + (session && session->getContact() ? session->getContact()->getDisplayName() : QString());
    if (!session || m_Connected.contains(session))
        return;
    m_Connected.removeAll(nullptr);
    m_Connected << session;
    QPointer<Ulm::Controllers::CommunicationSession> guarded(session);
    // A call answered (here or from its toast) is shown.
    if (m_Manager) {
        connect(session, &Ulm::Controllers::CommunicationSession::callOpened, m_Manager.data(), [this, guarded] {
            if (guarded && m_Manager)
                m_Manager->showCommsUi(guarded, false);
        });
    }
    // The ring-back plays while an outgoing call is being set up.
    connect(session, &Ulm::Controllers::CommunicationSession::callStateChanged, this,
            &WindowManagerCallHelper::sessionCallStateChanged);
    if (m_StopOutgoingSound) {
        connect(session, &Ulm::Controllers::CommunicationSession::callClosed, m_StopOutgoingSound, &QAction::trigger);
        connect(session, &Ulm::Controllers::CommunicationSession::callOpened, m_StopOutgoingSound, &QAction::trigger);
    }
    connect(session, &Ulm::Controllers::CommunicationSession::callOpened, this, [this, guarded] {
        Ulm::MediaEngine::Call* call = guarded ? guarded->getCall() : nullptr;
        if (!call)
            return;
        qCInfo(appUi) << "call is not NULL : Extra logging added";
        if (!call->isConferenceCall()) {
            qCInfo(appUi) << "!call->isConferenceCall() : Extra logging added";
            setCallerName(guarded);
        }
    });
}

void WindowManagerCallHelper::sessionCallStateChanged()
{
    auto* session = qobject_cast<Ulm::Controllers::CommunicationSession*>(sender());
    Ulm::MediaEngine::Call* call = session ? session->getCall() : nullptr;
    if (!call || !m_PlayOutgoingSound)
        return;
    const int state = call->getState();
    if (!call->isIncoming() && (state == kCallStateCalling || state == kCallStateCallingEarly)) {
        setCallerName(session);
        m_PlayOutgoingSound->trigger();
    } else if (state == kCallStateHangingUp || state == 3) {
        m_StopOutgoingSound->trigger();
    }
}

void WindowManagerCallHelper::showCallNotification(CommunicationSessionUiData* uiData, bool suppress)
{
    m_Calls << QStringLiteral("showCallNotification %1 %2").arg(nameOf(uiData)).arg(suppress);
    Ulm::Controllers::CommunicationSession* session = uiData ? uiData->getSession() : nullptr;
    Ulm::MediaEngine::Call* call = session ? session->getCall() : nullptr;
    if (!call || !call->isAlerting())
        return;
    QString hide = configText(kConfigHideNotification);
    if (session->shouldHideToast())
        hide = QStringLiteral("call");
    if (hide != QLatin1String("all") && hide != QLatin1String("call") && !suppress) {
        QML::CommunicationNotification* toast =
            m_Notifications ? m_Notifications->showNotification(uiData, QML::CommunicationNotification::CallNotification)
                            : nullptr;
        if (!toast)
            return;
        connect(call, &Ulm::MediaEngine::Call::closed, toast, &QML::CommunicationNotification::close);
        const QMetaObject::Connection opened = connect(call, &Ulm::MediaEngine::Call::opened, uiData,
                                                       &CommunicationSessionUiData::callNotificationAccepted);
        QPointer<Ulm::MediaEngine::Call> guardedCall(call);
        connect(toast, &QObject::destroyed, call, [guardedCall, opened] {
            if (guardedCall)
                QObject::disconnect(opened);
        });
        setCallerName(session);
        toast->setTitle(call->getDisplayName());
        toast->setPlainText(call->getSipDisplayName());
    } else {
        qCDebug(appUi).noquote() << QStringLiteral("hideNotification is ") + hide + QStringLiteral(" -> not showing toaster");
        setCallerName(session);
    }
    connectCallNotificationSignals(uiData);
    startIncomingRinger(call);
}

void WindowManagerCallHelper::connectCallNotificationSignals(CommunicationSessionUiData* uiData)
{
    if (!uiData)
        return;
    connect(uiData, &CommunicationSessionUiData::callNotificationAccepted, this,
            &WindowManagerCallHelper::notificationAccepted, Qt::UniqueConnection);
    connect(uiData, &CommunicationSessionUiData::callNotificationIgnored, this,
            &WindowManagerCallHelper::stopIncomingRinger, Qt::UniqueConnection);
}

bool WindowManagerCallHelper::setCallInComWin(CommunicationSessionUiData* uiData)
{
    m_Calls << QStringLiteral("setCallInComWin ") + nameOf(uiData);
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

void WindowManagerCallHelper::startIncomingRinger(Ulm::MediaEngine::Call* call)
{
    m_Calls << QStringLiteral("startIncomingRinger %1").arg(call ? call->getId() : -1);
    qCCritical(appUi) << "AudioCall: startIncomingRinger";
    const QString mute = configText(kConfigMuteAlert);
    if (mute == QLatin1String("all") || mute == QLatin1String("call")) {
        qCCritical(appUi).noquote() << QStringLiteral("AudioCall: muteAlert is ") + mute
                + QStringLiteral(" -> not playing ring tone");
        return;
    }
    if (!call || !call->isAlerting() || m_RingingCalls.contains(call))
        return;
    m_RingingCalls << call;
    connect(call, &Ulm::MediaEngine::Call::closed, this, &WindowManagerCallHelper::stopIncomingRinger,
            Qt::UniqueConnection);
    connect(call, &Ulm::MediaEngine::Call::opened, this, &WindowManagerCallHelper::stopIncomingRinger,
            Qt::UniqueConnection);
    connect(call, &Ulm::MediaEngine::Call::stateChanged, this, [this, call](int state) {
        if (state == kCallStateHangingUp)
            ringerStopped(call);
    });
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

void WindowManagerCallHelper::ringerStopped(Ulm::MediaEngine::Call* call)
{
    if (call) {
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

void WindowManagerCallHelper::handleNotificationAccepted(Ulm::Controllers::CommunicationSession* session)
{
    if (session && m_Manager) {
        const bool audioOnly = session->isOnlyAudioCall();
        if (!audioOnly || (m_Session && m_Session->config()->value(kConfigShowAudioOnlyCallUi).toBool()))
            m_Manager->showCommsUi(session, false);
    }
    ringerStopped(session ? session->getCall() : nullptr);
}

QString WindowManagerCallHelper::getDisplayName(const Ulm::MediaEngine::Call* call, bool& fallback) const
{
    if (!call) {
        qCCritical(appUi) << "Call is NULL.";
        return QString();
    }
    QString name;
    const QString display = call->remoteDisplayName();
    if (!display.isEmpty() && display.compare(QLatin1String("Transfer"), Qt::CaseInsensitive) != 0
        && display.compare(tr("Transfer"), Qt::CaseInsensitive) != 0) {
        name = display.section(QLatin1Char(';'), 0, 0).trimmed();
        if (name == call->remoteUserName())
            name.clear();
    }
    if (name.isEmpty())
        name = call->remoteUserName();
    qCInfo(appUi).noquote() << name;
    if (name.isEmpty() || isUnknownName(name)) {
        fallback = true;
        return tr("Unknown");
    }
    fallback = false;
    return name;
}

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
    QString sipName = call->remoteDisplayName();
    if (!sipName.isEmpty()) {
        if (isUnknownName(sipName))
            sipName = tr("Unknown");
        call->setSipDisplayName(sipName.section(QLatin1Char(';'), 0, 0));
    }
    if (call->isIncoming() && call->identityUris().isEmpty())
        call->setSipDisplayName(tr("RESTRICTED"));
    bool fallback = false;
    QString name = getDisplayName(call, fallback);
    // A contact of the user's list names the caller.
    if (contact && !strangerContact && !contact->getDisplayName().isEmpty())
        name = contact->getDisplayName();
    call->setDisplayName(name);
    if (strangerContact) {
        const QString shown = call->getSipDisplayName().isEmpty() ? name : call->getSipDisplayName();
        contact->setDisplayName(shown);
        call->setDisplayName(shown);
    }
}

void WindowManagerCallHelper::onAudioDeviceErrorWithAvailableDevices(int availableDevices)
{
    if (availableDevices < 0 || availableDevices > 2)
        return;
    if (Dialogs::MessageWindow* open = m_DevicePopups[availableDevices]) {
        if (open->dialog()) {
            open->dialog()->raise();
            open->dialog()->activateWindow();
        }
        return;
    }
    const QString check = tr("Please confirm that your audio device is connected and working.");
    QString title;
    QString text;
    switch (availableDevices) {
    case 1:
        title = tr("Output Device Error");
        text = tr("Could not detect a working output device.");
        break;
    case 2:
        title = tr("Input Device Error");
        text = tr("Could not detect a working input device.");
        break;
    default:
        title = tr("Audio Device Error");
        text = tr("Could not detect a working audio device.");
        break;
    }
    Dialogs::MessageWindow* popup =
        Dialogs::MessageWindow::showWarning(title, text + QLatin1Char(' ') + check, false);
    m_DevicePopups[availableDevices] = popup;
    if (popup) {
        connect(popup, &Dialogs::MessageWindow::closed, this, [this, availableDevices] {
            if (m_DevicePopups[availableDevices])
                m_DevicePopups[availableDevices]->deleteLater();
            m_DevicePopups[availableDevices] = nullptr;
        });
        connect(this, &QObject::destroyed, popup, &QObject::deleteLater);
    }
}

void WindowManagerCallHelper::handleSipCallError(int errorCode, const QString& userdata)
{
    qCDebug(appUi).noquote() << QStringLiteral("Error: %1 on user: %2").arg(errorCode).arg(userdata);
    if (errorCode != 403)
        return;
    Dialogs::MessageWindow* popup = Dialogs::MessageWindow::showWarning(
        tr("Action Failed"),
        tr("Adding %1 to the conference failed. Try again later or contact your service provider for more "
           "information.")
            .arg(userdata),
        false);
    if (popup) {
        connect(popup, &Dialogs::MessageWindow::closed, popup, &QObject::deleteLater);
        connect(this, &QObject::destroyed, popup, &QObject::deleteLater);
    }
}

} // namespace Utils
