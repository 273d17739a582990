#include "ui/pc/libqml/window/Window.h"

#include "ui/pc/Utils/Checks.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/NativeEventObserver.h"
#include "ui/pc/Application.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Platform/PlatformServices.h"
#include "ui/pc/Providers/BrandedImageProvider.h"
#include "ui/pc/Providers/FlippedImageProvider.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Utils/Assertions.h"
#include "ui/pc/Utils/Functor.h"
#include "ui/pc/Utils/KeyboardShortcuts.h"
#include "ui/pc/Utils/Menu/MenuAdapter.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/Utils/TextFieldActionsHandler.h"
#include "ui/pc/Utils/WindowManager.h"
#include "ui/pc/libqml/utils/QmlHelper.h"
#include "ui/pc/libqml/utils/Style.h"

#include <QAccessible>
#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaEnum>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include <memory>

namespace QML {
namespace {

// The one QML menu of the program that is open or about to open.
QPointer<QMenu>& currentQmlPathMenu()
{
    static QPointer<QMenu> menu;
    return menu;
}

Application* application()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

} // namespace

Window::Window(bool onTop, bool, bool addApplicationShortcuts, QWindow* parent)
    : Utils::QmlHelpInterface(Utils::SharedQmlEngineHelper::getSharedQmlEngine(), parent)
    , m_ChildContext(new QQmlContext(rootContext()))
    , m_QmlHelper(new QmlHelper(this))
    , m_AlwaysOnTop(onTop)
{
    m_FullScreenTimer.setSingleShot(true);
    installEventFilter(this);

    Application* app = application();
    if (addApplicationShortcuts && app) {
        using Utils::KeyboardShortcuts;
        for (const auto& [id, shortcut] : KeyboardShortcuts::kApplicationShortcuts) {
            QPointer<QAction> action = app->menuActionProvider()->getAction(id);
            auto* functor = new Utils::Functor(
                [action] {
                    if (action)
                        action->trigger();
                },
                this);
            addShortcut(KeyboardShortcuts::getShortcut(shortcut), functor);
        }
    }
    addShortcut(Utils::KeyboardShortcuts::getShortcut(Utils::KeyboardShortcuts::sCloseWindow),
                new Utils::Functor([this] { close(); }, this));

    if (onTop || Ulm::Setting::Settings::applicationSettings().value(90, false).toBool())
        setAlwaysOnTop(true);

    setIcon(QGuiApplication::windowIcon());
    setResizeMode(QQuickView::SizeRootObjectToView);
    m_ChildContext->setContextObject(this);

    m_WindowPixelRatio = screenPixelRatio(screen(), 1.0);
    if (Style* style = Style::instance())
        style->m_pixelRatio = m_WindowPixelRatio;

    QTimer::singleShot(0, this, &Window::setMinMaxSizes);

    // The first frame on screen, once, so that the log tells how long a window took to appear.
    // Direct: the frame may be swapped on the render thread.
    auto firstFrame = std::make_shared<QMetaObject::Connection>();
    *firstFrame = connect(
        this, &QQuickWindow::frameSwapped, this,
        [this, firstFrame] {
            if (!QObject::disconnect(*firstFrame))
                return;
            qCInfo(appUi) << "First frame shown";
            // What waits for the first frame runs once it is on the screen, on this thread.
            QMetaObject::invokeMethod(this, [this] {
                m_FirstFrameShown = true;
                emit firstFrameShownChanged();
            }, Qt::QueuedConnection);
        },
        Qt::DirectConnection);

    ULM_CONNECT(Style::instance(), &Style::colorsChanged, this, &Window::qeltStyleChanged);
    ULM_CONNECT(this, &QQuickWindow::sceneGraphError, this, &Window::onSceneGraphError);
    ULM_CONNECT(qGuiApp, &QGuiApplication::screenAdded, this, &Window::windowScreenChanged);
    ULM_CONNECT(qGuiApp, &QGuiApplication::screenRemoved, this, &Window::windowScreenChanged);
    ULM_CONNECT(this, &QWindow::screenChanged, this, &Window::onWindowScreenChanged);
    ULM_CONNECT(this, &Window::isFullscreenChanged, this, &Window::setMinMaxSizes);
    ULM_CONNECT(this, &QWindow::windowStateChanged, this, &Window::onWindowStateChanged);
    connectCurrentScreenSignals();

    if (app)
        ULM_CONNECT(app->getNativeEventObserver(), &Ulm::Utils::NativeEventObserver::windowNCAreaClicked, this,
                    &Window::onNCAreaClicked);

    m_FullScreenTimer.setInterval(200);
    ULM_CONNECT(&m_FullScreenTimer, &QTimer::timeout, this, &Window::changeFullScreenState);
}

Window::~Window()
{
    emit closing();
    if (m_CurrentMenu)
        m_CurrentMenu->close();
    if (QQmlEngine* sharedEngine = engine()) {
        for (const QString& id : qAsConst(m_ImageProviderIds))
            sharedEngine->removeImageProvider(id);
    }
    if (m_ChildContext)
        m_ChildContext->deleteLater();
}

void Window::setWindowTitle(const QString& title)
{
    setTitle(title);
}

QString Window::windowTitle() const
{
    return title();
}

void Window::showAndActivate()
{
    doShowAndActivate(false);
}

bool Window::handleClose()
{
    return true;
}

QSize Window::getMinimumWindowSize() const
{
    return QSize(-1, -1);
}

QSize Window::getMaximumWindowSize() const
{
    return QSize(16777215, 16777215);
}

bool Window::loadQML(const QString& path, bool fitToContent)
{
    const QUrl url = QUrl::fromUserInput(path);
    auto* component = new QQmlComponent(engine(), url, this);
    if (component->isError()) {
        qCCritical(appUi).noquote() << component->errorString();
        for (const QQmlError& error : component->errors())
            qCCritical(appUi).noquote() << error.toString();
        delete component;
        return false;
    }
    QObject* root = component->create(m_ChildContext.data());
    if (!root) {
        // A file that compiles but whose root cannot be made is a load error as well.
        for (const QQmlError& error : component->errors())
            qCCritical(appUi).noquote() << error.toString();
        delete component;
        return false;
    }
    root->setParent(this);
    setContent(url, component, root);
    if (!fitToContent)
        return true;

    TESSEL_ASSERT_RETURN_VALUE(rootObject(), false);

    const int availableHeight = (screen() ? screen()->availableSize().height() : 0)
            - Platform::services().captionHeight();
    const int height = std::min(static_cast<int>(qRound(rootObject()->height())), availableHeight);
    const int width = static_cast<int>(rootObject()->width());
    QSize size(width, height);
    const QSize minimum = getMinimumWindowSize();
    if (width < 1 || height < 1)
        size = minimum;
    else
        size = size.expandedTo(minimum);
    resize(size);
    setMinMaxSizes();
    return true;
}

void Window::setContextProperty(const QString& name, QObject* value)
{
    if (m_ChildContext)
        m_ChildContext->setContextProperty(name, value);
}

void Window::setTextFieldActionsHandler(Utils::TextFieldActionsHandler* handler)
{
    m_TextFieldActionsHandler = handler ? handler : new Utils::TextFieldActionsHandler(this);
}

void Window::addShortcut(const QKeySequence& shortcut, Utils::Functor* functor)
{
    if (m_ShortcutSequences.contains(shortcut)) {
        qCCritical(appUlm).noquote() << "Window::addShortcut(const QKeySequence&, Utils::Functor*)::<lambda()>"
                                     << "condition: ( !m_ShortcutSequences.contains(shortcut) ) failed";
    } else {
        m_ShortcutSequences.insert(shortcut, functor);
    }
    ULM_CHECK(m_ShortcutSequences.contains(shortcut));
}

void Window::doShowAndActivate(bool force)
{
    qCDebug(appUi).noquote() << QStringLiteral("Going to force the window on top: ")
            + QLatin1String(force ? "yes" : "no");
    if (!isVisible())
        show();
    if (windowState() == Qt::WindowMinimized)
        showNormal();
    raise();
    requestActivate();

    // The window system decides who owns the foreground; the platform takes it for us when asked.
    const bool foreign = QGuiApplication::focusWindow() != this;
    qCDebug(appUi).noquote() << QStringLiteral("foreground window: ")
            + (QGuiApplication::focusWindow() ? QString::number(QGuiApplication::focusWindow()->winId()) : QString("0"))
            + QStringLiteral(", own window: ") + QString::number(winId());
    if (!force || !foreign)
        return;
    qCDebug(appUi) << "Forcefully trying to set window on top";
    if (Platform::services().forceForeground(this))
        qCDebug(appUi) << "Window has been set to foreground";
    else
        qCDebug(appUi) << "Not a valid window to set foreground";
    raise();
    requestActivate();
}

QObject* Window::rootQmlObject() const
{
    return rootObject();
}

QObject* Window::newQeltStyle() const
{
    return Style::instance();
}

QObject* Window::qmlHelper() const
{
    return m_QmlHelper;
}

QObject* Window::brandedImgs() const
{
    return Providers::BrandedImageProvider::instance();
}

QObject* Window::flippedImages() const
{
    return Providers::FlippedImageProvider::instance();
}

QObject* Window::textFieldActionsHandlerObject() const
{
    return m_TextFieldActionsHandler;
}

void Window::setAltPressed(bool pressed)
{
    if (m_AltPressed == pressed)
        return;
    m_AltPressed = pressed;
    emit altPressedChanged();
}

Utils::Menu::MenuModel* Window::menuModel() const
{
    return m_MenuModel.data();
}

void Window::notifyAccessibility(QObject* object)
{
    if (!object || !QAccessible::isActive())
        return;
    QAccessibleEvent focus(object, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    QAccessibleEvent name(object, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&name);
}

QSize Window::boundSizeToLimit(QSize size, QSize limit)
{
    return size.scaled(limit, Qt::KeepAspectRatio);
}

void Window::ensureWindowFitsScreen(QSize newSize)
{
    Utils::WindowManager::ensureWindowFitsScreen(this, newSize);
}

void Window::positionWindowToCenter()
{
    Utils::WindowManager::positionWindowToCenter(this);
}

QPoint Window::mapToGlobalCoordinates(QPoint point)
{
    return mapToGlobal(point);
}

bool Window::activeFocusInPopup() const
{
    for (const QQuickItem* item = activeFocusItem(); item; item = item->parentItem()) {
        if (item->inherits("QQuickOverlay"))
            return true;
    }
    return false;
}

bool Window::setAlwaysOnTop(bool onTop)
{
    // The window manager keeps the window above others while the hint is set.
    const bool visible = isVisible();
    setFlag(Qt::WindowStaysOnTopHint, onTop);
    if (visible && !isVisible())
        show();
    if (onTop != m_AlwaysOnTop) {
        m_AlwaysOnTop = onTop;
        emit alwaysOnTopChanged(onTop);
    }
    return true;
}

void Window::setFullscreen(bool set)
{
    const Qt::WindowState state = windowState();
    if (set)
        m_StateBeforeFullScreen = state;
    qCInfo(appUi).noquote() << QStringLiteral("Current window state: ")
            + QLatin1String(QMetaEnum::fromType<Qt::WindowState>().valueToKey(state))
            + QStringLiteral(", %1 fullscreen").arg(QLatin1String(set ? "set" : "unset"));
    if ((state != Qt::WindowFullScreen && set) || (state == Qt::WindowFullScreen && !set))
        m_FullScreenTimer.start();
}

void Window::changeFullScreenState()
{
    if (windowState() != Qt::WindowFullScreen)
        showFullScreen();
    else if (m_StateBeforeFullScreen == Qt::WindowMaximized)
        showMaximized();
    else
        showNormal();
}

void Window::onWindowStateChanged(Qt::WindowState windowState)
{
    const bool fullscreen = windowState & Qt::WindowFullScreen;
    if (fullscreen != m_IsFullscreen) {
        m_IsFullscreen = fullscreen;
        emit isFullscreenChanged(fullscreen);
    }
    const bool maximized = windowState & Qt::WindowMaximized;
    if (maximized != m_IsMaximized) {
        m_IsMaximized = maximized;
        emit isMaximizedChanged(maximized);
    }
}

bool Window::onDesktopVisibleChanged(bool desktopVisible)
{
    if (!desktopVisible || !isVisible())
        return false;
    const Qt::WindowStates state = windowStates();
    hide();
    setWindowStates(state);
    setVisible(true);
    return true;
}

void Window::onActiveChanged()
{
    Application* app = application();
    if (!app) {
        qCCritical(appUi) << "GETAPP() is NULL";
        return;
    }
    if (!isActive())
        return;
    Ulm::Utils::NativeEventObserver* observer = app->getNativeEventObserver();
    if (observer)
        disconnect(observer, &Ulm::Utils::NativeEventObserver::desktopVisibleChanged, this,
                   &Window::onDesktopVisibleChanged);
    ULM_CONNECT(observer, &Ulm::Utils::NativeEventObserver::desktopVisibleChanged, this,
                &Window::onDesktopVisibleChanged);
}

void Window::onNCAreaClicked(WId id)
{
    if (id == winId())
        emit ncAreaClicked();
}

bool Window::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::WindowStateChange:
        closeCurrentMenu();
        break;
    case QEvent::Leave:
        emit leaveEvent();
        break;
    case QEvent::Close:
        if (handleClose()) {
            e->accept();
            deleteLater();
        } else {
            e->ignore();
        }
        break;
    case QEvent::LanguageChange:
        emit languageChanged();
        e->accept();
        break;
    default:
        break;
    }
    return QQuickView::event(e);
}

bool Window::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        const QKeySequence sequence(static_cast<int>(key->modifiers()) | key->key());
        const auto it = m_ShortcutSequences.constFind(sequence);
        if (it != m_ShortcutSequences.constEnd() && it.value()) {
            if (!QMetaObject::invokeMethod(it.value().data(), "exec", Qt::QueuedConnection))
                qCCritical(appUlm).noquote()
                    << "QMetaObject::invokeMethod(functor, \"exec\", Qt::QueuedConnection) failed";
        }
    }
    return QObject::eventFilter(watched, e);
}

void Window::exposeEvent(QExposeEvent* e)
{
    if (isExposed() && m_FirstExposePending) {
        m_FirstExposePending = false;
        // Some window systems draw the first frame of a window in the wrong place until it moves.
        QTimer::singleShot(0, this, [this] {
            const QPoint position = this->position();
            setPosition(position.x(), position.y() + 1);
            setPosition(position);
        });
    }
    QQuickView::exposeEvent(e);
}

void Window::resizeEvent(QResizeEvent* e)
{
    QQuickView::resizeEvent(e);
    emit sizeChanged();
}

void Window::mousePressEvent(QMouseEvent* e)
{
    QQuickView::mousePressEvent(e);
    emit menuBarFocusOut(Qt::MouseFocusReason);
}

void Window::focusOutEvent(QFocusEvent* e)
{
    QQuickView::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        emit menuBarFocusOut(Qt::OtherFocusReason);
}

void Window::aboutToOpenMenu()
{
    QMenu* menu = currentQmlPathMenu().data();
    if (menu && menu->property("deleteOnClose").toBool())
        delete menu;
}

void Window::openMenu(QMenu* menu, QPoint pos, bool deleteOnClose, Utils::Menu::MenuModel* menuModel)
{
    if (menu && currentQmlPathMenu())
        qCCritical(appUlm).noquote()
            << "void QML::Window::openMenu(QMenu*, QPoint, bool, Utils::Menu::MenuModel*)"
            << "can't open new menu before the previous menu has been destroyed";

    const bool modelValid = menuModel && !menuModel->getItemsState(true).isEmpty;
    bool valid = (menu && !menu->isEmpty()) || modelValid;
    if (menu && !menu->isEmpty() && menuModel)
        valid = modelValid;
    if (!valid) {
        qCCritical(appUi).noquote() << QLatin1String(menu ? "empty" : "null") + QStringLiteral(" menu");
        qCCritical(appUi).noquote() << QLatin1String(menuModel ? "empty" : "null") + QStringLiteral(" menuModel");
        if (deleteOnClose)
            delete menu;
        return;
    }

    if (Ulm::Setting::Settings::applicationSettings().value(55, true).toBool()) {
        if (m_MenuModel && m_MenuModel->parent() == this)
            delete m_MenuModel.data();
        if (menuModel) {
            m_MenuModel = menuModel;
        } else {
            m_MenuModel = Utils::Menu::MenuModel::createModelFromQMenu(menu, this);
            ULM_CONNECT(m_MenuModel.data(), &QObject::destroyed, this, &Window::menuModelChanged);
            if (deleteOnClose)
                ULM_CONNECT(m_MenuModel.data(), &QObject::destroyed, menu, &QObject::deleteLater);
            menu->setProperty("deleteOnClose", deleteOnClose);
            aboutToOpenMenu();
            currentQmlPathMenu() = menu;
        }
        emit menuModelChanged();
        emit openQmlMenu(pos);
        return;
    }

    if (!menu) {
        menu = new QMenu();
        new Utils::Menu::MenuAdapter(menuModel, menu);
        deleteOnClose = true;
    }
    const QPoint global = pos != QPoint(0, 0) ? mapToGlobal(pos) : QCursor::pos();
    if (deleteOnClose)
        ULM_CONNECT(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    menu->popup(global);
    m_CurrentMenu = menu;
    ULM_CONNECT(menu, &QMenu::aboutToHide, this, &Window::disconnectMenuClosingSignals);
    connectMenuClosingSignals();
}

void Window::connectMenuClosingSignals()
{
    m_MenuClosingConnections << connect(this, &QWindow::xChanged, this, &Window::closeCurrentMenu)
                             << connect(this, &QWindow::yChanged, this, &Window::closeCurrentMenu)
                             << connect(this, &QWindow::widthChanged, this, &Window::closeCurrentMenu)
                             << connect(this, &QWindow::heightChanged, this, &Window::closeCurrentMenu);
}

void Window::disconnectMenuClosingSignals()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_MenuClosingConnections))
        disconnect(connection);
    m_MenuClosingConnections.clear();
}

void Window::closeCurrentMenu()
{
    if (m_CurrentMenu)
        m_CurrentMenu->close();
}

void Window::onSceneGraphError(QQuickWindow::SceneGraphError error, const QString& message)
{
    qCCritical(appUi).noquote() << QStringLiteral("Error rendering window content: ") + message;
    if (error != QQuickWindow::ContextNotAvailable)
        return;
    Application* app = application();
    const bool signedIn = app && app->currentSession();
    const QString text = signedIn
            ? QCoreApplication::translate("Application",
                                          "The client was unable to display any content. The client will logout. "
                                          "Please sign in again and if the problem persists contact your system "
                                          "administrator.")
            : QCoreApplication::translate("Application",
                                          "The client was unable to display any content. The client will exit. "
                                          "Restart the client and if the problem persists contact your system "
                                          "administrator.");
    const int answer = Dialogs::MessageWindow::execCritical(
        QCoreApplication::translate("Application", "Unable to Show Content"), text,
        app && app->isWindowAlwaysOnTop(), QDialogButtonBox::Ok);
    if (answer && app) {
        QAction* action = app->menuActionProvider()->getAction(signedIn ? Providers::MenuActionId::ActionSignOut
                                                                         : Providers::MenuActionId::ActionQuit);
        if (action)
            action->trigger();
    }
}

void Window::connectCurrentScreenSignals()
{
    if (QScreen* current = screen()) {
        ULM_CONNECT(current, &QScreen::availableGeometryChanged, this, &Window::onAvailableGeometryChanged);
        ULM_CONNECT(current, &QScreen::logicalDotsPerInchChanged, this, &Window::onAvailableGeometryChanged);
    }
}

void Window::onWindowScreenChanged()
{
    qCDebug(appUi) << "MMDebug::onWindowScreenChanged";
    for (QScreen* each : QGuiApplication::screens())
        disconnect(each, nullptr, this, nullptr);
    connectCurrentScreenSignals();
    setMinMaxSizes();
    emit windowScreenChanged();
}

void Window::onAvailableGeometryChanged()
{
    setMinMaxSizes();
    emit availableGeometryChanged();
}

void Window::setMinMaxSizes()
{
    const QSize minimum = getMinimumWindowSize();
    const QSize maximum = getMaximumWindowSize();
    setMinimumSize(minimum);
    setMaximumSize(maximum);
    const QSize size = this->size().expandedTo(minimum).boundedTo(maximum);
    if (geometry().x() != 0 || geometry().y() != 0)
        setGeometry(QRect(geometry().topLeft(), size));
    else
        resize(size);

    const double ratio = screenPixelRatio(screen(), m_WindowPixelRatio);
    if (!qFuzzyCompare(ratio, m_WindowPixelRatio)) {
        m_WindowPixelRatio = ratio;
        emit windowPixelRatioChanged();
        if (Style* style = Style::instance()) {
            style->m_pixelRatio = ratio;
            if (Utils::SharedQmlEngineHelper::getSharedQmlEngine())
                emit style->colorsChanged();
        }
    }
}

double Window::screenPixelRatio(const QScreen* screen, double fallback)
{
    return screen ? screen->devicePixelRatio() : fallback;
}

} // namespace QML
