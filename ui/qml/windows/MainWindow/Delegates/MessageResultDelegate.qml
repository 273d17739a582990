import QtQuick 2.15
import "../../KorvelControls/"

// A chat message a search found: the conversation's people, the sender's text with the search hit
// marked, and when it was written; a click (or Enter) opens its conversation.
FocusScope {
    id: row
    objectName: "messageResultDelegate"
    width: parent ? parent.width : 0
    implicitHeight: 52

    property var container: null
    property int rowIndex: -1
    property var rowModel: null
    readonly property var message: rowModel && rowModel.modelitem ? rowModel.modelitem : null
    readonly property var result: message && message.result ? message.result : null
    readonly property bool selected: !!container && container.currentIndex === rowIndex

    // The sender (a number in the one telephone-number format) and the text with the search hit
    // marked, escaped: a message from others never becomes markup.
    function contentText() {
        var content = result && result.content ? String(result.content) : ""
        var sender = result && result.sender ? KorvelSingleton.formatTelephoneNumber(result.sender) : ""
        var body = KorvelSingleton.markedSearchHit(content, container ? container.searchText : "")
        return sender !== "" ? KorvelSingleton.escapedText(sender) + ": " + body : body
    }
    function open() {
        if (container)
            container.selectRow(rowIndex, Qt.NoModifier)
        if (message)
            message.openConversation()
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: message ? KorvelSingleton.formatTelephoneNumbers(message.participantNames) : ""
    Accessible.description: result && result.content ? String(result.content) : ""

    Keys.onPressed: {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            open()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: row.selected ? "#dbe9f7" : (mouse.containsMouse ? "#f2f2f2" : "transparent")
    }
    Text {
        objectName: "messageResultPeople"
        x: 12
        y: 6
        width: parent.width - 100
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: row.message ? KorvelSingleton.formatTelephoneNumbers(row.message.participantNames) : ""
        font.pixelSize: 13
    }
    Text {
        objectName: "messageResultTime"
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 8
        textFormat: Text.PlainText
        text: row.result && row.result.timestamp ? Qt.formatDateTime(row.result.timestamp, "d MMM hh:mm") : ""
        color: "#6b6b6b"
        font.pixelSize: 11
    }
    Text {
        objectName: "messageResultText"
        x: 12
        y: 27
        width: parent.width - 24
        elide: Text.ElideRight
        textFormat: Text.StyledText
        text: row.contentText()
        color: "#404040"
        font.pixelSize: 11
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        onClicked: row.open()
    }
}
