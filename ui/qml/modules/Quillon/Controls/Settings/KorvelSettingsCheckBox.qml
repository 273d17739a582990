import QtQuick 2.15
import QtQuick.Controls 2.15

// A check box row: checked follows the item's on state both ways.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    readonly property alias box: box

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 300
    implicitHeight: box.implicitHeight

    CheckBox {
        id: box
        objectName: "settingsCheckBox"
        width: parent.width
        focus: true
        text: control.settingsItem ? control.settingsItem.description : ""
        checked: control.settingsItem ? control.settingsItem.on : false
        onToggled: {
            control.settingsItem.on = checked
            checked = Qt.binding(function() { return control.settingsItem ? control.settingsItem.on : false })
        }
    }
    Connections {
        target: control.settingsItem
        function onActivated() { box.forceActiveFocus() }
    }
}
