#include "ui/pc/TesselApplication.h"

#include "outside/hx2/Logger.h"
#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Utils/WindowManager.h"
#include "ui/pc/libqml/window/Window.h"

TesselApplication::TesselApplication(int& argc, char** argv)
    : Application(argc, argv)
{
    Hx::Logger::write("AppLogger", QStringLiteral("TesselApplication"));
}

TesselApplication::~TesselApplication()
{
    Hx::Logger::write("AppLogger", QStringLiteral("~TesselApplication"));
    delete m_InitialWindow.data();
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
    if (m_InitialWindow && m_InitialWindow->isVisible()) {
        Utils::WindowManager::forceRaiseAllWindowsInFront(m_InitialWindow);
        return;
    }
    if (QWindow* main = mainWindow())
        Utils::WindowManager::forceRaiseAllWindowsInFront(main);
}
