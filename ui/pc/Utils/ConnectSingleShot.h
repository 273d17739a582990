#pragma once

#include <QMetaObject>
#include <QObject>

#include <memory>
#include <utility>

namespace Utils {

// Connects a sender's signal to a receiver's member so that the member runs at most once: on the
// first delivery the connection is dropped before the member is called with copies of the
// signal's arguments. The receiver is the context object, so the connection also ends with it.
// The returned connection can be used to drop it before it fires.
template <typename Sender, typename Signal, typename Receiver, typename Member>
QMetaObject::Connection connectSingleShot(Sender* sender, Signal signal, Receiver* receiver, Member member)
{
    // Owned by the slot object; Qt destroys that after the disconnect, or with sender or receiver.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(sender, signal, receiver,
                                   [connection, receiver, member](auto... args) {
                                       QObject::disconnect(*connection);
                                       (receiver->*member)(args...);
                                   });
    return *connection;
}

} // namespace Utils
