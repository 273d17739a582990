// The call video item: which renderer it holds, how it reports the picture's shape, and that the
// renderer's latest frame, from any thread, is stretched over the whole item.
#include "outside/ulm/MediaEngine/IVideoRenderer.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/libqml/items/VideoItem.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <cmath>
#include <limits>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

namespace {

using Ulm::MediaEngine::IVideoRenderer;

// A window with a grey background holding one video item of 300 x 300 at (10, 10).
struct VideoScene {
    explicit VideoScene(bool withRenderer = true)
    {
        IVideoRenderer::setCreatesNothing(!withRenderer);
        window.setColor(Qt::gray);
        window.resize(320, 320);
        item = new QML::VideoItem(window.contentItem());
        IVideoRenderer::setCreatesNothing(false);
        item->setPosition(QPointF(10, 10));
        item->setSize(QSizeF(300, 300));
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    }
    IVideoRenderer* renderer() const { return qobject_cast<IVideoRenderer*>(item->renderer()); }
    // A frame drawn after everything pending, as the window shows it.
    QImage grab()
    {
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.update();
        EXPECT_TRUE(swapped.wait(60000));
        return window.screen()->grabWindow(window.winId()).toImage();
    }

    QQuickWindow window;
    QML::VideoItem* item = nullptr;
};

// 640 x 480 in four quadrants: red, green / blue, yellow.
QImage quadrantFrame(const QSize& size = QSize(640, 480))
{
    QImage frame(size, QImage::Format_RGB32);
    QPainter painter(&frame);
    const int w = size.width() / 2, h = size.height() / 2;
    painter.fillRect(0, 0, w, h, Qt::red);
    painter.fillRect(w, 0, size.width() - w, h, Qt::green);
    painter.fillRect(0, h, w, size.height() - h, Qt::blue);
    painter.fillRect(w, h, size.width() - w, size.height() - h, Qt::yellow);
    return frame;
}

QRgb at(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xffffff;
}

TEST(VideoItem, WithoutRendererReportsFourThirdsAndDrawsNothing)
{
    VideoScene scene(false);
    EXPECT_EQ(scene.item->renderer(), nullptr);
    EXPECT_FLOAT_EQ(scene.item->videoAspectRatio(), 1.3333334f);
    scene.item->update();
    QCoreApplication::processEvents();
    const QImage image = scene.grab();
    for (const QPoint p : {QPoint(10, 10), QPoint(160, 160), QPoint(309, 309)})
        EXPECT_EQ(at(image, p.x(), p.y()), QColor(Qt::gray).rgb() & 0xffffff);
}

TEST(VideoItem, RendererKindChangesOnlyOnAnotherValue)
{
    VideoScene scene;
    QPointer<QObject> first = scene.item->renderer();
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(scene.renderer()->isConferoRenderer());
    QSignalSpy changed(scene.item, &QML::VideoItem::rendererChanged);
    const int created = IVideoRenderer::createdCount();

    scene.item->setProperty("useConferoRenderer", false);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(IVideoRenderer::createdCount(), created);
    EXPECT_EQ(scene.item->renderer(), first.data());

    scene.item->setProperty("useConferoRenderer", true);
    ASSERT_EQ(changed.count(), 1);
    QObject* second = changed.at(0).at(0).value<QObject*>();
    EXPECT_NE(second, first.data());
    EXPECT_EQ(scene.item->renderer(), second);
    EXPECT_TRUE(scene.renderer()->isConferoRenderer());
    // The replaced renderer stays with the item, since a call may still hold it.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), scene.item);

    QPointer<QObject> current = second;
    delete scene.item;
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(current, nullptr);
}

TEST(VideoItem, AspectRatioComesFromTheRendererAndStaysUsable)
{
    VideoScene scene;
    QSignalSpy changed(scene.item, &QML::VideoItem::videoAspectRatioChanged);
    scene.renderer()->setAspectRatio(16.0f / 9.0f);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_FLOAT_EQ(changed.at(0).at(0).toFloat(), 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(scene.item->videoAspectRatio(), 16.0f / 9.0f);

    for (const float broken : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::infinity()}) {
        scene.renderer()->setAspectRatio(broken);
        EXPECT_FLOAT_EQ(scene.item->videoAspectRatio(), 1.3333334f) << broken;
    }
}

TEST(VideoItem, QmlSizesTheItemFromTheRatio)
{
    registerQmlTypes();
    QQmlComponent component(Utils::SharedQmlEngineHelper::getSharedQmlEngine());
    component.setData("import QtQuick 2.0\nimport Quillon 2.0\nVideo { height: 90; width: height * videoAspectRatio }",
                      QUrl(QStringLiteral("qrc:/video-test.qml")));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_NE(object, nullptr) << component.errorString().toStdString();
    auto* item = qobject_cast<QML::VideoItem*>(object.get());
    ASSERT_NE(item, nullptr);
    EXPECT_NEAR(item->width(), 120.0, 0.01);
    qobject_cast<IVideoRenderer*>(item->renderer())->setAspectRatio(16.0f / 9.0f);
    EXPECT_NEAR(item->width(), 160.0, 0.01);
    qobject_cast<IVideoRenderer*>(item->renderer())->setAspectRatio(std::numeric_limits<float>::quiet_NaN());
    EXPECT_NEAR(item->width(), 120.0, 0.01);
}

TEST(VideoItem, FrameIsStretchedOverTheWholeItem)
{
    struct Case {
        const char* name;
        QSize size;
    };
    const Case cases[] = {{"640x480", QSize(640, 480)}, {"8K", QSize(7680, 4320)}, {"2x2", QSize(2, 2)}};
    for (const Case& c : cases) {
        VideoScene scene;
        scene.renderer()->deliverFrame(quadrantFrame(c.size));
        QCoreApplication::processEvents();
        const QImage image = scene.grab();
        EXPECT_EQ(at(image, 11, 11), QColor(Qt::red).rgb() & 0xffffff) << c.name;
        EXPECT_EQ(at(image, 308, 11), QColor(Qt::green).rgb() & 0xffffff) << c.name;
        EXPECT_EQ(at(image, 11, 308), QColor(Qt::blue).rgb() & 0xffffff) << c.name;
        EXPECT_EQ(at(image, 308, 308), QColor(Qt::yellow).rgb() & 0xffffff) << c.name;
        // Nothing outside the item.
        EXPECT_EQ(at(image, 5, 5), QColor(Qt::gray).rgb() & 0xffffff) << c.name;
        EXPECT_EQ(at(image, 315, 315), QColor(Qt::gray).rgb() & 0xffffff) << c.name;
    }
}

TEST(VideoItem, EmptyFrameKeepsThePreviousPicture)
{
    VideoScene scene;
    for (const QImage& empty : {QImage(), QImage(QSize(0, 0), QImage::Format_RGB32)}) {
        scene.renderer()->deliverFrame(empty);
        QCoreApplication::processEvents();
        EXPECT_EQ(at(scene.grab(), 160, 160), QColor(Qt::gray).rgb() & 0xffffff);
    }
    scene.renderer()->deliverFrame(quadrantFrame());
    QCoreApplication::processEvents();
    EXPECT_EQ(at(scene.grab(), 11, 11), QColor(Qt::red).rgb() & 0xffffff);
    scene.renderer()->deliverFrame(QImage());
    QCoreApplication::processEvents();
    EXPECT_EQ(at(scene.grab(), 11, 11), QColor(Qt::red).rgb() & 0xffffff);
}

// Counts the queued calls that reach an object through its own thread's event loop.
struct QueuedCalls : QObject {
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall && QThread::currentThread() == qApp->thread())
            ++count;
        return false;
    }
    int count = 0;
};

TEST(VideoItem, WorkerFramesRepaintOnTheGuiThread)
{
    VideoScene scene;
    QueuedCalls queued;
    scene.item->installEventFilter(&queued);

    // A frame from another thread reaches the item as a queued call on the GUI thread.
    QImage cyan(640, 480, QImage::Format_RGB32);
    cyan.fill(Qt::cyan);
    std::thread worker([&] { scene.renderer()->deliverFrame(cyan); });
    worker.join();
    EXPECT_EQ(queued.count, 0);
    QCoreApplication::sendPostedEvents(scene.item, QEvent::MetaCall);
    EXPECT_EQ(queued.count, 1);
    EXPECT_EQ(at(scene.grab(), 160, 160), QColor(Qt::cyan).rgb() & 0xffffff);

    // A stream of frames from the renderer's worker: the last one is the one drawn.
    scene.renderer()->startFrames(QSize(320, 240), 200);
    QElapsedTimer waited;
    waited.start();
    while (scene.renderer()->framesDelivered() < 12 && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_GE(scene.renderer()->framesDelivered(), 12);
    scene.renderer()->stopFrames();
    QCoreApplication::processEvents();
    const int last = scene.renderer()->framesDelivered() - 1; // the one delivered by hand
    const QImage image = scene.grab();
    EXPECT_EQ(qBlue(image.pixel(10, 10)), (last - 1) % 256);
    EXPECT_GE(queued.count, 12);
}

} // namespace
