import QtQuick 2.15
import QtQuick.Controls 2.15
import Quillon 2.0
import "../../../../windows/KorvelControls/"

// A text field row: the value as text, the description as placeholder; finishing an edit sets the
// value. Phone-number fields are limited to the shared phone-number length.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    readonly property alias field: field
    readonly property bool phoneNumber: !!settingsItem && settingsItem.type === 10
    property bool password: false

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 300
    implicitHeight: field.implicitHeight + 8

    TextField {
        id: field
        objectName: "settingsTextField"
        TextFieldContext {}
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        focus: true
        text: control.settingsItem ? control.settingsItem.value : ""
        placeholderText: control.settingsItem ? control.settingsItem.description : ""
        readOnly: !!control.settingsItem && control.settingsItem.readOnly
        echoMode: control.password ? TextInput.Password : TextInput.Normal
        validator: RegExpValidator { regExp: control.settingsItem ? control.settingsItem.validatorRegExp : /.*/ }
        maximumLength: control.phoneNumber ? QmlHelper.getPhoneNumberMaxLength() : 32767
        onEditingFinished: {
            if (control.settingsItem && control.settingsItem.value !== text)
                control.settingsItem.value = text
        }
        onTextEdited: if (control.password) control.settingsItem.editedText = text
    }
    Connections {
        target: control.settingsItem
        function onActivated() { field.forceActiveFocus() }
    }
}
