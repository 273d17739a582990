import QtQuick 2.15

// A link in the carrier's text.
Text {
    id: link
    signal buttonClicked()
    color: "#0067b8"
    font.pixelSize: 11
    font.underline: mouse.containsMouse
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: link.buttonClicked()
    }
}
