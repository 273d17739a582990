import QtQuick 2.15
import "../../KorvelControls/"

// A user found by the transfer-number screen's search: the avatar (when the list's owner shows
// them), the name and under it the availability of the user's presence.
FocusScope {
    id: row
    objectName: "customContactDelegate"
    width: parent ? parent.width : 0
    implicitHeight: 56

    property var container: null
    property int rowIndex: -1
    property var rowModel: null
    property var contact: null
    // The list's owner: its presenceHelper and showAvatars.
    readonly property var owner: container ? container.owner : null
    // A user known by a number shows it in the one telephone-number format.
    readonly property string name: KorvelSingleton.formatTelephoneNumber(
        contact && contact.name ? String(contact.name)
        : rowModel && rowModel.display !== undefined && rowModel.display !== null ? String(rowModel.display) : "")
    readonly property string availability: owner && owner.presenceHelper && contact && contact.presence
                                           ? String(owner.presenceHelper.availabilityText(contact.presence)) : ""
    readonly property bool avatarShown: !!owner && owner.showAvatars === true
    readonly property bool selected: !!container && container.currentIndex === rowIndex

    Accessible.role: Accessible.ListItem
    Accessible.name: name + ", " + availability

    Rectangle {
        anchors.fill: parent
        color: row.selected ? "#e6f0fa" : (mouse.containsMouse ? "#f2f2f2" : "transparent")
    }
    Rectangle {
        objectName: "customContactAvatar"
        visible: row.avatarShown
        x: 8
        width: 32
        height: 32
        radius: 16
        anchors.verticalCenter: parent.verticalCenter
        color: "#c8d6e5"
        Text {
            anchors.centerIn: parent
            text: KorvelSingleton.initials(row.name)
            font.pixelSize: 12
        }
    }
    Column {
        anchors.verticalCenter: parent.verticalCenter
        x: row.avatarShown ? 48 : 12
        width: parent.width - x - 8
        Text {
            objectName: "customContactName"
            width: parent.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: row.name
            font.pixelSize: 13
        }
        Text {
            objectName: "customContactAvailability"
            width: parent.width
            elide: Text.ElideRight
            textFormat: Text.PlainText
            text: row.availability
            font.pixelSize: 11
            color: "#666666"
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: if (row.container) row.container.pick(row.rowIndex)
    }
}
