#include "ui/pc/libqml/components/CommunicationsWindow.h"

#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Utils/Actions/CommunicationsWindowMenuActions.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"

namespace QML {

CommunicationsWindow::CommunicationsWindow(Ulm::Sessions::SessionManagerBase* session,
                                           Utils::CommunicationSessionUiData* uiData, Utils::TabData* creationUiData,
                                           const Providers::Factory*, bool onTop, Utils::CommunicationSessionUiHelper*,
                                           Models::TabbedCommunicationsModel* tabModel, QWindow* parent)
    : Window(onTop, false, true, parent)
    , m_SessionManager(session)
    , m_UiData(uiData)
    , m_CreationUiData(creationUiData)
    , m_TabModel(tabModel)
{
    // The session's window actions gain the window's always-on-top entry.
    if (uiData && uiData->menuActions())
        uiData->menuActions()->addAlwaysOnTopAction(this);
}

CommunicationsWindow::~CommunicationsWindow()
{
    if (m_UiData)
        m_UiData->disconnectWindowSpecificSignals();
}

Ulm::Controllers::CommunicationSession* CommunicationsWindow::getSession() const
{
    return m_UiData ? m_UiData->getSession() : nullptr;
}

QObject* CommunicationsWindow::uiDataObject() const
{
    return m_UiData.data();
}

void CommunicationsWindow::Activate()
{
    Utils::TabData* shown = m_UiData ? static_cast<Utils::TabData*>(m_UiData.data()) : m_CreationUiData.data();
    if (shown)
        shown->connectWindowSpecificSignals(this, true);
}

} // namespace QML
