#include "ui/pc/libqml/TesselQmlPlugin.h"

#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QDebug>
#include <QThread>

TesselQmlPlugin::TesselQmlPlugin(QObject* parent)
    : QQmlExtensionPlugin(parent)
{
}

void TesselQmlPlugin::registerTypes(const char* uri)
{
    qWarning() << "registerTypes, uri=" << uri << ", thread=" << QThread::currentThread();
    registerQmlTypes();
}

void TesselQmlPlugin::initializeEngine(QQmlEngine* engine, const char* uri)
{
    qWarning() << "initializeEngine, engine=" << engine << ", thread=" << QThread::currentThread();
    QQmlExtensionPlugin::initializeEngine(engine, uri);
    // The helper makes this engine the program's shared one. Neither object belongs to the
    // plugin: both live as long as the engine.
    auto* helper = new Utils::SharedQmlEngineHelper(nullptr, engine);
    helper->setParent(engine);
    auto* style = new QML::Style(false, nullptr);
    style->setParent(engine);
}
