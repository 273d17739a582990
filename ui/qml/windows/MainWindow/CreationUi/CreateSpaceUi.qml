import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../KorvelControls/"

// A new space: its name, the contacts to invite and the first message.
Item {
    id: page
    objectName: "createSpaceUi"

    readonly property var uiData: typeof creationUiData !== "undefined" ? creationUiData : null

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8

        Label {
            objectName: "creationSpaceName"
            text: page.uiData && page.uiData.spaceName.length > 0 ? page.uiData.spaceName : qsTr("New Space")
            font.bold: true
            elide: Text.ElideRight
            Layout.fillWidth: true
        }

        ContactPicker {
            id: picker
            uiData: page.uiData
            Layout.fillWidth: true
        }

        Item { Layout.fillHeight: true }

        CreationError {
            uiData: page.uiData
            Layout.fillWidth: true
        }

        RowLayout {
            Layout.fillWidth: true
            TextArea {
                id: message
                objectName: "creationMessageInput"
                TextFieldContext {}
                Layout.fillWidth: true
                placeholderText: qsTr("Type a message")
                wrapMode: TextEdit.Wrap
                onTextChanged: if (page.uiData) page.uiData.hasInputData = text.length > 0 || picker.chosenCount > 0
            }
            Button {
                objectName: "creationSendButton"
                text: qsTr("Send")
                enabled: message.text.trim().length > 0 && picker.chosenCount > 0
                onClicked: page.uiData.startChatAndCloseUi(message.text)
            }
        }
    }
}
