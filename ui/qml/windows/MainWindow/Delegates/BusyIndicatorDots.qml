import QtQuick 2.15

// The dots of a group that is still searching.
Text {
    text: "\u2026"
    font.pixelSize: 14
}
