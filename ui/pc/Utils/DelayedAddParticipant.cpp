#include "ui/pc/Utils/DelayedAddParticipant.h"

#include "outside/ulm/Controllers/CommunicationSession.h"

namespace Utils {

void DelayedAddParticipant::addParticipants()
{
    if (!m_Session)
        return;
    Ulm::Controllers::CommunicationSession* session = m_Session.data();
    // Once: a second click (or a click after the box went) finds no session.
    m_Session.clear();
    session->addParticipants(m_Ids, QString());
    emit participantsAdded();
}

void DelayedAddParticipant::abort()
{
    m_Session.clear();
    m_Ids.clear();
    emit aborted();
}

} // namespace Utils
