#include "ui/pc/Settings/MediaEngineConfigurator.h"

#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Preferences/Watcher.h"
#include "ui/pc/Utils/Checks.h"

MediaEngineConfigurator::MediaEngineConfigurator(Preferences::Watcher* watcher,
                                                 Ulm::MediaEngine::IMediaHandlerAudio* audio,
                                                 Ulm::MediaEngine::IMediaHandlerVideo* video,
                                                 Ulm::Sessions::SessionManagerBase* session, QObject* parent)
    : QObject(parent), m_Audio(audio), m_Video(video), m_Session(session)
{
    ULM_CONNECT(watcher, &Preferences::Watcher::preferencesChanged, this, &MediaEngineConfigurator::preferencesChanged);
}

void MediaEngineConfigurator::preferencesChanged(bool)
{
    if (m_Audio && m_Video && m_Session)
        ++m_Applied;
}
