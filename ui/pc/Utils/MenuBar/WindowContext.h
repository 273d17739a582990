#pragma once

#include <QObject>

namespace Utils {
namespace MenuBar {

// The kinds of window a menu entry belongs to, as bits.
class WindowContext {
    Q_GADGET
public:
    enum Value : quint32 {
        ENoContext = 0,
        EMainWindow = 2,
        ECommsWindow = 4,
        ELMCommsWindow = 8,
        ELoginWindow = 16,
        ELMLoginWindow = 32,
        EAllContexts = 4294967295u,
    };
    Q_ENUM(Value)
};

} // namespace MenuBar
} // namespace Utils
