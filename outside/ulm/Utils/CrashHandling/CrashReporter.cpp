#include "outside/ulm/Utils/CrashHandling/CrashReporter.h"

#include <QFile>

namespace Ulm {
namespace Utils {
namespace CrashHandling {

CrashReporter::CrashReporter(QObject* parent, const QString&, const QString&, const QString& handlerPath,
                             const QString&, const QMap<QString, QString>&)
    : QObject(parent)
    , m_HandlerPath(handlerPath)
{
}

bool CrashReporter::installExceptionHandler()
{
    return QFile::exists(m_HandlerPath);
}

} // namespace CrashHandling
} // namespace Utils
} // namespace Ulm
