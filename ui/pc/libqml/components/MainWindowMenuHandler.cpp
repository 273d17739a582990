#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Models/Timeline.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

namespace QML {

void MainWindow::setSearchFieldFocused()
{
    // Becoming active, the search shows the page of the view it last recorded.
    if (m_SearchManager)
        m_SearchManager->setActive(true);
    invokeRoot("setSearchFieldFocused");
}

void MainWindow::showWebLinks(int index)
{
    Q_UNUSED(index)
}

void MainWindow::showEmojiPicker()
{
}

} // namespace QML
