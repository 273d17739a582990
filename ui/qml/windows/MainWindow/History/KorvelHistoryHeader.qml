import QtQuick 2.15

// The bar above one day's rows; its button hides or shows them.
Rectangle {
    id: header
    property alias text: label.text
    property bool collapsed: false
    signal toggle()
    color: "black"
    clip: true
    Text {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        anchors.right: collapseButton.left
        anchors.rightMargin: 8
        elide: Text.ElideRight
        color: "white"
        textFormat: Text.PlainText
    }
    Text {
        id: collapseButton
        objectName: "collapseButton"
        anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
        color: "white"
        text: header.collapsed ? "+" : "\u2212"
        MouseArea { anchors.fill: parent; anchors.margins: -6; onClicked: header.toggle() }
    }
}
