/*
 * Runs a camera through an H.264 round trip: capture feeds the preview and the encoder, the
 * encoder feeds the decoder, and the decoder feeds the output. Starting first tears down any
 * earlier chain, and stopVideo can be called at any stage.
 */
#include "ui/pc/MediaTest/VideoInModel.h"

#include "outside/ulm/MediaEngine/TundraVideoRenderer.h"
#include "ui/pc/libqml/items/VideoItem.h"

VideoInModel::VideoInModel(QObject* parent)
    : QObject(parent)
{
    // Lets the pointer type be found by name, as queued calls need.
    qRegisterMetaType<QML::VideoItem*>("QML::VideoItem*");
}

VideoInModel::~VideoInModel()
{
    stopVideo();
}

void VideoInModel::startVideo(QML::VideoItem* preview, QML::VideoItem* output)
{
    if (m_Disabled)
        return;
    stopVideo();
    m_Preview = preview;
    m_Output = output;
    m_Capture = Pem::createMFVideoIn2();
    m_Encoder = SIP::createOpenH264Encoder();
    m_Decoder = SIP::createOpenH264Decoder();

    auto* previewRenderer =
        qobject_cast<Ulm::MediaEngine::TundraVideoRenderer*>(preview ? preview->renderer() : nullptr);
    auto* outputRenderer = qobject_cast<Ulm::MediaEngine::TundraVideoRenderer*>(output ? output->renderer() : nullptr);
    // One check covers a null item, an item without a renderer and a renderer of another type.
    if (!previewRenderer || !outputRenderer)
        return;
    // The platform objects hold the renderers' handlers: they stop before either renderer goes.
    connect(previewRenderer, &QObject::destroyed, this, &VideoInModel::stopVideo, Qt::UniqueConnection);
    connect(outputRenderer, &QObject::destroyed, this, &VideoInModel::stopVideo, Qt::UniqueConnection);
    m_Capture->setOutput(previewRenderer->getHandler());
    const std::vector<Pem::CaptureFormat> formats = {{640, 480, 30.0, Pem::FourCC("I420")},
                                                     {640, 480, 30.0, Pem::FourCC("BGRA")}};
    if (!m_Capture->start(formats))
        return;
    // The encoder's output format must equal the decoder's input format. If either setup fails,
    // the capture is already running, so the preview goes on without an output picture.
    if (!m_Encoder->setup("I420", "H264/90000") || !m_Decoder->setup("H264/90000", "BGRA"))
        return;
    m_Capture->connectTo(m_Encoder);
    m_Encoder->setParameter(1.0f);
    m_Encoder->connectTo(m_Decoder);
    m_Decoder->setOutput(outputRenderer->getHandler());
}

void VideoInModel::stopVideo()
{
    // Stops along the flow, source first. Resetting each pointer makes a repeated call harmless,
    // which matters because restarts, a dying renderer, the program's end and the destructor all
    // come here.
    if (m_Capture) {
        m_Capture->stop();
        m_Capture.reset();
    }
    if (m_Encoder) {
        m_Encoder->stop();
        m_Encoder.reset();
    }
    if (m_Decoder) {
        m_Decoder->stop();
        m_Decoder.reset();
    }
}
