/*
 * Loads the built QML plugin from the path in TESSEL_QML_PLUGIN and checks it from outside,
 * through QPluginLoader and the QQmlExtensionPlugin interface. One test compares the metadata with
 * the object the loader creates. The other registers the module and then compiles small QML
 * documents against it, so registration has to come before the engine sees an import.
 */
#include <QJsonObject>
#include <QPluginLoader>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <gtest/gtest.h>

namespace {

TEST(QmlPlugin, LoaderFindsClassNameAndInterfaceAndOneInstance)
{
    QPluginLoader loader(QStringLiteral(TESSEL_QML_PLUGIN));
    // Metadata is read from the file without loading the library, so these checks hold before any
    // plugin code has run.
    const QJsonObject metaData = loader.metaData();
    ASSERT_FALSE(metaData.isEmpty()) << loader.errorString().toStdString();
    EXPECT_EQ(metaData.value(QLatin1String("className")).toString(), QStringLiteral("TesselQmlPlugin"));
    EXPECT_EQ(metaData.value(QLatin1String("IID")).toString(), QStringLiteral(QQmlExtensionInterface_iid));
    // Only the interface and the class: no list of module URIs.
    EXPECT_FALSE(metaData.value(QLatin1String("MetaData")).toObject().contains(QLatin1String("uri")));

    QObject* instance = loader.instance();
    ASSERT_NE(instance, nullptr) << loader.errorString().toStdString();
    EXPECT_STREQ(instance->metaObject()->className(), "TesselQmlPlugin");
    EXPECT_NE(qobject_cast<QQmlExtensionPlugin*>(instance), nullptr);
    // The process holds one plugin object while it lives.
    EXPECT_EQ(loader.instance(), instance);
}

TEST(QmlPlugin, RegistersTheModuleForAnEngineThatLoadsIt)
{
    QPluginLoader loader(QStringLiteral(TESSEL_QML_PLUGIN));
    auto* plugin = qobject_cast<QQmlExtensionPlugin*>(loader.instance());
    ASSERT_NE(plugin, nullptr) << loader.errorString().toStdString();
    plugin->registerTypes("Quillon");
    plugin->registerTypes("Quillon"); // a second registration changes nothing

    QQmlEngine engine;
    plugin->initializeEngine(&engine, "Quillon");
    QQmlComponent constants(&engine);
    constants.setData("import QtQuick 2.0\nimport Quillon 2.0\nQtObject { property int small: UxConstants.motionSmall\n"
                      "property bool out: UxConstants.easingOut === Easing.OutQuart }",
                      QUrl(QStringLiteral("qrc:/constants.qml")));
    // create() returns null when the document doesn't compile, and the assertion then prints the
    // component's errors. The caller owns the created object.
    std::unique_ptr<QObject> object(constants.create());
    ASSERT_NE(object, nullptr) << constants.errorString().toStdString();
    EXPECT_EQ(object->property("small").toInt(), 200);
    EXPECT_TRUE(object->property("out").toBool());

    QQmlComponent call(&engine);
    call.setData("import Quillon 2.0\nCall {}", QUrl(QStringLiteral("qrc:/call.qml")));
    // The error is known from compiling alone, without create(). description() carries neither URL
    // nor line number, so the text can be compared exactly.
    ASSERT_TRUE(call.isError());
    EXPECT_EQ(call.errors().value(0).description(), QStringLiteral("Call cannot be created from QML"));
}

} // namespace
