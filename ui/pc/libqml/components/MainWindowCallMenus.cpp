// The call menus of a session as the main window's QML asks for them, the default action, the
// signature switch, placing a window and the last number dialled.
#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationSessionUiHelper.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/WindowManagerCallHelper.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QQuickWindow>

namespace QML {
namespace {

// The communications-window menu actions of the session's UI data, or null.
Utils::Actions::CommunicationsWindowMenuActions* menuActionsOf(Utils::CommunicationsWindowManager* windows,
                                                               QObject* commsSession)
{
    // Each step may give null: an object that is no communication session, no window manager, or a
    // session without UI data. The methods below check only this one result.
    auto* session = qobject_cast<Ulm::Controllers::CommunicationSession*>(commsSession);
    Utils::CommunicationSessionUiData* uiData = session && windows ? windows->getUiDataForSession(session) : nullptr;
    return uiData ? uiData->menuActions() : nullptr;
}

} // namespace

// This method and the two below need both the session's menu actions and the UI helper of the
// factory. If either is missing they return an empty value (null, an empty string, an empty list),
// so QML can ask before a session is fully set up.
QObject* MainWindow::getCallMenuAction(QObject* commsSession, int actionId)
{
    Utils::Actions::CommunicationsWindowMenuActions* actions = menuActionsOf(m_CommsWindowManager, commsSession);
    Utils::CommunicationSessionUiHelper* helper = m_Factory ? m_Factory->getSessionUiHelper() : nullptr;
    return actions && helper ? helper->getCallMenuAction(actions, actionId) : nullptr;
}

QString MainWindow::getCallActionIcon(QObject* commsSession, QObject* act)
{
    Utils::Actions::CommunicationsWindowMenuActions* actions = menuActionsOf(m_CommsWindowManager, commsSession);
    Utils::CommunicationSessionUiHelper* helper = m_Factory ? m_Factory->getSessionUiHelper() : nullptr;
    return actions && helper ? helper->getCallActionIcon(actions, commsSession, act) : QString();
}

QList<QObject*> MainWindow::getCallSubMenu(QObject* commsSession, int actionId)
{
    Utils::Actions::CommunicationsWindowMenuActions* actions = menuActionsOf(m_CommsWindowManager, commsSession);
    Utils::CommunicationSessionUiHelper* helper = m_Factory ? m_Factory->getSessionUiHelper() : nullptr;
    return actions && helper ? helper->getCallSubMenu(actions, commsSession, actionId) : QList<QObject*>();
}

void MainWindow::setDefaultAction(Ulm::Actions::Action::Id id)
{
    // Without a provider the choice is dropped, not kept for later.
    if (m_ActionsProvider)
        m_ActionsProvider->setDefaultAction(id);
}

void MainWindow::saveSignatureState(bool signatureOn)
{
    // The switch takes effect in the window at once, also without a session. Saving needs the
    // session, so a change made before that lasts only as long as this window.
    m_IsSignatureOn = signatureOn;
    if (m_Session)
        Ulm::Setting::Settings::setKrwSignatureState(signatureOn, userData());
}

void MainWindow::repositionWindow(QQuickWindow* window, int x, int y)
{
    // The window keeps its size and its place among the other windows.
    if (window)
        window->setPosition(x, y);
}

void MainWindow::handleChatButtonClicked(QVariant session)
{
    // A variant that holds no QObject gives null, and so does an object of another class. That
    // null is passed on to the helper, so handleNotificationAccepted() has to cope with it.
    auto* commsSession = qobject_cast<Ulm::Controllers::CommunicationSession*>(session.value<QObject*>());
    if (Utils::WindowManagerCallHelper* calls = m_CommsWindowManager ? m_CommsWindowManager->callHelper() : nullptr)
        calls->handleNotificationAccepted(commsSession);
}

// Each call the user places changes the last number dialled.
void MainWindow::connectLastDialedNumber()
{
    // Call this once the session exists: without a controller it returns and does not try again. A
    // second call would add a second connection, and every outgoing call would then announce the
    // change twice.
    Ulm::Controllers::CommsSessionController* comms = m_Session ? m_Session->commsSessionController() : nullptr;
    if (!comms)
        return;
    // Passing this as the context object ends the connection with the window, so the lambda cannot
    // run on a destroyed one.
    connect(comms, &Ulm::Controllers::CommsSessionController::sessionCreated, this,
            [this](Ulm::Controllers::CommunicationSession*, bool incoming, int) {
                // Incoming sessions leave the last number dialled as it was.
                if (!incoming)
                    emit lastDialedNumberChanged();
            });
}

} // namespace QML
