#pragma once

#include <QObject>

namespace Utils {
namespace MenuBar {

// The windows that own a menu bar, as bits: a layout, a menu model and a menu item carry one bit
// (their window), a layout item's visibility a mask of them.
class WindowContext {
    Q_GADGET
public:
    enum Value : quint32 {
        ENoContext = 0,
        EMainWindow = 2,
        ECommsWindow = 4,
        ECVCommsWindow = 8,
        ELoginWindow = 16,
        ECVLoginWindow = 32,
        EAllContexts = 4294967295u,
        // Older names of the two windows of the other edition.
        ELMCommsWindow = ECVCommsWindow,
        ELMLoginWindow = ECVLoginWindow,
    };
    Q_ENUM(Value)
};

} // namespace MenuBar
} // namespace Utils
