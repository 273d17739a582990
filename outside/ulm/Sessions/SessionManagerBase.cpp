#include "outside/ulm/Sessions/SessionManagerBase.h"

#include "outside/ulm/Services/ShortcutDialController.h"

namespace Ulm {
namespace Sessions {

SessionManagerBase::SessionManagerBase(QObject* parent, const SessionParts& parts)
    : QObject(parent), m_Contacts(new Contacts::Contacts)
{
    if (parts.troubleshootLogHandler)
        m_TroubleshootLogHandler = new KrwLog::KrwTroubleshootLogHandler(this);
    if (parts.callController)
        m_CallController = new Controllers::CallController(parts.audioHandler, parts.videoHandler, this);
    m_FtController = new Controllers::FtController(this);
    if (parts.commsSessionController)
        m_CommsSessionController = new Controllers::CommsSessionController(this);
    if (parts.callSettingsHandler)
        m_CallSettingsHandler = new Controllers::CallSettingsHandler(this);
    if (parts.voiceMailNumberHelper)
        m_VoiceMailNumberHelper = new Utils::VoiceMailNumberHelper(this);
    if (parts.searchController)
        m_SearchController = new Controllers::Search::SearchController(this);
    if (parts.outlookCalendar)
        m_OutlookCalendar = new Controllers::OutlookCalendar(this);
    if (parts.blfController)
        m_BlfController = new Blf::BlfController(this);
    if (parts.protocolUriSchemeHandler)
        m_ProtocolUriSchemeHandler = new Communications::ProtocolUriSchemeHandler(this);
    if (parts.scaCallController)
        m_ScaCallController = new KrwSCA::KrwScaCallController(this);
}

void SessionManagerBase::setShortcutDialController(Services::ShortcutDialController* controller)
{
    m_Calls << QStringLiteral("setShortcutDialController");
    m_ShortcutDialController = controller;
}

} // namespace Sessions
} // namespace Ulm
