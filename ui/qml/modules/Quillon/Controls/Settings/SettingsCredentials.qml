import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"

// A credentials row: a user name and a password. A value is stored only when its field's editing
// finishes, so typing never changes the stored pair; a user name committed empty clears the
// password with it. Read-only rows show the user name alone.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    readonly property alias usernameField: usernameField
    readonly property alias passwordField: passwordField

    enabled: !!settingsItem && settingsItem.enabled
    opacity: enabled ? 1.0 : 0.5
    implicitWidth: 300
    implicitHeight: column.implicitHeight + 8

    function commitUsername() {
        if (!control.settingsItem || control.settingsItem.username === usernameField.text)
            return
        var name = usernameField.text
        control.settingsItem.username = name
        // Both empty: the stored pair is removed.
        if (name === "") {
            passwordField.text = ""
            control.settingsItem.password = ""
        }
    }
    function commitPassword() {
        if (control.settingsItem && control.settingsItem.password !== passwordField.text)
            control.settingsItem.password = passwordField.text
    }

    Column {
        id: column
        width: parent.width
        spacing: 6
        Text {
            objectName: "credentialsDescription"
            width: parent.width
            text: control.settingsItem ? control.settingsItem.description : ""
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: KorvelSingleton.colorKorvelGray
        }
        TextField {
            id: usernameField
            objectName: "credentialsUsername"
            TextFieldContext {}
            width: parent.width
            focus: true
            placeholderText: qsTr("Username")
            text: control.settingsItem ? control.settingsItem.username : ""
            readOnly: !!control.settingsItem && control.settingsItem.readOnly
            Accessible.role: readOnly ? Accessible.StaticText : Accessible.EditableText
            onEditingFinished: control.commitUsername()
        }
        TextField {
            id: passwordField
            objectName: "credentialsPassword"
            TextFieldContext {}
            width: parent.width
            visible: !usernameField.readOnly
            enabled: usernameField.text !== ""
            placeholderText: qsTr("Password")
            echoMode: TextInput.Password
            text: control.settingsItem ? control.settingsItem.password : ""
            onEditingFinished: control.commitPassword()
        }
    }
    Connections {
        target: control.settingsItem
        function onActivated() { usernameField.forceActiveFocus() }
    }
}
