import QtQuick 2.15

// The carrier's button: white bold text on black, rounded.
Rectangle {
    id: button
    property string buttonText: ""
    property string tooltip: ""
    property bool spinning: false
    property url iconSource: ""
    signal clicked()

    width: 155
    height: 23
    radius: 11
    color: enabled ? (mouse.pressed ? "#333333" : "#000000") : "#9e9e9e"

    Row {
        anchors.centerIn: parent
        spacing: 4
        Image {
            source: button.iconSource
            visible: button.iconSource != ""
            width: 18
            height: 18
        }
        Text {
            text: button.buttonText
            color: "white"
            font.bold: true
            font.pixelSize: 12
        }
    }
    TesselSpinner {
        anchors.centerIn: parent
        size: 15
        visible: button.spinning
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: button.enabled
        hoverEnabled: true
        onClicked: button.clicked()
    }
}
