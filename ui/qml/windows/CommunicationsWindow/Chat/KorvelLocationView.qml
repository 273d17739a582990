import QtQuick 2.15
import QtQuick.Controls 2.15

// A shared location inside the chat panel: its address and coordinate. It blocks the mouse to the
// messages below.
Rectangle {
    id: view
    objectName: "locationView"
    color: "white"

    property real latitude: 0
    property real longitude: 0
    property string address: ""

    signal done()

    MouseArea { anchors.fill: parent; hoverEnabled: true; onWheel: wheel.accepted = true }

    Rectangle {
        id: header
        width: parent.width
        height: 32
        color: "#000000"
        Text { anchors.left: parent.left; anchors.leftMargin: 10; anchors.verticalCenter: parent.verticalCenter
               text: qsTr("My Location"); color: "white"; font.bold: true }
        Text {
            anchors.right: parent.right; anchors.rightMargin: 10; anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Done") + "  \u2715"; color: "white"
            MouseArea { anchors.fill: parent; onClicked: view.done() }
        }
    }
    Column {
        anchors.top: header.bottom
        anchors.margins: 10
        anchors.left: parent.left
        spacing: 6
        Text { text: view.address; textFormat: Text.PlainText; wrapMode: Text.Wrap; width: view.width - 20 }
        Text { text: view.latitude.toFixed(6) + ", " + view.longitude.toFixed(6); color: "#6b6b6b" }
    }
}
