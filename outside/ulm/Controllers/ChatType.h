#pragma once

#include <QObject>

namespace Ulm {
namespace Controllers {

// The kinds of chat a communication can be.
class ChatType : public QObject {
    Q_OBJECT
public:
    enum Type { OneToOne = 0, Group = 1, Room = 2, Sms = 3 };
    Q_ENUM(Type)

    using QObject::QObject;
};

} // namespace Controllers
} // namespace Ulm
