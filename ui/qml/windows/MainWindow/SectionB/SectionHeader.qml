import QtQuick 2.15

// The header of a section of the contact list: its title and whether it is folded.
Rectangle {
    property string title: ""
    property bool collapsed: false
    signal toggled()
    width: parent ? parent.width : 0
    height: visible ? 28 : 0
    color: "#f8f8f8"
    Text {
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        text: (parent.collapsed ? "\u25B8 " : "\u25BE ") + parent.title
        font.pixelSize: 12
        font.bold: true
    }
    MouseArea {
        anchors.fill: parent
        onClicked: parent.toggled()
    }
}
