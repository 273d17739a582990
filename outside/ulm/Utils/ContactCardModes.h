#pragma once

#include <QObject>

namespace Ulm {
namespace Utils {

// The modes of the contact card.
class ContactCardModes : public QObject {
    Q_OBJECT
public:
    enum Mode { View = 0, Edit = 1, New = 2 };
    Q_ENUM(Mode)

    using QObject::QObject;
};

} // namespace Utils
} // namespace Ulm
