#pragma once

#include <QObject>

namespace Utils {
namespace MenuBar {

// The kind of a layout item; the item's id belongs to the range its type names.
class ItemType {
    Q_GADGET
public:
    enum Value {
        EUlmAction = 62,
        EProviderAction = 63,
        EMenuBarAction = 64,
        ECommsWindowAction = 65,
        EActionGroup = 66,
        EMenu = 67,
        ELayout = 68,
        EText = 69,
        ESeparator = 70,
        EInvalid = 71,
    };
    Q_ENUM(Value)
};

} // namespace MenuBar
} // namespace Utils
