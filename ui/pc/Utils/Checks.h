#pragma once

#include "outside/ulm/LoggingCategories.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <tuple>

#include <utility>

namespace Ulm {

// Logs "<text> failed" at the critical level of the failed-checks category when ok is false, and
// hands ok back.
bool checkFailed(bool ok, const char* text);

// How the code goes on after a failed precondition; each has its fixed text.
enum class FailedAssertion { Return, ReturnValue, Continue, Break };

// The text logged after the tested expression: "failed. Returning from failed assertion" and its
// forms for a function with a result and inside loops.
const char* failedAssertionText(FailedAssertion outcome);

// Logs a failed precondition at the critical level of the failed-checks category: the tested
// expression, the outcome's text, the function signature and the source file, separated by blanks.
void failedAssertion(const char* expression, FailedAssertion outcome, const char* function, const char* file);

// Logs a receiver that is null, so that nothing is connected to it: "<receiver> failed. " and the
// sentence in double quotes. Always false.
bool nullReceiver(const char* receiverText);

namespace Detail {

template <typename T>
bool isNull(T* pointer)
{
    return pointer == nullptr;
}
template <typename T>
bool isNull(const QPointer<T>& pointer)
{
    return pointer.isNull();
}
template <typename T>
bool isNull(const T&)
{
    return false; // a functor or a slot text
}

// The arguments of a connect call as written in the source ("a, b, c, d"), split at the commas
// that separate them.
QStringList splitArguments(const char* argumentsText);
// "QObject::connect( (a), (b), (c), (d)[, type] )"
QString connectText(const QStringList& arguments);
bool connectFailed(const char* argumentsText);
bool receiverIsNull(const char* argumentsText);

template <typename... Args>
bool connectChecked(const char* argumentsText, Args&&... args)
{
    if constexpr (sizeof...(Args) >= 4) {
        if (isNull(std::get<2>(std::forward_as_tuple(args...))))
            return receiverIsNull(argumentsText);
    }
    if (QObject::connect(std::forward<Args>(args)...))
        return true;
    return connectFailed(argumentsText);
}

} // namespace Detail
} // namespace Ulm

// A consistency check after which the code goes on: logs "<expression> failed" when it is false.
#define ULM_CHECK(expression) ::Ulm::checkFailed(static_cast<bool>(expression), #expression)

// A connection whose failure is logged and skipped, in the program's fixed form, with the
// arguments as written here:
//   QObject::connect( (sender), (signal), (receiver), (slot)[, type] ) failed
// A null receiver is not connected; it is logged as "(receiver) failed. " with the null-receiver
// sentence. The result is true when the connection was made.
#define ULM_CONNECT(...) ::Ulm::Detail::connectChecked(#__VA_ARGS__, __VA_ARGS__)
