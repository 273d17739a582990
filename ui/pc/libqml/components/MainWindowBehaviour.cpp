// How the main window behaves as a window: a close request only hides it, its size limits, the
// always-on-top setting, focus and the calls into its root QML object.
#include "ui/pc/libqml/components/MainWindow.h"

// The members' own classes, which the window's guarded pointers need complete.
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Contacts/IGroup.h"
#include "ui/pc/Utils/ActiveSelectionHandler.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QQuickItem>

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Utils/Settings/SettingsModel.h"
#include "ui/pc/Utils/Settings/SettingsPage.h"
#include "ui/pc/Utils/MenuHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include "ui/pc/Application.h"
#include "ui/pc/Platform/PlatformServices.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QTimer>
#include <QEvent>
#include <QScreen>

namespace QML {
namespace {

const int kAlwaysOnTopSetting = 90;
const int kLargestSize = 16777215;
const QSize kMinimumSize(628, 482);

} // namespace

bool MainWindow::invokeRoot(const char* function)
{
    QObject* root = rootObject();
    if (root && QMetaObject::invokeMethod(root, function))
        return true;
    qCCritical(appUlm).noquote() << QStringLiteral("QMetaObject::invokeMethod(rootObject(), \"%1\") failed")
                                        .arg(QLatin1String(function));
    return false;
}

void MainWindow::quitApplication()
{
    // From the event loop, as the application's menu does.
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        auto* app = qobject_cast<Application*>(QCoreApplication::instance());
        Providers::MenuActionProviderWin* provider = app ? app->menuActionProvider() : nullptr;
        if (QAction* quit = provider ? provider->getAction(Providers::MenuActionId::ActionQuit) : nullptr)
            quit->trigger();
    });
}

bool MainWindow::handleClose()
{
    // Without a notification area nothing would bring a hidden window back: closing quits.
    if (!m_ClosingToBackground && !Platform::services().hasSystemTray()) {
        qCInfo(appUi) << "Main window closed without a system tray: quitting";
        quitApplication();
        return false;
    }
    // The window lives as long as the session: closing it only takes it off the screen.
    if (isPinnedToTaskbar())
        showMinimized();
    else
        hide();
    return false;
}

QSize MainWindow::getMinimumWindowSize() const
{
    return kMinimumSize;
}

QSize MainWindow::getMaximumWindowSize() const
{
    QScreen* current = screen();
    if (isFullscreen() || !current)
        return QSize(kLargestSize, kLargestSize);
    const QRect available = current->availableGeometry();
    return QSize(available.width(), available.height() - frameMargins().top());
}

bool MainWindow::setAlwaysOnTop(bool onTop)
{
    const bool done = Window::setAlwaysOnTop(onTop);
    if (done) {
        Ulm::Setting::Settings::applicationSettings().setValue(kAlwaysOnTopSetting, onTop);
        if (m_MenuHandler)
            m_MenuHandler->setAlwaysOnTopChecked(onTop);
    }
    return done;
}

void MainWindow::setMainWindowFocused(bool focused)
{
    if (focused == m_MainWindowFocused)
        return;
    m_MainWindowFocused = focused;
    emit mainWindowFocusedChanged(focused);
    emit appInFocusStateChanged();
}

QString MainWindow::getHelpContext() const
{
    // The settings show in the list column ("oldSettingsView") or, in single-click mode, in a tab
    // ("settingsView"): either way the shown page names the help.
    const bool settingsShown =
            m_CurrentView == QLatin1String("settingsView") || m_CurrentView == QLatin1String("oldSettingsView");
    if (settingsShown && m_SettingsModel) {
        if (auto* page = qobject_cast<Utils::Settings::SettingsPage*>(m_SettingsModel->activePage())) {
            const QString context = page->getHelpContext();
            if (!context.isEmpty())
                return context;
        }
    }
    return m_CurrentView;
}

bool MainWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Wheel:
        hideContactMouseOver();
        break;
    case QEvent::ActivationChange:
        if (!isActive())
            hideContactMouseOver();
        emit windowHiddenChanged();
        break;
    case QEvent::FocusIn:
        setMainWindowFocused(true);
        break;
    case QEvent::FocusOut:
        setMainWindowFocused(false);
        break;
    case QEvent::LanguageChange:
        // The directory's group is named in the new language before the base has the toolbar
        // items rebuilt.
        if (m_DirectoryGroup)
            m_DirectoryGroup->setName(tr("Directory"));
        break;
    case QEvent::WindowStateChange:
        if (windowStates() & Qt::WindowMaximized) {
            qCDebug(appUi) << "Window state changed \"Maximized\", no need to minimizing.";
            disableAutoMinimize();
        }
        break;
    default:
        break;
    }
    return Window::event(event);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    invokeRoot("windowResized");
    // The base passes the resize on to the view and tells its listeners.
    Window::resizeEvent(event);
}

void MainWindow::hideContactMouseOver()
{
    if (m_ContactMouseOver && !m_ContactMouseOver->frameGeometry().contains(QCursor::pos()))
        m_ContactMouseOver->hide();
}

void MainWindow::nextContact()
{
    invokeRoot("nextContact");
}

void MainWindow::prevContact()
{
    invokeRoot("prevContact");
}

void MainWindow::openSelection()
{
    invokeRoot("openSelection");
}

void MainWindow::onMessages(QVariant voice, QVariant)
{
    if (QObject* root = rootObject())
        root->setProperty("voiceMailMessagesCount", voice);
}

} // namespace QML
