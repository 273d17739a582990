/*
 * Turns the ids of menus and menu actions into translated menu texts, with the ampersands that
 * mark their mnemonics still inside. Two overloads of getText map a menu or action id straight to
 * a text; the third, for the actions of a provider, also depends on the menu's context and on the
 * state of the provider's communication session. The texts sit in the switches as marked source
 * literals and go through one helper that translates them at the moment of the call. Nothing is
 * cached, so after a change of language or call state a caller has to ask again. An id without a
 * case is logged, runs into a check and yields an empty string.
 */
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
QString tr(const char* const (&textAndNote)[2])
{
    // QT_TRANSLATE_NOOP3 expands to a braced pair of text and note and drops its first argument,
    // which serves the extraction tool alone. The context used for the lookup is therefore the
    // literal here, and it must stay equal to the one written in every macro below; if they
    // differ, the lookup misses and the English source text is shown. The parameter is a reference
    // to an array of exactly two pointers, so a plain string or a macro without a note does not
    // compile. The temporary pair lives until the QString has been built.
    return QCoreApplication::translate("Utils::MenuActionStore", textAndNote[0], textAndNote[1]);
}

// Common exit of the two switches over MenuId and ActionId. It is a template so that the
// unqualified enumToString is resolved for the enum type passed in; another id type can use it
// only if such an overload is found for it.
template <typename E>
QString invalidId(E id)
{
    // The log entry is written before the check, so that the name of the id is recorded even if
    // the check ends the program. noquote keeps QDebug from putting quotation marks around the
    // QString.
    qCCritical(appUi).noquote() << "invalid id: " + enumToString(id);
    ULM_CHECK(false);
    // Where the check lets execution continue, the caller gets a null QString, the same result as
    // for the ids that have no text on purpose. The log is then the one place where the two cases
    // differ.
    return QString();
}

} // namespace

// Gives the title of a menu from its id alone; neither platform nor call state plays a part. In
// the result a single ampersand marks the mnemonic: "C&alls" is drawn as Calls and reacts to the
// letter a. The ampersand belongs to the catalogue key as well, so moving it to another letter
// makes a new entry that needs translating again.
QString getText(MenuId::Value id)
{
    switch (id) {
    case MenuId::EFileOrAppName:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&File", "File menu title"));
    case MenuId::EEdit:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Edit", "Edit menu title"));
    case MenuId::EContacts:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Contacts", "Contacts menu title"));
    case MenuId::ECalls:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "C&alls", "Calls menu title"));
    case MenuId::EConversations:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "C&ommunications", "Conversations and Communication menu titles"));
    case MenuId::EView:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&View", "View menu title"));
    case MenuId::EMeeting:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Meeting", "Meeting menu title"));
    case MenuId::EWindow:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Window", "Window menu title"));
    case MenuId::EHelp:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Help", "Help menu title"));
    // Text and note are the same as for EConversations, so both ids share one catalogue entry. An
    // edit to just one of the two splits the entry, and the changed title stays untranslated until
    // the catalogue catches up.
    case MenuId::ECommunication:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "C&ommunications", "Conversations and Communication menu titles"));
    case MenuId::EContact:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Contact", "Contact menu title"));
    case MenuId::EGroups:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Groups", "In Contacts/ menu"));
    case MenuId::EExecutiveAssistant:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "E&xecutive Assistant", "In Calls/ menu"));
    case MenuId::EVoiceMail:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Voicemail", "In Calls/ menu"));
    case MenuId::ESharing:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Sharing", "In Conversations/any_communication/ and Communication/ menus"));
    case MenuId::ETransferTo:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Transfer To", "In Conversations/any_communication/ and Communication/ menus"));
    case MenuId::EConferenceWith:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Co&nference With", "In Conversations/any_communication/ and Communication/ menus"));
    // The Calls submenu of the Window menu. Its mnemonic is l, while the top-level ECalls title
    // uses a, so the two are separate entries even before their notes are compared.
    case MenuId::EShowOrMarkCalls:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Ca&lls", "In Window/ menu"));
    case MenuId::EShowOrMarkMessages:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Messages", "In Window/ menu"));
    case MenuId::EShowOrMarkVoiceMails:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Vo&icemails", "In Window/ menu"));
    case MenuId::EProfile:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Profile", "In Contacts/, Communication/any_participant/, Conversations/any_communication/any_participant/ and Contact/ menus"));
    case MenuId::EAddToGroup:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Add to Group", "In .../Profile/ menu"));
    case MenuId::ERemoveFromGroup:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Remove from Group", "In .../Profile/ menu"));
    case MenuId::ECallRecording:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Call &Recording", "In ../any_communication/ and Communication/ menus"));
    case MenuId::EVorraInvitations:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Room &Invitations", "In Conversations/ menus"));
    case MenuId::EProfilePhoto:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Profile Photo", "In Window/ menus"));
    case MenuId::ERetrieveParkedCall:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Retrieve Parked Call", "In Calls/ menus"));
    // Known ids that have no fixed title here. They need their own cases because the default
    // branch would treat them as errors; a caller must be ready for the empty string.
    case MenuId::EDefaultCallType:
    case MenuId::EAvailability:
        return QString();
    // A menu id added to the enum without a case above ends up here. Because of the default label
    // the compiler's usual warning about unhandled enumerators stays silent, so the omission shows
    // up at run time, when the text is first requested.
    default:
        return invalidId(id);
    }
}

// Gives the text of an action that has an id of its own in the menu bar. The result depends on the
// id and, for some texts, on the application name and the platform, but never on whether the
// action is currently possible. Opposite actions such as connecting and disconnecting audio are
// separate ids, so picking the right one is up to the caller.
QString getText(ActionId::Value id)
{
    // Read on each call rather than kept in a static, so a name set on the application later is
    // still picked up.
    const QString application = QCoreApplication::applicationName();
    switch (id) {
    case ActionId::EQuit:
        // The platform is tested at run time, so both texts are extracted into the catalogue on
        // every platform. The placeholder is filled after translation, which keeps the name out of
        // the key and lets a translator move it within the sentence. With the application name
        // Demo the result is "Quit Demo" on macOS and "&Exit Demo" everywhere else.
        return Ulm::Utils::SystemInfo::isMacOs()
                   ? tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Quit %1", "In application_name/ menu on OSX platform, %1 is the application name")).arg(application)
                   : tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Exit %1", "In File/ menu on Windows platform, %1 is the application name")).arg(application);
    case ActionId::EShowHub:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "%1", "In Window/ menu, %1 will be translated Hub text"))
            .arg(QStringLiteral("getHubTranslationWithMnemonic"));
    case ActionId::EShowAppWhenSharing:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Sh&ow %1 When Sharing", "In ../Sharing/, %1 is the application name")).arg(application);
    // Unlike the quit action, the sign-in and sign-out texts are the same in the File menu and in
    // the application menu. One entry with a note naming both menus is enough, and no platform
    // test is needed.
    case ActionId::ESignOut:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Sign Out", "In File/ and application_name/ menus"));
    case ActionId::ESignIn:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Sign In", "In File/ and application_name/ menus"));
    case ActionId::ECancelSignIn:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Cancel Sign In", "In File/ and application_name/ menus"));
    case ActionId::EEditAccessCode:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "E&dit Access Code", "In File/ and application_name/ menus"));
    case ActionId::EEditServerAddress:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "E&dit Server Address", "In File/ and application_name/ menus"));
    case ActionId::ECut:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Cut", "In Edit/ menu"));
    case ActionId::ECopy:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "C&opy", "In Edit/ menu"));
    case ActionId::EPaste:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Paste", "In Edit/ menu"));
    case ActionId::ESelectAll:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Select All", "In Edit/ menu"));
    // A doubled ampersand stands for a literal one, so the entry reads "Emoji & Symbols" and has
    // no mnemonic. With a single ampersand Qt would swallow the character and take the one after
    // it as the mnemonic.
    case ActionId::EEmoji:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Emoji && Symbols", "In Edit/ menu"));
    case ActionId::EDeleteContacts:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Delete Contacts", "In ../Profile/ menu"));
    case ActionId::EMuteMicrophone:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Mute", "In Calls/ menu"));
    case ActionId::EVolumeUp:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Volume &Up", "In Calls/ menu"));
    case ActionId::EVolumeDown:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Volume &Down", "In Calls/ menu"));
    case ActionId::EConnectAudioCall:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Connect Audio", "In Meeting/ menu"));
    case ActionId::EDisconnectAudioCall:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Disconnect Audio", "In Meeting/ menu"));
    case ActionId::EShowVideoPreview:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Show Video Preview", "In Meeting/ menu"));
    case ActionId::EHideVideoPreview:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Hide Video Preview", "In Meeting/ menu"));
    case ActionId::EEndMeeting:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "End Meeting", "In Meeting/ menu"));
    case ActionId::EAcceptIncomingRovaCall:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Accept", "In Calls/ menu"));
    case ActionId::EAnswerIncomingCallWithAudio:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Answer", "In Calls/ menu"));
    case ActionId::EAnswerIncomingCallWithVideo:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Answer with Video", "In Calls/ menu"));
    case ActionId::EDeclineIncomingCall:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Decline", "In Calls/ menu"));
    case ActionId::EMinimize:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Minimize", "In Window/ menu on OSX platform"));
    case ActionId::EZoom:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Zoom", "In Window/ menu on OSX platform"));
    case ActionId::EClose:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Close", "In File/ menu on Windows platform and Window/ menu on OSX platform"));
    case ActionId::ECloseTab:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Close T&ab", "In File/ menu on Windows platform and Window/ menu on OSX platform"));
    case ActionId::ESelectNextTab:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Select N&ext Tab", "In File/ menu on Windows platform and Window/ menu on OSX platform"));
    case ActionId::ESelectPreviousTab:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Select P&revious Tab", "In File/ menu on Windows platform and Window/ menu on OSX platform"));
    case ActionId::EAlwaysOnTop:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Always &on Top", "In Window/ menu"));
    case ActionId::EShowMainWindow:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Main &Window", "In Window/ menu"));
    case ActionId::EChangeProfilePhoto:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Change Profile Photo", "In ../Profile Photo/ menu"));
    case ActionId::EClearProfilePhoto:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Clear &Profile Photo", "In ../Profile Photo/ menu"));
    case ActionId::ESearch:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Search", "In Window/ menu"));
    case ActionId::EOpenVorra:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Join &Room", "In Conversations/ menu"));
    // Same text as the title of the EContacts menu but with another note, so a translator can word
    // the command that opens the contacts differently from the menu title.
    case ActionId::EOpenContacts:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Contacts", "In Window/ menu"));
    case ActionId::EOpenEnterpriseDirectory:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Enterprise Directory", "In Window/ menu"));
    // Both uses of the ampersand meet here: the pair is drawn as one character, and the single one
    // in front of Read makes r the mnemonic. The entry is shown as "Mark All as Viewed & Read".
    case ActionId::EMarkAllHistoryAsViewed:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Mark All as Viewed && &Read", "In Window/ menu"));
    case ActionId::EShowDialpad:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Dialpad", "In Window/ menu"));
    // The four web link entries are separate literals rather than one text with a placeholder, so
    // each is translated on its own. The first carries no number and is the only one with a
    // mnemonic.
    case ActionId::EShowWebLinks1:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Web Links", "In Window/ menu"));
    case ActionId::EShowWebLinks2:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Web Links 2", "In Window/ menu"));
    case ActionId::EShowWebLinks3:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Web Links 3", "In Window/ menu"));
    case ActionId::EShowWebLinks4:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Web Links 4", "In Window/ menu"));
    case ActionId::ERallin:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Rallin", "In Window/ menu"));
    case ActionId::EShowCalls:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Show Calls", "In ../Calls/ menu"));
    // The two spaces before the last word of the note are part of the catalogue key and appear in
    // the same way under EMarkVoiceMailAsViewed, which shares this entry. Tidying the note in one
    // place, or without updating the catalogue, loses the existing translation.
    case ActionId::EMarkCallAsViewed:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Mark as Viewed", "In ../Calls/ and ../Voicemails/  menus"));
    case ActionId::EShowMessages:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Show Messages", "In ../Messages/ menu"));
    case ActionId::EMarkChatAsViewed:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Mark as Read", "In ../Messages/ menu"));
    case ActionId::EShowVoiceMails:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Show Voicemail", "In ../Voicemail/ menu"));
    case ActionId::EMarkVoiceMailAsViewed:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Mark as Viewed", "In ../Calls/ and ../Voicemails/  menus"));
    case ActionId::ENewChat:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&New Message", "In Conversations/ menu"));
    case ActionId::ENewSpace:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "New &Space", "In Conversations/ menu"));
    case ActionId::ENewContact:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&New Contact", "In Contacts/ menu"));
    case ActionId::ENewGroup:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "New Contact G&roup", "In Contacts/ menu"));
    case ActionId::EShowInCallDialpad:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Show In-Call &Dialpad", "In Communication/ and ../any_communication/ menus"));
    case ActionId::EShowCommsWindow:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Show &Window", "In ../any_communication/ menu"));
    case ActionId::EOpenCommsTab:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Open &Tab", "In ../any_communication/ menu"));
    case ActionId::EHideCommsWindow:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Hide Window", "In Communication/ and ../any_communication/ menus"));
    case ActionId::ELockAudioConference:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Lock Audio Conference", "In Communication/ and ../any_communication/ menus"));
    case ActionId::EUnlockAudioConference:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Unlock Audio Conference", "In Communication/ and ../any_communication/ menus"));
    case ActionId::EEnterFullScreen:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Enter Full Screen", "In View/ menu"));
    case ActionId::EExitFullScreen:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Exit Full Screen", "In View/ menu"));
    case ActionId::EViewParticipants:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "View &Participants", "In Communication/, View/ and ../any_communication/ menus"));
    case ActionId::EHideParticipants:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Hide &Participants", "In Communication/, View/ and ../any_communication/ menus"));
    case ActionId::EDismissAllParticipants:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Dismiss All Participants", "In Communication/ and ../any_communication/ menus"));
    case ActionId::EMuteAllParticipants:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Mute All Participants", "In Communication/ and ../any_communication/ menus"));
    case ActionId::EUnmuteAllParticipants:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Unmute All Participants", "In Communication/ and ../any_communication/ menus"));
    case ActionId::EOwnProfile:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "My Profile", "In Window/ menu"));
    case ActionId::ESaveProfile:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Save Profile", "In ../Contact/ menu"));
    case ActionId::ECancelEdit:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Cancel Edit", "In ../Contact/ menu"));
    case ActionId::EImportProfile:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Import Directory Information to Profile", "In ../Contact/ menu"));
    // Differs from the text of Action::AddToContacts below in both mnemonic and note: "&Add to
    // Contacts" here, "A&dd to Contacts" there. They are two entries, and a change to one does not
    // reach the other.
    case ActionId::EAddContact:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Add to Contacts", "In ../Contact/ and ../Profile/ menus"));
    case ActionId::ESendFile:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Send &File", "In Communication/ and ../any_communication/ menus"));
    case ActionId::EStartShare:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Sta&rt Sharing", "In ../Sharing/ menu"));
    case ActionId::EPauseShare:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Pause Sharing", "In ../Sharing/ menu"));
    case ActionId::EResumeShare:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Resume Sharing", "In ../Sharing/ menu"));
    case ActionId::EFitToScreenShare:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Fit To Screen", "In ../Sharing/ menu"));
    // The percent signs in the scale texts are plain characters. No arg call follows, so nothing
    // is looked up or replaced in them.
    case ActionId::E50PercentShare:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "50%", "In ../Sharing/ menu"));
    case ActionId::E100PercentShare:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "100% Actual Size", "In ../Sharing/ menu"));
    case ActionId::E200PercentShare:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "200%", "In ../Sharing/ menu"));
    case ActionId::EZoomInShare:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Zoom In", "In ../Sharing/ menu"));
    case ActionId::EZoomOutShare:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Zoom Out", "In ../Sharing/ menu"));
    case ActionId::EStopShare:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&End Sharing", "In ../Sharing/ menu"));
    case ActionId::EAllowParticipantShare:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Allow Participant Share", "In ../Sharing/ menu"));
    case ActionId::EMuteParticipant:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Mute Participant", "In Communication/any_participant/ and ../any_communication/any_participant/ menus"));
    case ActionId::EUnmuteParticipant:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Unmute Participant", "In Communication/any_participant/ and ../any_communication/any_participant/ menus"));
    case ActionId::EPrivateChat:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Private Chat", "In Communication/any_participant/ and ../any_communication/any_participant/ menus"));
    case ActionId::EDismissParticipant:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Dismiss Participant", "In Communication/any_participant/ and ../any_communication/any_participant/ menus"));
    case ActionId::EPromoteToModerator:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Promote to Moderator", "In Communication/any_participant/ and ../any_communication/any_participant/ menus"));
    case ActionId::EDemoteFromModerator:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Demote from Moderator", "In Communication/any_participant/ and ../any_communication/any_participant/ menus"));
    case ActionId::ECopyVorraAttendees:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Copy Recent Attendee List to Clipboard", "In Communication/ and ../any_communication/ menus"));
    case ActionId::ECheckForUpdates:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Check for Updates...", "In File/ and application_name/ menus"));
    // These ids are valid but have no text here, so they return an empty string without a log
    // entry or a check. Moving them to the default branch would report each request as an error.
    case ActionId::EShowCVCommsWindow:
    case ActionId::EStopParticipantShare:
    case ActionId::ETransferToExecutive:
        return QString();
    default:
        return invalidId(id);
    }
}

// Gives the text of a contact or session action. Most ids have one fixed text; for chat and the
// calls the note, and for audio and video also the wording, depends on the arguments. Where a call
// action tests for an active session, that test comes first and wins over context and
// servesCommsSession, so even a contact menu offers to end the call if the provider's session is
// active.
QString getText(Ulm::Actions::Action::Id id, Context::Value context, bool servesCommsSession,
                const Ulm::Actions::Provider* provider)
{
    using Ulm::Actions::Action;
    // The session may be null, which is why the video case tests the pointer before using it. Any
    // new use of it in this method needs the same test.
    Ulm::Controllers::CommunicationSession* session = ActionsHelper::getProviderSession(provider);
    // The call actions of a communication window speak of its session; elsewhere, and in the
    // actions on the contact of a voicemail, of the contact.
    const bool sessionActions = servesCommsSession && context != Context::EVoiceMailCommsActions;
    // The id is switched on as an int, so the compiler cannot point out enumerators without a
    // case; they go to the default branch at run time.
    switch (int(id)) {
    case Action::Chat:
        // Chat looks at servesCommsSession directly and ignores the voicemail exception. With
        // servesCommsSession true and the context EVoiceMailCommsActions, chat takes the note of
        // the communication menus, while an inactive audio call takes the note that names
        // Voicemail. The English wording is equal in both branches, so the choice shows only where
        // the translations differ.
        return servesCommsSession ? tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Chat", "In Communication/ and ../any_communication/ menus"))
                                  : tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Chat", "In Contacts/ and Contact/ menus"));
    case Action::AudioCall:
        // Has to come before the choice by context: one menu entry both starts and ends the call,
        // and with an active session its text must name the ending.
        if (ActionsHelper::isSessionActive(Action::AudioCall, session))
            return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "End C&all", "In Communication/ and ../any_communication/ menus"));
        return sessionActions ? tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Audio Ca&ll", "In Communication/ and ../any_communication/ menus"))
                              : tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Audio Ca&ll", "In Contacts/, Contact/ and Voicemail/ menus"));
    case Action::VideoCall:
        // Handles video that is already running, so the code below deals only with a session whose
        // video call is not reported as active.
        if (ActionsHelper::isSessionActive(Action::VideoCall, session))
            return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Stop &Video", "In Communication/ and ../any_communication/ menus"));
        if (sessionActions) {
            // True when a call is running without known video. An active call with no call object,
            // or with one whose hasVideo is false, gives "Start &Video", since video would be
            // added to that call. Without a session, without an active call, or when hasVideo is
            // true, the text is "&Video Call". The call pointer is tested before hasVideo because
            // it can be null.
            const bool audioOnlyCall = session && session->callActive()
                                       && !(session->getCall() && session->getCall()->hasVideo());
            return audioOnlyCall ? tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Start &Video", "In Communication/ and ../any_communication/ menus"))
                                 : tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Video Call", "In Communication/ and ../any_communication/ menus"));
        }
        // Reached for contact menus and for the contact actions of a voicemail. An audio call in
        // progress does not change the wording here; "Start &Video" is reserved for session menus.
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Video Call", "In Contacts/, Contact/ and Voicemail/ menus"));
    // There is no test for an active session, so this text never turns into one that ends the
    // call; only the note varies.
    case Action::OtherDeviceCall:
        return sessionActions
                   ? tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Call fro&m Other Device", "In Communication/ and ../any_communication/ menus"))
                   : tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Call fro&m Other Device", "In Contacts/, Contact/ and Voicemail/ menus"));
    // The same words without the mnemonic are used by ActionId::EOpenVorra, but there the
    // ampersand stands before Room, so the two texts are separate keys.
    case Action::JoinRoom:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Join Room", "In Contacts/ and Contact/ menus"));
    case Action::InviteToRoom:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Invite to Room", "In Contacts/ and Contact/ menus"));
    case Action::Email:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Email", "In Contacts/ and Contact/ menus"));
    case Action::ViewHub:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "V&iew %1", "In Contacts/ and Contact/ menus, %1 will be translated Hub text"))
            .arg(QStringLiteral("getHubTranslation"));
    case Action::HideHub:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Hide %1", "In Contacts/ and Contact/ menus, %1 will be translated Hub text"))
            .arg(QStringLiteral("getHubTranslation"));
    case Action::CopyPhoneNumber:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Copy Phone &Number", "In ../Profile/ and Contact/ menus"));
    // Setting and removing a favorite are two ids, as are subscribing and unsubscribing below. The
    // text does not check the contact's present state; whoever fills the menu has to choose the id
    // that fits.
    case Action::SetAsFavorite:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Set as &Favorite", "In ../Profile/ and Contact/ menus"));
    case Action::RemoveFromFavorites:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Remove from &Favorites", "In ../Profile/ and Contact/ menus"));
    case Action::ViewProfile:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&View Profile", "In ../Profile/ menu"));
    case Action::EditProfile:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Edit Profile", "In ../Profile/ menu"));
    case Action::AddToContacts:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "A&dd to Contacts", "In Contacts/ and Contact/ menus"));
    case Action::Subscribe:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Subscribe", "In ../Profile/ and Contact/ menus"));
    case Action::Unsubscribe:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "Unsubscribe", "In ../Profile/ and Contact/ menus"));
    case Action::DeleteContact:
        return tr(QT_TRANSLATE_NOOP3("Utils::MenuActionStore", "&Delete Contact", "In ../Profile/ and Contact/ menus"));
    default:
        // The steps of invalidId are written out because the name comes from the enumToString that
        // belongs to Action, which the unqualified call in the template would not reach. The order
        // of log, check and empty result is the same and should stay in step with it.
        qCCritical(appUi).noquote() << "invalid id: " + Action::enumToString(id);
        ULM_CHECK(false);
        return QString();
    }
}

} // namespace MenuBar
} // namespace Utils
