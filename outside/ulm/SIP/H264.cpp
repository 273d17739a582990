/*
 * Carries frames from encoder to decoder as uncompressed packets: the encoder writes two 32-bit
 * sizes and the raw pixels, and the decoder checks them, rebuilds the picture and delivers it to
 * its output. Both ends drop their input until setup has accepted the formats.
 */
#include "outside/ulm/SIP/H264.h"

#include <QDataStream>

namespace SIP {

bool H264EncoderBase::setup(const std::string& in, const std::string& out)
{
    // Each call overwrites the flag, so a later setup with other formats turns a ready encoder
    // off.
    m_Ready = in == "I420" && out == "H264/90000";
    return m_Ready;
}

void H264EncoderBase::process(const QImage& frame)
{
    if (!m_Ready)
        return;
    // The encoder does not own the decoder; once that is gone, frames are dropped and not counted.
    auto decoder = m_Decoder.lock();
    if (!decoder)
        return;
    // The packet: width, height, then the 32-bit pixels row by row.
    const QImage pixels = frame.convertToFormat(QImage::Format_RGB32);
    QByteArray packet;
    {
        QDataStream stream(&packet, QIODevice::WriteOnly);
        stream << qint32(pixels.width()) << qint32(pixels.height());
        for (int y = 0; y < pixels.height(); ++y)
            stream.writeRawData(reinterpret_cast<const char*>(pixels.constScanLine(y)), pixels.width() * 4);
    }
    ++m_Encoded;
    decoder->decode(packet);
}

bool H264Decoder::setup(const std::string& in, const std::string& out)
{
    m_Ready = in == "H264/90000" && out == "BGRA";
    return m_Ready;
}

void H264Decoder::process(const QImage& frame)
{
    if (m_Ready && m_Output)
        m_Output->deliver(frame);
}

void H264Decoder::decode(const QByteArray& packet)
{
    if (!m_Ready)
        return;
    QDataStream stream(packet);
    qint32 width = 0;
    qint32 height = 0;
    stream >> width >> height;
    // A packet too short for the header reads as zero sizes and is dropped here. Otherwise the
    // bytes after the 8-byte header must match exactly: 640 x 480 needs 1228800. The product is
    // taken in 64 bits, and the check lets the row reads below run without testing for a short
    // packet.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096
        || packet.size() - 8 != qint64(width) * height * 4)
        return;
    QImage frame(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        stream.readRawData(reinterpret_cast<char*>(frame.scanLine(y)), width * 4);
    ++m_Decoded;
    if (m_Output)
        m_Output->deliver(frame.convertToFormat(QImage::Format_ARGB32));
}

Pem::SmartPointer<H264EncoderBase> createOpenH264Encoder()
{
    return std::make_shared<H264EncoderBase>();
}

Pem::SmartPointer<H264Decoder> createOpenH264Decoder()
{
    return std::make_shared<H264Decoder>();
}

} // namespace SIP
