/*
 * Turns each moderator action into one text line appended to m_Calls, so the list keeps call
 * order; participants are only read.
 */
#include "outside/ulm/Communications/CallActionsHandler.h"

#include "outside/ulm/Data/CommsSessionParticipant.h"

namespace Ulm {
namespace Communications {
namespace {

// A null entry becomes "null" instead of being skipped, so positions match the input; an empty
// list gives an empty string.
QString idsText(const QList<Data::CommsSessionParticipant*>& participants)
{
    QStringList ids;
    for (const Data::CommsSessionParticipant* participant : participants)
        ids << (participant ? QString::number(participant->getId()) : QStringLiteral("null"));
    return ids.join(QLatin1Char(','));
}

} // namespace

void CallActionsHandler::dismissParticipants(const QList<Data::CommsSessionParticipant*>& participants)
{
    m_Calls << QStringLiteral("dismiss ") + idsText(participants);
}

void CallActionsHandler::lockConference(bool lock)
{
    m_Calls << QStringLiteral("lock %1").arg(int(lock));
}

void CallActionsHandler::muteParticipants(const QList<Data::CommsSessionParticipant*>& participants, bool unmute)
{
    // Ids 4 and 7 with unmute true give "mute 4,7 1".
    m_Calls << QStringLiteral("mute %1 %2").arg(idsText(participants)).arg(int(unmute));
}

} // namespace Communications
} // namespace Ulm
