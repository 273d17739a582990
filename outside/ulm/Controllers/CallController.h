#pragma once

#include "outside/ulm/Contacts/IContact.h"
#include "outside/ulm/MediaEngine/CallBasePtr.h"
#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"
#include "outside/ulm/Services/CallSettingsObject.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace Ulm {
namespace Controllers {

// The calls of a session and their media handlers (either may be missing).
class CallController : public QObject {
    Q_OBJECT
public:
    explicit CallController(bool withAudio, bool withVideo, QObject* parent = nullptr)
        : QObject(parent)
        , m_Audio(withAudio ? new MediaEngine::IMediaHandlerAudio(this) : nullptr)
        , m_Video(withVideo ? new MediaEngine::IMediaHandlerVideo(this) : nullptr)
    {
    }
    MediaEngine::IMediaHandlerAudio* GetMediaHandlerAudio() const { return m_Audio; }
    MediaEngine::IMediaHandlerVideo* GetMediaHandlerVideo() const { return m_Video; }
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
    QList<MediaEngine::CallBasePtr*> getCalls() const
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
    void incomingCall();
    // A call's remote party was matched with a contact.
    void callContactSynchronized(Ulm::Contacts::IContact* contact);

private:
    MediaEngine::IMediaHandlerAudio* m_Audio;
    MediaEngine::IMediaHandlerVideo* m_Video;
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
class CallSettingsHandler : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void servicesReady();
    void triggerNextCallForwarding(Ulm::Services::CallSettingsObject::Type type, bool active);
    void callForwardingFailed();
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
} // namespace Ulm
