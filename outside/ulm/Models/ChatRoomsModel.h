#pragma once

#include <QObject>

namespace Ulm {
namespace Models {

// The chat rooms (spaces) of the core; QML reads its room kinds.
class ChatRoomsModel : public QObject {
    Q_OBJECT
public:
    enum RoomType { Personal = 0, Group = 1, Public = 2 };
    Q_ENUM(RoomType)

    using QObject::QObject;
};

} // namespace Models
} // namespace Ulm
