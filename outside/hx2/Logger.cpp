/*
 * Sends named log lines at debug level through one shared Qt category, which is created on first
 * use.
 */
#include "outside/hx2/Logger.h"

namespace Hx {

const QLoggingCategory& Logger::category()
{
    static const QLoggingCategory category("hx.trace");
    return category;
}

void Logger::write(const char* loggerName, const QString& text)
{
    qCDebug(category).noquote() << QStringLiteral("[%1] %2").arg(QLatin1String(loggerName), text);
}

} // namespace Hx
