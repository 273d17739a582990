import QtQuick 2.15
import QtQuick.Controls 2.15

// The bar of the editing mode: tick all or none, leave, or delete the ticked rows.
Rectangle {
    id: bar
    property bool allSelected: false
    signal selectAll()
    signal unselectAll()
    signal cancel()
    signal deleteTicked()
    color: "#f2f2f2"
    Row {
        anchors { left: parent.left; leftMargin: 8; verticalCenter: parent.verticalCenter }
        spacing: 8
        Button {
            objectName: "selectAllButton"
            text: bar.allSelected ? "Unselect all" : "Select all"
            onClicked: bar.allSelected ? bar.unselectAll() : bar.selectAll()
        }
        Button { objectName: "cancelEditingButton"; text: "Cancel"; onClicked: bar.cancel() }
    }
    Button {
        objectName: "deleteTickedButton"
        anchors { right: parent.right; rightMargin: 8; verticalCenter: parent.verticalCenter }
        text: "Delete"
        onClicked: bar.deleteTicked()
    }
}
