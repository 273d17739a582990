#pragma once

#include <QQmlExtensionPlugin>

// The program's QML types as a Qt plugin of the module "Quillon": registering the types, and on
// the engine that loads it, the shared engine and the style.
class TesselQmlPlugin : public QQmlExtensionPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QQmlExtensionInterface_iid)
public:
    explicit TesselQmlPlugin(QObject* parent = nullptr);

    void registerTypes(const char* uri) override;
    void initializeEngine(QQmlEngine* engine, const char* uri) override;
};
