#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;
class QWindow;

namespace Utils {

// The registry of the program's widget windows, and every geometry rule of its top-level windows.
//
// Registered windows hide and are deleted together when the session closes, and are asked to
// close when the user signs out or quits. The static operations centre windows, cascade windows of
// one kind, restore saved geometry so that the caption stays reachable, keep a resized window on
// its screen and bring a window to the foreground.
class WindowManager : public QObject {
    Q_OBJECT
public:
    explicit WindowManager(QObject* parent = nullptr);

    // Ties a top-level widget to the registry's signals; other widgets are ignored. A deleted window
    // drops out by itself.
    void registerWindow(QWidget* window);

    // The position that centres size on area; size first grows to a non-null minimum.
    static QPoint centeredGeometry(const QRect& area, QSize& size, const QRect& minimum = QRect());
    // The available geometry of the main window's screen, else of the primary screen; null
    // without a screen. The screen goes to the out-argument when one is given.
    static QRect getMainScreenAvailableGeometry(QScreen** screen = nullptr);
    static void positionWidgetToCenter(QWidget* widget);
    static void positionWindowToCenter(QWindow* window);
    // Restores a saved geometry: on the screen that holds it, with the caption reachable, else
    // centred on the primary screen.
    static void moveToScreenPosition(QWindow* window, const QRect& saved);
    // Places a window away from the windows of the same kind on the main window's screen.
    static void cascadeWindow(QWindow* window);
    static QList<QPoint> getSameClassWindowPositions(QWindow* window, QScreen* screen, QSize& frameExtra);
    // Moves (never resizes) a window about to take the new client size so that it stays on its
    // screen; hidden and maximised windows are left alone.
    static void ensureWindowFitsScreen(QWindow* window, const QSize& newSize);
    static bool forceRaiseAllWindowsInFront(QWindow* window);

signals:
    void hideWindows();
    void closeWindows();
    void deleteWindows();

public slots:
    void cbSessionClosed();
    void cbSigningOut();
};

} // namespace Utils
