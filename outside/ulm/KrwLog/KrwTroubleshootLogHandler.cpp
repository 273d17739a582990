/*
 * Moves a troubleshooting status between its three values and records each request, even one that
 * leaves the status alone. The status is read from the settings each time rather than cached, and
 * the requests all change it through setTroubleshootLogStatus.
 */
#include "outside/ulm/KrwLog/KrwTroubleshootLogHandler.h"

#include "outside/ulm/Setting/Settings.h"

namespace Ulm {
namespace KrwLog {

KrwTroubleshootLogHandler::KrwTroubleshootLogHandler(QObject* parent)
    : QObject(parent)
{
}

int KrwTroubleshootLogHandler::troubleshootLogStatus() const
{
    const int status = Setting::Settings::getTroubleShootingStatus();
    // A stored value other than 1 or 2 reads as NotRunning.
    return status == Running || status == Expired ? status : NotRunning;
}

void KrwTroubleshootLogHandler::setTroubleshootLogStatus(int status)
{
    if (status == troubleshootLogStatus())
        return;
    Setting::Settings::setTroubleShootingStatus(status);
    // Emitted after the store, so a slot that reads the property gets the new status.
    emit troubleshootLogStatusChanged();
}

void KrwTroubleshootLogHandler::startTroubleshoot()
{
    m_Requests << QStringLiteral("start");
    setTroubleshootLogStatus(Running);
}

void KrwTroubleshootLogHandler::stopTroubleshoot()
{
    m_Requests << QStringLiteral("stop");
    // Only a running collection can expire; stopping at 0 or 2 is recorded but changes nothing.
    if (troubleshootLogStatus() == Running)
        setTroubleshootLogStatus(Expired);
}

void KrwTroubleshootLogHandler::startUploadingLog()
{
    m_Requests << QStringLiteral("upload");
    setTroubleshootLogStatus(NotRunning);
}

void KrwTroubleshootLogHandler::cancelAndDeleteLogs()
{
    m_Requests << QStringLiteral("delete");
    setTroubleshootLogStatus(NotRunning);
}

} // namespace KrwLog
} // namespace Ulm
