#include "ui/pc/libqml/components/MainWindow.h"
#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

namespace QML {

int MainWindow::mainWindowHeight() const
{
    return m_MainWindowHeight >= 0 ? m_MainWindowHeight : height();
}

void MainWindow::setMainWindowHeight(int height)
{
    if (height == m_MainWindowHeight)
        return;
    m_MainWindowHeight = height;
    emit mainWindowHeightChanged();
}

void MainWindow::setVisibleToGeneralSettingSections(bool visible)
{
    if (m_GeneralSettingSectionsVisible == visible)
        return;
    m_GeneralSettingSectionsVisible = visible;
    emit generalSettingSectionsVisibleChanged();
}

} // namespace QML
