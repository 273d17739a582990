#include "ui/pc/TesselApplication.h"

#include "outside/hx2/Logger.h"
#include "outside/hx2/TraceScope.h"
#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/WindowManager.h"
#include "ui/pc/libqml/window/Window.h"

#include <QAction>

TesselApplication::TesselApplication(int& argc, char** argv)
    : Application(argc, argv)
{
    Hx::Logger::write("AppLogger", QStringLiteral("TesselApplication"));
}

TesselApplication::~TesselApplication()
{
    Hx::Logger::write("AppLogger", QStringLiteral("~TesselApplication"));
    if (m_InitialWindow) {
        disconnect(m_InitialWindow, nullptr, this, nullptr);
        delete m_InitialWindow.data();
    }
}

bool TesselApplication::createInitialWindow()
{
    // Until the sign-in window exists, the first window is a QML window showing the start page.
    auto* view = new QML::Window(false, true, false);
    view->setWindowTitle(applicationName());
    if (!view->loadQML(QStringLiteral("qrc:/qml/Placeholder.qml"), true)) {
        delete view;
        return false;
    }
    m_InitialWindow = view;
    // While no sign-in or main window exists, the first window is the program on screen: closing
    // it (its close shortcut or the title bar) is the user's quit.
    ULM_CONNECT(view, &QObject::destroyed, this, &Application::forceQuit, Qt::QueuedConnection);
    Utils::WindowManager::positionWindowToCenter(view);
    view->show();
    return true;
}

void TesselApplication::ensureLoginWindow()
{
    if (!m_InitialWindow)
        createInitialWindow();
}

QWindow* TesselApplication::initialWindow() const
{
    return m_InitialWindow.data();
}

void TesselApplication::applicationActivated()
{
    if (QWindow* main = mainWindow()) {
        Utils::WindowManager::forceRaiseAllWindowsInFront(main);
        return;
    }
    // A later start asks to see the program: the first window comes back, hidden or not.
    if (!m_InitialWindow && !createInitialWindow())
        return;
    m_InitialWindow->doShowAndActivate(true);
    Utils::WindowManager::forceRaiseAllWindowsInFront(m_InitialWindow);
}

void TesselApplication::startingLogout()
{
    Hx::TraceScope trace("AppLogger", "TesselApplication::startingLogout");
    // Without a session there is nothing to sign out of; a quit (from the menu, the core or the
    // system's shutdown) is announced to the core, whose answer ends the event loop.
    const QAction* quitAction = menuActionProvider()
            ? menuActionProvider()->getAction(Providers::MenuActionId::ActionQuit) : nullptr;
    if (sender() && sender() == quitAction)
        emit quitting();
}
