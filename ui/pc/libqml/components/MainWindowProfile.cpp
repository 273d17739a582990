#include "ui/pc/libqml/components/MainWindow.h"
#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

namespace QML {

int MainWindow::mainWindowHeight() const
{
    return height();
}

void MainWindow::setVisibleToGeneralSettingSections(bool visible)
{
    if (m_GeneralSettingSectionsVisible == visible)
        return;
    m_GeneralSettingSectionsVisible = visible;
    emit generalSettingSectionsVisibleChanged();
}

} // namespace QML
