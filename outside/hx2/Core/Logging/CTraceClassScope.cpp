/*
 * Keeps the logger name as a bare pointer, so the caller's string must outlive the object, as a
 * literal does.
 */
#include "outside/hx2/Core/Logging/CTraceClassScope.h"

namespace Hx {
namespace Core {
namespace Logging {

CTraceClassScope::CTraceClassScope(const char* loggerName, const QString& scopeName)
    : m_Logger(loggerName)
    , m_Scope(scopeName)
{
}

CTraceClassScope::~CTraceClassScope() = default;

} // namespace Logging
} // namespace Core
} // namespace Hx
