#pragma once

#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/Utils/QmlHelpInterface.h"

#include <QKeySequence>
#include <QMap>
#include <QPoint>
#include <QPointer>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSize>
#include <QStringList>
#include <QTimer>

class QMenu;

namespace Utils {
class Functor;
class TextFieldActionsHandler;
} // namespace Utils

namespace QML {

class QmlHelper;

// Base of every top-level window whose content is QML. It renders on the one shared QML engine,
// with a child context of its own whose context object is the window, so that the window's
// properties and slots are plain names in its QML. It loads its root QML file, shows and raises
// itself, stays on top when asked, changes to full screen after a short delay, keeps its size
// within the limits its class gives, opens context menus and dispatches its keyboard shortcuts.
class Window : public Utils::QmlHelpInterface {
    Q_OBJECT
    Q_PROPERTY(bool alwaysOnTop READ alwaysOnTop WRITE setAlwaysOnTop NOTIFY alwaysOnTopChanged)
    Q_PROPERTY(bool isFullscreen READ isFullscreen NOTIFY isFullscreenChanged)
    Q_PROPERTY(bool isMaximized READ isMaximized NOTIFY isMaximizedChanged)
    Q_PROPERTY(double windowPixelRatio READ windowPixelRatio NOTIFY windowPixelRatioChanged)
    Q_PROPERTY(QString languageChangeProperty READ languageChangeProperty NOTIFY languageChanged)
    Q_PROPERTY(QObject* rootWindow READ rootWindow CONSTANT)
    Q_PROPERTY(QObject* rootView READ rootWindow CONSTANT)
    Q_PROPERTY(QObject* rootObject READ rootQmlObject CONSTANT)
    Q_PROPERTY(QObject* newQeltStyle READ newQeltStyle NOTIFY qeltStyleChanged)
    Q_PROPERTY(QObject* qmlHelper READ qmlHelper CONSTANT)
    Q_PROPERTY(QObject* brandedImgs READ brandedImgs NOTIFY qeltStyleChanged)
    Q_PROPERTY(QObject* flippedImages READ flippedImages CONSTANT)
    Q_PROPERTY(QObject* textFieldActionsHandler READ textFieldActionsHandlerObject CONSTANT)
    Q_PROPERTY(bool altPressed READ altPressed WRITE setAltPressed NOTIFY altPressedChanged)
    Q_PROPERTY(Utils::Menu::MenuModel* menuModel READ menuModel NOTIFY menuModelChanged)
    // True once the window's first frame is on the screen (told on the window's thread, after it).
    Q_PROPERTY(bool firstFrameShown READ firstFrameShown NOTIFY firstFrameShownChanged)

public:
    // onTop: always on top from the start; the second flag has no effect here; with
    // addApplicationShortcuts the application's Quit, Sign Out and Help shortcuts work in the
    // window. Every window closes with the close-window shortcut.
    // QML makes its windows with (false, false, true) and no parent.
    explicit Window(bool onTop = false, bool unused = false, bool addApplicationShortcuts = true,
                    QWindow* parent = nullptr);
    ~Window() override;

    virtual void setWindowTitle(const QString& title);
    virtual QString windowTitle() const;
    // True: a close request closes and deletes the window.
    virtual bool handleClose();
    virtual QSize getMinimumWindowSize() const;
    virtual QSize getMaximumWindowSize() const;

    // Loads the root QML file ("qrc:" URL or anything QUrl::fromUserInput takes). With
    // fitToContent the window takes the root item's size, within the screen and the minimum.
    bool loadQML(const QString& path, bool fitToContent);
    void setContextProperty(const QString& name, QObject* value);
    void setTextFieldActionsHandler(Utils::TextFieldActionsHandler* handler);
    // Registers a shortcut of this window; the first registration of a sequence stays.
    void addShortcut(const QKeySequence& shortcut, Utils::Functor* functor);
    // Shows, restores, raises and activates; with force also takes the foreground.
    void doShowAndActivate(bool force);

    bool alwaysOnTop() const { return m_AlwaysOnTop; }
    bool isFullscreen() const { return m_IsFullscreen; }
    bool isMaximized() const { return m_IsMaximized; }
    double windowPixelRatio() const { return m_WindowPixelRatio; }
    QString languageChangeProperty() const { return QString(); }
    // The window the QML calls the application through: this window; a communications window
    // gives its session views the main window, as the main window's tabs have it.
    virtual QObject* rootWindow() { return this; }
    QObject* rootQmlObject() const;
    QObject* newQeltStyle() const;
    QObject* qmlHelper() const;
    QObject* brandedImgs() const;
    QObject* flippedImages() const;
    QObject* textFieldActionsHandlerObject() const;
    bool altPressed() const { return m_AltPressed; }
    void setAltPressed(bool pressed);
    bool firstFrameShown() const { return m_FirstFrameShown; }
    Utils::Menu::MenuModel* menuModel() const;
    QQmlContext* childContext() const { return m_ChildContext.data(); }

    Q_INVOKABLE void notifyAccessibility(QObject* object);
    Q_INVOKABLE QSize boundSizeToLimit(QSize size, QSize limit);
    Q_INVOKABLE void ensureWindowFitsScreen(QSize newSize);
    Q_INVOKABLE void positionWindowToCenter();
    Q_INVOKABLE QPoint mapToGlobalCoordinates(QPoint point);
    // Whether the item with the keyboard focus lies in the window's pop-up layer (a Quick Controls
    // menu or pop-up). Asked from C++ so that a window without pop-ups needs no Quick Controls.
    Q_INVOKABLE bool activeFocusInPopup() const;

signals:
    void isFullscreenChanged(bool fullscreen);
    void isMaximizedChanged(bool maximized);
    void windowPixelRatioChanged();
    void sizeChanged();
    void languageChanged();
    void alwaysOnTopChanged(bool onTop);
    void menuBarFocusOut(Qt::FocusReason reason = Qt::OtherFocusReason);
    void altPressedChanged();
    void ncAreaClicked();
    void qeltStyleChanged();
    void menuModelChanged();
    void openQmlMenu(QPoint pos);
    void leaveEvent();
    void closing();
    void windowScreenChanged();
    void availableGeometryChanged();
    void firstFrameShownChanged();

public slots:
    void aboutToOpenMenu();
    void openMenu(QMenu* menu, QPoint pos, bool deleteOnClose, Utils::Menu::MenuModel* menuModel);
    virtual void showAndActivate();
    virtual bool setAlwaysOnTop(bool onTop);
    void setFullscreen(bool set);

protected slots:
    void setMinMaxSizes();
    void onActiveChanged();
    virtual bool onDesktopVisibleChanged(bool desktopVisible);
    void onNCAreaClicked(WId id);

private slots:
    void changeFullScreenState();
    void onWindowStateChanged(Qt::WindowState windowState);
    void closeCurrentMenu();
    void disconnectMenuClosingSignals();
    void onSceneGraphError(QQuickWindow::SceneGraphError error, const QString& message);
    void onWindowScreenChanged();
    void onAvailableGeometryChanged();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    // Image providers that a subclass added to the shared engine for this window; they are
    // removed from the engine with the window.
    QStringList m_ImageProviderIds;

private:
    void connectCurrentScreenSignals();
    void connectMenuClosingSignals();
    static double screenPixelRatio(const QScreen* screen, double fallback);

    // Another owner's handler (a session's or a creation tab's) may go before the window.
    QPointer<Utils::TextFieldActionsHandler> m_TextFieldActionsHandler;
    QPointer<QQmlContext> m_ChildContext;
    QPointer<QMenu> m_CurrentMenu;
    QPointer<Utils::Menu::MenuModel> m_MenuModel;
    QmlHelper* m_QmlHelper = nullptr;
    bool m_AlwaysOnTop = false;
    bool m_FirstExposePending = true;
    bool m_IsFullscreen = false;
    bool m_IsMaximized = false;
    double m_WindowPixelRatio = 1.0;
    QMap<QKeySequence, QPointer<Utils::Functor>> m_ShortcutSequences;
    bool m_AltPressed = false;
    bool m_FirstFrameShown = false;
    QTimer m_FullScreenTimer;
    Qt::WindowState m_StateBeforeFullScreen = Qt::WindowNoState;
    QList<QMetaObject::Connection> m_MenuClosingConnections;
};

} // namespace QML
