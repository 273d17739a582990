import QtQuick 2.15
import QtQuick.Controls 2.15
import Quillon 2.0
import "../../../../windows/KorvelControls/"

// The proxy row: no proxy, the system's or a proxy given here (server and port of plain and of
// secure requests). The fields can be edited only for a proxy given here; each stores its value
// when editing finishes. The change takes effect at the next start, as the description says.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    readonly property alias noProxyButton: noProxyButton
    readonly property alias systemProxyButton: systemProxyButton
    readonly property alias clientProxyButton: clientProxyButton
    readonly property alias serverField: serverField
    readonly property alias portField: portField
    readonly property alias secureServerField: secureServerField
    readonly property alias securePortField: securePortField
    readonly property bool fieldsEnabled: clientProxyButton.checked

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 400
    implicitHeight: column.implicitHeight + 8

    // Return or Enter on an unchecked mode checks it and stores it, as a click does.
    function activateOnKey(button, property, event) {
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !button.checked) {
            button.checked = true
            control.settingsItem[property] = true
            event.accepted = true
        }
    }

    Column {
        id: column
        width: parent.width
        spacing: 6

        Text {
            objectName: "proxyDescription"
            width: parent.width
            text: control.settingsItem ? control.settingsItem.description : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            color: KorvelSingleton.colorKorvelGray
        }
        ButtonGroup { id: modes }
        RadioButton {
            id: noProxyButton
            objectName: "noProxyButton"
            focus: true
            text: qsTr("No proxy")
            ButtonGroup.group: modes
            checked: !!control.settingsItem && control.settingsItem.noProxy
            onToggled: if (checked) control.settingsItem.noProxy = true
            Keys.onPressed: control.activateOnKey(noProxyButton, "noProxy", event)
        }
        RadioButton {
            id: systemProxyButton
            objectName: "systemProxyButton"
            text: qsTr("Use system proxy")
            ButtonGroup.group: modes
            checked: !!control.settingsItem && control.settingsItem.systemProxy
            onToggled: if (checked) control.settingsItem.systemProxy = true
            Keys.onPressed: control.activateOnKey(systemProxyButton, "systemProxy", event)
        }
        RadioButton {
            id: clientProxyButton
            objectName: "clientProxyButton"
            text: qsTr("Use client proxy")
            ButtonGroup.group: modes
            checked: !!control.settingsItem && control.settingsItem.clientProxy
            onToggled: if (checked) control.settingsItem.clientProxy = true
            // A click on the checked button goes on to the server field.
            onClicked: if (checked) serverField.forceActiveFocus()
            Keys.onPressed: control.activateOnKey(clientProxyButton, "clientProxy", event)
        }
        Row {
            width: parent.width
            spacing: 8
            TextField {
                id: serverField
                objectName: "proxyServerField"
                TextFieldContext {}
                width: parent.width * 3 / 4 - parent.spacing
                enabled: control.fieldsEnabled
                placeholderText: qsTr("Web Proxy Server")
                text: control.settingsItem ? control.settingsItem.server : ""
                maximumLength: QmlHelper.getURLMaxLength()
                validator: SpaceRemoverRegExpValidator {
                    regExp: control.settingsItem ? control.settingsItem.validatorRegExp : /.*/
                }
                onEditingFinished: if (control.settingsItem.server !== text) control.settingsItem.server = text
            }
            TextField {
                id: portField
                objectName: "proxyPortField"
                TextFieldContext {}
                width: parent.width / 4
                enabled: control.fieldsEnabled
                placeholderText: qsTr("Port")
                text: control.settingsItem ? control.settingsItem.port : ""
                validator: IntValidator { bottom: 0; top: QmlHelper.getPortMaxValue() }
                onEditingFinished: if (control.settingsItem.port !== text) control.settingsItem.port = text
            }
        }
        Row {
            width: parent.width
            spacing: 8
            TextField {
                id: secureServerField
                objectName: "secureProxyServerField"
                TextFieldContext {}
                width: parent.width * 3 / 4 - parent.spacing
                enabled: control.fieldsEnabled
                placeholderText: qsTr("Secure Web Proxy Server")
                text: control.settingsItem ? control.settingsItem.secureServer : ""
                maximumLength: QmlHelper.getURLMaxLength()
                validator: SpaceRemoverRegExpValidator {
                    regExp: control.settingsItem ? control.settingsItem.validatorRegExp : /.*/
                }
                onEditingFinished: {
                    if (control.settingsItem.secureServer !== text)
                        control.settingsItem.secureServer = text
                }
            }
            TextField {
                id: securePortField
                objectName: "secureProxyPortField"
                TextFieldContext {}
                width: parent.width / 4
                enabled: control.fieldsEnabled
                placeholderText: qsTr("Port")
                text: control.settingsItem ? control.settingsItem.securePort : ""
                validator: IntValidator { bottom: 0; top: QmlHelper.getPortMaxValue() }
                onEditingFinished: {
                    if (control.settingsItem.securePort !== text)
                        control.settingsItem.securePort = text
                }
            }
        }
    }
    Connections {
        target: control.settingsItem
        function onActivated() { noProxyButton.forceActiveFocus() }
    }
}
