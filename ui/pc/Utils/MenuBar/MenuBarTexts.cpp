#include "ui/pc/Utils/MenuBar/MenuBarTexts.h"

#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Utils/SystemInfo.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/EnumToString.h"

#include <QCoreApplication>

namespace Utils {
namespace MenuBar {
namespace {

// The texts are translated where the menus are filled.
QString tr(const char* text)
{
    return QCoreApplication::translate("Utils::MenuActionStore", text);
}

template <typename E>
QString invalidId(E id)
{
    qCCritical(appUi).noquote() << "invalid id: " + enumToString(id);
    ULM_CHECK(false);
    return QString();
}

} // namespace

QString getText(MenuId::Value id)
{
    switch (id) {
    case MenuId::EFileOrAppName: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&File"));
    case MenuId::EEdit: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Edit"));
    case MenuId::EContacts: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Contacts"));
    case MenuId::ECalls: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "C&alls"));
    case MenuId::EConversations: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "C&ommunications"));
    case MenuId::EView: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&View"));
    case MenuId::EMeeting: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Meeting"));
    case MenuId::EWindow: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Window"));
    case MenuId::EHelp: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Help"));
    case MenuId::ECommunication: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "C&ommunications"));
    case MenuId::EContact: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Contact"));
    case MenuId::EGroups: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Groups"));
    case MenuId::EExecutiveAssistant: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "E&xecutive Assistant"));
    case MenuId::EVoiceMail: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Voicemail"));
    case MenuId::ESharing: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Sharing"));
    case MenuId::ETransferTo: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Transfer To"));
    case MenuId::EConferenceWith: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Co&nference With"));
    case MenuId::EShowOrMarkCalls: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Ca&lls"));
    case MenuId::EShowOrMarkMessages: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Messages"));
    case MenuId::EShowOrMarkVoiceMails: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Vo&icemails"));
    case MenuId::EProfile: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Profile"));
    case MenuId::EAddToGroup: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Add to Group"));
    case MenuId::ERemoveFromGroup: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Remove from Group"));
    case MenuId::ECallRecording: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Call &Recording"));
    case MenuId::EVorraInvitations: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Room &Invitations"));
    case MenuId::EProfilePhoto: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Profile Photo"));
    case MenuId::ERetrieveParkedCall: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Retrieve Parked Call"));
    case MenuId::EDefaultCallType:
    case MenuId::EAvailability:
        return QString();
    default:
        return invalidId(id);
    }
}

QString getText(ActionId::Value id)
{
    const QString application = QCoreApplication::applicationName();
    switch (id) {
    case ActionId::EQuit:
        return Ulm::Utils::SystemInfo::isMacOs() ? tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Quit %1")).arg(application)
                                                 : tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Exit %1")).arg(application);
    case ActionId::EShowHub:
        return QStringLiteral("%1").arg(QStringLiteral("getHubTranslationWithMnemonic"));
    case ActionId::EShowAppWhenSharing:
        return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Sh&ow %1 When Sharing")).arg(application);
    case ActionId::ESignOut: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Sign Out"));
    case ActionId::ESignIn: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Sign In"));
    case ActionId::ECancelSignIn: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Cancel Sign In"));
    case ActionId::EEditAccessCode: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "E&dit Access Code"));
    case ActionId::EEditServerAddress: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "E&dit Server Address"));
    case ActionId::ECut: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Cut"));
    case ActionId::ECopy: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "C&opy"));
    case ActionId::EPaste: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Paste"));
    case ActionId::ESelectAll: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Select All"));
    case ActionId::EEmoji: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Emoji && Symbols"));
    case ActionId::EDeleteContacts: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Delete Contacts"));
    case ActionId::EMuteMicrophone: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Mute"));
    case ActionId::EVolumeUp: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Volume &Up"));
    case ActionId::EVolumeDown: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Volume &Down"));
    case ActionId::EConnectAudioCall: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Connect Audio"));
    case ActionId::EDisconnectAudioCall: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Disconnect Audio"));
    case ActionId::EShowVideoPreview: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Show Video Preview"));
    case ActionId::EHideVideoPreview: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Hide Video Preview"));
    case ActionId::EEndMeeting: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "End Meeting"));
    case ActionId::EAcceptIncomingRovaCall: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Accept"));
    case ActionId::EAnswerIncomingCallWithAudio: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Answer"));
    case ActionId::EAnswerIncomingCallWithVideo: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Answer with Video"));
    case ActionId::EDeclineIncomingCall: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Decline"));
    case ActionId::EMinimize: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Minimize"));
    case ActionId::EZoom: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Zoom"));
    case ActionId::EClose: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Close"));
    case ActionId::ECloseTab: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Close T&ab"));
    case ActionId::ESelectNextTab: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Select N&ext Tab"));
    case ActionId::ESelectPreviousTab: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Select P&revious Tab"));
    case ActionId::EAlwaysOnTop: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Always &on Top"));
    case ActionId::EShowMainWindow: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Main &Window"));
    case ActionId::EChangeProfilePhoto: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Change Profile Photo"));
    case ActionId::EClearProfilePhoto: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Clear &Profile Photo"));
    case ActionId::ESearch: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Search"));
    case ActionId::EOpenVorra: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Join &Room"));
    case ActionId::EOpenContacts: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Contacts"));
    case ActionId::EOpenEnterpriseDirectory: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Enterprise Directory"));
    case ActionId::EMarkAllHistoryAsViewed: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Mark All as Viewed && &Read"));
    case ActionId::EShowDialpad: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Dialpad"));
    case ActionId::EShowWebLinks1: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Web Links"));
    case ActionId::EShowWebLinks2: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Web Links 2"));
    case ActionId::EShowWebLinks3: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Web Links 3"));
    case ActionId::EShowWebLinks4: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Web Links 4"));
    case ActionId::ERallin: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Rallin"));
    case ActionId::EShowCalls: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Show Calls"));
    case ActionId::EMarkCallAsViewed: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Mark as Viewed"));
    case ActionId::EShowMessages: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Show Messages"));
    case ActionId::EMarkChatAsViewed: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Mark as Read"));
    case ActionId::EShowVoiceMails: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Show Voicemail"));
    case ActionId::EMarkVoiceMailAsViewed: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Mark as Viewed"));
    case ActionId::ENewChat: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&New Message"));
    case ActionId::ENewSpace: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "New &Space"));
    case ActionId::ENewContact: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&New Contact"));
    case ActionId::ENewGroup: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "New Contact G&roup"));
    case ActionId::EShowInCallDialpad: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Show In-Call &Dialpad"));
    case ActionId::EShowCommsWindow: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Show &Window"));
    case ActionId::EOpenCommsTab: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Open &Tab"));
    case ActionId::EHideCommsWindow: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Hide Window"));
    case ActionId::ELockAudioConference: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Lock Audio Conference"));
    case ActionId::EUnlockAudioConference: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Unlock Audio Conference"));
    case ActionId::EEnterFullScreen: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Enter Full Screen"));
    case ActionId::EExitFullScreen: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Exit Full Screen"));
    case ActionId::EViewParticipants: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "View &Participants"));
    case ActionId::EHideParticipants: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Hide &Participants"));
    case ActionId::EDismissAllParticipants: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Dismiss All Participants"));
    case ActionId::EMuteAllParticipants: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Mute All Participants"));
    case ActionId::EUnmuteAllParticipants: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Unmute All Participants"));
    case ActionId::EOwnProfile: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "My Profile"));
    case ActionId::ESaveProfile: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Save Profile"));
    case ActionId::ECancelEdit: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Cancel Edit"));
    case ActionId::EImportProfile: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Import Directory Information to Profile"));
    case ActionId::EAddContact: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Add to Contacts"));
    case ActionId::ESendFile: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Send &File"));
    case ActionId::EStartShare: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Sta&rt Sharing"));
    case ActionId::EPauseShare: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Pause Sharing"));
    case ActionId::EResumeShare: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Resume Sharing"));
    case ActionId::EFitToScreenShare: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Fit To Screen"));
    case ActionId::E50PercentShare: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "50%"));
    case ActionId::E100PercentShare: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "100% Actual Size"));
    case ActionId::E200PercentShare: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "200%"));
    case ActionId::EZoomInShare: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Zoom In"));
    case ActionId::EZoomOutShare: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Zoom Out"));
    case ActionId::EStopShare: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&End Sharing"));
    case ActionId::EAllowParticipantShare: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "&Allow Participant Share"));
    case ActionId::EMuteParticipant: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Mute Participant"));
    case ActionId::EUnmuteParticipant: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Unmute Participant"));
    case ActionId::EPrivateChat: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Private Chat"));
    case ActionId::EDismissParticipant: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Dismiss Participant"));
    case ActionId::EPromoteToModerator: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Promote to Moderator"));
    case ActionId::EDemoteFromModerator: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Demote from Moderator"));
    case ActionId::ECopyVorraAttendees: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Copy Recent Attendee List to Clipboard"));
    case ActionId::ECheckForUpdates: return tr(QT_TRANSLATE_NOOP("Utils::MenuActionStore", "Check for Updates..."));
    case ActionId::EShowCVCommsWindow:
    case ActionId::EStopParticipantShare:
    case ActionId::ETransferToExecutive:
        return QString();
    default:
        return invalidId(id);
    }
}

} // namespace MenuBar
} // namespace Utils
