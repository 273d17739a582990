#pragma once

#include <QImage>
#include <mutex>
#include <QObject>
#include <QSize>

#include <atomic>
#include <thread>

namespace Ulm {
namespace MediaEngine {

// Receives a call's video frames and keeps the latest one for drawing. The stand-in has no camera
// or call video: frames come from the control surface, from any thread, or from a worker thread
// that paints synthetic frames.
class IVideoRenderer : public QObject {
    Q_OBJECT
public:
    // A new renderer of the given kind (true: the web-meeting service's), owned by parent; null
    // when a test has asked for no renderer.
    static IVideoRenderer* CreateVideoRenderer(bool useConferoRenderer, QObject* parent);
    ~IVideoRenderer() override;

    // Width divided by height of the picture, as the stream reports it.
    float getAspectRatio() const;
    // The latest frame (null before the first).
    QImage getFrame() const;
    bool isConferoRenderer() const { return m_Confero; }

    // Control surface.
    static void setCreatesNothing(bool nothing);
    static int createdCount();
    void setAspectRatio(float ratio);
    // Stores the frame and emits updatePainting on the calling thread; safe from any thread.
    void deliverFrame(const QImage& frame);
    // A worker thread delivers frames of the size at the rate until stopFrames: each a solid
    // colour that changes per frame, with its number in the top left pixel's blue channel.
    void startFrames(const QSize& size, int framesPerSecond);
    void stopFrames();
    int framesDelivered() const { return m_Delivered.load(); }

signals:
    void videoAspectRatioChanged(float aspectRatio);
    void updatePainting();

protected:
    IVideoRenderer(bool confero, QObject* parent);

private:
    const bool m_Confero;
    mutable std::mutex m_Lock;
    QImage m_Frame;
    float m_AspectRatio = 4.0f / 3.0f;
    std::thread m_Worker;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Delivered{0};
};

} // namespace MediaEngine
} // namespace Ulm
