// Call video under load: 1280 x 720 frames at 30 per second from a worker thread, shown by the
// call video item (a new texture per frame) and, in the same run, by a painted item that draws the
// same image. Reports the frames drawn, the mean and longest frame time (the scene graph's sync and
// render of one frame), the longest stall of the GUI thread, and the resident memory after 1 s and
// at the end. Goals: resident memory at the end at most 1.1 times that after 1 s (textures are
// released), and the video item's frame time at most 1.5 times the painted item's.
#include "outside/ulm/MediaEngine/IVideoRenderer.h"
#include "ui/pc/libqml/items/VideoItem.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMutex>
#include <QPainter>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

namespace {

using Ulm::MediaEngine::IVideoRenderer;

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

// Draws the renderer's latest frame stretched over the item, through QPainter.
class PaintedVideo : public QQuickPaintedItem {
public:
    explicit PaintedVideo(IVideoRenderer* renderer, QQuickItem* parent) : QQuickPaintedItem(parent), m_Renderer(renderer)
    {
        QObject::connect(renderer, &IVideoRenderer::updatePainting, this, [this] { update(); }, Qt::QueuedConnection);
    }
    void paint(QPainter* painter) override
    {
        painter->drawImage(QRectF(0, 0, width(), height()), m_Renderer->getFrame());
    }

private:
    IVideoRenderer* m_Renderer;
};

struct Result {
    int framesSent = 0;
    int framesDrawn = 0;
    double meanFrameMs = 0;
    double longestFrameMs = 0;
    double longestStallMs = 0;
    double rssAfter1s = 0;
    double rssAtEnd = 0;
};

Result run(bool videoItem, int seconds)
{
    QQuickWindow window;
    window.resize(1280, 720);
    QQuickItem* item = nullptr;
    IVideoRenderer* renderer = nullptr;
    std::unique_ptr<QObject> rendererOwner;
    if (videoItem) {
        auto* video = new QML::VideoItem(window.contentItem());
        renderer = qobject_cast<IVideoRenderer*>(video->renderer());
        item = video;
    } else {
        renderer = IVideoRenderer::CreateVideoRenderer(false, nullptr);
        rendererOwner.reset(renderer);
        item = new PaintedVideo(renderer, window.contentItem());
    }
    item->setSize(QSizeF(1280, 720));
    window.show();

    Result result;
    QElapsedTimer frameClock;
    double totalFrameMs = 0;
    QObject::connect(&window, &QQuickWindow::beforeSynchronizing, &window, [&] { frameClock.start(); },
                     Qt::DirectConnection);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        const double ms = frameClock.nsecsElapsed() / 1e6;
        ++result.framesDrawn;
        totalFrameMs += ms;
        result.longestFrameMs = qMax(result.longestFrameMs, ms);
    }, Qt::DirectConnection);

    QElapsedTimer tick;
    tick.start();
    QTimer watchdog;
    watchdog.setInterval(4);
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        result.longestStallMs = qMax(result.longestStallMs, tick.nsecsElapsed() / 1e6);
        tick.restart();
    });
    watchdog.start();

    renderer->startFrames(QSize(1280, 720), 30);
    QElapsedTimer clock;
    clock.start();
    bool measured1s = false;
    while (clock.elapsed() < seconds * 1000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (!measured1s && clock.elapsed() >= 1000) {
            result.rssAfter1s = residentMb();
            measured1s = true;
        }
    }
    renderer->stopFrames();
    result.framesSent = renderer->framesDelivered();
    result.rssAtEnd = residentMb();
    result.meanFrameMs = result.framesDrawn ? totalFrameMs / result.framesDrawn : 0;
    return result;
}

void print(const char* name, const Result& r)
{
    std::printf("%-14s sent %5d drawn %5d  frame mean %6.2f ms longest %6.2f ms  GUI stall %6.1f ms  "
                "RSS 1 s %7.1f MB end %7.1f MB (x%.2f)\n",
                name, r.framesSent, r.framesDrawn, r.meanFrameMs, r.longestFrameMs, r.longestStallMs, r.rssAfter1s,
                r.rssAtEnd, r.rssAfter1s > 0 ? r.rssAtEnd / r.rssAfter1s : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int seconds = argc > 1 ? qMax(2, atoi(argv[1])) : 30;
    const Result video = run(true, seconds);
    print("Video item", video);
    const Result painted = run(false, seconds);
    print("Painted item", painted);
    std::printf("frame time video / painted: %.2f (goal <= 1.5); RSS end / 1 s of the video item: %.2f (goal <= 1.1)\n",
                painted.meanFrameMs > 0 ? video.meanFrameMs / painted.meanFrameMs : 0.0,
                video.rssAfter1s > 0 ? video.rssAtEnd / video.rssAfter1s : 0.0);
    return 0;
}
