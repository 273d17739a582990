#include "ui/pc/Widgets/Window.h"

#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Application.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QShortcut>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

Application* application()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

QShortcut* shortcutFor(QWidget* window, Utils::KeyboardShortcuts::Shortcut id)
{
    const QKeySequence keys = Utils::KeyboardShortcuts::getShortcut(id);
    for (QShortcut* shortcut : window->findChildren<QShortcut*>()) {
        if (shortcut->key() == keys)
            return shortcut;
    }
    return nullptr;
}

class WidgetWindowTest : public ::testing::Test {
protected:
    void TearDown() override { Ulm::Setting::Settings::applicationSettings().remove(90); }
};

TEST_F(WidgetWindowTest, StartsAsATopLevelWindowDeletedOnClose)
{
    QWidget parent;
    auto* window = new Widgets::Window(&parent, false, false);
    QPointer<Widgets::Window> guard(window);
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Give Me a Name"));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_NE(qobject_cast<Utils::HelpInterface*>(window), nullptr);
    window->setTitle(QStringLiteral("Options"));
    EXPECT_EQ(window->windowIconText(), QStringLiteral("Options"));

    window->show();
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

TEST_F(WidgetWindowTest, AlwaysOnTopByFlagOrByTheUsersSetting)
{
    Widgets::Window byFlag(nullptr, true, false);
    EXPECT_TRUE(byFlag.windowFlags() & Qt::WindowStaysOnTopHint);

    Ulm::Setting::Settings::applicationSettings().setValue(90, true);
    Widgets::Window bySetting(nullptr, false, false);
    EXPECT_TRUE(bySetting.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(WidgetWindowTest, ApplicationShortcutsTriggerTheMenuActions)
{
    ASSERT_NE(application(), nullptr);
    Providers::MenuActionProviderWin* provider = application()->menuActionProvider();
    Widgets::Window window(nullptr, false, false);
    const std::pair<Utils::KeyboardShortcuts::Shortcut, Providers::MenuActionId::Value> pairs[] = {
        {Utils::KeyboardShortcuts::sQuit, Providers::MenuActionId::ActionQuit},
        {Utils::KeyboardShortcuts::sSignOut, Providers::MenuActionId::ActionSignOut},
        {Utils::KeyboardShortcuts::sHelp, Providers::MenuActionId::ActionHelp},
    };
    for (const auto& [shortcutId, actionId] : pairs) {
        QShortcut* shortcut = shortcutFor(&window, shortcutId);
        ASSERT_NE(shortcut, nullptr) << shortcutId;
        EXPECT_EQ(shortcut->context(), Qt::WindowShortcut);
        QSignalSpy triggered(provider->getAction(actionId), &QAction::triggered);
        emit shortcut->activated();
        EXPECT_EQ(triggered.count(), 1) << actionId;
    }
    // The program's own slots behind Quit and Sign Out run on a later turn; let them.
    QCoreApplication::processEvents();
}

TEST_F(WidgetWindowTest, CloseShortcutClosesUnlessTheWindowRefuses)
{
    struct Stubborn : Widgets::Window {
        Stubborn()
            : Widgets::Window(nullptr, false, false)
        {
        }
        bool handleClose() override { return false; }
    };
    auto* stubborn = new Stubborn();
    stubborn->show();
    emit shortcutFor(stubborn, Utils::KeyboardShortcuts::sCloseWindow)->activated();
    EXPECT_TRUE(stubborn->isVisible());
    delete stubborn;

    auto* window = new Widgets::Window(nullptr, false, false);
    QPointer<Widgets::Window> guard(window);
    window->show();
    emit shortcutFor(window, Utils::KeyboardShortcuts::sCloseWindow)->activated();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}

TEST_F(WidgetWindowTest, RegisteredWindowsCloseWhenTheUserSignsOut)
{
    auto* registered = new Widgets::Window(nullptr, false, true);
    auto* unregistered = new Widgets::Window(nullptr, false, false);
    QPointer<Widgets::Window> registeredGuard(registered);
    registered->show();
    unregistered->show();
    application()->windowManager().cbSigningOut();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(registeredGuard);
    EXPECT_TRUE(unregistered->isVisible());
    delete unregistered;
}

TEST_F(WidgetWindowTest, ShowAndActivateRestoresAMinimisedWindowOnTheNextTurn)
{
    Widgets::Window window(nullptr, false, false);
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());
    window.showAndActivate();
    EXPECT_TRUE(window.isMinimized());
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());
}

TEST_F(WidgetWindowTest, ResizableAndButtonFlags)
{
    Widgets::Window window(nullptr, false, false);
    window.setResizable(false);
    EXPECT_TRUE(window.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    window.setResizable(true);
    EXPECT_FALSE(window.windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::CustomizeWindowHint);

    window.setCanMinimize(false);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    window.setCanMinimize(true);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    window.setCanMaximize(false);
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
}

} // namespace
