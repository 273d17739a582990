#include "ui/pc/Utils/MenuBar/MenuBarTexts.h"

#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/MediaEngine/Call.h"
#include "outside/ulm/Utils/SystemInfo.h"
#include "ui/pc/Utils/ActionsHelper.h"
#include "ui/pc/Utils/Checks.h"
#include "ui/pc/Utils/EnumToString.h"

#include <QCoreApplication>

namespace Utils {
namespace MenuBar {
namespace {

// The texts are translated in the context of the store that fills the menus; the note is part of
// the catalogue's key (one text under two notes is two entries).
QString translate(const char* context, const char* text, const char* note)
{
    return QCoreApplication::translate(context, text, note);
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
    case MenuId::EFileOrAppName:
        return translate("Utils::MenuActionStore", "&File", "File menu title");
    case MenuId::EEdit:
        return translate("Utils::MenuActionStore", "&Edit", "Edit menu title");
    case MenuId::EContacts:
        return translate("Utils::MenuActionStore", "&Contacts", "Contacts menu title");
    case MenuId::ECalls:
        return translate("Utils::MenuActionStore", "C&alls", "Calls menu title");
    case MenuId::EConversations:
        return translate("Utils::MenuActionStore", "C&ommunications", "Conversations and Communication menu titles");
    case MenuId::EView:
        return translate("Utils::MenuActionStore", "&View", "View menu title");
    case MenuId::EMeeting:
        return translate("Utils::MenuActionStore", "&Meeting", "Meeting menu title");
    case MenuId::EWindow:
        return translate("Utils::MenuActionStore", "&Window", "Window menu title");
    case MenuId::EHelp:
        return translate("Utils::MenuActionStore", "&Help", "Help menu title");
    case MenuId::ECommunication:
        return translate("Utils::MenuActionStore", "C&ommunications", "Conversations and Communication menu titles");
    case MenuId::EContact:
        return translate("Utils::MenuActionStore", "&Contact", "Contact menu title");
    case MenuId::EGroups:
        return translate("Utils::MenuActionStore", "&Groups", "In Contacts/ menu");
    case MenuId::EExecutiveAssistant:
        return translate("Utils::MenuActionStore", "E&xecutive Assistant", "In Calls/ menu");
    case MenuId::EVoiceMail:
        return translate("Utils::MenuActionStore", "&Voicemail", "In Calls/ menu");
    case MenuId::ESharing:
        return translate("Utils::MenuActionStore", "&Sharing", "In Conversations/any_communication/ and Communication/ menus");
    case MenuId::ETransferTo:
        return translate("Utils::MenuActionStore", "&Transfer To", "In Conversations/any_communication/ and Communication/ menus");
    case MenuId::EConferenceWith:
        return translate("Utils::MenuActionStore", "Co&nference With", "In Conversations/any_communication/ and Communication/ menus");
    case MenuId::EShowOrMarkCalls:
        return translate("Utils::MenuActionStore", "Ca&lls", "In Window/ menu");
    case MenuId::EShowOrMarkMessages:
        return translate("Utils::MenuActionStore", "&Messages", "In Window/ menu");
    case MenuId::EShowOrMarkVoiceMails:
        return translate("Utils::MenuActionStore", "Vo&icemails", "In Window/ menu");
    case MenuId::EProfile:
        return translate("Utils::MenuActionStore", "&Profile", "In Contacts/, Communication/any_participant/, Conversations/any_communication/any_participant/ and Contact/ menus");
    case MenuId::EAddToGroup:
        return translate("Utils::MenuActionStore", "Add to Group", "In .../Profile/ menu");
    case MenuId::ERemoveFromGroup:
        return translate("Utils::MenuActionStore", "Remove from Group", "In .../Profile/ menu");
    case MenuId::ECallRecording:
        return translate("Utils::MenuActionStore", "Call &Recording", "In ../any_communication/ and Communication/ menus");
    case MenuId::EVorraInvitations:
        return translate("Utils::MenuActionStore", "Room &Invitations", "In Conversations/ menus");
    case MenuId::EProfilePhoto:
        return translate("Utils::MenuActionStore", "&Profile Photo", "In Window/ menus");
    case MenuId::ERetrieveParkedCall:
        return translate("Utils::MenuActionStore", "&Retrieve Parked Call", "In Calls/ menus");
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
        return Ulm::Utils::SystemInfo::isMacOs()
                   ? translate("Utils::MenuActionStore", "Quit %1", "In application_name/ menu on OSX platform, %1 is the application name").arg(application)
                   : translate("Utils::MenuActionStore", "&Exit %1", "In File/ menu on Windows platform, %1 is the application name").arg(application);
    case ActionId::EShowHub:
        return translate("Utils::MenuActionStore", "%1", "In Window/ menu, %1 will be translated Hub text")
            .arg(QStringLiteral("getHubTranslationWithMnemonic"));
    case ActionId::EShowAppWhenSharing:
        return translate("Utils::MenuActionStore", "Sh&ow %1 When Sharing", "In ../Sharing/, %1 is the application name").arg(application);
    case ActionId::ESignOut:
        return translate("Utils::MenuActionStore", "&Sign Out", "In File/ and application_name/ menus");
    case ActionId::ESignIn:
        return translate("Utils::MenuActionStore", "&Sign In", "In File/ and application_name/ menus");
    case ActionId::ECancelSignIn:
        return translate("Utils::MenuActionStore", "&Cancel Sign In", "In File/ and application_name/ menus");
    case ActionId::EEditAccessCode:
        return translate("Utils::MenuActionStore", "E&dit Access Code", "In File/ and application_name/ menus");
    case ActionId::EEditServerAddress:
        return translate("Utils::MenuActionStore", "E&dit Server Address", "In File/ and application_name/ menus");
    case ActionId::ECut:
        return translate("Utils::MenuActionStore", "&Cut", "In Edit/ menu");
    case ActionId::ECopy:
        return translate("Utils::MenuActionStore", "C&opy", "In Edit/ menu");
    case ActionId::EPaste:
        return translate("Utils::MenuActionStore", "&Paste", "In Edit/ menu");
    case ActionId::ESelectAll:
        return translate("Utils::MenuActionStore", "&Select All", "In Edit/ menu");
    case ActionId::EEmoji:
        return translate("Utils::MenuActionStore", "Emoji && Symbols", "In Edit/ menu");
    case ActionId::EDeleteContacts:
        return translate("Utils::MenuActionStore", "&Delete Contacts", "In ../Profile/ menu");
    case ActionId::EMuteMicrophone:
        return translate("Utils::MenuActionStore", "&Mute", "In Calls/ menu");
    case ActionId::EVolumeUp:
        return translate("Utils::MenuActionStore", "Volume &Up", "In Calls/ menu");
    case ActionId::EVolumeDown:
        return translate("Utils::MenuActionStore", "Volume &Down", "In Calls/ menu");
    case ActionId::EConnectAudioCall:
        return translate("Utils::MenuActionStore", "Connect Audio", "In Meeting/ menu");
    case ActionId::EDisconnectAudioCall:
        return translate("Utils::MenuActionStore", "Disconnect Audio", "In Meeting/ menu");
    case ActionId::EShowVideoPreview:
        return translate("Utils::MenuActionStore", "Show Video Preview", "In Meeting/ menu");
    case ActionId::EHideVideoPreview:
        return translate("Utils::MenuActionStore", "Hide Video Preview", "In Meeting/ menu");
    case ActionId::EEndMeeting:
        return translate("Utils::MenuActionStore", "End Meeting", "In Meeting/ menu");
    case ActionId::EAcceptIncomingRovaCall:
        return translate("Utils::MenuActionStore", "Accept", "In Calls/ menu");
    case ActionId::EAnswerIncomingCallWithAudio:
        return translate("Utils::MenuActionStore", "Answer", "In Calls/ menu");
    case ActionId::EAnswerIncomingCallWithVideo:
        return translate("Utils::MenuActionStore", "Answer with Video", "In Calls/ menu");
    case ActionId::EDeclineIncomingCall:
        return translate("Utils::MenuActionStore", "Decline", "In Calls/ menu");
    case ActionId::EMinimize:
        return translate("Utils::MenuActionStore", "Minimize", "In Window/ menu on OSX platform");
    case ActionId::EZoom:
        return translate("Utils::MenuActionStore", "Zoom", "In Window/ menu on OSX platform");
    case ActionId::EClose:
        return translate("Utils::MenuActionStore", "&Close", "In File/ menu on Windows platform and Window/ menu on OSX platform");
    case ActionId::ECloseTab:
        return translate("Utils::MenuActionStore", "Close T&ab", "In File/ menu on Windows platform and Window/ menu on OSX platform");
    case ActionId::ESelectNextTab:
        return translate("Utils::MenuActionStore", "Select N&ext Tab", "In File/ menu on Windows platform and Window/ menu on OSX platform");
    case ActionId::ESelectPreviousTab:
        return translate("Utils::MenuActionStore", "Select P&revious Tab", "In File/ menu on Windows platform and Window/ menu on OSX platform");
    case ActionId::EAlwaysOnTop:
        return translate("Utils::MenuActionStore", "Always &on Top", "In Window/ menu");
    case ActionId::EShowMainWindow:
        return translate("Utils::MenuActionStore", "Main &Window", "In Window/ menu");
    case ActionId::EChangeProfilePhoto:
        return translate("Utils::MenuActionStore", "&Change Profile Photo", "In ../Profile Photo/ menu");
    case ActionId::EClearProfilePhoto:
        return translate("Utils::MenuActionStore", "Clear &Profile Photo", "In ../Profile Photo/ menu");
    case ActionId::ESearch:
        return translate("Utils::MenuActionStore", "&Search", "In Window/ menu");
    case ActionId::EOpenVorra:
        return translate("Utils::MenuActionStore", "Join &Room", "In Conversations/ menu");
    case ActionId::EOpenContacts:
        return translate("Utils::MenuActionStore", "&Contacts", "In Window/ menu");
    case ActionId::EOpenEnterpriseDirectory:
        return translate("Utils::MenuActionStore", "&Enterprise Directory", "In Window/ menu");
    case ActionId::EMarkAllHistoryAsViewed:
        return translate("Utils::MenuActionStore", "Mark All as Viewed && &Read", "In Window/ menu");
    case ActionId::EShowDialpad:
        return translate("Utils::MenuActionStore", "&Dialpad", "In Window/ menu");
    case ActionId::EShowWebLinks1:
        return translate("Utils::MenuActionStore", "&Web Links", "In Window/ menu");
    case ActionId::EShowWebLinks2:
        return translate("Utils::MenuActionStore", "Web Links 2", "In Window/ menu");
    case ActionId::EShowWebLinks3:
        return translate("Utils::MenuActionStore", "Web Links 3", "In Window/ menu");
    case ActionId::EShowWebLinks4:
        return translate("Utils::MenuActionStore", "Web Links 4", "In Window/ menu");
    case ActionId::ERallin:
        return translate("Utils::MenuActionStore", "&Rallin", "In Window/ menu");
    case ActionId::EShowCalls:
        return translate("Utils::MenuActionStore", "&Show Calls", "In ../Calls/ menu");
    case ActionId::EMarkCallAsViewed:
        return translate("Utils::MenuActionStore", "&Mark as Viewed", "In ../Calls/ and ../Voicemails/  menus");
    case ActionId::EShowMessages:
        return translate("Utils::MenuActionStore", "&Show Messages", "In ../Messages/ menu");
    case ActionId::EMarkChatAsViewed:
        return translate("Utils::MenuActionStore", "&Mark as Read", "In ../Messages/ menu");
    case ActionId::EShowVoiceMails:
        return translate("Utils::MenuActionStore", "&Show Voicemail", "In ../Voicemail/ menu");
    case ActionId::EMarkVoiceMailAsViewed:
        return translate("Utils::MenuActionStore", "&Mark as Viewed", "In ../Calls/ and ../Voicemails/  menus");
    case ActionId::ENewChat:
        return translate("Utils::MenuActionStore", "&New Message", "In Conversations/ menu");
    case ActionId::ENewSpace:
        return translate("Utils::MenuActionStore", "New &Space", "In Conversations/ menu");
    case ActionId::ENewContact:
        return translate("Utils::MenuActionStore", "&New Contact", "In Contacts/ menu");
    case ActionId::ENewGroup:
        return translate("Utils::MenuActionStore", "New Contact G&roup", "In Contacts/ menu");
    case ActionId::EShowInCallDialpad:
        return translate("Utils::MenuActionStore", "Show In-Call &Dialpad", "In Communication/ and ../any_communication/ menus");
    case ActionId::EShowCommsWindow:
        return translate("Utils::MenuActionStore", "Show &Window", "In ../any_communication/ menu");
    case ActionId::EOpenCommsTab:
        return translate("Utils::MenuActionStore", "Open &Tab", "In ../any_communication/ menu");
    case ActionId::EHideCommsWindow:
        return translate("Utils::MenuActionStore", "Hide Window", "In Communication/ and ../any_communication/ menus");
    case ActionId::ELockAudioConference:
        return translate("Utils::MenuActionStore", "Lock Audio Conference", "In Communication/ and ../any_communication/ menus");
    case ActionId::EUnlockAudioConference:
        return translate("Utils::MenuActionStore", "Unlock Audio Conference", "In Communication/ and ../any_communication/ menus");
    case ActionId::EEnterFullScreen:
        return translate("Utils::MenuActionStore", "Enter Full Screen", "In View/ menu");
    case ActionId::EExitFullScreen:
        return translate("Utils::MenuActionStore", "Exit Full Screen", "In View/ menu");
    case ActionId::EViewParticipants:
        return translate("Utils::MenuActionStore", "View &Participants", "In Communication/, View/ and ../any_communication/ menus");
    case ActionId::EHideParticipants:
        return translate("Utils::MenuActionStore", "Hide &Participants", "In Communication/, View/ and ../any_communication/ menus");
    case ActionId::EDismissAllParticipants:
        return translate("Utils::MenuActionStore", "Dismiss All Participants", "In Communication/ and ../any_communication/ menus");
    case ActionId::EMuteAllParticipants:
        return translate("Utils::MenuActionStore", "Mute All Participants", "In Communication/ and ../any_communication/ menus");
    case ActionId::EUnmuteAllParticipants:
        return translate("Utils::MenuActionStore", "Unmute All Participants", "In Communication/ and ../any_communication/ menus");
    case ActionId::EOwnProfile:
        return translate("Utils::MenuActionStore", "My Profile", "In Window/ menu");
    case ActionId::ESaveProfile:
        return translate("Utils::MenuActionStore", "Save Profile", "In ../Contact/ menu");
    case ActionId::ECancelEdit:
        return translate("Utils::MenuActionStore", "Cancel Edit", "In ../Contact/ menu");
    case ActionId::EImportProfile:
        return translate("Utils::MenuActionStore", "Import Directory Information to Profile", "In ../Contact/ menu");
    case ActionId::EAddContact:
        return translate("Utils::MenuActionStore", "&Add to Contacts", "In ../Contact/ and ../Profile/ menus");
    case ActionId::ESendFile:
        return translate("Utils::MenuActionStore", "Send &File", "In Communication/ and ../any_communication/ menus");
    case ActionId::EStartShare:
        return translate("Utils::MenuActionStore", "Sta&rt Sharing", "In ../Sharing/ menu");
    case ActionId::EPauseShare:
        return translate("Utils::MenuActionStore", "&Pause Sharing", "In ../Sharing/ menu");
    case ActionId::EResumeShare:
        return translate("Utils::MenuActionStore", "Resume Sharing", "In ../Sharing/ menu");
    case ActionId::EFitToScreenShare:
        return translate("Utils::MenuActionStore", "Fit To Screen", "In ../Sharing/ menu");
    case ActionId::E50PercentShare:
        return translate("Utils::MenuActionStore", "50%", "In ../Sharing/ menu");
    case ActionId::E100PercentShare:
        return translate("Utils::MenuActionStore", "100% Actual Size", "In ../Sharing/ menu");
    case ActionId::E200PercentShare:
        return translate("Utils::MenuActionStore", "200%", "In ../Sharing/ menu");
    case ActionId::EZoomInShare:
        return translate("Utils::MenuActionStore", "Zoom In", "In ../Sharing/ menu");
    case ActionId::EZoomOutShare:
        return translate("Utils::MenuActionStore", "Zoom Out", "In ../Sharing/ menu");
    case ActionId::EStopShare:
        return translate("Utils::MenuActionStore", "&End Sharing", "In ../Sharing/ menu");
    case ActionId::EAllowParticipantShare:
        return translate("Utils::MenuActionStore", "&Allow Participant Share", "In ../Sharing/ menu");
    case ActionId::EMuteParticipant:
        return translate("Utils::MenuActionStore", "Mute Participant", "In Communication/any_participant/ and ../any_communication/any_participant/ menus");
    case ActionId::EUnmuteParticipant:
        return translate("Utils::MenuActionStore", "Unmute Participant", "In Communication/any_participant/ and ../any_communication/any_participant/ menus");
    case ActionId::EPrivateChat:
        return translate("Utils::MenuActionStore", "Private Chat", "In Communication/any_participant/ and ../any_communication/any_participant/ menus");
    case ActionId::EDismissParticipant:
        return translate("Utils::MenuActionStore", "Dismiss Participant", "In Communication/any_participant/ and ../any_communication/any_participant/ menus");
    case ActionId::EPromoteToModerator:
        return translate("Utils::MenuActionStore", "Promote to Moderator", "In Communication/any_participant/ and ../any_communication/any_participant/ menus");
    case ActionId::EDemoteFromModerator:
        return translate("Utils::MenuActionStore", "Demote from Moderator", "In Communication/any_participant/ and ../any_communication/any_participant/ menus");
    case ActionId::ECopyVorraAttendees:
        return translate("Utils::MenuActionStore", "Copy Recent Attendee List to Clipboard", "In Communication/ and ../any_communication/ menus");
    case ActionId::ECheckForUpdates:
        return translate("Utils::MenuActionStore", "Check for Updates...", "In File/ and application_name/ menus");
    case ActionId::EShowCVCommsWindow:
    case ActionId::EStopParticipantShare:
    case ActionId::ETransferToExecutive:
        return QString();
    default:
        return invalidId(id);
    }
}

QString getText(Ulm::Actions::Action::Id id, Context::Value context, bool servesCommsSession,
                const Ulm::Actions::Provider* provider)
{
    using Ulm::Actions::Action;
    Ulm::Controllers::CommunicationSession* session = ActionsHelper::getProviderSession(provider);
    // The call actions of a communication window speak of its session; elsewhere, and in the
    // actions on the contact of a voicemail, of the contact.
    const bool sessionActions = servesCommsSession && context != Context::EVoiceMailCommsActions;
    switch (int(id)) {
    case Action::Chat:
        return servesCommsSession ? translate("Utils::MenuActionStore", "&Chat", "In Communication/ and ../any_communication/ menus")
                                  : translate("Utils::MenuActionStore", "&Chat", "In Contacts/ and Contact/ menus");
    case Action::AudioCall:
        if (ActionsHelper::isSessionActive(Action::AudioCall, session))
            return translate("Utils::MenuActionStore", "End C&all", "In Communication/ and ../any_communication/ menus");
        return sessionActions ? translate("Utils::MenuActionStore", "Audio Ca&ll", "In Communication/ and ../any_communication/ menus")
                              : translate("Utils::MenuActionStore", "Audio Ca&ll", "In Contacts/, Contact/ and Voicemail/ menus");
    case Action::VideoCall:
        if (ActionsHelper::isSessionActive(Action::VideoCall, session))
            return translate("Utils::MenuActionStore", "Stop &Video", "In Communication/ and ../any_communication/ menus");
        if (sessionActions) {
            const bool audioOnlyCall = session && session->callActive()
                                       && !(session->getCall() && session->getCall()->hasVideo());
            return audioOnlyCall ? translate("Utils::MenuActionStore", "Start &Video", "In Communication/ and ../any_communication/ menus")
                                 : translate("Utils::MenuActionStore", "&Video Call", "In Communication/ and ../any_communication/ menus");
        }
        return translate("Utils::MenuActionStore", "&Video Call", "In Contacts/, Contact/ and Voicemail/ menus");
    case Action::OtherDeviceCall:
        return sessionActions
                   ? translate("Utils::MenuActionStore", "Call fro&m Other Device", "In Communication/ and ../any_communication/ menus")
                   : translate("Utils::MenuActionStore", "Call fro&m Other Device", "In Contacts/, Contact/ and Voicemail/ menus");
    case Action::JoinRoom:
        return translate("Utils::MenuActionStore", "&Join Room", "In Contacts/ and Contact/ menus");
    case Action::InviteToRoom:
        return translate("Utils::MenuActionStore", "&Invite to Room", "In Contacts/ and Contact/ menus");
    case Action::Email:
        return translate("Utils::MenuActionStore", "&Email", "In Contacts/ and Contact/ menus");
    case Action::ViewHub:
        return translate("Utils::MenuActionStore", "V&iew %1", "In Contacts/ and Contact/ menus, %1 will be translated Hub text")
            .arg(QStringLiteral("getHubTranslation"));
    case Action::HideHub:
        return translate("Utils::MenuActionStore", "&Hide %1", "In Contacts/ and Contact/ menus, %1 will be translated Hub text")
            .arg(QStringLiteral("getHubTranslation"));
    case Action::CopyPhoneNumber:
        return translate("Utils::MenuActionStore", "Copy Phone &Number", "In ../Profile/ and Contact/ menus");
    case Action::SetAsFavorite:
        return translate("Utils::MenuActionStore", "Set as &Favorite", "In ../Profile/ and Contact/ menus");
    case Action::RemoveFromFavorites:
        return translate("Utils::MenuActionStore", "Remove from &Favorites", "In ../Profile/ and Contact/ menus");
    case Action::ViewProfile:
        return translate("Utils::MenuActionStore", "&View Profile", "In ../Profile/ menu");
    case Action::EditProfile:
        return translate("Utils::MenuActionStore", "&Edit Profile", "In ../Profile/ menu");
    case Action::AddToContacts:
        return translate("Utils::MenuActionStore", "A&dd to Contacts", "In Contacts/ and Contact/ menus");
    case Action::Subscribe:
        return translate("Utils::MenuActionStore", "Subscribe", "In ../Profile/ and Contact/ menus");
    case Action::Unsubscribe:
        return translate("Utils::MenuActionStore", "Unsubscribe", "In ../Profile/ and Contact/ menus");
    case Action::DeleteContact:
        return translate("Utils::MenuActionStore", "&Delete Contact", "In ../Profile/ and Contact/ menus");
    default:
        qCCritical(appUi).noquote() << "invalid id: " + Action::enumToString(id);
        ULM_CHECK(false);
        return QString();
    }
}

} // namespace MenuBar
} // namespace Utils
