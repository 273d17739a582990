import QtQuick 2.15
import QtQuick.Controls 2.15

// The tooltip of an item that the pointer rests on. Made by KorvelSingleton.hoverToolTip when the
// item is first hovered, and shown while it stays hovered.
ToolTip {
    // The hover that shows the tooltip (a MouseArea's containsMouse).
    property bool hovered: false
    visible: hovered
}
