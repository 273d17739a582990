import QtQuick 2.15
import Quillon 2.0
import Quillon.Controls 2.0

// The card over a contact or a conversation: avatar, name, a detail line, the call and chat
// buttons, and the last message or the presence note.
Rectangle {
    id: card
    objectName: "contactMouseOverRoot"
    width: 252
    height: content.implicitHeight + 40
    color: newQeltStyle ? newQeltStyle.getColor("ContentBackground") : "#ffffff"
    border.width: 1
    border.color: newQeltStyle ? newQeltStyle.getColor("UnselectedTabBackground") : "#cccccc"

    readonly property var shownContact: rootWindow.contact
    readonly property var shownConversation: rootWindow.conversation
    readonly property bool isRoom: rootWindow.isVorra

    function displayName() {
        if (shownContact) {
            if (isRoom)
                return shownContact.isOwnContact ? qsTr("Vorra") : qsTr("Room (%1)").arg(shownContact.name)
            return shownContact.name
        }
        if (shownConversation)
            return shownConversation.title ? shownConversation.title : qsTr("Chat")
        return qsTr("Unknown")
    }

    ToolTip { id: toolTip }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onExited: rootWindow.hideMouseOver()
    }

    Column {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 20; leftMargin: 10; rightMargin: 10 }
        spacing: 6

        Row {
            objectName: "archivedIndicator"
            visible: false
            TextLabel { text: qsTr("Chat Is Archived") }
        }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64; height: 64; radius: 32
            color: "#d0d0d0"
        }
        TextLabel {
            objectName: "contactMouseOverName"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 200
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: 16
            text: card.displayName() + rootWindow.languageChangeProperty
        }
        Row {
            objectName: "contactMouseOverButtons"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            visible: !!card.shownContact && !card.isRoom
            Repeater {
                model: [ { name: "chatButton", text: qsTr("Chat"), id: 3 },
                         { name: "callButton", text: qsTr("Audio Call"), id: 4 },
                         { name: "videoButton", text: qsTr("Video Call"), id: 5 },
                         { name: "otherDeviceButton", text: qsTr("Call from Other Device"), id: 6 },
                         { name: "profileButton", text: qsTr("View Profile"), id: 18 } ]
                delegate: Rectangle {
                    objectName: modelData.name
                    // A call button shows only for the user's default call action.
                    visible: modelData.id === 3 || modelData.id === 18 || modelData.id === rootWindow.defaultCallActionId
                    width: 42; height: 42; radius: 21
                    color: "#e8e8e8"
                    MouseArea {
                        anchors.fill: parent
                        hoverEnabled: true
                        onEntered: toolTip.showToolTip(modelData.text, 500, 0)
                        onExited: toolTip.hideToolTip()
                        onClicked: { toolTip.hideToolTip(); rootWindow.hideMouseOver() }
                    }
                }
            }
        }
        TextLabel {
            objectName: "contactMouseOverMessage"
            width: parent.width
            visible: rootWindow.chatMessage !== ""
            textFormat: Text.RichText
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            text: rootWindow.chatMessage
            onLinkActivated: Qt.openUrlExternally(link)
        }
        TextLabel {
            width: parent.width
            visible: rootWindow.chatMessageTimestamp !== ""
            font.pixelSize: 11
            text: rootWindow.chatMessageTimestamp
        }
    }
}
