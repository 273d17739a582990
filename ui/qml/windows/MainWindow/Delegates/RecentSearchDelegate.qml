import QtQuick 2.15

// A text searched for before: a click (or Enter) searches for it again.
FocusScope {
    id: row
    objectName: "recentSearchDelegate"
    width: parent ? parent.width : 0
    implicitHeight: 30

    property var container: null
    property int rowIndex: -1
    property var rowModel: null
    readonly property string text: rowModel && rowModel.modelitem ? String(rowModel.modelitem.text) : ""

    function choose() {
        if (container)
            container.recentSearchChosen(text)
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: text

    Keys.onPressed: {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            choose()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: mouse.containsMouse || (!!row.container && row.container.currentIndex === row.rowIndex)
               ? "#f2f2f2" : "transparent"
    }
    Text {
        objectName: "recentSearchText"
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 24
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: row.text
        font.pixelSize: 13
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: row.choose()
    }
}
