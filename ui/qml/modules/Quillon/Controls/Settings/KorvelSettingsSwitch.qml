import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"

// A switch row of the carrier set: the description on the left, the switch on the right.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    readonly property alias toggle: toggle
    // Anonymous call rejection needs the calling service itself.
    readonly property bool sipBound: settingsTextId === 58

    enabled: !!settingsItem && (sipBound ? (!!mainWindow && mainWindow.isSipSessionConnected === true)
                                         : settingsItem.enabled)
    implicitWidth: 300
    implicitHeight: Math.max(40, label.implicitHeight + 8)

    Text {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.right: toggle.left
        anchors.verticalCenter: parent.verticalCenter
        text: control.settingsItem ? control.settingsItem.description : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: control.enabled ? KorvelSingleton.colorKorvelBlack : KorvelSingleton.colorKorvelGray
    }
    Switch {
        id: toggle
        objectName: "settingsSwitch"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        focus: true
        visible: !(control.settingsItem && control.settingsItem.switchHidden)
        checked: control.settingsItem ? control.settingsItem.on : false
        onToggled: {
            control.settingsItem.on = checked
            checked = Qt.binding(function() { return control.settingsItem ? control.settingsItem.on : false })
        }
    }
    Connections {
        target: control.settingsItem
        function onActivated() { toggle.forceActiveFocus() }
    }
}
