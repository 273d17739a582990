#pragma once

#include "outside/ulm/KrwNetwork/Enums.h"
#include "outside/ulm/Logging/Level.h"

#include <QObject>
#include <QString>

namespace Ulm {
namespace KrwLog {

// The carrier's troubleshooting logging: it restarts logging in a mode and reports errors.
class KrwTroubleshootLogHandler : public QObject {
    Q_OBJECT
public:
    enum TroubleshootLogStatus { NotRunning = 0, Running = 1, Expired = 2 };
    using QObject::QObject;
signals:
    void reStartLogging(Ulm::Logging::LogRunningMode mode);
    void showKrwError(QString errorCode, QString statusCode, Ulm::KrwNetwork::Enums::KrwRequestType reqType);
};

} // namespace KrwLog
} // namespace Ulm
