#pragma once

#include "outside/qtsingleapplication/QtSingleApplication.h"

#include <QUrl>

// The application object of the media test program.
class MediaTestApplication : public QtSingleApplication {
    Q_OBJECT
public:
    MediaTestApplication(const QString& id, int& argc, char** argv);

public slots:
    // A window that failed to load (a null root object) ends the program.
    void objectCreated(QObject* object, const QUrl& url);
};

class QQmlApplicationEngine;
class MediaDeviceListModel;
class VideoInModel;

namespace MediaTest {

// Registers the test window's types and context objects ("devices" and "video") on the engine;
// the window is then loaded from "qrc:/testapp/main.qml".
void prepareEngine(QQmlApplicationEngine& engine, MediaDeviceListModel& devices, VideoInModel& video);

// The test program: lists the devices, opens the window and runs until it is closed.
int run(int argc, char** argv);

} // namespace MediaTest
