import QtQuick 2.15
import "../KorvelControls/"

// The participants of a group session, one row each. A right click on a row opens that
// participant's context menu, or the user's own menu on the user's row.
ListView {
    id: list
    property var uiData: null

    objectName: "participantsList"
    clip: true
    model: uiData ? uiData.participants : null

    delegate: Item {
        id: row
        readonly property var participant: model.participant !== undefined ? model.participant : null

        objectName: "participantRow" + index
        width: ListView.view ? ListView.view.width : 0
        height: 28

        Text {
            x: 8
            width: parent.width - 16
            anchors.verticalCenter: parent.verticalCenter
            elide: Text.ElideRight
            // A participant known by its number shows it as numbers are shown everywhere.
            text: model.display !== undefined ? KorvelSingleton.formatTelephoneNumber(model.display) : ""
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.RightButton
            onClicked: {
                if (!list.uiData || !row.participant)
                    return
                // The window opens the menu at a point of its own.
                var at = mapToItem(null, mouse.x, mouse.y)
                if (row.participant.ownParticipant)
                    list.uiData.showOwnParticipantPopupMenu(Qt.point(at.x, at.y))
                else
                    list.uiData.showParticipantPopupMenu([row.participant], Qt.point(at.x, at.y))
            }
        }
    }
}
