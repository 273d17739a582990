#include "outside/ulm/Utils/CrashHandling/CrashReporter.h"

#include <QFile>

#include <optional>

namespace Ulm {
namespace Utils {
namespace CrashHandling {
namespace {
std::optional<bool>& installResult()
{
    static std::optional<bool> result;
    return result;
}
} // namespace

CrashReporter::CrashReporter(QObject* parent, const QString& product, const QString& version,
                             const QString& handlerPath, const QString& dumpFolder,
                             const QMap<QString, QString>& annotations)
    : QObject(parent)
    , m_Product(product)
    , m_Version(version)
    , m_HandlerPath(handlerPath)
    , m_DumpFolder(dumpFolder)
    , m_Annotations(annotations)
{
}

bool CrashReporter::installExceptionHandler()
{
    m_Installed = installResult().value_or(QFile::exists(m_HandlerPath));
    return m_Installed;
}

void CrashReporter::setInstallResult(bool succeeds)
{
    installResult() = succeeds;
}

void CrashReporter::reset()
{
    installResult().reset();
}

} // namespace CrashHandling
} // namespace Utils
} // namespace Ulm
