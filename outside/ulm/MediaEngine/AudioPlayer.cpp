/*
 * Checks a WAV file and then plays it as a matter of timing: only the format is kept, not the
 * samples, and a single pass is a timer set to the sound's length. Starting needs a living handler
 * with an output device.
 */
#include "outside/ulm/MediaEngine/AudioPlayer.h"

#include "outside/ulm/MediaEngine/IMediaHandlerAudio.h"

#include <QFile>
#include <QTimer>
#include <QtEndian>

namespace Ulm {
namespace MediaEngine {

namespace {
// Sounds are short: a larger file is not loaded.
constexpr qint64 kMaxSoundBytes = 16 * 1024 * 1024;
constexpr int kMaxChunks = 64;

quint32 le32(const char* p)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(p));
}
quint16 le16(const char* p)
{
    return qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(p));
}
} // namespace

bool AudioPlayer::readWavFormat(const QByteArray& bytes, SoundFormat& format)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return false;
    const char* data = bytes.constData();
    const qint64 size = bytes.size();
    qint64 at = 12;
    bool haveFormat = false;
    int blockAlign = 0;
    for (int chunk = 0; chunk < kMaxChunks && at + 8 <= size; ++chunk) {
        const QByteArray id(data + at, 4);
        const qint64 length = le32(data + at + 4);
        const qint64 body = at + 8;
        // Compared with the bytes left, so a chunk that claims more than the file holds ends the
        // walk before its body is read.
        if (length > size - body)
            return false;
        if (id == "fmt ") {
            if (length < 16 || le16(data + body) != 1) // PCM only
                return false;
            format.channels = le16(data + body + 2);
            format.sampleRate = int(le32(data + body + 4));
            blockAlign = le16(data + body + 12);
            format.bitsPerSample = le16(data + body + 14);
            // The block size must agree with the other fields, as 2 channels of 16 bits give 4;
            // this also keeps the division by it below from being by zero.
            if (format.channels < 1 || format.channels > 8 || format.sampleRate < 1000 || format.sampleRate > 192000
                || (format.bitsPerSample != 8 && format.bitsPerSample != 16 && format.bitsPerSample != 24
                    && format.bitsPerSample != 32)
                || blockAlign != format.channels * format.bitsPerSample / 8)
                return false;
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat || length == 0)
                return false;
            // For example, 176400 bytes in blocks of 4 are 44100 frames, which last 1000 ms at
            // 44100 Hz.
            format.frames = length / blockAlign;
            return format.frames > 0;
        }
        // Chunks start at even offsets: a body of 5 bytes is followed by one padding byte.
        at = body + length + (length & 1);
    }
    return false;
}

AudioPlayer* AudioPlayer::load(const QString& file, IMediaHandlerAudio* handler)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly) || in.size() > kMaxSoundBytes)
        return nullptr;
    SoundFormat format;
    if (!readWavFormat(in.readAll(), format))
        return nullptr;
    return new AudioPlayer(file, format, handler);
}

AudioPlayer::AudioPlayer(const QString& file, const SoundFormat& format, IMediaHandlerAudio* handler)
    : m_File(file)
    , m_Format(format)
    , m_Handler(handler)
    , m_PassTimer(new QTimer(this))
{
    m_PassTimer->setSingleShot(true);
    connect(m_PassTimer, &QTimer::timeout, this, [this] {
        // Cleared before the signal, so a slot that starts the player again causes no stopped
        // signal.
        m_Playing = false;
        emit finished();
    });
}

AudioPlayer::~AudioPlayer()
{
    // The guarded pointer is null if the handler was destroyed first.
    if (m_Handler)
        m_Handler->playerGone(this);
}

bool AudioPlayer::start(bool loop)
{
    // Ends a running pass first, even if the start then fails for want of a device.
    stop();
    if (!m_Handler || !m_Handler->isOutputDeviceAvailable())
        return false;
    m_Playing = true;
    m_Loop = loop;
    ++m_Starts;
    // A loop sets no timer and so never sends finished.
    if (!loop)
        m_PassTimer->start(m_Format.durationMs());
    emit started();
    return true;
}

void AudioPlayer::stop()
{
    m_PassTimer->stop();
    if (!m_Playing)
        return;
    m_Playing = false;
    emit stopped();
}

} // namespace MediaEngine
} // namespace Ulm
