#include "ui/pc/Utils/TabData.h"

#include "ui/pc/Utils/Checks.h"
#include "ui/pc/libqml/window/Window.h"

namespace Utils {

TabData::TabData(QObject* parent) : QObject(parent), m_Id(QUuid::createUuid())
{
}

TabData::~TabData() = default;

void TabData::changeTitle(QString& stored, const QString& title)
{
    if (stored == title)
        return;
    const QString before = this->title();
    stored = title;
    const QString after = this->title();
    if (before != after)
        emit titleChanged(after);
}

void TabData::setTitle(const QString& title)
{
    changeTitle(m_Title, title);
}

void TabData::setCustomTitle(const QString& title)
{
    changeTitle(m_CustomTitle, title);
}

void TabData::setIsActiveTab(bool active)
{
    if (active == m_IsActiveTab)
        return;
    m_IsActiveTab = active;
    emit isActiveTabChanged(active);
}

void TabData::setUiShowMode(CommsUIDefs::UiShowMode mode)
{
    if (mode == m_UiShowMode)
        return;
    m_UiShowMode = mode;
    emit uiShowModeChanged();
    emit uiShowChanged(mode != CommsUIDefs::NoUiShown);
}

QML::Window* TabData::getWindow() const
{
    return m_Window.data();
}

void TabData::connectWindowSpecificSignals(QML::Window* window, bool connect)
{
    m_Window = window;
    if (!connect)
        return;
    ULM_CONNECT(this, &TabData::closeWindow, window, &QML::Window::close);
}

bool TabData::disconnectWindowSpecificSignals()
{
    return m_Window && disconnect(this, &TabData::closeWindow, m_Window.data(), &QML::Window::close);
}

bool TabData::closeUi()
{
    emit closeTab();
    return true;
}

WebTabData::WebTabData(const QString& url, QObject* parent) : TabData(parent), m_Url(url)
{
}

void WebTabData::setUrl(const QString& url)
{
    if (url == m_Url)
        return;
    m_Url = url;
    emit urlChanged(url);
}

bool SettingsTabData::closeSettings()
{
    emit closeTab();
    return true;
}

} // namespace Utils
