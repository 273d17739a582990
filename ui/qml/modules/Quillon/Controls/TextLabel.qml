import QtQuick 2.15

// A single line of user-interface text in the style's font.
Text {
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
