/*
 * Builds the texts of one dialog as a map from its place in the dialog to the string shown there.
 * The tag picks the wording, and a non-empty text from the caller mostly replaces the built-in
 * message, while titles, buttons and icons stay fixed. Two local helpers fill the common shapes, a
 * notice with OK alone and a deletion with Delete and Cancel; the other cases fill the map by
 * hand. A key that is absent from the result means the dialog has no such part, so readers must
 * allow for missing keys.
 */
#include "outside/ulm/KrwDialog.h"

namespace Ulm {
namespace KrwDialog {

QMap<DialogKey, QString> getKrwDialogInfo(int tag, const QString& text)
{
    QMap<DialogKey, QString> info;
    // Tag 1 is AllLinesBusy; it is answered here because the switch below has no case for it.
    if (tag == 1) {
        info.insert(Title, QStringLiteral("Call Not Placed"));
        info.insert(Text, text.isEmpty() ? QStringLiteral("All of your lines are in use. End a call and try again.")
                                         : text);
        info.insert(CancelButton, QStringLiteral("OK"));
        info.insert(Icon, QStringLiteral("qrc:/korvel/images/Other/alert-icon.png"));
        return info;
    }
    // Captures info by reference and fills that same map, then returns it by value, so a case can
    // return the call directly. The literals are read as Latin-1, so text passed here must stay
    // within that character set.
    const auto deletion = [&](const char* title, const char* question) {
        info.insert(Title, QString::fromLatin1(title));
        // Only an empty text falls back to the default question; a text of blanks counts as given
        // and is shown as it is.
        info.insert(Text, text.isEmpty() ? QString::fromLatin1(question) : text);
        info.insert(ConfirmButton, QStringLiteral("Delete"));
        info.insert(CancelButton, QStringLiteral("Cancel"));
        info.insert(Icon, QStringLiteral("qrc:/korvel/images/Other/alert-icon.png"));
        return info;
    };
    // Same pattern as deletion but without a ConfirmButton: the user can only dismiss the dialog,
    // through the key CancelButton labelled OK.
    const auto notice = [&](const char* title, const char* message) {
        info.insert(Title, QString::fromLatin1(title));
        info.insert(Text, text.isEmpty() ? QString::fromLatin1(message) : text);
        info.insert(CancelButton, QStringLiteral("OK"));
        info.insert(Icon, QStringLiteral("qrc:/korvel/images/Other/alert-icon.png"));
        return info;
    };
    switch (tag) {
    case VideoStartFailed:
        return notice("Video Not Started", "Video could not be started for this call. Check your camera and try again.");
    case TransferFailed:
        return notice("Transfer Failed", "The call could not be transferred. Try again later.");
    case EmergencyCall:
        return notice("Emergency Call",
                      "You are calling emergency services. Your registered address will be shared with them.");
    // Shares its title with TransferFailed; only the message tells the two apart.
    case TransferTargetBusy:
        return notice("Transfer Failed", "The person you are transferring the call to is busy. Try again later.");
    case TransferToSelf:
        info.insert(Title, QStringLiteral("Transfer Not Allowed"));
        info.insert(Text, text.isEmpty() ? QStringLiteral("You cannot transfer a call to yourself.") : text);
        info.insert(CancelButton, QStringLiteral("OK"));
        info.insert(Icon, QStringLiteral("qrc:/korvel/images/Other/alert-icon.png"));
        return info;
    case ParkedCallAllLinesBusy:
        info.insert(Title, QStringLiteral("Cannot Pick Up Parked Call"));
        info.insert(Text, text.isEmpty()
                                  ? QStringLiteral("All of your lines are in use. End a call to pick up the parked call.")
                                  : text);
        info.insert(CancelButton, QStringLiteral("OK"));
        info.insert(Icon, QStringLiteral("qrc:/korvel/images/Other/alert-icon.png"));
        return info;
    case NoConnectivity:
        return notice("No Connectivity", "The application cannot reach the network. Check your connection; it "
                                         "reconnects by itself.");
    case ChatUnavailable:
        return notice("Chat Unavailable", "Messaging cannot reach its server right now. Try again later.");
    case CallsUnavailable:
        return notice("Calls Unavailable", "Calling cannot reach its server right now. Try again later.");
    case VoicemailUnavailable:
        return notice("Voicemail Unavailable", "The voicemail server cannot be reached. Try again later.");
    case VoicemailServiceDisabled:
        return notice("Voicemail Service Disabled", "Voicemail is disabled for this account. Contact your "
                                                    "service provider.");
    case VoicemailNewSubscriber:
        return notice("Set Up Your Mailbox", "Dial into voicemail to set up your mailbox.");
    // The one case besides the deletions that offers a choice, so it sets both buttons:
    // ConfirmButton "Upgrade" and CancelButton "Later".
    case AppUpgrade:
        info.insert(Title, QStringLiteral("Upgrade Required"));
        info.insert(Text, text.isEmpty() ? QStringLiteral("A newer version is required to continue using messaging.")
                                         : text);
        info.insert(ConfirmButton, QStringLiteral("Upgrade"));
        info.insert(CancelButton, QStringLiteral("Later"));
        info.insert(Icon, QStringLiteral("qrc:/korvel/images/Other/alert-icon.png"));
        return info;
    case DeleteContact:
        return deletion("Delete contact?", "This contact will be deleted from your contact list.");
    case DuplicateVcardContact:
        return notice("Contact Not Merged", "This contact card holds nothing that the contact does not have.");
    // Here text is not a replacement message but the contact's name put into the sentence: "Ann
    // Lee" gives "Ann Lee already has this IM address."
    case ContactAlreadyExists:
        info.insert(Title, QStringLiteral("Contact Already Exists"));
        info.insert(Text, QStringLiteral("%1 already has this IM address.").arg(text));
        info.insert(CancelButton, QStringLiteral("OK"));
        info.insert(Icon, QStringLiteral("qrc:/korvel/images/Other/alert-icon.png"));
        return info;
    // The caller's text is ignored here, and the icon is the info one instead of the alert.
    case ContactSaved:
        info.insert(Title, QStringLiteral("Contact Saved"));
        info.insert(Text, QStringLiteral("The contact was saved to your contact list."));
        info.insert(CancelButton, QStringLiteral("OK"));
        info.insert(Icon, QStringLiteral("qrc:/korvel/images/Other/info-icon.png"));
        return info;
    case DeleteCallLog:
        return deletion("Delete call entry?", "This call entry will be deleted.");
    case DeleteChat:
        return deletion("Delete conversation?", "This conversation will be deleted.");
    case DeleteVoicemail:
        return deletion("Delete voicemail?", "This voicemail will be deleted.");
    // Tags without a case, such as FileTransferError (0) or ConfirmEmergencyAddress (25), leave
    // the switch with info still empty.
    default:
        break;
    }
    // The result holds just Text and CancelButton, with no title or icon, and an empty text stays
    // empty because there is no default to fall back on.
    info.insert(Text, text);
    info.insert(CancelButton, QStringLiteral("OK"));
    return info;
}

} // namespace KrwDialog
} // namespace Ulm
