/*
 * Fills the statistics with fixed figures in init() and announces them with one signal once they
 * are all in place.
 */
#include "outside/ulm/MediaEngine/WebRTC/CallDebugInfo.h"

namespace Ulm {
namespace MediaEngine {
namespace WebRTC {

CallDebugInfo::CallDebugInfo(QObject* call, QObject* parent)
    : QObject(parent)
    , m_Call(call)
{
}

void CallDebugInfo::init()
{
    m_Initialised = true;
    // Only the error text depends on the call; the figures below are the same with or without one.
    m_LastError = m_Call ? QString() : QStringLiteral("No call");
    m_VideoSent = {{QStringLiteral("codec"), QStringLiteral("VP8")}, {QStringLiteral("width"), 640},
                   {QStringLiteral("height"), 360}, {QStringLiteral("frameRate"), 30},
                   {QStringLiteral("bitrate"), 800}};
    // Cleared first so that a repeated init() still leaves six maps.
    m_VideoReceived.clear();
    // Stream 0 carries figures; streams 1 to 5 hold the same keys with an empty codec and zeros,
    // so a reader can look up any key in each map.
    for (int stream = 0; stream < 6; ++stream)
        m_VideoReceived << QVariantMap{{QStringLiteral("codec"), stream == 0 ? QStringLiteral("VP8") : QString()},
                                       {QStringLiteral("width"), stream == 0 ? 640 : 0},
                                       {QStringLiteral("height"), stream == 0 ? 360 : 0},
                                       {QStringLiteral("frameRate"), stream == 0 ? 30 : 0},
                                       {QStringLiteral("bitrate"), stream == 0 ? 750 : 0}};
    m_Audio = {{QStringLiteral("codec"), QStringLiteral("opus")}, {QStringLiteral("bitrate"), 32},
               {QStringLiteral("packetsLost"), 0}, {QStringLiteral("jitter"), 4}};
    emit statisticsChanged();
}

} // namespace WebRTC
} // namespace MediaEngine
} // namespace Ulm
