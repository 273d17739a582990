#pragma once

#include "outside/ulm/LoggingCategories.h"

#include <QMetaObject>
#include <QObject>

namespace Ulm {

// Logs "<text> failed" at the critical level of the failed-checks category when ok is false, and
// hands ok back.
bool checkFailed(bool ok, const char* text);

inline bool checkConnection(const QMetaObject::Connection& connection, const char* text)
{
    return checkFailed(static_cast<bool>(connection), text);
}

} // namespace Ulm

// A consistency check after which the code goes on: logs "<expression> failed" when it is false.
#define ULM_CHECK(expression) ::Ulm::checkFailed(static_cast<bool>(expression), #expression)

// A connection whose failure (a null sender or receiver, an unknown signal) is logged and skipped.
#define ULM_CONNECT(...) ::Ulm::checkConnection(QObject::connect(__VA_ARGS__), "QObject::connect( " #__VA_ARGS__ " )")
