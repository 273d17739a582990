#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"

#include "outside/ulm/MediaEngine/AudioPlayer.h"

#include <memory>

namespace Ulm {
namespace MediaEngine {

IMediaHandlerAudio::~IMediaHandlerAudio() = default;

AudioPlayer* IMediaHandlerAudio::createAudioPlayer(const QString& file)
{
    AudioPlayer* player = AudioPlayer::load(file, this);
    if (player) {
        m_Players.removeAll(nullptr);
        m_Players << player;
    }
    return player;
}

QList<AudioPlayer*> IMediaHandlerAudio::players() const
{
    QList<AudioPlayer*> alive;
    for (const QPointer<AudioPlayer>& player : m_Players)
        if (player)
            alive << player.data();
    return alive;
}

QStringList IMediaHandlerAudio::playingFiles() const
{
    QStringList files;
    for (AudioPlayer* player : players())
        if (player->isPlaying())
            files << player->file();
    return files;
}

void IMediaHandlerAudio::playerGone(AudioPlayer* player)
{
    m_Players.removeAll(player);
}

namespace {
std::unique_ptr<MediaHandlerBase>& engine()
{
    static std::unique_ptr<MediaHandlerBase> instance;
    return instance;
}
bool& running()
{
    static bool on = true;
    return on;
}
} // namespace

MediaHandlerBase::MediaHandlerBase()
    : m_Audio(new IMediaHandlerAudio(this))
    , m_Video(new IMediaHandlerVideo(this))
{
}

MediaHandlerBase* MediaHandlerBase::This()
{
    if (!running())
        return nullptr;
    if (!engine())
        engine().reset(new MediaHandlerBase());
    return engine().get();
}

void MediaHandlerBase::setRunning(bool on)
{
    running() = on;
    if (!on)
        engine().reset();
}

} // namespace MediaEngine
} // namespace Ulm
