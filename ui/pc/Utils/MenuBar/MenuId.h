/*
 * Gives each menu a fixed number that the menu-bar text lookup takes as its key; Q_GADGET and
 * Q_ENUM let Qt turn a value into its name.
 */
#pragma once

#include <QObject>

namespace Utils {
namespace MenuBar {

// The menus of the menu bars and of their sub-menus.
class MenuId {
    Q_GADGET
public:
    enum Value {
        // The values run from 72 to 101 without a gap, and EInvalid, one past the last menu, names
        // none.
        EFileOrAppName = 72,
        EEdit = 73,
        EContacts = 74,
        ECalls = 75,
        EConversations = 76,
        EView = 77,
        EMeeting = 78,
        EWindow = 79,
        EHelp = 80,
        ECommunication = 81,
        EContact = 82,
        EGroups = 83,
        EExecutiveAssistant = 84,
        EVoiceMail = 85,
        ESharing = 86,
        ETransferTo = 87,
        EConferenceWith = 88,
        EShowOrMarkCalls = 89,
        EShowOrMarkMessages = 90,
        EShowOrMarkVoiceMails = 91,
        EProfile = 92,
        EAddToGroup = 93,
        ERemoveFromGroup = 94,
        ECallRecording = 95,
        EVorraInvitations = 96,
        EProfilePhoto = 97,
        ECommsParticipant = 98,
        EDefaultCallType = 99,
        ERetrieveParkedCall = 100,
        EAvailability = 101,
        EInvalid = 102,
    };
    Q_ENUM(Value)
};

} // namespace MenuBar
} // namespace Utils
