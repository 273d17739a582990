import QtQuick 2.15

// A link row: the description, underlined; a click (or Return) tells the item.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: link.implicitWidth
    implicitHeight: link.implicitHeight + 8
    activeFocusOnTab: true

    Text {
        id: link
        anchors.verticalCenter: parent.verticalCenter
        text: control.settingsItem ? control.settingsItem.description : ""
        textFormat: Text.PlainText
        font.pixelSize: control.settingsTextId === 85 ? 14 : 12
        font.underline: true
        color: "#0067b8"
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: control.settingsItem.clicked()
        }
    }
    Keys.onReturnPressed: control.settingsItem.clicked()
    Connections {
        target: control.settingsItem
        function onActivated() { control.forceActiveFocus() }
    }
}
