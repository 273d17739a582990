import QtQuick 2.15
import QtQuick.Controls 2.15

// A button row: the description as its text; a click tells the item.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: button.implicitWidth
    implicitHeight: button.implicitHeight + 8

    Button {
        id: button
        objectName: "settingsButton"
        anchors.verticalCenter: parent.verticalCenter
        focus: true
        text: control.settingsItem ? control.settingsItem.description : ""
        onClicked: control.settingsItem.clicked()
    }
    Connections {
        target: control.settingsItem
        function onActivated() { button.forceActiveFocus() }
    }
}
