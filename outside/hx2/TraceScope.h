#pragma once

#include <QString>

namespace Hx {

// Writes an entry line when made and an exit line when it goes out of scope, on a named logger:
//     Hx::TraceScope trace("AppLogger", "Application::~Application");
class TraceScope {
public:
    TraceScope(const char* loggerName, const char* scopeName);
    ~TraceScope();
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

private:
    const char* m_Logger;
    QString m_Scope;
};

} // namespace Hx
