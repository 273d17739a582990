import QtQuick 2.15
import "CallModalRules.js" as Rules

// Twelve keys in three columns. A press gives the key's character; a long press (after which the
// release gives nothing) gives longPressed instead. Where voicemail is suppressed the "1" key
// has no sub-label and its long press does nothing.
Grid {
    id: keypad
    property bool suppressVoicemail: false
    // The touch threshold of a long press.
    property int longPressInterval: 1000
    signal keyPressed(string key)
    signal longPressed(string key)

    columns: 3
    spacing: 6

    Repeater {
        model: Rules.keys
        delegate: Rectangle {
            objectName: "keypadKey" + (modelData[0] === "*" ? "Star" : modelData[0] === "#" ? "Hash" : modelData[0])
            width: 60
            height: 38
            radius: 19
            color: keyMouse.pressed ? "#d0d0d0" : "#efefef"
            property string key: modelData[0]
            Column {
                anchors.centerIn: parent
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: modelData[0]
                    font.pixelSize: 16
                }
                Text {
                    objectName: "keypadSubLabel"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: modelData[0] === "1" && keypad.suppressVoicemail ? "" : modelData[1]
                    font.pixelSize: 8
                    color: "#6b6b6b"
                }
            }
            MouseArea {
                id: keyMouse
                anchors.fill: parent
                pressAndHoldInterval: keypad.longPressInterval
                property bool held: false
                onPressed: held = false
                onPressAndHold: {
                    held = true
                    keypad.longPressed(parent.key)
                }
                onReleased: {
                    if (!held && containsMouse)
                        keypad.keyPressed(parent.key)
                }
            }
        }
    }
}
