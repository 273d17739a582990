import QtQuick 2.15
import "SettingsControls.js" as SettingsControls

// A drop-down and, under it, its child items.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1

    implicitWidth: 300
    implicitHeight: combo.height + childColumn.implicitHeight

    SettingsComboBox {
        id: combo
        width: parent.width
        focus: true
        settingsItem: control.settingsItem
    }
    ItemColumn {
        id: childColumn
        y: combo.height
        width: parent.width
        owner: control.settingsItem
        table: SettingsControls.generic
        carrier: false
    }
}
