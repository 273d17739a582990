import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import "../../KorvelControls/"

// A new contact group: its name and its members.
Item {
    id: page
    objectName: "createGroupUi"

    readonly property var uiData: typeof creationUiData !== "undefined" ? creationUiData : null

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 8

        TextField {
            id: name
            objectName: "creationGroupName"
            TextFieldContext {}
            Layout.fillWidth: true
            placeholderText: qsTr("Group name")
            maximumLength: page.uiData ? page.uiData.maxGroupNameLength : 256
            onTextChanged: if (page.uiData) page.uiData.hasInputData = text.length > 0 || picker.chosenCount > 0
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

        Button {
            objectName: "creationCreateGroupButton"
            Layout.alignment: Qt.AlignRight
            text: qsTr("Create Group")
            enabled: name.text.trim().length > 0
            onClicked: page.uiData.createGroupAndCloseUi(name.text)
        }
    }
}
