import QtQuick 2.15

// A line of carrier text.
Text {
    color: "#222222"
    font.pixelSize: 13
    wrapMode: Text.WordWrap
}
