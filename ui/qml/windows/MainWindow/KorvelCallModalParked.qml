import QtQuick 2.15
import "../KorvelControls/"
import "CallModalRules.js" as Rules

// The parked call: its party, "Parked", and the button that picks it up.
Rectangle {
    id: block
    objectName: "parkedCallBlock"
    property var modal: null
    readonly property var contact: modal && modal.backend ? modal.backend.callParkContact : null
    height: Rules.parkedCallHeight
    color: "#fafafa"
    Column {
        x: 10
        y: 10
        spacing: 4
        Text {
            objectName: "parkedCallName"
            text: {
                var name = block.contact ? (block.contact.name || block.contact.displayName || "") : ""
                return KorvelSingleton.isTelephoneNumber(name) ? KorvelSingleton.formatTelephoneNumber(name) : name
            }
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
