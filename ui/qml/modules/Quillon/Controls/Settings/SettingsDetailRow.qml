import QtQuick 2.15
import QtQuick.Controls 2.15
import "SettingsControls.js" as SettingsControls

// A row for a service detail (a location, a ring number, an account): a check box with the item's
// description that follows its on state both ways, the item's value beside it, marked while the
// item is active, and the item's child items in a column below.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    // The controls of the child rows.
    property var childTable: SettingsControls.generic
    property bool carrierChildren: false
    readonly property alias box: box
    readonly property alias valueLabel: valueLabel

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 300
    implicitHeight: row.height + (childColumn.visible ? childColumn.implicitHeight : 0)

    Row {
        id: row
        width: parent.width
        spacing: 8
        CheckBox {
            id: box
            objectName: "settingsDetailCheckBox"
            width: parent.width / 2
            focus: true
            text: control.settingsItem ? control.settingsItem.description : ""
            checked: control.settingsItem ? control.settingsItem.on : false
            onToggled: {
                control.settingsItem.on = checked
                checked = Qt.binding(function() { return control.settingsItem ? control.settingsItem.on : false })
            }
        }
        Text {
            id: valueLabel
            objectName: "settingsDetailValue"
            anchors.verticalCenter: box.verticalCenter
            width: parent.width / 2 - row.spacing
            text: control.settingsItem ? control.settingsItem.value : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.bold: !!control.settingsItem && control.settingsItem.active
        }
    }
    ItemColumn {
        id: childColumn
        y: row.height
        width: parent.width
        owner: control.settingsItem
        table: control.childTable
        carrier: control.carrierChildren
        visible: rowCount > 0
    }
    Connections {
        target: control.settingsItem
        function onActivated() { box.forceActiveFocus() }
    }
}
