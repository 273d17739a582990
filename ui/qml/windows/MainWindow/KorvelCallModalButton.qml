import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls
import "../KorvelControls/"

// A button of the calling window: a label (or a round coloured face) with a tooltip text that
// tests and accessibility read. With a glyph (a branded picture of the call controls) it shows
// the glyph on a light face instead of the label, and the tooltip while the pointer rests on it.
Rectangle {
    id: button
    property string text: ""
    property string tooltip: ""
    property color faceColor: "#3c3c3c"
    property color textColor: "white"
    property bool checked: false
    // The branded picture, e.g. "windows/ActiveCommunications/hold_normal.png"; empty: the label.
    property string glyph: ""
    readonly property bool showsGlyph: glyph !== ""
    signal clicked()

    width: 64
    height: 28
    radius: 4
    color: showsGlyph ? (!enabled ? "#f4f4f4" : mouse.pressed ? "#c8c8c8" : checked ? "#d6e4f5"
                         : mouse.containsMouse ? "#e4e4e4" : "#efefef")
                      : !enabled ? "#9e9e9e" : (mouse.pressed || checked ? Qt.darker(faceColor, 1.4) : faceColor)
    border.width: showsGlyph ? 1 : 0
    border.color: checked ? "#7aa7dc" : "#d0d0d0"
    opacity: enabled ? 1 : (showsGlyph ? 0.45 : 0.6)
    Accessible.role: Accessible.Button
    Accessible.name: tooltip !== "" ? tooltip : text

    Text {
        anchors.fill: parent
        anchors.margins: 2
        visible: !button.showsGlyph
        text: button.text
        textFormat: Text.StyledText
        color: button.textColor
        font.pixelSize: 11
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        elide: Text.ElideRight
    }
    Image {
        objectName: "callButtonGlyph"
        anchors.centerIn: parent
        width: 18
        height: 18
        sourceSize: Qt.size(18, 18)
        visible: button.showsGlyph
        source: button.showsGlyph ? KorvelSingleton.brandedImage(button.glyph) : ""
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: button.enabled
        hoverEnabled: button.showsGlyph
        onClicked: button.clicked()
    }
    Controls.ToolTip {
        visible: button.showsGlyph && mouse.containsMouse && button.tooltip !== ""
        delay: 500
        text: button.tooltip
    }
}
