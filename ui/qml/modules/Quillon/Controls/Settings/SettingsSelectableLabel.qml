import QtQuick 2.15
import "../../../../windows/KorvelControls/"

// A label whose text can be selected and copied.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1

    implicitWidth: 300
    implicitHeight: edit.implicitHeight + 8

    TextEdit {
        id: edit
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
}
