// The engine's media module (libulm_media.so): the players of MediaFilePlayer on Qt Multimedia. The
// engine loads it when the first player is made; nothing else links Qt Multimedia.
#include "outside/ulm/MediaEngine/MediaFilePlayer.h"

#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

#include <type_traits>

namespace Ulm {
namespace MediaEngine {

namespace {

class QtMediaBackend final : public MediaFilePlayer::Backend {
public:
    explicit QtMediaBackend(MediaFilePlayer* owner) : m_Player(new QMediaPlayer(owner))
    {
        QObject::connect(m_Player, &QMediaPlayer::positionChanged, owner, &MediaFilePlayer::positionChanged);
        QObject::connect(m_Player, &QMediaPlayer::durationChanged, owner, &MediaFilePlayer::durationChanged);
        QObject::connect(m_Player, &QMediaPlayer::seekableChanged, owner, &MediaFilePlayer::seekableChanged);
        QObject::connect(m_Player, &QMediaPlayer::mediaStatusChanged, owner, [owner](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::EndOfMedia)
                emit owner->endOfMedia();
            else if (status == QMediaPlayer::InvalidMedia)
                emit owner->invalidMedia();
        });
        QObject::connect(m_Player, QOverload<QMediaPlayer::Error>::of(&QMediaPlayer::error), owner,
                         [owner](QMediaPlayer::Error error) {
                             emit owner->failed(error == QMediaPlayer::ServiceMissingError);
                         });
    }
    ~QtMediaBackend() override { delete m_Player.data(); }

    // The player is a child of the owner, which someone may delete on its own: then nothing plays.
    void setNotifyInterval(int milliseconds) override
    {
        if (m_Player)
            m_Player->setNotifyInterval(milliseconds);
    }
    void setFile(const QString& path) override
    {
        if (m_Player)
            m_Player->setMedia(path.isEmpty() ? QMediaContent() : QMediaContent(QUrl::fromLocalFile(path)));
    }
    void play() override
    {
        if (m_Player)
            m_Player->play();
    }
    void pause() override
    {
        if (m_Player)
            m_Player->pause();
    }
    void stop() override
    {
        if (m_Player)
            m_Player->stop();
    }
    void setPosition(qint64 milliseconds) override
    {
        if (m_Player)
            m_Player->setPosition(milliseconds);
    }
    qint64 position() const override { return m_Player ? m_Player->position() : 0; }
    qint64 duration() const override { return m_Player ? m_Player->duration() : 0; }
    bool isSeekable() const override { return m_Player && m_Player->isSeekable(); }

private:
    QPointer<QMediaPlayer> m_Player;
};

} // namespace

} // namespace MediaEngine
} // namespace Ulm

extern "C" __attribute__((visibility("default"))) Ulm::MediaEngine::MediaFilePlayer::Backend*
ulmMakeMediaBackend(Ulm::MediaEngine::MediaFilePlayer* owner)
{
    return new Ulm::MediaEngine::QtMediaBackend(owner);
}

static_assert(std::is_same_v<decltype(&ulmMakeMediaBackend), Ulm::MediaEngine::MediaFilePlayer::MakeBackend>);
