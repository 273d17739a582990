#pragma once

#include <QObject>
#include <QPointer>

namespace Preferences {
class Watcher;
}
namespace Ulm {
namespace MediaEngine {
class IMediaHandlerAudio;
class IMediaHandlerVideo;
} // namespace MediaEngine
namespace Sessions {
class SessionManagerBase;
}
} // namespace Ulm

// Applies the media preferences to the session's media engine whenever they change.
class MediaEngineConfigurator : public QObject {
    Q_OBJECT
public:
    MediaEngineConfigurator(Preferences::Watcher* watcher, Ulm::MediaEngine::IMediaHandlerAudio* audio,
                            Ulm::MediaEngine::IMediaHandlerVideo* video, Ulm::Sessions::SessionManagerBase* session,
                            QObject* parent);

    int appliedCount() const { return m_Applied; }

public slots:
    void preferencesChanged(bool fromUser);

private:
    QPointer<Ulm::MediaEngine::IMediaHandlerAudio> m_Audio;
    QPointer<Ulm::MediaEngine::IMediaHandlerVideo> m_Video;
    QPointer<Ulm::Sessions::SessionManagerBase> m_Session;
    int m_Applied = 0;
};
