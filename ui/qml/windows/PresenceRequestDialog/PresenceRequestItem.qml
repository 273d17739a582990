import QtQuick 2.15
import Quillon.Controls 2.0

// One availability request: who asks, and the two answers.
Item {
    id: item
    property var requestContact: null
    readonly property string contactName: requestContact && requestContact.name ? requestContact.name : ""
    readonly property string contactAddress: requestContact && requestContact.jid ? requestContact.jid : ""
    height: 50

    Column {
        anchors { left: parent.left; right: buttons.left; rightMargin: 10; verticalCenter: parent.verticalCenter }
        TextLabel { width: parent.width; text: item.contactName; font.pixelSize: 12 }
        TextLabel { width: parent.width; text: item.contactAddress; font.pixelSize: 11 }
    }

    Row {
        id: buttons
        anchors { right: parent.right; verticalCenter: parent.verticalCenter }
        spacing: 10
        Repeater {
            model: [ { name: "acceptButton", text: qsTr("Accept") }, { name: "declineButton", text: qsTr("Decline") } ]
            delegate: Rectangle {
                objectName: modelData.name
                width: 70
                height: 26
                radius: 3
                color: mouse.pressed ? "#d0d0d0" : "#e8e8e8"
                Accessible.role: Accessible.Button
                Accessible.name: modelData.text + "," + (item.contactName !== "" ? item.contactName : item.contactAddress)
                TextLabel { anchors.centerIn: parent; text: modelData.text }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    onClicked: index === 0 ? rootWindow.add(item.requestContact) : rootWindow.decline(item.requestContact)
                }
            }
        }
    }
}
