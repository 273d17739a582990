/*
 * Times a recording with a clock and, on stopping, writes a generated tone of that length as a WAV
 * file. No sound is captured: only the elapsed time links start to the file that stop writes.
 */
#include "outside/ulm/Utils/AudioRecorder.h"

#include <QDataStream>
#include <QSaveFile>
#include <QtMath>

namespace Ulm {
namespace Utils {
namespace {

const int kSampleRate = 8000;
const int kLongestMs = 60000;

} // namespace

AudioRecorder::AudioRecorder(QObject* parent)
    : QObject(parent)
{
}

AudioRecorder::~AudioRecorder() = default;

QStringList AudioRecorder::getAudioInputs() const
{
    return {QStringLiteral("Default microphone")};
}

void AudioRecorder::start()
{
    m_Recording = true;
    m_Clock.start();
}

void AudioRecorder::stop()
{
    // A second stop, or one without a start, must not write the file again.
    if (!m_Recording)
        return;
    m_Recording = false;
    if (!m_Path.isEmpty())
        writeToneWav(m_Path + QStringLiteral(".wav"), static_cast<int>(qMin<qint64>(m_Clock.elapsed(), kLongestMs)));
}

bool AudioRecorder::writeToneWav(const QString& fileName, int milliseconds)
{
    // The length is bounded before multiplying, so the product stays within 32 bits: 60000 ms *
    // 8000 = 480000000. 1000 ms gives 8000 samples, 16000 data bytes and a RIFF size of 16036.
    const quint32 samples = static_cast<quint32>(qBound(0, milliseconds, kLongestMs)) * kSampleRate / 1000;
    const quint32 dataBytes = samples * 2;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(kSampleRate) << quint32(kSampleRate * 2) << quint16(2)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (quint32 i = 0; i < samples; ++i)
        out << qint16(8000 * qSin(2 * M_PI * 440 * i / kSampleRate));
    // QSaveFile puts the file in place only here, so a failed write leaves an earlier one intact.
    return file.commit();
}

} // namespace Utils
} // namespace Ulm
