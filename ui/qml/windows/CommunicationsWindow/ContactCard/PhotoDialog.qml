import QtQuick 2.15
import QtQuick.Dialogs 1.3

// Picks the picture of a contact.
FileDialog {
    id: dialog
    signal photoChosen(url url)
    signal closed()
    title: qsTr("Choose a photo")
    selectExisting: true
    selectMultiple: false
    nameFilters: ["*.png *.jpg *.gif *.jpeg"]
    folder: shortcuts.pictures
    onAccepted: {
        photoChosen(fileUrl)
        closed()
    }
    onRejected: closed()
}
