/*
 * Provides two Qt message handlers, one that writes to the core's logger and one that discards;
 * both abort on a fatal line.
 */
#include "ui/pc/Logging/MessageHandlers.h"

#include "outside/ulm/Logging/Logger.h"

#include <QString>

#include <cstdlib>

namespace Logging {

Ulm::Logging::Level levelFor(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg: return Ulm::Logging::Debug;
    case QtWarningMsg: return Ulm::Logging::Warning;
    case QtCriticalMsg: return Ulm::Logging::Critical;
    case QtFatalMsg: return Ulm::Logging::Fatal;
    case QtInfoMsg: return Ulm::Logging::Info;
    }
    // Reached only by a value outside the cases above.
    return Ulm::Logging::Trace;
}

void loggingMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const Ulm::Logging::Level level = levelFor(type);
    // A line without a category goes to the logger named "default".
    Ulm::Logging::Logger& logger = Ulm::Logging::getLoggerRef(context.category ? context.category : "default");
    if (Ulm::Logging::IsUlmLoggingEnabled(logger, level))
        Ulm::Logging::vlog(logger, level, "{}\n", qFormatLogMessage(type, context, message).toStdString());
    if (type == QtFatalMsg)
        std::abort();
}

void silentMessageHandler(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtFatalMsg)
        std::abort();
}

} // namespace Logging
