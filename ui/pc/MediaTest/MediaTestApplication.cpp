/*
 * Runs the media test program: it fills the device list, prepares the QML engine, loads the window
 * and enters the event loop. The device list and the camera model live on run's stack and are lent
 * to QML as context properties.
 */
#include "ui/pc/MediaTest/MediaTestApplication.h"

#include "ui/pc/MediaTest/MediaDeviceListModel.h"
#include "ui/pc/MediaTest/MediaDeviceModel.h"
#include "ui/pc/MediaTest/VideoInModel.h"
#include "ui/pc/libqml/items/VideoItem.h"
#include "ui/pc/libqml/QmlTypes.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QtQml>

MediaTestApplication::MediaTestApplication(const QString& id, int& argc, char** argv)
    : QtSingleApplication(id, argc, argv)
{
}

void MediaTestApplication::objectCreated(QObject* object, const QUrl&)
{
    if (!object)
        quit();
}

namespace MediaTest {

void prepareEngine(QQmlApplicationEngine& engine, MediaDeviceListModel& devices, VideoInModel& video)
{
    registerQmlTypes();
    // The media platform's own QML module: the test window imports it; its video items are the
    // program's.
    qmlRegisterModule("Tundra", 1, 0);
    // QML can use the type and its enum names but not create one; the text is the error shown if
    // it tries.
    qmlRegisterUncreatableType<MediaDeviceModel>("Tundra", 1, 0, "MediaDevice", QStringLiteral("listed by devices"));
    // The engine does not take ownership of context objects, so both must outlive it.
    engine.rootContext()->setContextProperty(QStringLiteral("devices"), &devices);
    engine.rootContext()->setContextProperty(QStringLiteral("video"), &video);
}

int run(int argc, char** argv)
{
    MediaTestApplication app(QStringLiteral("TesselMediaTest"), argc, argv);
    // Declared before the engine, so that they are destroyed after it and the window never binds
    // to a dead object.
    MediaDeviceListModel devices;
    VideoInModel video;
    devices.update();
    QQmlApplicationEngine engine;
    prepareEngine(engine, devices, video);
    // Queued, because load() reports a failure before exec() starts, and a quit() at that point
    // would have no effect.
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &app, &MediaTestApplication::objectCreated,
                     Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/testapp/main.qml")));
    const int result = app.exec();
    // Stops the camera while the engine, and with it the window's video items, still exists.
    video.stopVideo();
    return result;
}

} // namespace MediaTest
