/*
 * Keeps the startup choice of the logger window directly in the application settings, with no copy
 * in the window, so the getter reflects changes made elsewhere as well.
 */
#include "ui/pc/libqml/components/QmlLoggerWindow.h"

#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"

namespace QML {
namespace {

constexpr int kSettingAlwaysShowOnStartup = 44;

} // namespace

QmlLoggerWindow* QmlLoggerWindow::m_Instance = nullptr;

QmlLoggerWindow::QmlLoggerWindow()
    : Window(false, false, true, nullptr)
{
}

QmlLoggerWindow::~QmlLoggerWindow()
{
    // Destroying a window that is not the registered one must leave the pointer alone.
    if (m_Instance == this)
        m_Instance = nullptr;
}

bool QmlLoggerWindow::alwaysShowOnStartup() const
{
    return Ulm::Setting::Settings::applicationSettings().value(kSettingAlwaysShowOnStartup, true).toBool();
}

void QmlLoggerWindow::setAlwaysShowOnStartup(bool show)
{
    Ulm::Setting::Settings::applicationSettings().setValue(kSettingAlwaysShowOnStartup, show);
    emit alwaysShowOnStartupChanged(show);
}

} // namespace QML
