#pragma once

#include <QString>

namespace Logging {

// The configuration's XML text with the values and attributes of every secret (passwords,
// tokens, keys, credentials) replaced by "********"; a text that is not well-formed XML gives a
// fixed notice instead, so nothing unread reaches the log.
QString maskSecrets(const QString& xml);

// Writes a configuration's XML text to the log at the information level, secrets masked.
void logConfiguration(const QString& xml);

} // namespace Logging
