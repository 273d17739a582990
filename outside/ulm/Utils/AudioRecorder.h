#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace Utils {

// Records from the microphone into a WAV file. There is no capture device behind the stand-in:
// stopping writes a tone as long as the recording ran (at most a minute) to the path with ".wav"
// appended, 8 kHz mono 16-bit PCM.
class AudioRecorder : public QObject {
    Q_OBJECT
public:
    explicit AudioRecorder(QObject* parent = nullptr);
    ~AudioRecorder() override;

    QStringList getAudioInputs() const;
    void setPath(const QString& path) { m_Path = path; }
    void start();
    void stop();
    bool isRecording() const { return m_Recording; }

    // A WAV file of a 440 Hz tone of the given length; false when it could not be written.
    static bool writeToneWav(const QString& fileName, int milliseconds);

private:
    QString m_Path;
    QElapsedTimer m_Clock;
    bool m_Recording = false;
};

} // namespace Utils
} // namespace Ulm
