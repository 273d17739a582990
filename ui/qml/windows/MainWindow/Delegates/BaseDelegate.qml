import QtQuick 2.15
import "../../KorvelControls/"

// The row of the history, message-search and contact lists: up to three text rows with icons, an
// avatar and an optional thumbnail, unread, urgent and missed styling, and the lists' selection
// rules. A contact card shows once the pointer rests on the row.
Rectangle {
    id: row
    objectName: "baseDelegate"
    height: 56

    // The list's selection handler: select(index, modifiers), clear(), isSelected(index).
    property var selectionHandler: null
    property int rowIndex: index !== undefined ? index : -1
    property bool selected: false
    property string firstText: ""
    property string secondText: ""
    property string thirdText: ""
    property url firstIcon: ""
    property url secondIcon: ""
    property url avatarSource: ""
    property url thumbnailSource: ""
    property bool unread: false
    property bool urgent: false
    property bool missedCall: false
    // What a drag carries: a contact, or other data.
    property var dragContact: null
    property var dragData: null
    property int mouseOverDelay: 500

    signal itemPressed(int index)
    signal itemClicked(int index)
    signal itemRightClicked(int index)
    signal itemDoubleClicked(int index)
    signal showMouseOver()
    signal hideMouseOver()

    color: selected ? "#dbe9f7" : (mouse.containsMouse ? "#f2f2f2" : "transparent")

    function select(modifiers) {
        if (selectionHandler)
            selectionHandler.select(rowIndex, modifiers)
        else
            console.warn("BaseDelegate: no selection handler for select")
    }

    // The press selects an unselected row; the release's click selects again only when the press
    // did not; a right click selects an unselected row; a plain double click selects this row alone.
    property bool pressSelected: false
    function pressed(button, modifiers) {
        hideMouseOver()
        pressSelected = false
        if (button === Qt.LeftButton && !selected) {
            select(modifiers)
            pressSelected = true
        }
        itemPressed(rowIndex)
    }
    function clicked(button, modifiers) {
        hideMouseOver()
        if (button === Qt.RightButton) {
            if (!selected)
                select(modifiers)
            itemRightClicked(rowIndex)
            return
        }
        if (!pressSelected)
            select(modifiers)
        itemClicked(rowIndex)
    }
    function doubleClicked(modifiers) {
        if (modifiers === Qt.NoModifier) {
            if (selectionHandler)
                selectionHandler.clearSelection()
            select(Qt.NoModifier)
        }
        itemDoubleClicked(rowIndex)
    }

    Image {
        id: avatar
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        source: row.avatarSource
        visible: source != ""
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 8
        anchors.right: thumbnail.left
        anchors.verticalCenter: parent.verticalCenter
        Row {
            spacing: 4
            Image { source: row.firstIcon; visible: source != ""; width: 12; height: 12 }
            Text {
                objectName: "firstText"
                text: row.firstText
                font.pixelSize: 13
                font.bold: row.unread
                color: row.missedCall || row.urgent ? KorvelSingleton.colorKorvelRed : KorvelSingleton.colorKorvelBlack
                elide: Text.ElideRight
            }
        }
        Row {
            spacing: 4
            visible: row.secondText !== ""
            Image { source: row.secondIcon; visible: source != ""; width: 12; height: 12 }
            Text { text: row.secondText; font.pixelSize: 11; color: KorvelSingleton.colorKorvelGray; elide: Text.ElideRight }
        }
        Text {
            visible: row.thirdText !== ""
            text: row.thirdText
            font.pixelSize: 11
            color: KorvelSingleton.colorKorvelGray
            elide: Text.ElideRight
        }
    }
    Image {
        id: thumbnail
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        source: row.thumbnailSource
        visible: source != ""
        width: visible ? Math.min(36, implicitWidth) : 0
        height: visible ? Math.min(36, implicitHeight) : 0
        fillMode: Image.PreserveAspectFit
    }

    Drag.active: mouse.drag.active
    Drag.keys: row.dragContact ? ["contact"] : ["data"]
    Drag.mimeData: row.dragContact ? { "contact": String(row.dragContact.jid || "") } : {}

    Timer {
        id: mouseOverTimer
        interval: row.mouseOverDelay
        onTriggered: row.showMouseOver()
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        drag.target: row.dragContact || row.dragData ? dragProxy : null
        onEntered: mouseOverTimer.restart()
        onExited: { mouseOverTimer.stop(); row.hideMouseOver() }
        onPressed: { mouseOverTimer.stop(); row.pressed(mouse.button, mouse.modifiers) }
        onClicked: row.clicked(mouse.button, mouse.modifiers)
        onDoubleClicked: row.doubleClicked(mouse.modifiers)
    }
    Item { id: dragProxy }
}
