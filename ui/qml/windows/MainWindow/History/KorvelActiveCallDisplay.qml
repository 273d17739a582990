import QtQuick 2.15

// One call under way, above the call history.
Rectangle {
    id: row
    property var session: null
    property bool held: session && session.onHold === true
    height: 64
    color: "#e8f5e9"
    Text {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        textFormat: Text.PlainText
        text: row.session && row.session.displayName !== undefined ? String(row.session.displayName) : ""
    }
    Text {
        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        text: row.held ? "On hold" : "Talking"
    }
}
