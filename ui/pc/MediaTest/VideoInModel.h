#pragma once

#include "outside/ulm/Pem/Pem.h"
#include "outside/ulm/SIP/H264.h"
#include "ui/pc/libqml/items/VideoItem.h"

#include <QObject>
#include <QPointer>

// The media test screen's camera: the preview shows the camera's frames, the output the same
// frames after an H.264 encode and decode.
class VideoInModel : public QObject {
    Q_OBJECT
public:
    explicit VideoInModel(QObject* parent = nullptr);
    ~VideoInModel() override;

    void setDisabled(bool disabled) { m_Disabled = disabled; }
    Pem::VideoIn2* capture() const { return m_Capture.get(); }
    SIP::H264EncoderBase* encoder() const { return m_Encoder.get(); }
    SIP::H264Decoder* decoder() const { return m_Decoder.get(); }

public slots:
    void startVideo(QML::VideoItem* preview, QML::VideoItem* output);
    void stopVideo();

private:
    bool m_Disabled = false;
    QPointer<QML::VideoItem> m_Output;
    QPointer<QML::VideoItem> m_Preview;
    Pem::SmartPointer<Pem::VideoIn2> m_Capture;
    Pem::SmartPointer<SIP::H264EncoderBase> m_Encoder;
    Pem::SmartPointer<SIP::H264Decoder> m_Decoder;
};
