#pragma once

#include "outside/ulm/Logging/Level.h"

#include <QtGlobal>

class QMessageLogContext;
class QString;

namespace Logging {

// The core's level of a Qt message type.
Ulm::Logging::Level levelFor(QtMsgType type);

// Hands a Qt log line, formatted with the message pattern, to the core's logger of the line's
// category when that logger takes the level. A fatal line ends the process once written.
void loggingMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
// Discards every line; a fatal one still ends the process.
void silentMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);

} // namespace Logging
