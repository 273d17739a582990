import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"

// A label whose text can be selected and copied: while focused it is the window's text-field
// context (the Edit commands act on it), and a right click offers Copy (while text is selected)
// and Select All.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    readonly property alias edit: edit
    readonly property alias contextMenu: contextMenu

    implicitWidth: 300
    implicitHeight: edit.implicitHeight + 8

    TextEdit {
        id: edit
        objectName: "selectableLabelText"
        TextFieldContext {}
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        readOnly: true
        selectByMouse: true
        focus: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.Wrap
        text: control.settingsItem ? control.settingsItem.description : ""
        font.pixelSize: 12
    }
    MouseArea {
        anchors.fill: edit
        acceptedButtons: Qt.RightButton
        cursorShape: Qt.IBeamCursor
        onClicked: {
            edit.forceActiveFocus()
            contextMenu.popup()
        }
    }
    Menu {
        id: contextMenu
        objectName: "selectableLabelMenu"
        MenuItem {
            objectName: "selectableLabelCopy"
            text: qsTr("Copy")
            enabled: edit.selectedText !== ""
            // The menu holds the focus while it is open: the commands go to the label itself.
            onTriggered: edit.copy()
        }
        MenuSeparator {}
        MenuItem {
            objectName: "selectableLabelSelectAll"
            text: qsTr("Select All")
            onTriggered: edit.selectAll()
        }
    }
}
