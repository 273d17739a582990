// Files and texts the call sounds are made from: a sound file the user picks as ring signal (read
// as a PCM WAV by the engine's player), a ring-signal list (XML), and a caller's SIP address as
// a header carries it (name-addr), with the names and comparable forms taken from it.

#include "outside/hx2/Sip/SipUri.h"
#include "outside/hx2/Xml/Parser.h"
#include "outside/ulm/MediaEngine/AudioPlayer.h"
#include "outside/ulm/Utils/SipUriParser.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        return true;
    }();
    (void)quiet;
    if (size > 1 << 20)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));

    Ulm::MediaEngine::SoundFormat format;
    if (Ulm::MediaEngine::AudioPlayer::readWavFormat(bytes, format)) {
        // The frames found lie inside the file.
        const qint64 frameBytes = qint64(format.channels) * format.bitsPerSample / 8;
        if (format.frames <= 0 || frameBytes <= 0 || format.frames * frameBytes > qint64(size))
            std::abort();
        (void)format.durationMs();
    }

    const Hx::Xml::Element root = Hx::Xml::Parser().parse(bytes, 0);
    for (const Hx::Xml::Element& child : root.Children)
        (void)child.getAttribute("file", Hx::Bytes()).Value;

    const SIP::SipUri uri(QString::fromUtf8(bytes));
    const Ulm::Utils::SipUriParser parser(nullptr);
    const QString form = parser.matchableForm(uri);
    // A comparable form exists exactly for a valid address.
    if (!uri.isValid() && !form.isEmpty())
        std::abort();
    (void)parser.displayNameFromUri(uri);
    (void)uri.getDisplayNameOrUserName();
    return 0;
}
