import QtQuick 2.15

// A busy spinner.
Item {
    id: spinner
    property bool running: visible
    property int size: 16
    property color color: "white"
    width: size
    height: size

    Rectangle {
        id: ring
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: Math.max(2, spinner.size / 8)
        border.color: Qt.rgba(spinner.color.r, spinner.color.g, spinner.color.b, 0.3)
        Rectangle {
            width: ring.border.width * 1.6
            height: width
            radius: width / 2
            color: spinner.color
            x: ring.width / 2 - width / 2
            y: -width / 4
        }
        RotationAnimation on rotation {
            running: spinner.running
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
        }
    }
}
