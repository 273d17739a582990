#include "ui/pc/Utils/CommunicationSessionUiData.h"

#include "outside/ulm/Sessions/SessionManagerBase.h"

namespace Utils {
namespace {

constexpr int kUserSettingConfirmEndingCommunications = 35;

} // namespace

CommunicationSessionUiData::CommunicationSessionUiData(Ulm::Sessions::SessionManagerBase* session, int callId,
                                                       QObject* parent)
    : QObject(parent), m_Session(session), m_CallId(callId)
{
}

bool CommunicationSessionUiData::canCloseWithoutConfirmation() const
{
    if (!m_Active)
        return true;
    const bool confirm = m_Session
            ? m_Session->getUserLocalDataDb()->userSetting(kUserSettingConfirmEndingCommunications, true).toBool()
            : true;
    return !confirm;
}

} // namespace Utils
