#pragma once

#include <QByteArray>

namespace Ulm {
namespace Communications {

// Voicemail audio as the player takes it.
class AmrAudio {
public:
    // AMR-NB in its storage format ("#!AMR\n", then frames) as 16-bit mono PCM WAV at 8000 Hz.
    // Empty when the bytes are not AMR-NB, a frame is cut short, or the audio is longer than
    // MaxSeconds.
    static QByteArray toWav(const QByteArray& amr);
    static bool isAmr(const QByteArray& bytes) { return bytes.startsWith("#!AMR\n"); }
    // 16-bit little-endian mono samples at 8000 Hz as a WAV file.
    static QByteArray wavOfPcm(const QByteArray& pcm);
    static constexpr int MaxSeconds = 15 * 60;
};

} // namespace Communications
} // namespace Ulm
