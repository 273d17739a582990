import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"

// A level meter row: the description at the left and, at the right, the item's level (0 to 100)
// drawn as bars 3 pixels wide with 2 pixels between them over a light grey track.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    readonly property alias bar: bar

    implicitWidth: 300
    implicitHeight: 32
    enabled: !!settingsItem && settingsItem.enabled
    opacity: enabled ? 1.0 : 0.3

    Text {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: text !== ""
        text: control.settingsItem ? control.settingsItem.description : ""
        textFormat: Text.PlainText
    }
    ProgressBar {
        id: bar
        objectName: "levelBar"
        anchors.right: parent.right
        anchors.rightMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        width: 105
        height: 8
        from: 0
        to: 100
        value: control.settingsItem ? control.settingsItem.level : 0
        background: Rectangle {
            implicitWidth: 105
            implicitHeight: 8
            color: "#d8dada"
        }
        contentItem: Item {
            implicitWidth: 105
            implicitHeight: 8
            Row {
                spacing: 2
                Repeater {
                    model: Math.floor((bar.visualPosition * bar.width + 2) / 5)
                    Rectangle {
                        width: 3
                        height: 8
                        color: KorvelSingleton.colorKorvelBlue
                    }
                }
            }
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: KorvelSingleton.colorKorvelLightGray
    }
}
