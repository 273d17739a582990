import QtQuick 2.15
import QtQuick.Dialogs 1.3
import "../../../../windows/KorvelControls/"

// The folder that downloaded chat attachments go to, chosen with a folder dialog.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    readonly property alias locationLabel: locationLabel
    readonly property alias chooseButton: chooseButton

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 400
    implicitHeight: column.implicitHeight + 12

    // The dialog's answer: the main window keeps the folder when it is a writable local one.
    function folderChosen(url) {
        if (control.mainWindow)
            control.mainWindow.saveAttachmentDownloadLocation(String(url))
    }

    Column {
        id: column
        width: parent.width
        spacing: 6
        Item {
            width: parent.width
            height: 28
            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Select download location")
                textFormat: Text.PlainText
                font.pixelSize: 12
            }
            KorvelButton {
                id: chooseButton
                objectName: "chooseDownloadLocation"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                buttonText: qsTr("Choose")
                onClicked: folderDialog.open()
            }
        }
        Text {
            id: locationLabel
            objectName: "downloadLocation"
            width: parent.width
            elide: Text.ElideMiddle
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: KorvelSingleton.colorKorvelGray
            text: control.mainWindow ? control.mainWindow.attachmentDownloadLocation : ""
        }
        Rectangle { width: parent.width; height: 1; color: KorvelSingleton.colorKorvelLightGray }
    }
    FileDialog {
        id: folderDialog
        selectFolder: true
        selectMultiple: false
        folder: control.mainWindow && control.mainWindow.attachmentDownloadLocation !== ""
                ? "file://" + control.mainWindow.attachmentDownloadLocation : shortcuts.home
        onAccepted: control.folderChosen(folderDialog.fileUrl)
    }
}
