#include "outside/ulm/Communications/AmrAudio.h"

#include <QtEndian>

#include <opencore-amrnb/interf_dec.h>

namespace Ulm {
namespace Communications {
namespace {

void appendLe32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void appendLe16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

} // namespace

QByteArray AmrAudio::toWav(const QByteArray& amr)
{
    // Payload sizes by frame type (the four bits after the header's first bit); 0 for the
    // types that carry nothing.
    static const int sizes[16] = {12, 13, 15, 17, 19, 20, 26, 31, 5, 6, 5, 5, 0, 0, 0, 0};
    constexpr int SamplesPerFrame = 160; // 20 ms at 8000 Hz
    constexpr int MaxFrames = MaxSeconds * 50;
    if (!isAmr(amr))
        return QByteArray();
    const auto* bytes = reinterpret_cast<const unsigned char*>(amr.constData());
    const int length = amr.size();
    // Walks the frames once first, so that a cut or overlong file decodes nothing.
    int frames = 0;
    for (int at = 6; at < length; ++frames) {
        const int next = at + 1 + sizes[(bytes[at] >> 3) & 0x0F];
        if (next > length || frames >= MaxFrames)
            return QByteArray();
        at = next;
    }
    QByteArray pcm;
    pcm.reserve(frames * SamplesPerFrame * 2);
    void* decoder = Decoder_Interface_init();
    if (!decoder)
        return QByteArray();
    short samples[SamplesPerFrame];
    for (int at = 6; at < length;) {
        Decoder_Interface_Decode(decoder, bytes + at, samples, 0);
        for (short sample : samples)
            appendLe16(pcm, static_cast<quint16>(sample));
        at += 1 + sizes[(bytes[at] >> 3) & 0x0F];
    }
    Decoder_Interface_exit(decoder);
    return wavOfPcm(pcm);
}

QByteArray AmrAudio::wavOfPcm(const QByteArray& pcm)
{
    QByteArray wav;
    wav.reserve(44 + pcm.size());
    wav.append("RIFF");
    appendLe32(wav, static_cast<quint32>(36 + pcm.size()));
    wav.append("WAVEfmt ");
    appendLe32(wav, 16);
    appendLe16(wav, 1); // PCM
    appendLe16(wav, 1); // mono
    appendLe32(wav, 8000);
    appendLe32(wav, 8000 * 2);
    appendLe16(wav, 2);
    appendLe16(wav, 16);
    wav.append("data");
    appendLe32(wav, static_cast<quint32>(pcm.size()));
    wav.append(pcm);
    return wav;
}

} // namespace Communications
} // namespace Ulm
