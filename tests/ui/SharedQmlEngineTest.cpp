#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "tests/ui/SharedEngineScope.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Utils::SharedQmlEngineHelper;

TEST(SharedQmlEngineTest, SecondHelperLogsAndTakesOverAndDeletionClearsTheEngine)
{
    UiTest::SharedEngineScope scope;
    auto first = std::make_unique<SharedQmlEngineHelper>(nullptr);
    QQmlEngine* firstEngine = SharedQmlEngineHelper::getSharedQmlEngine();
    ASSERT_TRUE(firstEngine);
    EXPECT_EQ(firstEngine->parent(), first.get());

    UiTest::LogCapture log;
    auto second = std::make_unique<SharedQmlEngineHelper>(nullptr);
    EXPECT_EQ(log.count(QtCriticalMsg, "!m_QmlEngine failed"), 1);
    QQmlEngine* secondEngine = SharedQmlEngineHelper::getSharedQmlEngine();
    EXPECT_NE(secondEngine, firstEngine);

    // The replaced engine going away leaves the shared one in place.
    first.reset();
    EXPECT_EQ(SharedQmlEngineHelper::getSharedQmlEngine(), secondEngine);
    second.reset();
    EXPECT_EQ(SharedQmlEngineHelper::getSharedQmlEngine(), nullptr);
}

TEST(SharedQmlEngineTest, AdoptedEngineIsSharedWithoutBeingOwned)
{
    UiTest::SharedEngineScope scope;
    auto engine = std::make_unique<QQmlEngine>();
    auto* helper = new SharedQmlEngineHelper(nullptr, engine.get());
    EXPECT_EQ(helper->parent(), nullptr);
    EXPECT_EQ(SharedQmlEngineHelper::getSharedQmlEngine(), engine.get());
    EXPECT_TRUE(engine->importPathList().contains("qrc:/modules"));
    engine.reset();
    EXPECT_EQ(SharedQmlEngineHelper::getSharedQmlEngine(), nullptr);
    delete helper;
}

TEST(SharedQmlEngineTest, ProgramModulesImportWithoutFurtherPaths)
{
    UiTest::SharedEngineScope scope;
    SharedQmlEngineHelper helper(nullptr);
    QQmlComponent component(SharedQmlEngineHelper::getSharedQmlEngine());
    component.setData("import QtQuick 2.15\nimport Quillon.Controls 2.0\nTextLabel { text: 'x' }", QUrl());
    std::unique_ptr<QObject> label(component.create());
    EXPECT_TRUE(label) << component.errorString().toStdString();
}

} // namespace
