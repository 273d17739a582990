#pragma once

#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"

#include <QObject>
#include <QPointer>

namespace Preferences {
class Watcher;
}
namespace Ulm {
namespace Data {
class UserLocalDataDb;
}
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

// Keeps the media engine's camera, capture size, audio devices and recordings folder in step with
// the user's settings: at the start of a session, after every device choice, and when the chosen
// camera is plugged in.
class MediaEngineConfigurator : public QObject {
    Q_OBJECT
public:
    MediaEngineConfigurator(Preferences::Watcher& watcher, Ulm::MediaEngine::IMediaHandlerAudio& audio,
                            Ulm::MediaEngine::IMediaHandlerVideo& video, Ulm::Sessions::SessionManagerBase* session,
                            QObject* parent);

protected slots:
    void configChanged();
    void cameraAdded(Ulm::MediaEngine::IMediaHandlerVideo::Camera* camera);
    void cameraRemoved(Ulm::MediaEngine::IMediaHandlerVideo::Camera* camera);

private:
    QPointer<Preferences::Watcher> m_Watcher;
    QPointer<Ulm::MediaEngine::IMediaHandlerAudio> m_AudioHandler;
    QPointer<Ulm::MediaEngine::IMediaHandlerVideo> m_VideoHandler;
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    Ulm::Data::UserLocalDataDb* m_UserLocalData = nullptr;
};
