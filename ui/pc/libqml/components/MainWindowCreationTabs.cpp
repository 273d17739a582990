// The main window's creation tabs: a new message, space, contact or contact group composed in a
// tab of the communications window before any session exists.

#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Models/CreationUiModes.h"
#include "ui/pc/Models/DialpadButtonsModel.h"
#include "ui/pc/Models/TimeLineTabsModel.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"

#include <QMenu>
#include <QQuickWindow>
#include <QSortFilterProxyModel>

namespace QML {

// Feeds the creation tabs by turning triggers and menu picks into a single request to the
// communications window manager. The fixed triggers and the popup entries pass a mode as int
// through onNewTabModeSelected, which checks its range before casting it;
// createNewConferoConversationWithParticipants already has a typed mode and goes to the manager
// directly. Both paths do nothing while there is no manager. The remaining methods hand models to
// the scene and adjust how a window appears in the taskbar.
void MainWindow::onNewTabModeSelected(int mode)
{
    using Mode = Models::CreationUiModes::Mode;
    if (mode < int(Mode::NewMessage) || mode > int(Mode::NewVorraInvitation)) {
        qCInfo(appUi) << "Unsupported mode";
        return;
    }
    if (m_CommsWindowManager)
        m_CommsWindowManager->createUiDataForCreationUi(static_cast<Mode>(mode), {}, QString());
}

void MainWindow::onNewChatTriggered()
{
    onNewTabModeSelected(int(Models::CreationUiModes::Mode::NewMessage));
}

void MainWindow::onNewSpaceTriggered()
{
    onNewTabModeSelected(int(Models::CreationUiModes::Mode::NewConferoSpace));
}

void MainWindow::onNewContactTriggered()
{
    onNewTabModeSelected(int(Models::CreationUiModes::Mode::NewContact));
}

void MainWindow::onNewGroupTriggered()
{
    onNewTabModeSelected(int(Models::CreationUiModes::Mode::NewContactGroup));
}

void MainWindow::onNewVorraInvitationTriggered()
{
    onNewTabModeSelected(int(Models::CreationUiModes::Mode::NewVorraInvitation));
}

void MainWindow::createNewConferoConversationWithParticipants(QList<Ulm::Contacts::ContactPtr> participants,
                                                               QString spaceName)
{
    if (m_CommsWindowManager)
        m_CommsWindowManager->createUiDataForCreationUi(Models::CreationUiModes::Mode::NewConferoSpace, participants,
                                                        spaceName);
}

QAbstractItemModel* MainWindow::timelineTabsModel() const
{
    return m_TimeLineTabsModel;
}

QAbstractItemModel* MainWindow::timelineTabsSorted() const
{
    return m_TimeLineTabsProxy;
}

QList<int> MainWindow::newTabModes()
{
    using Mode = Models::CreationUiModes::Mode;
    return {int(Mode::NewMessage), int(Mode::NewConferoSpace), int(Mode::NewContact), int(Mode::NewContactGroup),
            int(Mode::NewVorraInvitation)};
}

void MainWindow::showNewTabButtonPopup(QPoint position)
{
    // The menu has no parent and popup() returns while it is still open, so it must outlive this
    // method; WA_DeleteOnClose frees it when it closes.
    auto* menu = new QMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (int mode : newTabModes()) {
        QAction* entry = menu->addAction(Models::CreationUiModes::getText(static_cast<Models::CreationUiModes::Mode>(mode)));
        // The mode is captured by value because the loop variable is gone by the time an entry is
        // picked. With this as context, the connection ends with the window.
        connect(entry, &QAction::triggered, this, [this, mode] { onNewTabModeSelected(mode); });
    }
    menu->popup(position);
    emit newTabMenuShown(menu);
}

QString MainWindow::getVorraToolTip() const
{
    return tr("My Room");
}

QAbstractItemModel* MainWindow::dialpadButtonsModelItem() const
{
    return m_DialpadButtonsModel;
}

void MainWindow::showWindowInTaskbar(QQuickWindow* window, bool showInTaskbar)
{
    if (!window)
        return;
    // Read before the flag changes, so that a window that was already hidden is not brought up by
    // the show() below.
    const bool visible = window->isVisible();
    window->setFlag(Qt::Tool, !showInTaskbar);
    // Changing the type of a shown window hides it on some platforms.
    if (visible && !window->isVisible())
        window->show();
}

} // namespace QML
