#pragma once

#include <QObject>

namespace Ulm {
namespace Models {

// The messages of one chat as the core lists them; QML reads its message kinds.
class ChatModel : public QObject {
    Q_OBJECT
public:
    enum MessageType { Text = 0, File = 1, System = 2, Image = 3 };
    Q_ENUM(MessageType)

    using QObject::QObject;
};

} // namespace Models
} // namespace Ulm
