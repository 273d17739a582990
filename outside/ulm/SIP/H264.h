#pragma once

#include "outside/ulm/Pem/Pem.h"

#include <QByteArray>

#include <memory>
#include <string>

// The core's H.264 encoder and decoder. The stand-in passes frames through: the encoder packs
// each frame into a packet, the decoder unpacks it into a picture for its output.
namespace SIP {

class H264Decoder : public Pem::FrameSink {
public:
    // "H264/90000" in, "BGRA" out; false for other formats.
    bool setup(const std::string& in, const std::string& out);
    void setOutput(Pem::MediaHandler* output) { m_Output = output; }
    void process(const QImage& frame) override;
    void decode(const QByteArray& packet);
    void stop() { m_Output = nullptr; m_Ready = false; }
    int framesDecoded() const { return m_Decoded; }

private:
    Pem::MediaHandler* m_Output = nullptr;
    bool m_Ready = false;
    int m_Decoded = 0;
};

class H264EncoderBase : public Pem::FrameSink {
public:
    // "I420" in, "H264/90000" out; false for other formats.
    bool setup(const std::string& in, const std::string& out);
    void connectTo(const std::shared_ptr<H264Decoder>& decoder) { m_Decoder = decoder; }
    void setParameter(float value) { m_Parameter = value; }
    float parameter() const { return m_Parameter; }
    void process(const QImage& frame) override;
    void stop() { m_Decoder.reset(); m_Ready = false; }
    int framesEncoded() const { return m_Encoded; }

private:
    std::weak_ptr<H264Decoder> m_Decoder;
    bool m_Ready = false;
    float m_Parameter = 0.0f;
    int m_Encoded = 0;
};

Pem::SmartPointer<H264EncoderBase> createOpenH264Encoder();
Pem::SmartPointer<H264Decoder> createOpenH264Decoder();

} // namespace SIP
