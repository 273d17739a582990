#pragma once

#include "ui/pc/Providers/MenuActionId.h"

#include <QKeySequence>
#include <QObject>

namespace Utils {

// The program's keyboard shortcuts: one table, so that two uses of one combination show here.
class KeyboardShortcuts {
    Q_GADGET
public:
    // Every shortcut of the program; values without a key give an empty sequence.
    enum Shortcut : int {
        sNone = 0,
        sUndo = 1,
        sRedo = 2,
        sCopy = 3,
        sCut = 4,
        sPaste = 5,
        sSelectAll = 6,
        sEmoji = 7,
        sFind = 8,
        sFindAgain = 9,
        sMinimize = 10,
        sCloseWindow = 11,
        sSelectNextTab = 12,
        sSelectPreviousTab = 13,
        sNextWindow = 14,
        sPreviousWindow = 15,
        sZoomIn = 16,
        sZoomOut = 17,
        sAlwaysOnTop = 18,
        sSignOut = 19,
        sPreferences = 20,
        sHelp = 21,
        sQuit = 22,
        sNewChat = 23,
        sNewSpace = 24,
        sNewContact = 25,
        sSetAsFavorite = 26,
        sDeleteContact = 27,
        sNewGroup = 28,
        sMoveFirst = 29,
        sMoveLast = 30,
        sPullCall = 31,
        sParkCall = 32,
        sRetrieveParkedCall = 33,
        sSaveProfile = 34,
        sDoNotDisturb = 35,
        sChat = 36,
        sCall = 37,
        sRovaCall = 38,
        sVideoCall = 39,
        sJoinRoom = 40,
        sInviteToVorra = 41,
        sEmail = 42,
        sViewProfile = 43,
        sCallVoiceMail = 44,
        sRovaCallVoiceMail = 45,
        sVideoCallVoiceMail = 46,
        sMute = 47,
        sVolumeUp = 48,
        sVolumeDown = 49,
        sHoldCall = 50,
        sInCallDialpad = 51,
        sTransferToExecutive = 52,
        sOpenShareSelector = 53,
        sStopShare = 54,
        sAnswerIncomingCallWithAudio = 55,
        sAnswerIncomingCallWithVideo = 56,
        sDeclineIncomingCall = 57,
        sSendFile = 58,
        sPresenceAutomatic = 59,
        sPresenceAvailable = 60,
        sPresenceAway = 61,
        sPresenceBusy = 62,
        sPresenceOffline = 63,
        sContacts = 64,
        sDialpad = 65,
        sEnterpriseDirectory = 66,
        sVorra = 67,
        sSearch = 68,
        sHistoryMessages = 69,
        sHistoryCalls = 70,
        sHistoryVoicemails = 71,
        sWebLinks1 = 72,
        sWebLinks2 = 73,
        sWebLinks3 = 74,
        sWebLinks4 = 75,
        sHub = 76,
        sShowMainWindow = 77,
        sShowSessionDebugWindow = 78,
        sShowQmlLoggerWindow = 79,
        sShowStyleView = 80,
        sStyleViewToggleFontSelector = 81,
        sShowCallDebugInfoWindow = 82,
        sShowCallDebugInfoWindow2 = 83,
        sShowCVSessionDebugWindow = 84,
        sCallDebugRenderSwitch = 85,
    };
    Q_ENUM(Shortcut)

    // The key sequence of a shortcut; empty for one without a key. A value outside the table is
    // logged at the critical level and gives an empty sequence.
    static QKeySequence getShortcut(Shortcut shortcut);

    // The application actions that windows answer with a shortcut of their own.
    struct ApplicationShortcut {
        Providers::MenuActionId::Value action;
        Shortcut shortcut;
    };
    static constexpr ApplicationShortcut kApplicationShortcuts[] = {
        {Providers::MenuActionId::ActionQuit, sQuit},
        {Providers::MenuActionId::ActionSignOut, sSignOut},
        {Providers::MenuActionId::ActionHelp, sHelp},
    };
};

} // namespace Utils
