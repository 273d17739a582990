import QtQuick 2.15

// One emoticon of the picker.
Item {
    id: cell
    property string text: ""
    signal chosen()
    Text {
        anchors.centerIn: parent
        text: cell.text
        font.pixelSize: 16
    }
    MouseArea {
        anchors.fill: parent
        onClicked: cell.chosen()
    }
}
