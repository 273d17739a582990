#pragma once

#include <QObject>

namespace Utils {
namespace MenuBar {

// Captions whose text a handler sets at run time.
class TextId {
    Q_GADGET
public:
    enum Value {
        ESelectedContactName = 214,
        EActiveCommunications = 215,
        EParticipants = 216,
        ECallAs = 217,
        EInvalid = 218,
    };
    Q_ENUM(Value)
};

} // namespace MenuBar
} // namespace Utils
