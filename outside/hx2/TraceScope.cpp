/*
 * Logs the scope name after "> " on construction and after "< " on destruction; the logger name
 * stays a bare pointer, so its string must outlive the object.
 */
#include "outside/hx2/TraceScope.h"

#include "outside/hx2/Logger.h"

namespace Hx {

TraceScope::TraceScope(const char* loggerName, const char* scopeName)
    : m_Logger(loggerName)
    , m_Scope(QString::fromLatin1(scopeName))
{
    Logger::write(m_Logger, QStringLiteral("> ") + m_Scope);
}

TraceScope::~TraceScope()
{
    Logger::write(m_Logger, QStringLiteral("< ") + m_Scope);
}

} // namespace Hx
