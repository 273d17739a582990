import QtQuick 2.15
import QtQuick.Window 2.15 as QW
import "../KorvelControls/"

// A chat toast: who wrote and what, in a small frameless window that closes by itself.
QW.Window {
    id: toast
    objectName: "chatToast"
    width: 300
    height: 80
    flags: Qt.ToolTip | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint
    color: KorvelSingleton.colorKorvelWhite

    property string number: ""
    property string text: ""
    property var contact: null
    property var recipients: []
    property var owner: null

    signal closedByUser()

    Column {
        anchors.fill: parent
        anchors.margins: 10
        spacing: 4
        Text {
            text: toast.contact && toast.contact.name ? toast.contact.name : KorvelSingleton.formatTelephoneNumber(toast.number)
            font.bold: true
            font.pixelSize: 13
            elide: Text.ElideRight
            width: parent.width
        }
        Text {
            text: toast.text
            font.pixelSize: 12
            elide: Text.ElideRight
            maximumLineCount: 2
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            width: parent.width
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: toast.close()
    }
    Timer {
        interval: 6000
        running: toast.visible
        onTriggered: toast.close()
    }
}
