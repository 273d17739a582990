/*
 * Stores the window's muted flag and emits mutedChanged() only when the value really differs.
 */
#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

namespace QML {

void MainWindow::setMuted(bool mute)
{
    if (mute == m_Muted)
        return;
    m_Muted = mute;
    emit mutedChanged();
}

} // namespace QML
