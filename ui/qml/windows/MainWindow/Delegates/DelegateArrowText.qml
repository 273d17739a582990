import QtQuick 2.15

// A text split at a marker with an arrow between the parts (a diverted call: "from ➝ to").
Row {
    id: arrowText
    property string text: ""
    property string marker: "->"
    property int pixelSize: 12
    property color color: "#222222"
    property url arrowSource: "../../../korvel/images/Other/arrow-left.png"
    readonly property int split: text.indexOf(marker)
    readonly property int arrowSize: pixelSize > 12 ? 16 : 14
    spacing: 4

    Text {
        objectName: "arrowTextBefore"
        text: arrowText.split < 0 ? arrowText.text : arrowText.text.substring(0, arrowText.split)
        font.pixelSize: arrowText.pixelSize
        color: arrowText.color
    }
    Image {
        objectName: "arrowTextArrow"
        visible: arrowText.split >= 0
        source: arrowText.arrowSource
        width: arrowText.arrowSize
        height: arrowText.arrowSize
        rotation: 180
    }
    Text {
        objectName: "arrowTextAfter"
        visible: arrowText.split >= 0
        text: arrowText.split < 0 ? "" : arrowText.text.substring(arrowText.split + arrowText.marker.length)
        font.pixelSize: arrowText.pixelSize
        color: arrowText.color
    }
}
