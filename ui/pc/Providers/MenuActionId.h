/*
 * Numbers the menu actions in one unbroken run from 10000 to 10037; the numbers serve the menu
 * action provider as map keys and as the data of each QAction. The provider's constructor walks
 * the run and creates one action per number, so the values must stay consecutive.
 */
#pragma once

#include <QObject>

namespace Providers {

// The application's menu actions. A gadget, so that logs print the values by name.
class MenuActionId {
    Q_GADGET
public:
    enum Value : int {
        ActionAbout = 10000,
        ActionPreferences = 10001,
        ActionCallCenterQueues = 10002,
        ActionSettingsIncomingCalls = 10003,
        ActionSettingsOutgoingCalls = 10004,
        ActionOpenApplication = 10005,
        ActionAddContact = 10006,
        ActionCallParkRetrieveSIP = 10007,
        ActionCallParkRetrieveROVA = 10008,
        ActionCallPull = 10009,
        ActionContactSortByFirstName = 10010,
        ActionContactSortByLastName = 10011,
        ActionContactShowOfflineContacts = 10012,
        ActionContactShowProfilePhotos = 10013,
        ActionSignOut = 10014,
        ActionQuit = 10015,
        ActionHelp = 10016,
        ActionUpdateEmergencyAddress = 10017,
        ActionAlwaysOnTop = 10018,
        ActionNewVorraInvitation = 10019,
        ActionCopyMeetingLink = 10020,
        ActionEmailMeetingLink = 10021,
        ActionCopyGuestInvitation = 10022,
        ActionEmailGuestInvitation = 10023,
        ActionResetGuestLink = 10024,
        ActionAllMessages = 10025,
        ActionUnreadMessages = 10026,
        ActionDirectMessages = 10027,
        ActionSpaces = 10028,
        ActionFavoriteSpaces = 10029,
        ActionMentions = 10030,
        ActionFlags = 10031,
        ActionModeratedRoomLockedForGuest = 10032,
        ActionModeratedRoomLockedForAll = 10033,
        ActionModeratedRoomNotLocked = 10034,
        ActionAcceptAllPendingParticipants = 10035,
        ActionDeclineAllPendingParticipants = 10036,
        ActionTestCall = 10037,
        // One past the last real action and the excluded end of the constructor's loop: 10038 -
        // 10000 gives 38 actions. A new action goes in before it and also needs a case in
        // getActionText, or its text stays empty.
        LastValue = 10038,
    };
    Q_ENUM(Value)
};

} // namespace Providers
