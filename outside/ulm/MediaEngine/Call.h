#pragma once

#include "outside/hx2/Sip/SipUri.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace Ulm {
namespace MediaEngine {

// One call of the stand-in core: its id, state and media type. Nothing is sent anywhere; the
// session script and tests move it through its states.
class Call : public QObject {
    Q_OBJECT
    Q_PROPERTY(int callId READ getId CONSTANT)
    Q_PROPERTY(int state READ getState NOTIFY stateChanged)
    Q_PROPERTY(int type READ getType NOTIFY typeChanged)
    // What the calling window reads of a call.
    Q_PROPERTY(int videoState READ getVideoState NOTIFY videoStateChanged)
    Q_PROPERTY(int videoRequestState READ getVideoRequestState NOTIFY videoStateChanged)
    Q_PROPERTY(bool conference READ isConferenceCall NOTIFY stateChanged)
    Q_PROPERTY(bool bridgeCall READ isBridgeCall NOTIFY stateChanged)
    Q_PROPERTY(QString phoneNumber READ getPhoneNumber NOTIFY stateChanged)
    Q_PROPERTY(bool executiveCall READ isExecutiveCall NOTIFY stateChanged)
public:
    // Media types: 0 audio, 1 video, 4 video with a share; others are the core's.
    enum Type { Audio = 0, Video = 1, VideoShare = 4 };

    explicit Call(int id, int type = Audio, QObject* parent = nullptr) : QObject(parent), m_Id(id), m_Type(type) {}

    int getId() const { return m_Id; }
    int getState() const { return m_State; }
    int getType() const { return m_Type; }
    bool isExecutiveCall() const { return m_Executive; }
    // Whether an ongoing call is still attached to the session's window when its state changes
    // without a new call bit.
    bool isAttachedToWindow() const { return m_AttachedToWindow; }

    // Caller identity as the signalling reports it: the remote party's SIP address, the address
    // a transfer came from, the conference's and the diversion's addresses, the identity URIs of
    // an incoming call, its number, and the names the program stores back on the call.
    bool isAlerting() const { return m_Alerting; }
    bool isAnonymous() const { return m_Anonymous; }
    bool isIncoming() const { return m_Incoming; }
    bool isConferenceCall() const { return m_Conference; }
    SIP::SipUri getRemotePartySipUri() const { return m_RemoteParty; }
    SIP::SipUri getTransferredSipUri() const { return m_Transferred; }
    SIP::SipUri getConferenceUri() const { return m_ConferenceUri; }
    SIP::SipUri getDiversionUri() const { return m_Diversion; }
    QString remoteDisplayName() const { return m_RemoteParty.getDisplayName(); }
    QString remoteUserName() const { return m_RemoteParty.getUserName(); }
    QString remoteRequestUri() const { return m_RemoteParty.getRequestUriText(); }
    QStringList identityUris() const { return m_IdentityUris; }
    QString getPhoneNumber() const { return m_PhoneNumber; }
    QString getSipDisplayName() const { return m_SipDisplayName; }
    void setSipDisplayName(const QString& name) { m_SipDisplayName = name; }
    QString getDisplayName() const { return m_DisplayName; }
    void setDisplayName(const QString& name) { m_DisplayName = name; }
    // Video: 0 none, 1 sending, 2 receiving, 3 both.
    int getVideoState() const { return m_VideoState; }
    // The kind of call as the core tells them apart (3 and 4: conference kinds); 0 a plain call.
    int getCallType() const { return m_CallType; }
    // A conference call's participant numbers.
    QStringList getParticipantNumbers() const { return m_ParticipantNumbers; }
    // Recording: 0 none, 1 recording, 2 paused.
    int getCallRecordingState() const { return m_RecordingState; }
    // The remote party's display name, else its user name.
    QString getDisplayNameOrUserName() const { return m_RemoteParty.getDisplayNameOrUserName(); }
    // Video renderers handed to the media engine (null detaches).
    void setLocalRenderer(QObject* renderer) { m_LocalRenderer = renderer; ++m_RendererChanges; }
    void setRemoteRenderer(QObject* renderer) { m_RemoteRenderer = renderer; ++m_RendererChanges; }
    QObject* localRenderer() const { return m_LocalRenderer; }
    QObject* remoteRenderer() const { return m_RemoteRenderer; }
    int rendererChanges() const { return m_RendererChanges; }

    // A call transferred to this user waits for the program to take it over: then it is resumed
    // and its media connected (each operation takes an argument the core does not use).
    bool isAwaitingTransferTakeover() const { return m_AwaitingTakeover; }
    void resumeTransferredCall(const QVariant&) { m_Operations << QStringLiteral("resumeTransferredCall"); }
    void connectTransferredMedia(const QVariant&)
    {
        m_AwaitingTakeover = false;
        m_Operations << QStringLiteral("connectTransferredMedia");
    }
    // What the program asked of the call, in order.
    QStringList operations() const { return m_Operations; }

    // The calling window's requests: tones, answering with or without video, hanging up and the
    // move to video. The stand-in records them; the session script moves the states. Tones are
    // sent to the far end (a carrier's service listens for them: tonesSent).
    Q_INVOKABLE void appendDTMFSequence(const QString& tones)
    {
        m_Operations << QStringLiteral("appendDTMFSequence ") + tones;
        emit tonesSent(tones);
    }
    Q_INVOKABLE void accept()
    {
        m_Operations << QStringLiteral("accept");
        emit answerRequested(true);
    }
    Q_INVOKABLE void acceptAudioOnly()
    {
        m_Operations << QStringLiteral("acceptAudioOnly");
        emit answerRequested(false);
    }
    Q_INVOKABLE void upgradeToVideo() { m_Operations << QStringLiteral("upgradeToVideo"); }
    // A video request of the call: 0 none, 2 the far end asks (waiting for us), 4 we asked
    // (waiting for them).
    int getVideoRequestState() const { return m_VideoRequestState; }
    void setVideoRequestState(int state)
    {
        if (state == m_VideoRequestState)
            return;
        m_VideoRequestState = state;
        emit videoStateChanged();
    }
    // A call bridged by the service between two other parties.
    bool isBridgeCall() const { return m_Bridge; }
    void setBridgeCall(bool bridge) { m_Bridge = bridge; }

    // Control surface. A connected call (state 3) no longer alerts; an outgoing call that reaches
    // a calling state (1 or 11) rings at the far end at once.
    void setState(int state)
    {
        if (state == m_State)
            return;
        m_State = state;
        if (state == 3)
            m_Alerting = false;
        emit stateChanged(state);
        if (!m_Incoming && (state == 1 || state == 11))
            emit ringing();
    }
    void setType(int type)
    {
        if (type == m_Type)
            return;
        m_Type = type;
        emit typeChanged();
    }
    void setExecutiveCall(bool executive) { m_Executive = executive; }
    void setAttachedToWindow(bool attached) { m_AttachedToWindow = attached; }
    void setAlerting(bool alerting) { m_Alerting = alerting; }
    void setAnonymous(bool anonymous) { m_Anonymous = anonymous; }
    void setIncoming(bool incoming) { m_Incoming = incoming; }
    void setConferenceCall(bool conference) { m_Conference = conference; }
    // The remote party: its display name and user; without a URI, "sip:<user>@example.com".
    void setRemoteParty(const QString& displayName, const QString& userName, const QString& requestUri = QString())
    {
        const QString uri = requestUri.isEmpty() && !userName.isEmpty()
                                ? QStringLiteral("sip:") + userName + QStringLiteral("@example.com")
                                : requestUri;
        m_RemoteParty = SIP::SipUri(displayName, uri);
    }
    void setRemotePartySipUri(const SIP::SipUri& uri) { m_RemoteParty = uri; }
    void setTransferredSipUri(const SIP::SipUri& uri) { m_Transferred = uri; }
    void setConferenceUri(const SIP::SipUri& uri) { m_ConferenceUri = uri; }
    void setDiversionUri(const SIP::SipUri& uri) { m_Diversion = uri; }
    void setIdentityUris(const QStringList& uris) { m_IdentityUris = uris; }
    void setPhoneNumber(const QString& number) { m_PhoneNumber = number; }
    void setVideoState(int state)
    {
        if (state == m_VideoState)
            return;
        m_VideoState = state;
        emit videoStateChanged();
    }
    void setAwaitingTransferTakeover(bool awaiting) { m_AwaitingTakeover = awaiting; }
    void receiveEarlyMedia() { emit earlyMedia(); }
    // A transfer of this call failed with the SIP status code.
    void failTransfer(int code) { emit transferFailed(code); }
    void requestVideo() { emit addVideoRequest(); }
    void setCallType(int type) { m_CallType = type; }
    void setParticipantNumbers(const QStringList& numbers) { m_ParticipantNumbers = numbers; }
    void setCallRecordingState(int state)
    {
        if (state == m_RecordingState)
            return;
        m_RecordingState = state;
        emit recordingStateChanged();
    }
    void open() { emit opened(); }
    // The program hangs up (recorded), or the core closes the call.
    Q_INVOKABLE void close()
    {
        m_Operations << QStringLiteral("close");
        emit closed();
    }
    // The user answers an incoming call: the core connects it and announces it opened.
    Q_INVOKABLE void answer()
    {
        if (m_State == 3)
            return;
        setState(3);
        emit opened();
    }

    // Microphone, hold and end, as the session's menus use them: the mute state with its two
    // operations, the hold toggle (holds an active call, resumes a held one), the end operation
    // (the argument is the core's reason, 0 in the program); whether the network session of the
    // call is lost; the remote party's information page; whether the call carries video, and
    // whether its outgoing video is blocked (the second video query); whether the call keeps
    // other sessions from being conferenced in; the remote URI in display form.
    bool isMicrophoneMuted() const { return m_MicrophoneMuted; }
    void muteMicrophone() { setMicrophoneMuted(true); }
    void unmuteMicrophone() { setMicrophoneMuted(false); }
    void toggleHold()
    {
        m_Operations << QStringLiteral("toggleHold");
        if (m_State == 3)
            setState(7);
        else if (m_State == 7)
            setState(3);
    }
    void end(int reason) { m_Operations << QStringLiteral("end %1").arg(reason); }
    bool isSessionLost() const { return m_SessionLost; }
    QString getRemotePartyInfoUrl() const { return m_RemotePartyInfoUrl; }
    bool hasVideo() const { return m_Type == Video || m_Type == VideoShare; }
    bool isOutgoingVideoBlocked() const { return m_OutgoingVideoBlocked; }
    bool isConferenceBlocked() const { return m_ConferenceBlocked; }
    QString getRemoteUriDisplayForm() const { return m_RemoteParty.getRequestUriText(); }
    // Control surface.
    void setMicrophoneMuted(bool muted)
    {
        if (muted == m_MicrophoneMuted)
            return;
        m_MicrophoneMuted = muted;
        emit microphoneMutedChanged(muted);
    }
    void setSessionLost(bool lost)
    {
        if (lost == m_SessionLost)
            return;
        m_SessionLost = lost;
        emit sessionLostChanged(lost);
    }
    void setRemotePartyInfoUrl(const QString& url) { m_RemotePartyInfoUrl = url; }
    void setOutgoingVideoBlocked(bool blocked) { m_OutgoingVideoBlocked = blocked; }
    void setConferenceBlocked(bool blocked) { m_ConferenceBlocked = blocked; }

signals:
    void microphoneMutedChanged(bool muted);
    void sessionLostChanged(bool lost);
    void stateChanged(int state);
    void typeChanged();
    void opened();
    void closed();
    void ringing();
    void earlyMedia();
    void transferFailed(int code);
    void videoStateChanged();
    void addVideoRequest();
    // The program answered the ringing call (with video or audio only); the simulated network
    // connects it.
    void answerRequested(bool video);
    // Tones went out on the call, in the order keyed.
    void tonesSent(const QString& tones);

private:
    int m_Id;
    int m_Type;
    int m_State = 0;
    bool m_Executive = false;
    bool m_AttachedToWindow = false;
    bool m_Alerting = false;
    bool m_Anonymous = false;
    bool m_Incoming = false;
    bool m_Conference = false;
    SIP::SipUri m_RemoteParty;
    SIP::SipUri m_Transferred;
    SIP::SipUri m_ConferenceUri;
    SIP::SipUri m_Diversion;
    QStringList m_IdentityUris;
    QString m_PhoneNumber;
    int m_VideoState = 0;
    int m_VideoRequestState = 0;
    bool m_Bridge = false;
    bool m_AwaitingTakeover = false;
    QStringList m_Operations;
    QString m_SipDisplayName;
    QString m_DisplayName;
    int m_CallType = 0;
    QStringList m_ParticipantNumbers;
    int m_RecordingState = 0;
    QObject* m_LocalRenderer = nullptr;
    QObject* m_RemoteRenderer = nullptr;
    int m_RendererChanges = 0;
    bool m_MicrophoneMuted = false;
    bool m_SessionLost = false;
    QString m_RemotePartyInfoUrl;
    bool m_OutgoingVideoBlocked = false;
    bool m_ConferenceBlocked = false;

    // The microphone state as a property, for bindings that follow the call the user is in.
public:
    Q_PROPERTY(bool microphoneMuted READ isMicrophoneMuted WRITE setMicrophoneMuted NOTIFY microphoneMutedChanged)

public:
    // The caller id the signalling gave the call (the hub page shows it); control surface beside.
    QString getCallerId() const { return m_CallerId; }
    void setCallerId(const QString& callerId) { m_CallerId = callerId; }

private:
    QString m_CallerId;

    // What a communication tab's marks read: the recording state (as getCallRecordingState) and
    // whether the signalling and media of the call are encrypted (never, unless a test says so).
public:
    Q_PROPERTY(int recordingState READ getCallRecordingState NOTIFY recordingStateChanged)
    Q_PROPERTY(bool isSecure READ isSecure NOTIFY secureChanged)
    bool isSecure() const { return m_Secure; }
    // Control surface.
    void setSecure(bool secure)
    {
        if (secure == m_Secure)
            return;
        m_Secure = secure;
        emit secureChanged();
    }

signals:
    void recordingStateChanged();
    void secureChanged();

private:
    bool m_Secure = false;
};

} // namespace MediaEngine
} // namespace Ulm
