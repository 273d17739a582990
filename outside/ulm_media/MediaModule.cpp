// The engine's media module (libulm_media.so): the players of MediaFilePlayer on Qt Multimedia. The
// engine loads it when the first player is made; nothing else links Qt Multimedia.
#include "outside/ulm/MediaEngine/MediaFilePlayer.h"

#include <QDir>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

#include <glib.h>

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

namespace {

// Qt's player asks GStreamer for the desktop's sound output, and GStreamer tries one kind after
// the other, each that is not there with a warning in the log ("Failed to connect: Connection
// refused" where no sound server runs) before it plays into nothing. The output is chosen from
// what the machine has instead: its sound server, else its sound devices, else none (the player
// still runs its course, silently). A choice of the user's own (QT_GSTREAMER_PLAYBIN_AUDIOSINK)
// stands.
void chooseSoundOutput()
{
    static const bool chosen = [] {
        if (qEnvironmentVariableIsSet("QT_GSTREAMER_PLAYBIN_AUDIOSINK"))
            return true;
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const bool soundServer = qEnvironmentVariableIsSet("PULSE_SERVER")
                                 || (!runtime.isEmpty() && QFileInfo::exists(runtime + QStringLiteral("/pulse/native")));
        if (soundServer)
            return true;
        qputenv("QT_GSTREAMER_PLAYBIN_AUDIOSINK", QDir(QStringLiteral("/dev/snd")).exists() ? "alsasink" : "fakesink");
        return true;
    }();
    Q_UNUSED(chosen);
}

// GStreamer plays on threads of GLib's shared thread pools, which end an idle thread on timers of
// their own: half a second after its pipeline stopped it leaves its pool, and beyond two idle
// threads (or 15 s later) it ends. So the threads of a player deleted at quit ended while the
// process exited, during LeakSanitizer's check at exit, which stops and reads every thread (a
// journey that opened a voicemail had threads ending under the check at every run; the check's
// tracer once failed there, "Tracer caught signal 11" after Application::~Application). An idle
// thread now waits for the next pipeline until the process ends: no thread ends on its own, and
// there are never more of them than the most streaming threads that ran at once.
void keepIdleStreamingThreads()
{
    static const bool kept = [] {
        g_thread_pool_set_max_idle_time(0);
        g_thread_pool_set_max_unused_threads(-1);
        return true;
    }();
    Q_UNUSED(kept);
}

} // namespace

extern "C" __attribute__((visibility("default"))) Ulm::MediaEngine::MediaFilePlayer::Backend*
ulmMakeMediaBackend(Ulm::MediaEngine::MediaFilePlayer* owner)
{
    chooseSoundOutput();
    keepIdleStreamingThreads();
    return new Ulm::MediaEngine::QtMediaBackend(owner);
}

static_assert(std::is_same_v<decltype(&ulmMakeMediaBackend), Ulm::MediaEngine::MediaFilePlayer::MakeBackend>);
