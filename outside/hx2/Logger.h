#pragma once

#include <QLoggingCategory>
#include <QString>

namespace Hx {

// The base library's named loggers. Every named logger writes through one Qt category, with the
// logger's name in front of the text, so the program's message handler sees its lines too.
class Logger {
public:
    static const QLoggingCategory& category();
    static void write(const char* loggerName, const QString& text);
};

} // namespace Hx
