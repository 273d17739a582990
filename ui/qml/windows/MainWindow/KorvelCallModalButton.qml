import QtQuick 2.15

// A button of the calling window: a label (or a round coloured face) with a tooltip text that
// tests and accessibility read.
Rectangle {
    id: button
    property string text: ""
    property string tooltip: ""
    property color faceColor: "#3c3c3c"
    property color textColor: "white"
    property bool checked: false
    signal clicked()

    width: 64
    height: 28
    radius: 4
    color: !enabled ? "#9e9e9e" : (mouse.pressed || checked ? Qt.darker(faceColor, 1.4) : faceColor)
    opacity: enabled ? 1 : 0.6
    Accessible.role: Accessible.Button
    Accessible.name: tooltip !== "" ? tooltip : text

    Text {
        anchors.fill: parent
        anchors.margins: 2
        text: button.text
        textFormat: Text.StyledText
        color: button.textColor
        font.pixelSize: 11
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        elide: Text.ElideRight
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: button.enabled
        onClicked: button.clicked()
    }
}
