#pragma once

#include <QMap>
#include <QObject>
#include <QString>

namespace Ulm {
namespace Utils {
namespace CrashHandling {

// Hands crashes to the crash handler program beside the client, which writes dumps into the dump
// folder with the annotations. The handler program does not exist on this platform: the
// installation succeeds only when the handler file exists.
class CrashReporter : public QObject {
    Q_OBJECT
public:
    CrashReporter(QObject* parent, const QString& product, const QString& version, const QString& handlerPath,
                  const QString& dumpFolder, const QMap<QString, QString>& annotations);

    bool installExceptionHandler();

private:
    QString m_HandlerPath;
};

} // namespace CrashHandling
} // namespace Utils
} // namespace Ulm
