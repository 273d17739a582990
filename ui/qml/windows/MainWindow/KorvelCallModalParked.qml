import QtQuick 2.15
import "../KorvelControls/"
import "CallModalRules.js" as Rules

// The parked call: its party's avatar and name, "Parked", and the button that picks it up.
Rectangle {
    id: block
    objectName: "parkedCallBlock"
    property var modal: null
    readonly property var contact: modal && modal.backend ? modal.backend.callParkContact : null
    height: Rules.parkedCallHeight
    color: "#fafafa"
    readonly property string rawName: contact ? (contact.name || contact.displayName || "") : ""
    readonly property bool nameIsNumber: KorvelSingleton.isTelephoneNumber(rawName)
    // A number has no initials: the default picture stands for its party.
    readonly property string initials: nameIsNumber ? "" : KorvelSingleton.initials(rawName)
    Rectangle {
        objectName: "parkedCallAvatar"
        x: 10
        y: 10
        width: 40
        height: 40
        radius: 20
        color: "#5c6bc0"
        Text {
            objectName: "parkedCallInitials"
            anchors.centerIn: parent
            color: "white"
            font.pixelSize: 16
            font.bold: true
            text: block.initials
            visible: text !== ""
        }
        Image {
            anchors.fill: parent
            anchors.margins: 6
            source: KorvelSingleton.defaultAvatar
            visible: block.initials === ""
            fillMode: Image.PreserveAspectFit
        }
    }
    Column {
        x: 60
        y: 10
        spacing: 4
        Text {
            objectName: "parkedCallName"
            text: block.nameIsNumber ? KorvelSingleton.formatTelephoneNumber(block.rawName) : block.rawName
            font.bold: true
        }
        Text { text: "Parked"; color: "#6b6b6b"; font.pixelSize: 10 }
        Row {
            spacing: 8
            Text { text: "Pick up parked call"; anchors.verticalCenter: parent.verticalCenter }
            KorvelCallModalButton {
                objectName: "pickUpParkedCall"
                text: "Call"
                tooltip: "Pick up parked call"
                faceColor: "#2e7d32"
                onClicked: block.modal.pickUpParkedCall()
            }
        }
    }
}
