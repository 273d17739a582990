import QtQuick 2.15
import "SettingsControls.js" as SettingsControls

// A switch and, under it, its child items, shown while the switch is on (or always when the item
// says so); the whole row is half transparent while the item waits for the server.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property bool carrier: true
    readonly property alias switchControl: switchLoader.item
    readonly property bool columnShown: !!settingsItem && (settingsItem.on || settingsItem.showColumnContentAlways)

    implicitWidth: 300
    implicitHeight: switchLoader.height + childColumn.implicitHeight
    opacity: settingsItem && settingsItem.waiting ? 0.5 : 1

    Loader {
        id: switchLoader
        width: parent.width
        focus: true
        Component.onCompleted: setSource(control.carrier ? "KorvelSettingsSwitch.qml" : "SettingsSwitch.qml",
                                         { "settingsItem": control.settingsItem })
    }
    ItemColumn {
        id: childColumn
        y: switchLoader.height
        width: parent.width
        showRows: control.columnShown
        owner: control.settingsItem
        table: control.carrier ? SettingsControls.carrier : SettingsControls.generic
        carrier: control.carrier
    }
}
