import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"

// A switch row of the generic set; a tooltip mark follows the item's tooltip text.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    readonly property alias toggle: toggle

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 300
    implicitHeight: Math.max(32, toggle.implicitHeight)

    Switch {
        id: toggle
        objectName: "settingsSwitch"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        focus: true
        text: control.settingsItem ? control.settingsItem.description : ""
        checked: control.settingsItem ? control.settingsItem.on : false
        onToggled: {
            control.settingsItem.on = checked
            checked = Qt.binding(function() { return control.settingsItem ? control.settingsItem.on : false })
        }
    }
    Image {
        anchors.left: toggle.right
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 14
        height: 14
        visible: !!control.settingsItem && control.settingsItem.tooltipText !== ""
        source: KorvelSingleton.imagePath("Settings", "info")
        ToolTip.visible: tipArea.containsMouse
        ToolTip.text: control.settingsItem ? control.settingsItem.tooltipText : ""
        MouseArea { id: tipArea; anchors.fill: parent; hoverEnabled: true }
    }
    Connections {
        target: control.settingsItem
        function onActivated() { toggle.forceActiveFocus() }
    }
}
