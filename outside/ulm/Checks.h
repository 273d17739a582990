#pragma once

#include "outside/ulm/LoggingCategories.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <utility>

namespace Ulm {

// Logs "<text> failed" at the critical level of the failed-checks category when ok is false, and
// hands ok back.
bool checkFailed(bool ok, const char* text);

inline bool checkConnection(const QMetaObject::Connection& connection, const char* text)
{
    return checkFailed(static_cast<bool>(connection), text);
}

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

template <typename Sender, typename Signal, typename Receiver, typename... Rest>
bool connectChecked(const char* text, const char* receiverText, Sender&& sender, Signal&& signal,
                    Receiver&& receiver, Rest&&... rest)
{
    if (isNull(receiver))
        return nullReceiver(receiverText);
    return checkConnection(QObject::connect(std::forward<Sender>(sender), std::forward<Signal>(signal),
                                            std::forward<Receiver>(receiver), std::forward<Rest>(rest)...),
                           text);
}

} // namespace Detail
} // namespace Ulm

// A consistency check after which the code goes on: logs "<expression> failed" when it is false.
#define ULM_CHECK(expression) ::Ulm::checkFailed(static_cast<bool>(expression), #expression)

// A connection whose failure is logged and skipped, in the program's fixed form:
//   QObject::connect( (sender), (signal), (receiver), (slot)[, type] ) failed
// A null receiver is not connected; it is logged as "(receiver) failed. " with the null-receiver
// sentence. Every argument is one macro argument: put a lambda whose captures hold commas in
// parentheses. The result is true when the connection was made.
#define ULM_CONNECT(...) ULM_CONNECT_PICK_(__VA_ARGS__, ULM_CONNECT_5_, ULM_CONNECT_4_, ULM_CONNECT_3_, )(__VA_ARGS__)
#define ULM_CONNECT_PICK_(a1, a2, a3, a4, a5, name, ...) name
#define ULM_CONNECT_3_(sender, signal, functor)                                                                 \
    ::Ulm::checkConnection(QObject::connect(sender, signal, functor),                                           \
                           "QObject::connect( (" #sender "), (" #signal "), (" #functor ") )")
#define ULM_CONNECT_4_(sender, signal, receiver, slot)                                                          \
    ::Ulm::Detail::connectChecked("QObject::connect( (" #sender "), (" #signal "), (" #receiver "), (" #slot    \
                                  ") )",                                                                        \
                                  "(" #receiver ")", sender, signal, receiver, slot)
#define ULM_CONNECT_5_(sender, signal, receiver, slot, type)                                                    \
    ::Ulm::Detail::connectChecked("QObject::connect( (" #sender "), (" #signal "), (" #receiver "), (" #slot    \
                                  "), " #type " )",                                                             \
                                  "(" #receiver ")", sender, signal, receiver, slot, type)
