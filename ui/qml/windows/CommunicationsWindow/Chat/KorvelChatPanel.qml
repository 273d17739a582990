import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import "../SessionRules.js" as Rules
import "../../KorvelControls/"

// The chat of a session tab: the other party (or the group's members) on top, the messages, and
// the input bar.
FocusScope {
    id: panel
    objectName: "chatPanel"

    readonly property var uiData: typeof commsSessionUiData !== "undefined" ? commsSessionUiData : null
    readonly property var session: uiData ? uiData.session : null
    readonly property var chat: session ? session.chat : null
    readonly property var contact: session ? session.contact : null
    readonly property bool isGroup: session ? session.isGroup === true : false
    readonly property var groupContacts: session && session.groupChatContacts ? session.groupChatContacts : []
    readonly property var groupNumbers: session && session.groupChatPhoneNumbers ? session.groupChatPhoneNumbers : []
    property bool memberListVisible: false
    property alias input: input
    property alias messagesView: messages

    function formatName(text) {
        return typeof rootWindow !== "undefined" && rootWindow ? rootWindow.getFormattedPhoneNumberForDisplay(text) : text
    }
    function sameNumber(a, b) {
        return KorvelSingleton.normalNumberWithoutCountryCode(a) === KorvelSingleton.normalNumberWithoutCountryCode(b)
    }

    onChatChanged: if (chat && typeof mainwindow !== "undefined" && mainwindow) mainwindow.currentChatId = chat.chatId

    // Whether the keyboard is in the history list (the user walks it with Up and Down; typed
    // text reaches this chat's input from there).
    function historyHasFocus() {
        for (var item = panel.Window.activeFocusItem; item; item = item.parent)
            if (item.objectName === "historyList")
                return true
        return false
    }
    // A chat that opens, or whose tab comes to the front, takes the keyboard in its input.
    function focusInputWhenShown() {
        if (panel.visible && !historyHasFocus())
            input.takeFocus()
    }
    // On the next turn of the event loop; a panel that goes first focuses nothing.
    Component.onCompleted: focusTimer.restart()
    onVisibleChanged: if (visible) focusTimer.restart()
    Timer { id: focusTimer; interval: 0; onTriggered: panel.focusInputWhenShown() }
    Connections {
        target: panel.chat
        ignoreUnknownSignals: true
        function onChatIdChanged() {
            if (typeof mainwindow !== "undefined" && mainwindow)
                mainwindow.currentChatId = panel.chat.chatId
        }
    }

    Rectangle { anchors.fill: parent; color: "white" }

    // One-to-one header.
    Rectangle {
        id: header
        objectName: "chatHeader"
        visible: !panel.isGroup
        width: parent.width
        height: 64
        color: typeof rootWindow !== "undefined" && rootWindow && panel.chat && rootWindow.hasActiveCommunications
               && rootWindow.isActiveOnCallForPhoneNumber(panel.chat.chatPhoneNumber) ? "#2e7d32" : "#0067b8"
        Rectangle {
            id: avatar
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40; radius: 20
            color: "white"
            readonly property string initials: KorvelSingleton.initials(panel.chat ? panel.chat.contactName : "")
            Text { objectName: "chatAvatarInitials"; anchors.centerIn: parent; color: KorvelSingleton.colorKorvelBlue
                   font.bold: true; textFormat: Text.PlainText; text: avatar.initials }
            // A number alone: the default person picture.
            Image { anchors.centerIn: parent; width: 24; height: 24; visible: avatar.initials === ""
                    source: KorvelSingleton.defaultAvatar }
        }
        Column {
            anchors.left: avatar.right
            anchors.leftMargin: 10
            anchors.right: headerButtons.left
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: nameLine
                objectName: "chatName"
                width: parent.width
                visible: text !== ""
                text: panel.chat ? panel.formatName(panel.chat.contactName) : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font.bold: true
            }
            Text {
                objectName: "chatNumber"
                width: parent.width
                visible: panel.chat !== null && !panel.sameNumber(panel.chat.contactName, panel.chat.chatPhoneNumber)
                text: panel.chat ? KorvelSingleton.formatTelephoneNumber(panel.chat.chatPhoneNumber) : ""
                color: "white"
                font.pixelSize: 11
            }
        }
        Row {
            id: headerButtons
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            ToolButton {
                objectName: "videoButton"
                Accessible.name: ToolTip.text
                icon.source: KorvelSingleton.brandedImage("windows/Toolbar/video_call_normal.png"); icon.width: 20; icon.height: 20; icon.color: "transparent"; display: AbstractButton.IconOnly
                visible: panel.contact && panel.contact.videoTelephoneNumbers !== undefined
                         && panel.contact.videoTelephoneNumbers.length > 0
                ToolTip.text: qsTr("Start a video call"); ToolTip.visible: hovered
                onClicked: rootWindow.krwInitiateVideoCall(panel.contact, panel.chat.chatPhoneNumber)
            }
            ToolButton {
                objectName: "callButton"
                Accessible.name: ToolTip.text
                icon.source: KorvelSingleton.brandedImage("windows/Toolbar/audio_call_normal.png"); icon.width: 20; icon.height: 20; icon.color: "transparent"; display: AbstractButton.IconOnly
                ToolTip.text: qsTr("Start a call"); ToolTip.visible: hovered
                onClicked: rootWindow.krwInitiateCall(panel.contact, panel.chat ? panel.chat.chatPhoneNumber : "")
            }
        }
    }

    // Group header: avatars as far as they fit, then "+N".
    Rectangle {
        id: groupHeader
        objectName: "groupHeader"
        visible: panel.isGroup
        width: parent.width
        height: 64
        color: "#0067b8"
        readonly property var layout: Rules.groupHeaderLayout(panel.groupContacts.length, infoButton.x)
        Repeater {
            model: panel.groupContacts
            delegate: Rectangle {
                x: 10 + 50 * index
                anchors.verticalCenter: parent.verticalCenter
                visible: index < groupHeader.layout.visible
                width: 40; height: 40; radius: 20
                color: "white"
                readonly property string initials: KorvelSingleton.initials(modelData && modelData.name ? modelData.name : "")
                Text { anchors.centerIn: parent; color: KorvelSingleton.colorKorvelBlue; font.bold: true
                       textFormat: Text.PlainText; text: parent.initials }
                Image { anchors.centerIn: parent; width: 24; height: 24; visible: parent.initials === ""
                        source: KorvelSingleton.defaultAvatar }
            }
        }
        Rectangle {
            objectName: "moreMembers"
            visible: groupHeader.layout.hidden > 0
            x: 10 + 50 * groupHeader.layout.visible
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40; radius: 20
            color: "white"
            Text { objectName: "moreMembersText"; anchors.centerIn: parent; text: "+" + groupHeader.layout.hidden }
        }
        // The group's name: its subject, else its people.
        Text {
            objectName: "groupChatName"
            anchors.left: parent.left
            anchors.leftMargin: 10 + 50 * Math.min(panel.groupContacts.length, groupHeader.layout.visible)
                                + (groupHeader.layout.hidden > 0 ? 50 : 0)
            anchors.right: infoButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: panel.uiData && panel.uiData.title ? panel.uiData.title : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.bold: true
        }
        ToolButton {
            id: infoButton
            objectName: "membersButton"
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            text: "i"
            ToolTip.text: qsTr("Show/hide group chat members"); ToolTip.visible: hovered
            onClicked: panel.memberListVisible = !panel.memberListVisible
        }
    }

    KorvelChatMessagesView {
        id: messages
        anchors.top: header.bottom
        anchors.bottom: messages.showLocationView ? parent.bottom : input.top
        width: parent.width
        // An accepted incoming file goes into the download folder.
        onTransferAccepted: if (panel.uiData && transfer) panel.uiData.acceptFileTransfer(transfer)
    }

    KorvelChatMessageInput {
        id: input
        visible: !messages.showLocationView
        anchors.bottom: parent.bottom
        width: parent.width
        height: implicitHeight
        onFileSelected: if (panel.chat) panel.chat.sendAttachmentFileUrl(fileUrl)
        Component.onCompleted: {
            if (typeof mainwindow === "undefined" || !mainwindow)
                return
            var text = mainwindow.getInitialChatMessage()
            if (text) {
                setInitialChatText(text)
                return
            }
            var card = mainwindow.getInitialContactCard()
            if (card)
                contactCardTimer.start()
        }
    }
    Timer {
        id: contactCardTimer
        interval: Rules.firstSendDelay
        onTriggered: rootWindow.krwshareContact(panel.chat ? panel.chat.chatId : "", panel.isGroup,
                                                mainwindow.getInitialContactCard())
    }

    // The group's members over the messages.
    Rectangle {
        objectName: "memberList"
        visible: panel.memberListVisible
        anchors.top: groupHeader.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        color: "white"
        Rectangle {
            id: memberStrip
            width: parent.width
            height: 22
            color: "#d9d9d9"
            Text { x: 10; anchors.verticalCenter: parent.verticalCenter
                   text: panel.groupContacts.length + qsTr(" members") }
            Text {
                anchors.right: parent.right; anchors.rightMargin: 10; anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Done") + " \u2715"
                MouseArea { anchors.fill: parent; onClicked: panel.memberListVisible = false }
            }
        }
        ListView {
            anchors.top: memberStrip.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            model: panel.groupContacts
            delegate: Item {
                width: ListView.view.width
                height: 64
                readonly property string name: modelData && modelData.name ? String(modelData.name) : ""
                readonly property string number: index < panel.groupNumbers.length ? panel.groupNumbers[index] : ""
                Column {
                    x: 60
                    anchors.verticalCenter: parent.verticalCenter
                    Text { text: KorvelSingleton.isTelephoneNumber(name) ? KorvelSingleton.formatTelephoneNumber(name) : name
                           textFormat: Text.PlainText }
                    Text { visible: number !== "" && !panel.sameNumber(name, number)
                           text: KorvelSingleton.formatTelephoneNumber(number); font.pixelSize: 11; color: "#6b6b6b" }
                }
            }
        }
    }
}
