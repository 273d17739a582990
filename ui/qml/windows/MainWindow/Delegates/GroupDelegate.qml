import QtQuick 2.15

// A group header of the grouped contact list: its name and count, the arrow, and the state of a
// search group (no matches, still searching).
FocusScope {
    id: header
    objectName: "groupDelegate"
    width: parent ? parent.width : 0
    implicitHeight: 28

    property var container: null
    property int rowIndex: -1
    property var rowModel: null
    readonly property string groupName: rowModel && rowModel.display !== undefined && rowModel.display !== null
                                        ? String(rowModel.display) : ""
    readonly property int groupCount: rowModel && rowModel.count !== undefined ? rowModel.count : 0
    readonly property bool expanded: !rowModel || rowModel.expanded === undefined || rowModel.expanded === true
    readonly property bool searching: !!rowModel && rowModel.searching === true
    readonly property bool searchGroup: !!rowModel && rowModel.isSearchGroup === true
    readonly property string title: container && container.showCounts ? qsTr("%1 (%2)").arg(groupName).arg(groupCount)
                                                                       : groupName

    signal toggled()
    // A right click: the group's menu.
    signal menuRequested()

    function toggle() {
        if (rowModel && rowModel.expanded !== undefined)
            rowModel.expanded = !expanded
        toggled()
    }

    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Group: %1. %2").arg(title).arg(expanded ? qsTr("Click to collapse.") : qsTr("Click to expand."))

    Keys.onPressed: {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
            toggle()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "#f4f4f4"
    }
    Text {
        objectName: "groupArrow"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        text: header.expanded ? "\u25BE" : "\u25B8"
        font.pixelSize: 12
    }
    Text {
        objectName: "groupTitle"
        x: 24
        width: parent.width - 60
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: header.title
        font.pixelSize: 12
        font.bold: true
    }
    Text {
        objectName: "noMatches"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: header.searchGroup && !header.searching && header.groupCount === 0
        text: qsTr("No matches found")
        color: "#8a8a8a"
        font.pixelSize: 11
    }
    BusyIndicatorDots {
        objectName: "searchSpinner"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: header.searchGroup && header.searching
    }
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            if (mouse.button === Qt.RightButton)
                header.menuRequested()
            else
                header.toggle()
        }
    }
}
