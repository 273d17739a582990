#pragma once

#include <QObject>
#include <QString>

namespace Ulm {
namespace MediaEngine {

// Plays one media file (a voicemail, a greeting, a test call's recording) through Qt Multimedia.
// Qt Multimedia, with PulseAudio and its codecs, is not linked by the engine or the program: it is
// in a module of its own beside the engine's library (libulm_media.so), loaded when the first
// player is made, so that a start that plays nothing never loads it. The player that the module
// makes is a QMediaPlayer child of this object; without the module every call is harmless and
// play() reports failed(true) on the next turn of the event loop, as a player without a media
// service does.
class MediaFilePlayer : public QObject {
    Q_OBJECT
public:
    // What the module implements; every call comes from the thread of the owner.
    struct Backend {
        virtual ~Backend() = default;
        virtual void setNotifyInterval(int milliseconds) = 0;
        virtual void setFile(const QString& path) = 0;
        virtual void play() = 0;
        virtual void pause() = 0;
        virtual void stop() = 0;
        virtual void setPosition(qint64 milliseconds) = 0;
        virtual qint64 position() const = 0;
        virtual qint64 duration() const = 0;
        virtual bool isSeekable() const = 0;
    };
    // The module's entry point (extern "C" ulmMakeMediaBackend): the owner's backend, whose player
    // reports through the owner's signals.
    using MakeBackend = Backend* (*)(MediaFilePlayer* owner);
    // The file name of the module, beside the engine's own library.
    static constexpr const char* ModuleFileName = "libulm_media.so";

    explicit MediaFilePlayer(QObject* parent = nullptr);
    ~MediaFilePlayer() override;

    // False when the module could not be loaded (it is logged once).
    bool hasBackend() const { return m_Backend != nullptr; }

    void setNotifyInterval(int milliseconds);
    // A local file; an empty path plays nothing.
    void setFile(const QString& path);
    QString file() const { return m_File; }
    void play();
    void pause();
    void stop();
    void setPosition(qint64 milliseconds);
    qint64 position() const;
    qint64 duration() const;
    bool isSeekable() const;

signals:
    void positionChanged(qint64 position);
    void durationChanged(qint64 duration);
    void seekableChanged(bool seekable);
    // The file played to its end.
    void endOfMedia();
    // The file cannot be played (not a media file the platform reads).
    void invalidMedia();
    // Playing failed; serviceMissing when there is no media service (no module, no backend).
    void failed(bool serviceMissing);

private:
    Backend* m_Backend = nullptr;
    QString m_File;
};

} // namespace MediaEngine
} // namespace Ulm
