#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QTimer;

namespace Ulm {
namespace MediaEngine {

class IMediaHandlerAudio;

// The format of a loaded PCM WAV sound.
struct SoundFormat {
    int sampleRate = 0;
    int channels = 0;
    int bitsPerSample = 0;
    qint64 frames = 0;
    int durationMs() const { return sampleRate > 0 ? int(frames * 1000 / sampleRate) : 0; }
};

// The audio engine's player of one sound file. The stand-in has no sound output of its own: it
// loads the file (a PCM WAV), and plays it to the audio handler's simulated output device, which
// may be missing. One pass ends after the sound's length; a loop plays until stopped.
class AudioPlayer : public QObject {
    Q_OBJECT
public:
    ~AudioPlayer() override;

    // The file as a loaded sound, or null when it cannot be read or is not a PCM WAV file.
    static AudioPlayer* load(const QString& file, IMediaHandlerAudio* handler);

    // Starts from the beginning; false when there is no output device.
    bool start(bool loop);
    bool isPlaying() const { return m_Playing; }
    void stop();

    QString file() const { return m_File; }
    SoundFormat format() const { return m_Format; }
    bool isLooping() const { return m_Playing && m_Loop; }
    int startCount() const { return m_Starts; }

    // A PCM WAV file's format; false when the bytes are not one (bounded walk of the chunks).
    static bool readWavFormat(const QByteArray& bytes, SoundFormat& format);

signals:
    void started();
    void stopped();
    // One pass ended by itself.
    void finished();

private:
    AudioPlayer(const QString& file, const SoundFormat& format, IMediaHandlerAudio* handler);

    QString m_File;
    SoundFormat m_Format;
    QPointer<IMediaHandlerAudio> m_Handler;
    QTimer* m_PassTimer;
    bool m_Playing = false;
    bool m_Loop = false;
    int m_Starts = 0;
};

} // namespace MediaEngine
} // namespace Ulm
