/*
 * Follows one communication at a time through a list of kept connections. setCommunication drops
 * the old connections, ties the new session's signals to refresh and refreshes once straight away.
 * refresh calls getActions on up to three providers for its effect alone and ignores the returned
 * lists. The communication is held by a QPointer, so refresh does nothing once that object is
 * gone.
 */
#include "ui/pc/Utils/ActionsEnabler.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"

namespace Utils {

ActionsEnabler::ActionsEnabler(QObject* parent) : QObject(parent) {}

ActionsEnabler::~ActionsEnabler()
{
    disconnectAll();
}

QObject* ActionsEnabler::communication() const
{
    return m_UiData.data();
}

void ActionsEnabler::setCommunication(QObject* communication)
{
    // An object of another type casts to null and so clears the communication, just as passing
    // null does.
    auto* uiData = qobject_cast<CommunicationSessionUiData*>(communication);
    if (uiData == m_UiData)
        return;
    // Must come before the new connects: otherwise the former session would go on triggering
    // refresh.
    disconnectAll();
    m_UiData = uiData;
    if (uiData) {
        m_Connections << connect(uiData, &QObject::destroyed, this, &ActionsEnabler::disconnectAll);
        if (Ulm::Controllers::CommunicationSession* session = uiData->getSession()) {
            using Session = Ulm::Controllers::CommunicationSession;
            m_Connections << connect(session, &Session::stateChanged, this, &ActionsEnabler::refresh)
                          << connect(session, &Session::callChanged, this, &ActionsEnabler::refresh)
                          << connect(session, &Session::callStateChanged, this, &ActionsEnabler::refresh)
                          << connect(session, &Session::chatActiveChanged, this, &ActionsEnabler::refresh);
        }
        refresh();
    }
    emit communicationChanged();
}

void ActionsEnabler::refresh()
{
    CommunicationSessionUiData* uiData = m_UiData.data();
    if (!uiData)
        return;
    for (Ulm::Actions::Provider* provider : {uiData->sessionActionsProvider(), uiData->participantActionsProvider(),
                                             uiData->attendedCallActionsProvider()}) {
        // A provider may be null; the others are still refreshed.
        if (provider)
            provider->getActions();
    }
}

void ActionsEnabler::disconnectAll()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_Connections))
        disconnect(connection);
    m_Connections.clear();
}

} // namespace Utils
