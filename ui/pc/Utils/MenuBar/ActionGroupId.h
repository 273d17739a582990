#pragma once

#include <QObject>

namespace Utils {
namespace MenuBar {

// Places in a menu that a handler fills with a run of entries it keeps up to date.
class ActionGroupId {
    Q_GADGET
public:
    enum Value {
        EGroups = 202,
        ECallSettings = 203,
        ECallPullAndPark = 204,
        ECallAsExecutiveAssistant = 205,
        EVoiceMailCommsActions = 206,
        EContactListStyle = 207,
        ECurrentCommunications = 208,
        ETransferToExecutive = 209,
        ETransferToCommunications = 210,
        EConferenceWithCommunications = 211,
        ECommsParticipants = 212,
        EInvalid = 213,
    };
    Q_ENUM(Value)
};

} // namespace MenuBar
} // namespace Utils
