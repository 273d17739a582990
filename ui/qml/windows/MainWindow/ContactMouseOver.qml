import QtQuick 2.15
import QtQuick.Controls 2.15
import "../KorvelControls/"

// The card over a contact or a conversation: the title and the lines under it, the action buttons,
// the button that joins a room, and for chats the last message.
Rectangle {
    id: card
    objectName: "contactMouseOverRoot"
    width: 252
    height: content.implicitHeight + 40
    color: typeof newQeltStyle !== "undefined" && newQeltStyle ? newQeltStyle.getColor("ContentBackground") : "#ffffff"
    border.width: 1
    border.color: typeof newQeltStyle !== "undefined" && newQeltStyle ? newQeltStyle.getColor("UnselectedTabBackground")
                                                                      : "#cccccc"

    // The card's window (contact, conversation, isVorra, isConferoSpace, isExtended, chatMessage,
    // chatMessageTimestamp, isArchivedConversation, defaultCallActionId, actionsProvider, hideMouseOver).
    property var window: typeof rootWindow !== "undefined" ? rootWindow : null
    property var helper: typeof presenceHelper !== "undefined" ? presenceHelper : null
    readonly property var shownContact: window ? window.contact : null
    readonly property var shownConversation: window ? window.conversation : null
    readonly property bool isRoom: !!window && window.isVorra === true
    readonly property var presence: shownContact && shownContact.presence ? shownContact.presence : null
    readonly property string languageChange: window && window.languageChangeProperty !== undefined
                                             ? String(window.languageChangeProperty) : ""

    function contactName() {
        return shownContact && shownContact.name ? String(shownContact.name) : ""
    }
    function title() {
        if (shownContact && isRoom)
            return shownContact.isOwnContact ? qsTr("Vorra") : qsTr("Room (%1)").arg(contactName())
        if (shownConversation) {
            if (!!window && window.isConferoSpace === true)
                return qsTr("Group Chat")
            if (shownConversation.isBroadcast === true)
                return shownConversation.title ? qsTr("Broadcast (%1)").arg(shownConversation.title) : qsTr("Broadcast")
            if (!shownContact)
                return qsTr("Chat")
        }
        var name = contactName()
        return name !== "" ? name : qsTr("Unknown")
    }
    function memberCount() {
        return shownConversation && shownConversation.memberCount !== undefined ? shownConversation.memberCount : 0
    }
    function presenceText() {
        if (!presence)
            return ""
        if (helper)
            return String(helper.availabilityText(presence))
        return presence.statusText ? String(presence.statusText) : ""
    }
    // The action of the card's contact (a card of a conversation without a contact has none).
    function action(id) {
        var provider = window ? window.actionsProvider : null
        return provider ? provider.getActionById(id) : null
    }
    function actionEnabled(id) {
        var found = action(id)
        return !!found && found.enabled !== false
    }
    function runAction(id) {
        if (window)
            window.hideMouseOver()
        else
            console.warn("ContactMouseOver: no card window for hideMouseOver")
        var found = action(id)
        if (found)
            found.trigger()
    }

    ToolTip { id: toolTip }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onExited: if (card.window) card.window.hideMouseOver()
    }

    Column {
        id: content
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 20; leftMargin: 10; rightMargin: 10 }
        spacing: 6

        Rectangle {
            objectName: "contactMouseOverAvatar"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64; height: 64; radius: 32
            color: "#cfd8dc"
            Text {
                id: cardInitials
                anchors.centerIn: parent
                font.pixelSize: 22
                textFormat: Text.PlainText
                text: KorvelSingleton.initials(card.title())
            }
            Image {
                anchors.centerIn: parent
                width: 36; height: 36
                visible: cardInitials.text === ""
                source: KorvelSingleton.defaultAvatar
            }
        }
        Text {
            objectName: "contactMouseOverName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            font.pixelSize: 16
            text: card.title() + card.languageChange
        }
        Text {
            objectName: "contactMouseOverFurigana"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            visible: text !== ""
            text: card.shownContact && card.shownContact.furiganaName ? String(card.shownContact.furiganaName) : ""
        }
        Text {
            objectName: "contactMouseOverMembers"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: card.memberCount() >= 2
            text: qsTr("%1 Members").arg(card.memberCount())
        }
        Text {
            objectName: "contactMouseOverAddress"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
            visible: !card.isRoom && text !== ""
            text: card.shownContact && card.shownContact.callUri ? String(card.shownContact.callUri) : ""
        }
        Text {
            objectName: "contactMouseOverPresence"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            visible: text !== ""
            text: card.presenceText()
        }
        Text {
            objectName: "contactMouseOverUntil"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            visible: !!card.presence && !!card.presence.expirationTime && !isNaN(card.presence.expirationTime)
            text: visible ? qsTr("until %1").arg(Qt.formatDateTime(card.presence.expirationTime, Qt.DefaultLocaleShortDate)) : ""
        }
        Row {
            objectName: "contactMouseOverButtons"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            visible: !!card.shownContact && !card.isRoom
            Repeater {
                model: [ { name: "chatButton", text: qsTr("Chat"), id: 3, icon: "chat" },
                         { name: "callButton", text: qsTr("Audio Call"), id: 4, icon: "audio_call" },
                         { name: "videoButton", text: qsTr("Video Call"), id: 5, icon: "video_call" },
                         { name: "otherDeviceButton", text: qsTr("Call from Other Device"), id: 6, icon: "other_device" },
                         { name: "profileButton", text: qsTr("View Profile"), id: 18, icon: "profile" } ]
                delegate: Rectangle {
                    objectName: modelData.name
                    readonly property bool highlighted: !!card.window && modelData.id === card.window.defaultCallActionId
                    visible: card.actionEnabled(modelData.id)
                    width: 42; height: 42; radius: 21
                    color: highlighted ? "#d6e6f8" : "#e8e8e8"
                    border.color: highlighted ? "#0a64c8" : "transparent"
                    border.width: 2
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.text
                    Image {
                        anchors.centerIn: parent
                        width: 20; height: 20
                        source: KorvelSingleton.brandedImage("windows/Toolbar/" + modelData.icon
                                                             + (actionMouse.containsMouse ? "_hover.png" : "_normal.png"))
                    }
                    MouseArea {
                        id: actionMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onEntered: toolTip.show(modelData.text, 2000)
                        onExited: toolTip.hide()
                        onClicked: { toolTip.hide(); card.runAction(modelData.id) }
                    }
                }
            }
        }
        Rectangle {
            objectName: "joinRoomButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: joinText.implicitWidth + 24
            height: 28
            radius: 4
            color: "#0a64c8"
            visible: !!card.shownContact && String(card.shownContact.id) !== "0" && card.actionEnabled(8)
            Text {
                id: joinText
                anchors.centerIn: parent
                color: "#ffffff"
                text: qsTr("Join Room")
            }
            MouseArea {
                anchors.fill: parent
                onClicked: card.runAction(8)
            }
        }
        Text {
            objectName: "archivedIndicator"
            visible: !!card.window && card.window.isArchivedConversation === true
            text: qsTr("Chat Is Archived")
        }
        // The last message comes from other people: it is shown as text, never as markup.
        Text {
            objectName: "contactMouseOverMessage"
            width: parent.width
            visible: !!card.window && !!card.window.chatMessage
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
            text: card.window && card.window.chatMessage ? String(card.window.chatMessage) : ""
        }
        Text {
            objectName: "contactMouseOverTimestamp"
            width: parent.width
            visible: text !== ""
            font.pixelSize: 11
            text: card.window && card.window.chatMessageTimestamp ? String(card.window.chatMessageTimestamp) : ""
        }
        Repeater {
            objectName: "extendedInfos"
            model: card.window && card.window.isExtended === true && card.presence && card.presence.extendedInfos
                   ? card.presence.extendedInfos : []
            delegate: Text {
                width: content.width
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                text: String(modelData)
                font.pixelSize: 11
            }
        }
    }
}
