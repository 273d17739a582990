// The application's menu in the main window: the strip's menu button opens Sign Out, Options,
// About and Exit; and what closing the main window does with and without a notification area.
#include "tests/ui/FakePlatform.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Utils/MenuHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QAction>
#include <QMenu>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QQuickItem* findItem(QQuickItem* from, const QString& name)
{
    QList<QQuickItem*> queue{from};
    while (!queue.isEmpty()) {
        QQuickItem* next = queue.takeFirst();
        if (next->objectName() == name)
            return next;
        queue << next->childItems();
    }
    return nullptr;
}

TEST(ApplicationMenu, TheStripsMenuButtonOpensSignOutOptionsAboutAndExit)
{
    FakePlatform platform;
    // The window gets the application's menu actions, as the application makes it.
    Providers::MenuActionProviderWin actions;
    UiTest::SessionWindow t;
    t.window.reset(new QML::MainWindow(t.client.get(), t.factory.get(), &actions, t.windows.get(), nullptr, false));
    ASSERT_TRUE(t.activate());
    t.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.window.get(), 30000));
    QQuickItem* button = findItem(t.window->contentItem(), QStringLiteral("tabButtonApplicationMenu"));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QSignalSpy opened(t.window->menuHandler(), &Utils::MenuHandler::openMenu);
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QTest::mouseClick(t.window.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    ASSERT_EQ(opened.count(), 1);
    auto* menu = opened.first().first().value<QMenu*>();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    for (const char* wanted : {"&Sign Out", "Exit", "&Options..."})
        EXPECT_TRUE(texts.contains(QLatin1String(wanted))) << wanted << " in " << texts.join('|').toStdString();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const QString& text) { return text.startsWith("&About"); }))
        << texts.join('|').toStdString();
    delete menu;
    t.window.reset();
}

// The window's Sign Out (the QML's triggerSignOut) is the application's Sign Out action.
TEST(ApplicationMenu, TheWindowsSignOutTriggersTheApplicationsSignOut)
{
    FakePlatform platform;
    Providers::MenuActionProviderWin actions;
    QAction* signOut = actions.getAction(Providers::MenuActionId::ActionSignOut);
    ASSERT_NE(signOut, nullptr);
    QSignalSpy triggered(signOut, &QAction::triggered);
    UiTest::SessionWindow t;
    t.window.reset(new QML::MainWindow(t.client.get(), t.factory.get(), &actions, t.windows.get(), nullptr, false));
    QMetaObject::invokeMethod(t.window.get(), "triggerSignOut");
    EXPECT_EQ(triggered.count(), 1);
    t.window.reset();
}

TEST(ApplicationMenu, ClosingTheMainWindowHidesItOnlyWhereATrayCanBringItBack)
{
    FakePlatform platform;
    UiTest::SessionWindow t;
    ASSERT_TRUE(t.activate());
    t.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(t.window.get(), 30000));
    EXPECT_FALSE(t.window->handleClose());
    EXPECT_FALSE(t.window->isVisible()) << "with a tray the window only goes off the screen";

    // Without a tray the window stays until the quit it starts (the process test sees the quit).
    platform.tray = false;
    t.window->show();
    EXPECT_FALSE(t.window->handleClose());
    EXPECT_TRUE(t.window->isVisible());
}

} // namespace

namespace {

// "Skip" on the welcome page's first-use prompt lasts: the next start does not offer it again.
TEST(FirstUse, SkippingTheTourPromptLastsAcrossAStart)
{
    UiTest::SessionWindow t;
    ASSERT_TRUE(t.window->canShowOnboardingScreen()) << "a new user is offered the tour";
    t.window->skipShowOnboardingScreens();
    EXPECT_FALSE(t.window->canShowOnboardingScreen());
    // The next start: a main window of the same user.
    t.window.reset(new QML::MainWindow(t.client.get(), t.factory.get(), nullptr, t.windows.get(), nullptr, false));
    EXPECT_FALSE(t.window->canShowOnboardingScreen());
}

} // namespace
