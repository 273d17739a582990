#pragma once

#include <QObject>

namespace Utils {
namespace Menu {

// What a menu entry shows as, derived from the entry (QML: ItemType.ESeparator and so on).
class ItemType {
    Q_GADGET
public:
    enum Value { EPlain = 0, ELabel = 1, ESeparator = 2, EMenu = 3 };
    Q_ENUM(Value)
};

// How the sub-menu of an entry votes on the entry: not at all, on enabled only, or on enabled and
// visible.
class Appearance {
    Q_GADGET
public:
    enum Value { EUntouched = 0, EEnabled = 1, EVisible = 2 };
    Q_ENUM(Value)
};

} // namespace Menu
} // namespace Utils
