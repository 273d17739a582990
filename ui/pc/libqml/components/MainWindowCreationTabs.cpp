// The main window's creation tabs: a new message, space, contact or contact group composed in a
// tab of the communications window before any session exists.

#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/ulm/Actions/Provider.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include "outside/ulm/LoggingCategories.h"
#include "ui/pc/Models/CreationUiModes.h"
#include "ui/pc/Models/TimeLineTabsModel.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"

#include <QSortFilterProxyModel>

namespace QML {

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

} // namespace QML
