/*
 * Hides, closes and deletes registered widget windows through signals, and works out where
 * top-level windows go on a screen. Registration connects three signals to a window, and the
 * session slots emit them. The placement functions keep no state: they read the screen from Qt,
 * compute a point, several of them through centeredGeometry, and move the window at once.
 * Rectangles are tested against the available geometry with strict containment, so one that
 * touches an edge counts as outside.
 */
#include "ui/pc/Utils/WindowManager.h"

#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Application.h"
#include "ui/pc/Platform/PlatformServices.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace Utils {
namespace {

QWindow* applicationMainWindow()
{
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    return application ? application->mainWindow() : nullptr;
}

QString windowKind(const QWindow* window)
{
    return QString::fromLatin1(window->metaObject()->className()).remove(QStringLiteral("QML::"));
}

} // namespace

WindowManager::WindowManager(QObject* parent)
    : QObject(parent)
{
}

void WindowManager::registerWindow(QWidget* window)
{
    if (!window || !window->isWindow())
        return;
    ULM_CONNECT(this, &WindowManager::hideWindows, window, &QWidget::hide);
    ULM_CONNECT(this, &WindowManager::deleteWindows, window, &QObject::deleteLater);
    ULM_CONNECT(this, &WindowManager::closeWindows, window, &QWidget::close);
}

void WindowManager::cbSessionClosed()
{
    // Hiding takes effect at once, while deleteLater waits for the event loop, so the windows
    // vanish before they are destroyed.
    emit hideWindows();
    emit deleteWindows();
}

void WindowManager::cbSigningOut()
{
    emit closeWindows();
}

QPoint WindowManager::centeredGeometry(const QRect& area, QSize& size, const QRect& minimum)
{
    if (!minimum.isNull())
        size = size.expandedTo(minimum.size());
    // QRect::center rounds down: an area of 1920x1040 at the origin has its centre at (959, 519),
    // so a size of 800x600 gives (559, 219).
    return area.center() - QPoint(size.width() / 2, size.height() / 2);
}

QRect WindowManager::getMainScreenAvailableGeometry(QScreen** screenOut)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (QWindow* main = applicationMainWindow()) {
        if (main->screen())
            screen = main->screen();
    }
    if (screenOut)
        *screenOut = screen;
    return screen ? screen->availableGeometry() : QRect();
}

void WindowManager::positionWidgetToCenter(QWidget* widget)
{
    if (!widget)
        return;
    QSize size = widget->frameGeometry().size();
    widget->move(centeredGeometry(getMainScreenAvailableGeometry(), size));
}

void WindowManager::positionWindowToCenter(QWindow* window)
{
    if (!window)
        return;
    QPoint position(0, 0);
    if (QScreen* screen = window->screen()) {
        QSize size = window->frameGeometry().size();
        position = centeredGeometry(screen->availableGeometry(), size);
    }
    window->setPosition(position);
}

void WindowManager::moveToScreenPosition(QWindow* window, const QRect& saved)
{
    if (!window)
        return;
    const Platform::Services& platform = Platform::services();
    const int captionHeight = platform.captionHeight();
    const QList<QScreen*> screens = QGuiApplication::screens();

    for (QScreen* screen : screens) {
        // The test also fails for a null rectangle, so a null saved geometry matches no screen and
        // goes on to the centring below.
        if (!screen->availableGeometry().contains(saved, true))
            continue;
        int shift = 0;
        if (saved.topLeft() != QPoint(0, 0)) {
            QPoint target = saved.topLeft();
            // With a caption height of 30, a window saved at y 10 moves to y 30 and loses 20 of
            // its height, so its bottom edge stays where it was.
            if (target.y() >= 0 && target.y() < captionHeight) {
                shift = captionHeight - target.y();
                target.setY(captionHeight);
            }
            window->setPosition(target);
        }
        if (!saved.isNull())
            window->resize(saved.width(), saved.height() - shift);
        return;
    }

    QScreen* primary = QGuiApplication::primaryScreen();
    const QRect area = primary ? primary->availableGeometry() : QRect();
    QSize size = window->frameGeometry().size();
    QPoint position = centeredGeometry(area, size, saved);
    if (position.y() >= 0)
        position.setY(qMax(position.y(), captionHeight + platform.menuBarHeight()));
    window->setPosition(position);
    if (saved.isNull())
        return;
    // The saved size is applied only when it fits the area at the new position; otherwise the
    // window is not resized.
    if (area.contains(QRect(position, saved.size()), true)) {
        window->resize(saved.size());
    } else if (screens.size() == 1 && !area.contains(saved, true)) {
        window->show();
        positionWindowToCenter(window);
    }
}

QList<QPoint> WindowManager::getSameClassWindowPositions(QWindow* window, QScreen* screen, QSize& frameExtra)
{
    QList<QPoint> positions;
    const QString kind = windowKind(window);
    if (kind.isEmpty())
        return positions;
    QWindow* main = applicationMainWindow();
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* other : windows) {
        if (!other || other == window || other == main)
            continue;
        if (other->screen() != screen || windowKind(other) != kind)
            continue;
        positions.append(other->geometry().topLeft());
        // The frame's extra size is taken again from each window until one gives positive values
        // in both directions; the (-1, -1) passed by cascadeWindow means not measured yet.
        if (!(frameExtra.width() > 0 && frameExtra.height() > 0)) {
            frameExtra = QSize(other->frameGeometry().width() - other->geometry().width(),
                               other->frameGeometry().height() - other->geometry().height());
        }
    }
    return positions;
}

void WindowManager::cascadeWindow(QWindow* window)
{
    if (!window)
        return;
    constexpr int step = 20;
    QScreen* screen = nullptr;
    const QRect area = getMainScreenAvailableGeometry(&screen);
    QSize extra(-1, -1);
    QList<QPoint> occupied = getSameClassWindowPositions(window, screen, extra);

    QSize size = window->frameGeometry().size();
    const QPoint start = centeredGeometry(area, size);
    QRect candidate(start, size + extra);
    // The probe is a 10 by 10 square around the wanted point, so a window within a few pixels of
    // it counts as occupying it. With start at (559, 219) the first window goes to the probe's
    // centre, (558, 218); the next one of the same size finds it there and goes to (578, 238).
    QRect probe(QPoint(start.x() - 5, start.y() - 5), QPoint(start.x() + 4, start.y() + 4));
    int dy = step;
    int dx = step;

    for (;;) {
        auto hit = std::find_if(occupied.cbegin(), occupied.cend(), [&](const QPoint& p) { return probe.contains(p); });
        if (hit == occupied.cend())
            break;
        // Every hit takes at least one position off the list, so the loop ends. The point is
        // copied because hit refers into the list being changed.
        occupied.removeAll(QPoint(*hit));
        candidate.translate(step, step);
        if (area.contains(candidate, true)) {
            probe.translate(step, step);
            continue;
        }
        // Ran off the screen: start a new diagonal along the top-left edge of the area.
        QPoint topLeft(-1, -1);
        // In an area at the origin, the first run past the bottom alone restarts at (20, 20) and
        // the next at (40, 20); runs past the right edge move the next start down instead.
        if (candidate.right() >= area.right()) {
            topLeft = QPoint(area.left() + dx, area.top() + dy);
            dy += step;
        }
        if (candidate.bottom() >= area.bottom()) {
            topLeft = QPoint(area.left() + dx, area.top() + dy);
            dx += step;
        }
        candidate.moveTopLeft(topLeft);
        probe.moveTopLeft(topLeft - QPoint(5, 5));
    }
    window->setPosition(probe.center());
}

void WindowManager::ensureWindowFitsScreen(QWindow* window, const QSize& newSize)
{
    if (!window || !window->isVisible() || (window->windowStates() & Qt::WindowMaximized))
        return;
    const QRect area = window->screen() ? window->screen()->availableGeometry() : QRect();
    QRect frame = window->frameGeometry();
    // The frame still has the old size, so it is grown by the difference between the new and the
    // current client size.
    frame.adjust(0, 0, newSize.width() - window->width(), newSize.height() - window->height());
    if (area.contains(frame, true))
        return;

    auto fitted = [](int low, int high, int areaLow, int areaHigh) {
        if (low < areaLow)
            return areaLow;
        // A frame from 1500 to 2099 in an area that ends at 1919 reaches 180 too far and starts at
        // 1320 instead.
        if (high > areaHigh)
            return low - (high - areaHigh);
        return low;
    };
    const int x = fitted(frame.left(), frame.right(), area.left(), area.right());
    const int y = fitted(frame.top(), frame.bottom(), area.top(), area.bottom());
    if (x != frame.left() || y != frame.top())
        window->setFramePosition(QPoint(x, y));
}

bool WindowManager::forceRaiseAllWindowsInFront(QWindow* window)
{
    // handle() is null until the platform window has been created, and before that there is
    // nothing to raise.
    if (!window || !window->handle())
        return false;
    return Platform::services().forceForeground(window);
}

} // namespace Utils
