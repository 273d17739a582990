#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>

namespace Ulm {
namespace KrwDialog {

// The texts of a carrier dialog, by their place in the dialog.
enum DialogKey { Title = 0, Text = 1, ConfirmButton = 2, CancelButton = 3, Icon = 4 };
// Names of the carrier dialogs the program raises (error notices use their code as tag).
enum DialogTag {
    FileTransferError = 0,
    AllLinesBusy = 1,
    TransferToSelf = 2,
    DeleteContact = 3,
    NoConnectivity = 5,
    ChatUnavailable = 6,
    CallsUnavailable = 7,
    VoicemailUnavailable = 11,
    VoicemailServiceDisabled = 12,
    VoicemailNewSubscriber = 13,
    DeleteCallLog = 8,
    DeleteChat = 9,
    DeleteVoicemail = 10,
    VideoStartFailed = 14,
    TransferFailed = 15,
    EmergencyCall = 16,
    TransferTargetBusy = 21,
    ParkedCallAllLinesBusy = 22,
    ConfirmEmergencyAddress = 25,
    AppUpgrade = 26,
    // The contact card's: a vCard that is already the contact, an IM address another contact
    // has, a contact saved.
    DuplicateVcardContact = 18,
    ContactAlreadyExists = 19,
    ContactSaved = 20,
};
// The answer a dialog's receiver gets: only confirmations are passed on.
enum DialogAction { NoAction = 0, Confirmed = 3 };

// The carrier's dialog for a tag (1: all lines busy; 2: transfer to oneself; 8, 9, 10: deleting a
// history entry; 14: video could not start; 15: a transfer failed; 16: an emergency call; 21: the
// transfer target is busy; 22: parked call, all lines busy), with the text given; the other texts
// are the carrier's own. An unknown tag gives the text alone with an OK button.
QMap<DialogKey, QString> getKrwDialogInfo(int tag, const QString& text);

} // namespace KrwDialog
} // namespace Ulm

Q_DECLARE_METATYPE(Ulm::KrwDialog::DialogKey)
Q_DECLARE_METATYPE(Ulm::KrwDialog::DialogTag)
Q_DECLARE_METATYPE(Ulm::KrwDialog::DialogAction)
