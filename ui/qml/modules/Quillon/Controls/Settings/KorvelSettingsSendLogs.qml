import QtQuick 2.15
import "../../../../windows/KorvelControls/"

// Feedback by e-mail, and a link to the folder of the log files.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    readonly property alias sendButton: sendButton
    readonly property alias logLink: logLink

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 400
    implicitHeight: column.implicitHeight + 12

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
                text: qsTr("Send feedback via email")
                textFormat: Text.PlainText
                font.pixelSize: 12
            }
            KorvelButton {
                id: sendButton
                objectName: "sendLogsButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                buttonText: qsTr("Send email")
                onClicked: control.mainWindow.sendLogsViaEmail()
            }
        }
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: KorvelSingleton.colorKorvelGray
            text: qsTr("Send feedback to Korvel using your default email application")
        }
        Text {
            id: logLink
            objectName: "logFolderLink"
            width: parent.width
            textFormat: Text.RichText
            font.pixelSize: 11
            text: "<a href=\"logs\">" + qsTr("Click here") + "</a>" + qsTr(" to access your log file")
            // The link's own target is not used: the main window opens the folder.
            onLinkActivated: control.mainWindow.openLogFolder()
        }
        Rectangle { width: parent.width; height: 1; color: KorvelSingleton.colorKorvelLightGray }
    }
}
