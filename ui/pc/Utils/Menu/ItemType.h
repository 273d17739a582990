#pragma once

#include <QObject>

namespace Utils {
namespace Menu {

// What a menu entry is.
class ItemType {
    Q_GADGET
public:
    enum Value { EPlain = 0, ELabel = 1, ESeparator = 2, EMenu = 3 };
    Q_ENUM(Value)
};

} // namespace Menu
} // namespace Utils
