#pragma once

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/Data/UserLocalDataDb.h"
#include "outside/ulm/MediaEngine/CallBasePtr.h"
#include "outside/ulm/MediaEngine/CallControllerBase.h"
#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"
#include "outside/ulm/Services/CallSettingsObject.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace Ulm {
namespace MediaEngine {
class Call;
}
namespace Controllers {

// The calls of a session and their media handlers (either may be missing).
class CallController : public MediaEngine::CallControllerBase {
    Q_OBJECT
public:
    explicit CallController(bool withAudio, bool withVideo, QObject* parent = nullptr)
        : MediaEngine::CallControllerBase(parent)
        , m_Audio(withAudio ? new MediaEngine::IMediaHandlerAudio(this) : nullptr)
        , m_Video(withVideo ? new MediaEngine::IMediaHandlerVideo(this) : nullptr)
    {
    }
    MediaEngine::IMediaHandlerAudio* GetMediaHandlerAudio() const { return m_Audio; }
    MediaEngine::IMediaHandlerVideo* GetMediaHandlerVideo() const override { return m_Video; }
    // The media handler over this controller's audio and video handlers.
    MediaEngine::MediaHandlerBase* getMediaHandler()
    {
        if (!m_MediaHandler)
            m_MediaHandler = new MediaEngine::MediaHandlerBase(m_Audio, m_Video, this);
        return m_MediaHandler;
    }
    // Mutes or unmutes the microphone of the call that is open; without one it only keeps the state.
    void toggleMicrophoneMuteInOpenCall() { m_MicrophoneMuted = !m_MicrophoneMuted; }
    bool microphoneMuted() const { return m_MicrophoneMuted; }
    // Whether a call is open now (set by the core as calls open and close).
    bool hasCurrentCall() const { return m_CurrentCall; }
    void setCurrentCall(bool open) { m_CurrentCall = open; }
    // The speaker level of the open call (the core applies it to that call's audio only).
    int currentCallSpeakerVolume() const { return m_CurrentCallSpeakerVolume; }
    void setCurrentCallSpeakerVolume(int volume) { m_CurrentCallSpeakerVolume = volume; }
    // The calls under way. Control surface: a call starts (the controller takes it) and ends.
    QList<MediaEngine::CallBasePtr*> getCalls() const override
    {
        QList<MediaEngine::CallBasePtr*> calls;
        for (const auto& call : m_Calls)
            if (call)
                calls << call.data();
        return calls;
    }
    void addCall(MediaEngine::CallBasePtr* call)
    {
        call->setParent(this);
        m_Calls << call;
    }
    void removeCall(MediaEngine::CallBasePtr* call)
    {
        m_Calls.removeAll(call);
        delete call;
    }

signals:
    void outgoingCall();
    // A call of the session's own script rings (the media engine's announcement with the call is
    // the base's incomingCall).
    void incomingCall();
    // A call's remote party was matched with a contact.
    void callContactSynchronized(Ulm::Contacts::IContact* contact);
    // A second incoming call needs the user's confirmation while the first rings.
    void confirmIncomingCall(Ulm::MediaEngine::Call* first, Ulm::MediaEngine::Call* second);
    void failedToStartVideo();
    // Calls are under way, or no longer.
    void activeCalls(bool active);
    void addingParticipantCallToConferenceFailed(int code, QString userdata);
    void audioDeviceError(Ulm::MediaEngine::IMediaHandlerAudio::AvailableAudioDevices availableDevices);

private:
    MediaEngine::IMediaHandlerAudio* m_Audio;
    MediaEngine::IMediaHandlerVideo* m_Video;
    QPointer<MediaEngine::MediaHandlerBase> m_MediaHandler;
    bool m_MicrophoneMuted = false;
    bool m_CurrentCall = false;
    int m_CurrentCallSpeakerVolume = -1;
    QList<QPointer<MediaEngine::CallBasePtr>> m_Calls;
};

// File transfers; the program only keeps it.
class FtController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
};

// The call-service settings (forwarding, availability) of the back end.
// Forwarding requests are recorded; a test (or the demo) answers them as the server would: the
// server's state of the kind is written to the user's keys (on, number and, for no answer, the
// rings) and the reply follows.
class CallSettingsHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    struct ForwardRequest {
        Services::CallSettingsObject::Type type;
        bool active;
        QString number;
        int rings;
    };

    // Where the server's forwarding state is kept: the session's user data.
    void setUserData(Data::UserLocalDataDb* userData) { m_UserData = userData; }

    // The server's service list has been fetched (servicesReady tells when).
    bool isReady() const { return m_Ready; }
    // The object of a service; null while the list is not fetched or the user has no such service.
    Services::CallSettingsObject* getCallSettingsObject(Services::CallSettingsObject::Type type) const
    {
        return m_Ready ? m_Services.value(int(type)).data() : nullptr;
    }
    // Asks the server again for one service; the object reports the outcome (not done, then done).
    void fetchServiceContent(Services::CallSettingsObject::Type type)
    {
        m_Fetches.append(int(type));
        if (Services::CallSettingsObject* service = getCallSettingsObject(type))
            service->refetch();
    }
    QList<int> fetches() const { return m_Fetches; }
    // Asks the server again for every service the user has (recorded as one round).
    void fetchAllServicesContents()
    {
        ++m_FetchAllRounds;
        for (const auto& service : qAsConst(m_Services))
            if (service)
                service->refetch();
    }
    int fetchAllRounds() const { return m_FetchAllRounds; }

    // Test control: the user has this service (the handler keeps the object; no-answer forwarding
    // gets the object with rings). Returns the object.
    Services::CallSettingsObject* addService(Services::CallSettingsObject::Type type)
    {
        delete m_Services.value(int(type)).data();
        Services::CallSettingsObject* service = type == Services::CallSettingsObject::ForwardNoAnswer
                                                    ? new Services::CallForwardingNoAnswerObject(this)
                                                    : new Services::CallSettingsObject(int(type), this);
        m_Services.insert(int(type), service);
        keepServerState(service);
        return service;
    }
    // Test control: the service goes away (its object is destroyed).
    void removeService(Services::CallSettingsObject::Type type) { delete m_Services.take(int(type)).data(); }
    // Test control: the service list arrives.
    void setReady()
    {
        if (m_Ready)
            return;
        m_Ready = true;
        emit servicesReady();
    }
    void saveCallForward(Services::CallSettingsObject::Type type, bool active, QString number, int rings)
    {
        m_ForwardRequests.append(ForwardRequest{type, active, number, rings});
        if (m_AnswerDelayMs >= 0)
            QTimer::singleShot(m_AnswerDelayMs, this, [this, type] { applyForwardRequest(type); });
    }
    // Control surface: the simulated server applies each request and replies after the delay (the
    // demo's server); without it (-1) the requests wait for applyForwardRequest.
    void answerForwardRequestsAfter(int delayMs) { m_AnswerDelayMs = delayMs; }
    QList<ForwardRequest> forwardRequests() const { return m_ForwardRequests; }
    void clearForwardRequests() { m_ForwardRequests.clear(); }

    // Test control: the server applies the oldest unanswered request of the kind and replies;
    // false when no request of the kind waits.
    bool applyForwardRequest(Services::CallSettingsObject::Type type)
    {
        for (int i = 0; i < m_ForwardRequests.size(); ++i) {
            if (m_ForwardRequests.at(i).type != type)
                continue;
            const ForwardRequest request = m_ForwardRequests.takeAt(i);
            setServerForwarding(request.type, request.active, request.number, request.rings);
            emit triggerNextCallForwarding(request.type, request.active);
            return true;
        }
        return false;
    }
    // Test control: the server's state of a kind changes (writes the keys, no reply).
    void setServerForwarding(Services::CallSettingsObject::Type type, bool active, const QString& number, int rings)
    {
        if (!m_UserData)
            return;
        switch (type) {
        case Services::CallSettingsObject::ForwardAlways:
            m_UserData->setUserSetting(85, active);
            m_UserData->setUserSetting(89, number);
            break;
        case Services::CallSettingsObject::ForwardBusy:
            m_UserData->setUserSetting(86, active);
            m_UserData->setUserSetting(90, number);
            break;
        case Services::CallSettingsObject::ForwardNoAnswer:
            m_UserData->setUserSetting(87, active);
            m_UserData->setUserSetting(91, number);
            m_UserData->setUserSetting(88, rings);
            break;
        default:
            break;
        }
    }
    // Test control: the server refuses the oldest request.
    void failForwardRequest()
    {
        if (!m_ForwardRequests.isEmpty())
            m_ForwardRequests.removeFirst();
        emit callForwardingFailed();
    }

signals:
    void servicesReady();
    void triggerNextCallForwarding(Ulm::Services::CallSettingsObject::Type type, bool active);
    void callForwardingFailed();

private:
    // The server keeps the state of the user's on/off services (do not disturb, anonymous call
    // rejection, ...) between sessions: the stand-in keeps it with the user's data. Forwarding has
    // keys of its own (setServerForwarding).
    void keepServerState(Services::CallSettingsObject* service)
    {
        switch (service->getType()) {
        case Services::CallSettingsObject::ForwardAlways:
        case Services::CallSettingsObject::ForwardBusy:
        case Services::CallSettingsObject::ForwardNoAnswer:
            return;
        default:
            break;
        }
        if (!m_UserData)
            return;
        const QString name = QStringLiteral("callService%1Active").arg(service->serviceType());
        const QVariant kept = m_UserData->namedValue(name);
        if (kept.isValid())
            service->serverSetsActive(kept.toBool());
        Data::UserLocalDataDb* userData = m_UserData;
        connect(service, &Services::CallSettingsObject::activeChanged, this,
                [userData, name](bool active) { userData->setNamedValue(name, active); });
    }

    Data::UserLocalDataDb* m_UserData = nullptr;
    QList<ForwardRequest> m_ForwardRequests;
    int m_AnswerDelayMs = -1;
    bool m_Ready = false;
    QHash<int, QPointer<Services::CallSettingsObject>> m_Services;
    QList<int> m_Fetches;
    int m_FetchAllRounds = 0;

public:
    // Test control: the server sends its service list again (the core may announce it more than
    // once); the first time it also makes the handler ready.
    void announceServicesAgain()
    {
        m_Ready = true;
        emit servicesReady();
    }
};

// The desktop calendar's meetings; it asks the program once whether it may read them.
class OutlookCalendar : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void outlookQueryResponse(bool accepted) { m_Responses << accepted; }
    QList<bool> responses() const { return m_Responses; }

private:
    QList<bool> m_Responses;
};

} // namespace Controllers

namespace Services {
// The call-settings handler is the services' view of the same object.
using CallSettingsHandler = Controllers::CallSettingsHandler;
} // namespace Services
} // namespace Ulm
