import QtQuick 2.15
import QtQuick.Controls 2.15

// A level meter row: shows the item's level (0 to 100).
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1

    implicitWidth: 300
    implicitHeight: label.height + bar.implicitHeight + 8

    Text {
        id: label
        width: parent.width
        height: text !== "" ? implicitHeight + 4 : 0
        text: control.settingsItem ? control.settingsItem.description : ""
        textFormat: Text.PlainText
    }
    ProgressBar {
        id: bar
        y: label.height
        width: parent.width
        from: 0
        to: 100
        value: control.settingsItem ? control.settingsItem.level : 0
    }
}
