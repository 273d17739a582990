// The media device test screen over the scripted media platform: the device list with its format
// texts and the platform keys it sets, the camera's H.264 feedback loop, and the test window.
#include "outside/ulm/MediaEngine/TundraVideoRenderer.h"
#include "outside/ulm/Pem/Pem.h"
#include "ui/pc/MediaTest/MediaDeviceListModel.h"
#include "ui/pc/MediaTest/MediaDeviceModel.h"
#include "ui/pc/MediaTest/MediaTestApplication.h"
#include "ui/pc/MediaTest/VideoInModel.h"
#include "ui/pc/libqml/items/VideoItem.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Leaves caps and formats empty, so the caller fills in the list its kind of device needs: caps
// for the camera, formats for the microphone. The speakers get neither, hence their empty format
// lists in the expected rows.
Pem::CaptureDeviceInfo device(const char* name, const char* id)
{
    Pem::CaptureDeviceInfo info;
    info.name = name;
    info.id = id;
    return info;
}

// The scripted devices of one test, and the platform's defaults again afterwards.
struct ScriptedDevices {
    // The scripted devices and the configuration are global to the process, so the configuration
    // is cleared first: a key set earlier could otherwise satisfy a check here. Without the camera
    // three devices remain, one microphone and two speakers.
    ScriptedDevices(bool withCamera = true)
    {
        Pem::Config::globalClear();
        Pem::Array cameras;
        if (withCamera) {
            Pem::CaptureDeviceInfo camera = device("USB Camera", "cam-1");
            // The three rates cover the forms of the format text: 30.0 reads "30", while 29.97 and
            // 7.5 keep their fractions. The 640x480 of the first entry is also the frame size the
            // feedback loop test expects.
            camera.caps = {{640, 480, 30.0, Pem::FourCC("I420")}, {1280, 720, 29.97, Pem::FourCC("NV12")},
                           {320, 240, 7.5, Pem::FourCC("YUY2")}};
            cameras.push_back(camera);
        }
        Pem::CaptureDeviceInfo microphone = device("Microphone (USB)", "in-1");
        // Rate, channels and sample size, in the order the format text shows them: {48000, 2, 16}
        // reads "48000/2 sampleSize:16".
        microphone.formats = {{48000, 2, 16}, {16000, 1, 24}};
        Pem::Devices::setCameras(cameras);
        Pem::Devices::setWaveIn({microphone});
        Pem::Devices::setWaveOut({device("Speakers (Realtek)", "out-1"), device("HDMI", "out-2")});
    }
    // Runs even when a failed ASSERT returns early from the test, so the scripted devices do not
    // leak into the next one.
    ~ScriptedDevices()
    {
        Pem::Devices::reset();
        Pem::Config::globalClear();
    }
};

TEST(MediaTestScreen, DevicesWithTheirFormatsAndTheKeysTheySet)
{
    ScriptedDevices scripted;
    MediaDeviceListModel devices;
    // Connected before update(), so that a single reset proves the whole list is announced at
    // once.
    QSignalSpy reset(&devices, &QAbstractItemModel::modelReset);
    devices.update();
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(devices.rowCount(), 4);
    struct Row {
        QString guid, name;
        MediaDeviceModel::Type type;
        bool capture;
        QStringList formats;
    };
    // Cameras come first, then inputs, then outputs, each in scripted order. The row numbers
    // passed to setActiveDevice() below rely on this order.
    const QList<Row> rows = {
        {"cam-1", "USB Camera", MediaDeviceModel::Video, true,
         {"I420 640x480@30", "NV12 1280x720@29.97", "YUY2 320x240@7.5"}},
        {"in-1", "Microphone (USB)", MediaDeviceModel::Audio, true, {"48000/2 sampleSize:16", "16000/1 sampleSize:24"}},
        {"out-1", "Speakers (Realtek)", MediaDeviceModel::Audio, false, {}},
        {"out-2", "HDMI", MediaDeviceModel::Audio, false, {}},
    };
    for (int i = 0; i < rows.size(); ++i) {
        MediaDeviceModel* d = devices.get(i);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->guid(), rows[i].guid);
        EXPECT_EQ(d->friendlyName(), rows[i].name);
        EXPECT_EQ(d->type(), rows[i].type);
        EXPECT_EQ(d->isCapture(), rows[i].capture);
        EXPECT_EQ(d->formats(), rows[i].formats);
        EXPECT_EQ(devices.data(devices.index(i), MediaDeviceListModel::InfoRole).value<QObject*>(), d);
    }
    EXPECT_EQ(devices.get(-1), nullptr);
    EXPECT_EQ(devices.get(4), nullptr);
    EXPECT_EQ(devices.roleNames().value(MediaDeviceListModel::InfoRole), QByteArray("info"));

    // The key follows from the row's type and direction: row 3 is an output and sets
    // "WaveOut.DeviceId", row 0 the camera's key and row 1 the input's.
    devices.setActiveDevice(3);
    EXPECT_EQ(Pem::Config::globalGet("WaveOut.DeviceId"), "out-2");
    devices.setActiveDevice(0);
    EXPECT_EQ(Pem::Config::globalGet("VideoIn2.DeviceId"), "cam-1");
    devices.setActiveDevice(1);
    EXPECT_EQ(Pem::Config::globalGet("WaveIn.DeviceId"), "in-1");
    // Rows just past either end are ignored: the output key still holds "out-2" from row 3.
    devices.setActiveDevice(4);
    devices.setActiveDevice(-1);
    EXPECT_EQ(Pem::Config::globalGet("WaveOut.DeviceId"), "out-2");

    // An update replaces the device objects.
    QPointer<MediaDeviceModel> old = devices.get(0);
    Pem::Devices::setCameras({});
    devices.update();
    // The QPointer is null as soon as update() returns, so a pointer taken from get() must not be
    // kept across an update.
    EXPECT_TRUE(old.isNull());
    ASSERT_EQ(devices.rowCount(), 3);
    EXPECT_EQ(devices.get(0)->friendlyName(), QStringLiteral("Microphone (USB)"));
}

TEST(MediaTestScreen, FeedbackLoopShowsTheCameraBeforeAndAfterTheCodec)
{
    ScriptedDevices scripted;
    QML::VideoItem preview;
    QML::VideoItem output;
    auto* previewRenderer = qobject_cast<Ulm::MediaEngine::TundraVideoRenderer*>(preview.renderer());
    auto* outputRenderer = qobject_cast<Ulm::MediaEngine::TundraVideoRenderer*>(output.renderer());
    // qobject_cast gives null for a renderer of another class, and the counters below are read
    // through these pointers.
    ASSERT_TRUE(previewRenderer && outputRenderer);
    VideoInModel video;
    video.startVideo(&preview, &output);
    ASSERT_TRUE(video.capture() && video.capture()->isRunning());
    EXPECT_FLOAT_EQ(video.encoder()->parameter(), 1.0f);
    // Waits on the output because it is the last stage: three frames there mean that the camera,
    // encoder and decoder have each passed on at least as many. qWaitFor keeps the event loop
    // running meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return outputRenderer->framesDelivered() >= 3; }, 30000));
    EXPECT_GE(previewRenderer->framesDelivered(), 3);
    EXPECT_EQ(previewRenderer->getFrame().size(), QSize(640, 480));
    EXPECT_EQ(outputRenderer->getFrame().size(), QSize(640, 480));
    EXPECT_GE(video.decoder()->framesDecoded(), 3);

    video.stopVideo();
    EXPECT_EQ(video.capture(), nullptr);

    // A renderer that goes while the loop runs stops it.
    {
        QML::VideoItem gone;
        video.startVideo(&preview, &gone);
        ASSERT_TRUE(video.capture());
    }
    // The item was destroyed at the end of the scope above, and no event loop runs in between, so
    // the loop has to stop during that destruction.
    EXPECT_EQ(video.capture(), nullptr);

    // Disabled: Start does nothing.
    video.setDisabled(true);
    // Both items are valid here, so the disabled flag alone keeps capture() null.
    video.startVideo(&preview, &output);
    EXPECT_EQ(video.capture(), nullptr);
}

TEST(MediaTestScreen, WithoutACameraStartShowsNothing)
{
    ScriptedDevices scripted(false);
    MediaDeviceListModel devices;
    devices.update();
    for (int i = 0; i < devices.rowCount(); ++i)
        EXPECT_EQ(devices.get(i)->type(), MediaDeviceModel::Audio);
    QML::VideoItem preview;
    QML::VideoItem output;
    VideoInModel video;
    video.startVideo(&preview, &output);
    // Unlike the disabled case, a capture object exists here; it just does not run.
    ASSERT_TRUE(video.capture());
    EXPECT_FALSE(video.capture()->isRunning());
    EXPECT_EQ(video.decoder()->framesDecoded(), 0);
}

// The visual items below an item with the object name (delegates are found by their parent item).
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
{
    // Ends the recursion for a null item, so callers may pass a content item unchecked. Matches
    // are appended to the list, which the caller has to empty first.
    if (!item)
        return;
    if (item->objectName() == name)
        found << item;
    for (QQuickItem* child : item->childItems())
        collect(child, name, found);
}

TEST(MediaTestScreen, TestWindowListsTheScriptedDevices)
{
    ScriptedDevices scripted;
    MediaDeviceListModel devices;
    VideoInModel video;
    // The models are declared before the engine, so the engine and its window are destroyed first
    // and the QML does not outlive what it shows.
    devices.update();
    QQmlApplicationEngine engine;
    MediaTest::prepareEngine(engine, devices, video);
    engine.load(QUrl(QStringLiteral("qrc:/testapp/main.qml")));
    // A QML file that fails to load shows up here as an empty list of root objects.
    ASSERT_EQ(engine.rootObjects().size(), 1);
    auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title(), QStringLiteral("Hello World"));
    QObject* count = window->findChild<QObject*>(QStringLiteral("deviceCount"));
    ASSERT_TRUE(count);
    EXPECT_EQ(count->property("text").toString(), QStringLiteral("Number of Device: 4"));
    QStringList rows;
    // The rows are delegates that appear as the list is laid out, so the search is repeated until
    // all four exist. The list is cleared on each try, or rows from earlier tries would be counted
    // again.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        rows.clear();
        QList<QQuickItem*> found;
        collect(window->contentItem(), QStringLiteral("deviceRow"), found);
        for (QQuickItem* row : found)
            rows << row->property("text").toString();
        return rows.size() == 4;
    }, 30000));
    // The order of child items need not be the order of the rows.
    rows.sort();
    EXPECT_EQ(rows, (QStringList{"In Audio: Microphone (USB)", "In Video: USB Camera", "Out Audio: HDMI",
                                 "Out Audio: Speakers (Realtek)"}));

    // The list's current row is the active device; the formats follow it.
    QObject* list = window->findChild<QObject*>(QStringLiteral("deviceList"));
    ASSERT_TRUE(list);
    list->setProperty("currentIndex", 2);
    EXPECT_EQ(Pem::Config::globalGet("WaveOut.DeviceId"), "out-1");
    EXPECT_EQ(window->findChild<QObject*>(QStringLiteral("selected"))->property("text").toString(),
              QStringLiteral("Selected: Speakers (Realtek)"));
    list->setProperty("currentIndex", 0);
    EXPECT_EQ(Pem::Config::globalGet("VideoIn2.DeviceId"), "cam-1");

    // "Start" runs the loop into the window's two video items.
    QObject* start = window->findChild<QObject*>(QStringLiteral("startButton"));
    ASSERT_TRUE(start);
    // Emits the button's signal by name, which runs its QML handler without a mouse event.
    QMetaObject::invokeMethod(start, "clicked");
    ASSERT_TRUE(video.capture() && video.capture()->isRunning());
    auto* feedback = window->findChild<QML::VideoItem*>(QStringLiteral("feedbackVideo"));
    ASSERT_TRUE(feedback);
    auto* renderer = qobject_cast<Ulm::MediaEngine::IVideoRenderer*>(feedback->renderer());
    ASSERT_TRUE(renderer);
    EXPECT_TRUE(QTest::qWaitFor([&] { return renderer->framesDelivered() > 0; }, 30000));
    // Ends the loop while the window's video items still exist; the engine goes before the video
    // model.
    video.stopVideo();
}

} // namespace
