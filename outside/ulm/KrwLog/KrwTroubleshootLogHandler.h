#pragma once

#include "outside/ulm/KrwNetwork/Enums.h"
#include "outside/ulm/Logging/Level.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace Ulm {
namespace KrwLog {

// The carrier's troubleshooting logging: detailed logs collected for a while, then uploaded or
// deleted. The stand-in keeps the status (in the core's settings, so a restart finds it) and
// records what the program asked of it.
class KrwTroubleshootLogHandler : public QObject {
    Q_OBJECT
    // 1 while logs are being collected, 2 when collected logs wait to be sent, else 0.
    Q_PROPERTY(int troubleshootLogStatus READ troubleshootLogStatus NOTIFY troubleshootLogStatusChanged)
public:
    enum TroubleshootLogStatus { NotRunning = 0, Running = 1, Expired = 2 };
    explicit KrwTroubleshootLogHandler(QObject* parent = nullptr);

    int troubleshootLogStatus() const;
    // Collecting starts (1); stopping leaves the logs ready to send (2); uploading or deleting
    // ends with none (0).
    Q_INVOKABLE void startTroubleshoot();
    Q_INVOKABLE void stopTroubleshoot();
    Q_INVOKABLE void startUploadingLog();
    Q_INVOKABLE void cancelAndDeleteLogs();

    // Control surface: what was asked, in order ("start", "stop", "upload", "delete"), and a
    // status set as the core would.
    QStringList requests() const { return m_Requests; }
    void setTroubleshootLogStatus(int status);

signals:
    void troubleshootLogStatusChanged();
    void reStartLogging(Ulm::Logging::LogRunningMode mode);
    void showKrwError(QString errorCode, QString statusCode, Ulm::KrwNetwork::Enums::KrwRequestType reqType);

private:
    QStringList m_Requests;
};

} // namespace KrwLog
} // namespace Ulm
