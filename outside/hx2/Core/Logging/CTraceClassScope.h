#pragma once

#include <QString>

namespace Hx {
namespace Core {
namespace Logging {

// The trace scope a class carries for its lifetime: a logger name and the scope's name, which the
// base library puts on the trace lines written inside the object. The stand-in keeps both so that
// tests can read them back.
class CTraceClassScope {
public:
    CTraceClassScope(const char* loggerName, const QString& scopeName);
    virtual ~CTraceClassScope();
    CTraceClassScope(const CTraceClassScope&) = delete;
    CTraceClassScope& operator=(const CTraceClassScope&) = delete;

    QString traceLoggerName() const { return QString::fromLatin1(m_Logger); }
    QString traceScopeName() const { return m_Scope; }

private:
    const char* m_Logger;
    QString m_Scope;
};

} // namespace Logging
} // namespace Core
} // namespace Hx
