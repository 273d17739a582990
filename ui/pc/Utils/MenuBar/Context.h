#pragma once

#include <QObject>

namespace Utils {
namespace MenuBar {

// Which layout a menu bar or a sub-layout is built from.
class Context {
    Q_GADGET
public:
    enum Value {
        EMainWindow = 49,
        ECommsWindow = 50,
        ECVCommsWindow = 51,
        ELoginWindow = 52,
        ECVLoginWindow = 53,
        ESelectedContactsActions = 54,
        EContactsCommsActions = 55,
        EContactsEditActions = 56,
        EIncomingCall = 57,
        ECommsActions = 58,
        EVoiceMailCommsActions = 59,
        ECommsContactActions = 60,
        EInvalid = 61,
    };
    Q_ENUM(Value)
};

} // namespace MenuBar
} // namespace Utils
