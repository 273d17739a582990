import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import "../../../../windows/KorvelControls/"

// A label whose text can be selected and copied: while focused it is the window's text-field
// context (the Edit commands act on it), and a right click offers Copy (while text is selected)
// and Select All, carried out by the window's text-field handler (by the label itself in a window
// without one).
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    readonly property alias edit: edit
    readonly property alias contextMenu: contextMenu
    readonly property var handler: Window.window && Window.window.textFieldActionsHandler
                                   ? Window.window.textFieldActionsHandler : null
    function handled() { return handler !== null && handler.checkContext(edit) }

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
            // The label stays the handler's context while its menu is open.
            onTriggered: control.handled() ? control.handler.copy() : edit.copy()
        }
        MenuSeparator {}
        MenuItem {
            objectName: "selectableLabelSelectAll"
            text: qsTr("Select All")
            onTriggered: control.handled() ? control.handler.selectAll() : edit.selectAll()
        }
    }
}
