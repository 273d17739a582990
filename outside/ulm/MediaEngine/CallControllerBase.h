#pragma once

#include "outside/ulm/MediaEngine/CallBasePtr.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace Ulm {
namespace MediaEngine {

class IMediaHandlerVideo;

// The calls of the media engine as the menus see them: the calls that exist, every new incoming
// call, and the video handler (null when the engine runs without video). The core hands calls
// out as pointers to its call objects; a call lives until the core destroys it.
class CallControllerBase : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<CallBasePtr*> getCalls() const = 0;
    virtual IMediaHandlerVideo* GetMediaHandlerVideo() const = 0;

    // Control surface: a call starts to ring (the controller is expected to hold it already).
    void announceIncomingCall(CallBasePtr* call) { emit incomingCall(call); }

signals:
    void incomingCall(Ulm::MediaEngine::CallBasePtr* call);

    // The call the user is in now (null between calls), and its microphone.
public:
    Q_PROPERTY(QObject* inCallCallObject READ inCallCallObject NOTIFY inCallCallObjectChanged)
    QObject* inCallCallObject() const { return m_InCallCallObject.data(); }
    // Control surface: the core moves the user into a call, or out of every call.
    void setInCallCallObject(QObject* call)
    {
        if (call == m_InCallCallObject)
            return;
        m_InCallCallObject = call;
        emit inCallCallObjectChanged();
    }
    // What the program asked of setInCallCallMute, in order.
    QList<bool> inCallMuteRequests() const { return m_InCallMuteRequests; }

public slots:
    // Mutes or unmutes the microphone of the call the user is in; the call reports its new state
    // as the core's would. Without such a call the request is only recorded.
    void setInCallCallMute(bool mute)
    {
        m_InCallMuteRequests << mute;
        if (m_InCallCallObject)
            m_InCallCallObject->setProperty("microphoneMuted", mute);
    }

signals:
    void inCallCallObjectChanged();

private:
    QPointer<QObject> m_InCallCallObject;
    QList<bool> m_InCallMuteRequests;
};

} // namespace MediaEngine
} // namespace Ulm
