import QtQuick 2.15
import "SettingsControls.js" as SettingsControls

// The child items of a side-by-side row laid out in one row, each as wide as the row times its
// width ratio, less its share of the spacing.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var table: SettingsControls.carrierSideBySide
    property real spacing: 10
    readonly property var rows: settingsItem ? settingsItem.childItems : []

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 300
    implicitHeight: row.implicitHeight

    Row {
        id: row
        width: parent.width
        spacing: control.spacing
        Repeater {
            id: repeater
            model: control.table ? control.rows : []
            delegate: Loader {
                readonly property int itemType: modelData ? modelData.type : -1
                width: control.width * (modelData ? modelData.widthRatio : 1)
                       - control.spacing / Math.max(repeater.count, 1)
                Component.onCompleted: {
                    console.log("type: " + itemType)
                    var file = SettingsControls.controlFile(control.table, itemType)
                    if (file === "") {
                        console.log("no file for type: " + itemType)
                        return
                    }
                    setSource(file, { "settingsItem": modelData })
                }
            }
        }
    }
}
