import QtQuick 2.15

// A label row: the item's description (centred for the hub description).
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 300
    implicitHeight: label.implicitHeight + 8

    Text {
        id: label
        width: parent.width
        anchors.verticalCenter: parent.verticalCenter
        horizontalAlignment: control.settingsTextId === 112 ? Text.AlignHCenter : Text.AlignLeft
        text: control.settingsItem ? control.settingsItem.description : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
    }
}
