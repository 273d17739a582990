import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15

// A room invitation: the contacts to invite; Send gives each of them the room's link in a chat
// message. The tab closes once all were reached, else it says who was not.
Item {
    id: page
    objectName: "createVorraInvitationUi"

    readonly property var uiData: typeof creationUiData !== "undefined" ? creationUiData : null

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8

        ContactPicker {
            id: picker
            uiData: page.uiData
            Layout.fillWidth: true
            onChosenCountChanged: if (page.uiData) page.uiData.hasInputData = chosenCount > 0
        }

        Item { Layout.fillHeight: true }

        CreationError {
            uiData: page.uiData
            Layout.fillWidth: true
        }

        Button {
            objectName: "creationSendInvitationButton"
            Layout.alignment: Qt.AlignRight
            text: qsTr("Send Invitation")
            enabled: picker.chosenCount > 0
            onClicked: page.uiData.sendVorraInviteAndCloseUi()
        }
    }
}
