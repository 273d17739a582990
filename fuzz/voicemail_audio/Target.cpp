// A voicemail's audio as the server hands it (the engine makes AMR-NB into WAV for the player):
// any bytes give either nothing or a whole WAV whose sizes agree with its header.

#include "outside/ulm/Communications/AmrAudio.h"

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 20)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    const QByteArray wav = Ulm::Communications::AmrAudio::toWav(bytes);
    if (wav.isEmpty())
        return 0;
    if (wav.size() < 44 || !wav.startsWith("RIFF") || wav.mid(8, 8) != "WAVEfmt ")
        std::abort();
    const quint32 riff = qFromLittleEndian<quint32>(wav.constData() + 4);
    const quint32 pcm = qFromLittleEndian<quint32>(wav.constData() + 40);
    // 160 samples of 16 bits per 20 ms frame, within the longest voicemail taken.
    if (riff != quint32(wav.size() - 8) || pcm != quint32(wav.size() - 44) || pcm % 320 != 0
        || pcm > quint32(Ulm::Communications::AmrAudio::MaxSeconds) * 16000)
        std::abort();
    return 0;
}
