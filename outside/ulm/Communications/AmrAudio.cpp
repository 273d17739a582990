#include "outside/ulm/Communications/AmrAudio.h"

#include <QtGlobal>
#include <QtEndian>

#include <opencore-amrnb/interf_dec.h>

#include <dlfcn.h>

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

// The decoder library (Debian's opencore-amrnb), loaded with the first voicemail to decode: a start
// that plays none never maps it. Empty when it cannot be loaded; nothing is decoded then.
struct Decoder {
    decltype(&Decoder_Interface_init) init = nullptr;
    decltype(&Decoder_Interface_Decode) decode = nullptr;
    decltype(&Decoder_Interface_exit) exit = nullptr;
};

const Decoder& decoderLibrary()
{
    static const Decoder loaded = [] {
        Decoder functions;
        void* library = ::dlopen("libopencore-amrnb.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library) {
            functions.init = reinterpret_cast<decltype(&Decoder_Interface_init)>(::dlsym(library, "Decoder_Interface_init"));
            functions.decode =
                    reinterpret_cast<decltype(&Decoder_Interface_Decode)>(::dlsym(library, "Decoder_Interface_Decode"));
            functions.exit = reinterpret_cast<decltype(&Decoder_Interface_exit)>(::dlsym(library, "Decoder_Interface_exit"));
        }
        if (!functions.init || !functions.decode || !functions.exit) {
            qWarning("The AMR decoder (libopencore-amrnb.so.0) cannot be loaded: %s", library ? "symbols missing" : ::dlerror());
            functions = Decoder();
        }
        return functions;
    }();
    return loaded;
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
    const Decoder& library = decoderLibrary();
    void* decoder = library.init ? library.init() : nullptr;
    if (!decoder)
        return QByteArray();
    short samples[SamplesPerFrame];
    for (int at = 6; at < length;) {
        library.decode(decoder, bytes + at, samples, 0);
        for (short sample : samples)
            appendLe16(pcm, static_cast<quint16>(sample));
        at += 1 + sizes[(bytes[at] >> 3) & 0x0F];
    }
    library.exit(decoder);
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
