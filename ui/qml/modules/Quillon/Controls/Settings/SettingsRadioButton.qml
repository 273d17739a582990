import QtQuick 2.15
import QtQuick.Controls 2.15

// A radio button row: checked follows the item's on state; choosing it turns it on.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 300
    implicitHeight: button.implicitHeight

    RadioButton {
        id: button
        width: parent.width
        focus: true
        autoExclusive: false
        text: control.settingsItem ? control.settingsItem.description : ""
        checked: control.settingsItem ? control.settingsItem.on : false
        onToggled: {
            control.settingsItem.on = true
            checked = Qt.binding(function() { return control.settingsItem ? control.settingsItem.on : false })
        }
    }
    Connections {
        target: control.settingsItem
        function onActivated() { button.forceActiveFocus() }
    }
}
