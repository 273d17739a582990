#pragma once

#include "outside/ulm/MediaEngine/CallBasePtr.h"

#include <QList>
#include <QObject>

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
};

} // namespace MediaEngine
} // namespace Ulm
