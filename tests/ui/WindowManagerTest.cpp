#include "ui/pc/Utils/WindowManager.h"

#include "tests/ui/FakePlatform.h"
#include "ui/pc/Widgets/Window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Utils::WindowManager;

// A window kind of its own, so that cascading finds exactly the windows a test made.
class CascadeWindow : public QWindow {
    Q_OBJECT
};

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

struct CenterCase {
    QRect area;
    QSize size;
    QRect minimum;
    QPoint position;
    QSize grown;
};

TEST(WindowGeometry, CenteredGeometry)
{
    const QRect fullHd(QPoint(0, 0), QPoint(1919, 1039));
    const CenterCase cases[] = {
        {fullHd, {400, 300}, QRect(), {759, 369}, {400, 300}},
        {fullHd, {401, 301}, QRect(), {759, 369}, {401, 301}},
        {fullHd, {400, 300}, QRect(10, 10, 500, 200), {709, 369}, {500, 300}},
        {QRect(QPoint(-1920, 0), QPoint(-1, 1079)), {400, 300}, QRect(), {-1160, 389}, {400, 300}},
    };
    for (const CenterCase& c : cases) {
        QSize size = c.size;
        EXPECT_EQ(WindowManager::centeredGeometry(c.area, size, c.minimum), c.position);
        EXPECT_EQ(size, c.grown);
    }
}

TEST(WindowGeometry, PositionWindowToCenterOfItsScreen)
{
    // The client area goes where the frame's centre position is: the frame ends up offset by its
    // left and top margins.
    QWindow window;
    window.resize(400, 300);
    window.show();
    const QSize frame = window.frameGeometry().size();
    WindowManager::positionWindowToCenter(&window);
    EXPECT_EQ(window.position(), available().center() - QPoint(frame.width() / 2, frame.height() / 2));
}

TEST(WindowGeometry, PositionWidgetToCenterOfTheMainScreen)
{
    QWidget widget;
    widget.resize(300, 200);
    widget.show();
    const QSize frame = widget.frameGeometry().size();
    WindowManager::positionWidgetToCenter(&widget);
    WindowManager::positionWidgetToCenter(nullptr);
    EXPECT_EQ(widget.frameGeometry().topLeft(), available().center() - QPoint(frame.width() / 2, frame.height() / 2));
}

TEST(WindowGeometry, MoveToScreenPositionKeepsTheCaptionReachable)
{
    FakePlatform platform;
    QWindow window;
    window.resize(100, 100);
    WindowManager::moveToScreenPosition(&window, QRect(100, 5, 300, 200));
    EXPECT_EQ(window.position(), QPoint(100, 31));
    EXPECT_EQ(window.size(), QSize(300, 174));

    WindowManager::moveToScreenPosition(&window, QRect(120, 80, 300, 200));
    EXPECT_EQ(window.position(), QPoint(120, 80));
    EXPECT_EQ(window.size(), QSize(300, 200));
    WindowManager::moveToScreenPosition(nullptr, QRect(120, 80, 300, 200));
}

TEST(WindowGeometry, MoveToScreenPositionOffTheScreenCentresOnThePrimaryScreen)
{
    FakePlatform platform;
    const QRect area = available();
    QWindow window;
    window.resize(100, 100);
    // Partly off the screen: centred with the saved size, which fits.
    const QRect saved(area.right() - 100, area.bottom() - 100, 300, 200);
    WindowManager::moveToScreenPosition(&window, saved);
    EXPECT_EQ(window.position(), area.center() - QPoint(150, 100));
    EXPECT_EQ(window.size(), QSize(300, 200));

    // Larger than the screen: shown and centred with its current size.
    QWindow large;
    large.resize(100, 100);
    WindowManager::moveToScreenPosition(&large, QRect(10, 10, area.width() + 200, area.height() + 300));
    EXPECT_TRUE(large.isVisible());
    const QSize frame = large.frameGeometry().size();
    EXPECT_EQ(large.position(), area.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

class CascadeTest : public ::testing::Test {
protected:
    CascadeWindow* make(QSize size, QPoint position)
    {
        m_Windows.push_back(std::make_unique<CascadeWindow>());
        CascadeWindow* w = m_Windows.back().get();
        w->resize(size);
        w->setPosition(position);
        return w;
    }
    std::vector<std::unique_ptr<CascadeWindow>> m_Windows;
};

TEST_F(CascadeTest, ThirdWindowGoesFortyPixelsDownAndRight)
{
    const QSize size(200, 100);
    const QPoint start = available().center() - QPoint(100, 50);
    make(size, start);
    make(size, start + QPoint(20, 20));
    CascadeWindow* third = make(size, QPoint(0, 0));
    WindowManager::cascadeWindow(third);
    EXPECT_EQ(third->position(), start + QPoint(39, 39));
}

TEST_F(CascadeTest, FirstWindowOfItsKindTakesTheCentre)
{
    CascadeWindow* only = make(QSize(200, 100), QPoint(0, 0));
    WindowManager::cascadeWindow(only);
    EXPECT_EQ(only->position(), available().center() - QPoint(101, 51));
    WindowManager::cascadeWindow(nullptr);
}

TEST_F(CascadeTest, RunningOffTheRightEdgeRestartsAlongTheTopLeft)
{
    const QRect area = available();
    const QSize wide(area.width() - 10, 100);
    const QPoint start = area.center() - QPoint(wide.width() / 2, 50);
    make(wide, start);
    CascadeWindow* second = make(wide, QPoint(0, 0));
    WindowManager::cascadeWindow(second);
    EXPECT_EQ(second->position(), area.topLeft() + QPoint(19, 19));

    // A window already at that restart point pushes the next one 20 further down.
    second->setPosition(area.topLeft() + QPoint(20, 20));
    CascadeWindow* third = make(wide, QPoint(0, 0));
    WindowManager::cascadeWindow(third);
    EXPECT_EQ(third->position(), area.topLeft() + QPoint(19, 39));
}

TEST(WindowGeometry, EnsureWindowFitsScreenMovesButNeverResizes)
{
    const QRect area = available();
    QWindow window;
    window.resize(200, 100);
    window.show();
    // The frame touches the right edge; growing the client by 50 would make it stick out by 50.
    const int x = area.right() + 1 - window.frameGeometry().width();
    window.setFramePosition(QPoint(x, 100));
    WindowManager::ensureWindowFitsScreen(&window, QSize(250, 100));
    EXPECT_EQ(window.framePosition(), QPoint(x - 50, 100));
    EXPECT_EQ(window.size(), QSize(200, 100));

    // Fits already: nothing moves.
    window.setFramePosition(QPoint(50, 60));
    WindowManager::ensureWindowFitsScreen(&window, QSize(300, 100));
    EXPECT_EQ(window.framePosition(), QPoint(50, 60));

    // Above and left of the screen: pulled to its top-left corner.
    window.setFramePosition(QPoint(area.left() - 30, area.top() - 40));
    WindowManager::ensureWindowFitsScreen(&window, QSize(200, 100));
    EXPECT_EQ(window.framePosition(), area.topLeft());
}

TEST(WindowGeometry, EnsureWindowFitsScreenLeavesHiddenAndMaximisedWindows)
{
    const QRect area = available();
    QWindow hidden;
    hidden.setGeometry(area.right() - 100, 100, 200, 100);
    const QPoint before = hidden.framePosition();
    WindowManager::ensureWindowFitsScreen(&hidden, QSize(400, 100));
    EXPECT_EQ(hidden.framePosition(), before);

    QWindow maximised;
    maximised.setGeometry(area.right() - 100, 100, 200, 100);
    maximised.showMaximized();
    const QPoint maximisedBefore = maximised.framePosition();
    WindowManager::ensureWindowFitsScreen(&maximised, QSize(area.width() + 400, 100));
    EXPECT_EQ(maximised.framePosition(), maximisedBefore);
    WindowManager::ensureWindowFitsScreen(nullptr, QSize());
}

TEST(WindowGeometry, ForceRaiseNeedsANativeWindow)
{
    FakePlatform platform;
    EXPECT_FALSE(WindowManager::forceRaiseAllWindowsInFront(nullptr));
    QWindow notCreated;
    EXPECT_FALSE(WindowManager::forceRaiseAllWindowsInFront(&notCreated));
    QWindow shown;
    shown.show();
    EXPECT_TRUE(WindowManager::forceRaiseAllWindowsInFront(&shown));
    EXPECT_EQ(platform.raised, QList<QWindow*>{&shown});
}

// A widget window that refuses to close, as a dialog with unsaved input does.
class StubbornWindow : public Widgets::Window {
public:
    StubbornWindow()
        : Widgets::Window(nullptr, false, false)
    {
    }
    bool handleClose() override { return false; }
};

TEST(WindowRegistry, SessionCloseHidesAndDeletesRegisteredWindows)
{
    WindowManager registry;
    auto* top = new QWidget();
    top->show();
    QWidget parent;
    auto* child = new QWidget(&parent);
    parent.show();
    registry.registerWindow(top);
    registry.registerWindow(child);
    registry.registerWindow(nullptr);
    QPointer<QWidget> topGuard(top);

    registry.cbSessionClosed();
    ASSERT_TRUE(topGuard);
    EXPECT_FALSE(top->isVisible());
    EXPECT_TRUE(child->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(topGuard);
}

TEST(WindowRegistry, SigningOutClosesRegisteredWindowsThatAgree)
{
    WindowManager registry;
    auto* agreeing = new Widgets::Window(nullptr, false, false);
    auto* stubborn = new StubbornWindow();
    agreeing->show();
    stubborn->show();
    registry.registerWindow(agreeing);
    registry.registerWindow(stubborn);
    QPointer<QWidget> agreeingGuard(agreeing);

    registry.cbSigningOut();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(agreeingGuard);
    EXPECT_TRUE(stubborn->isVisible());
    delete stubborn;
}

} // namespace

#include "WindowManagerTest.moc"
