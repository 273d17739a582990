import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../KorvelControls/"

// A new message: choose the contacts, read what was said with them, type the first message.
Item {
    id: page
    objectName: "createChatUi"

    readonly property var uiData: typeof creationUiData !== "undefined" ? creationUiData : null

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8

        ContactPicker {
            id: picker
            uiData: page.uiData
            Layout.fillWidth: true
        }

        ListView {
            objectName: "creationChatRows"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: page.uiData ? page.uiData.messageModel : null
            delegate: Label {
                width: ListView.view.width
                text: model.display !== undefined ? model.display : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
        }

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
