#pragma once

#include <QMap>
#include <QObject>
#include <QString>

namespace Ulm {
namespace Utils {
namespace CrashHandling {

// Records a crash of the process into the dump folder with the annotations. The crash handler
// program of the real core does not exist on this platform; see installExceptionHandler.
class CrashReporter : public QObject {
    Q_OBJECT
public:
    CrashReporter(QObject* parent, const QString& product, const QString& version, const QString& handlerPath,
                  const QString& dumpFolder, const QMap<QString, QString>& annotations);

    bool installExceptionHandler();

private:
    QString m_HandlerPath;
    QString m_DumpFolder;
    QString m_Report;
};

} // namespace CrashHandling
} // namespace Utils
} // namespace Ulm
