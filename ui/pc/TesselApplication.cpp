#include "ui/pc/TesselApplication.h"

#include "outside/hx2/Logger.h"
#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Utils/WindowManager.h"

#include <QQmlError>
#include <QQuickView>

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
    // Until the sign-in window exists, the first window is a plain view of the start page.
    auto* view = new QQuickView();
    view->setTitle(applicationName());
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->setSource(QUrl(QStringLiteral("qrc:/qml/Placeholder.qml")));
    if (view->status() != QQuickView::Ready) {
        for (const QQmlError& error : view->errors())
            qCCritical(appUi).noquote() << error.toString();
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
