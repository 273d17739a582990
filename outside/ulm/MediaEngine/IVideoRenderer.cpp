/*
 * Keeps the latest frame and aspect ratio under one mutex and signals each change. Frames enter
 * through deliverFrame, called from outside or by the worker that startFrames runs. The destructor
 * stops that worker, which uses this object until it is joined.
 */
#include "outside/ulm/MediaEngine/IVideoRenderer.h"
#include "outside/ulm/MediaEngine/TundraVideoRenderer.h"

#include <QColor>

#include <chrono>

namespace Ulm {
namespace MediaEngine {
namespace {
std::atomic<bool> createsNothing{false};
std::atomic<int> created{0};
} // namespace

IVideoRenderer* IVideoRenderer::CreateVideoRenderer(bool useConferoRenderer, QObject* parent)
{
    if (createsNothing.load())
        return nullptr;
    ++created;
    return new TundraVideoRenderer(useConferoRenderer, parent);
}

IVideoRenderer::IVideoRenderer(bool confero, QObject* parent) : QObject(parent), m_Confero(confero)
{
}

IVideoRenderer::~IVideoRenderer()
{
    stopFrames();
}

void IVideoRenderer::setCreatesNothing(bool nothing)
{
    createsNothing = nothing;
}

int IVideoRenderer::createdCount()
{
    return created.load();
}

float IVideoRenderer::getAspectRatio() const
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_AspectRatio;
}

QImage IVideoRenderer::getFrame() const
{
    const std::lock_guard<std::mutex> lock(m_Lock);
    return m_Frame;
}

void IVideoRenderer::setAspectRatio(float ratio)
{
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_AspectRatio = ratio;
    }
    // Sent after the lock is released: a directly connected slot that calls getAspectRatio would
    // otherwise block on a mutex its own thread holds.
    emit videoAspectRatioChanged(ratio);
}

void IVideoRenderer::deliverFrame(const QImage& frame)
{
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Frame = frame;
    }
    ++m_Delivered;
    emit updatePainting();
}

void IVideoRenderer::startFrames(const QSize& size, int framesPerSecond)
{
    // The old worker is joined first, since assigning to a joinable std::thread ends the program.
    // m_Stop is cleared after that because stopFrames sets it.
    stopFrames();
    m_Stop = false;
    // Whole microseconds: 30 frames per second give 33333, and a rate below 1 counts as 1.
    const auto interval = std::chrono::microseconds(1000000 / qMax(1, framesPerSecond));
    m_Worker = std::thread([this, size, interval] {
        auto next = std::chrono::steady_clock::now();
        for (int n = 0; !m_Stop.load(); ++n) {
            QImage frame(size, QImage::Format_RGB32);
            frame.fill(QColor::fromHsv((n * 7) % 360, 200, 200));
            if (!frame.isNull())
                frame.setPixel(0, 0, qRgb(0, 0, n % 256));
            deliverFrame(frame);
            // Stepping a fixed deadline, not sleeping a full interval after each frame, keeps
            // painting time from slowing the rate.
            next += interval;
            std::this_thread::sleep_until(next);
        }
    });
}

void IVideoRenderer::stopFrames()
{
    // The flag is read once per frame, so the join can last about one interval.
    m_Stop = true;
    if (m_Worker.joinable())
        m_Worker.join();
}

} // namespace MediaEngine
} // namespace Ulm
