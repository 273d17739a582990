import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import QtMultimedia 5.15
import "../SessionRules.js" as Rules
import "../../KorvelControls/"

// One chat message: its day header, its attachments, its text bubble, the time and the menus.
// Links open only through the message model, which opens web and mail links only; received files
// open at once only when they are of a safe kind, else after the user confirms.
ChatDelegateBase {
    id: row
    objectName: "chatMessage:" + rowMessageId

    // From the model row.
    property string displayJson: ""
    property int direction: 0
    property int callLogType: 0
    property string cluster: ""
    // The message a search found, marked where the chat opened at it.
    property bool highlighted: false
    // The messaging core's send state of the user's own message: 1 sending, 2 sent, 3 failed
    // (0: none known, no mark).
    property int sendingStatus: 0
    // The message model (the sorted model's source), for opening links and files.
    property var rowsModel: null

    readonly property var content: {
        try {
            return displayJson ? JSON.parse(displayJson) : ({})
        } catch (e) {
            return ({})
        }
    }
    readonly property string messageHtml: content.message !== undefined ? String(content.message).replace(/&quot;/g, "\"") : ""
    readonly property string status: content.status !== undefined ? String(content.status) : ""
    readonly property bool deleting: content.deletingStatus === "DELETING"
    readonly property var attachments: content.attachmentlist !== undefined ? content.attachmentlist : []
    readonly property bool outgoing: direction === Rules.DirectionOutgoing
    readonly property bool sendFailed: outgoing && sendingStatus === 3
    readonly property string sendStateText: !outgoing ? ""
                                          : sendingStatus === 1 ? qsTr("Sending\u2026")
                                          : sendingStatus === 2 ? qsTr("Sent")
                                          : sendingStatus === 3 ? qsTr("Not sent") : ""
    readonly property bool isCallLog: callLogType !== 0
    readonly property bool firstOfCluster: cluster === "FIRST" || cluster === "FIRSTLAST"
    readonly property bool lastOfCluster: cluster === "LAST" || cluster === "FIRSTLAST"
    // The hosting window's QML::MainWindow and its QML helper.
    property var hostWindow: typeof rootWindow !== "undefined" && rootWindow ? rootWindow : null
    readonly property var helper: hostWindow && hostWindow.qmlHelper ? hostWindow.qmlHelper : null

    signal showLocation(real latitude, real longitude, string address)

    width: ListView.view ? ListView.view.width : 400
    height: column.height + 6
    opacity: deleting ? 0.25 : 1

    function formatDay(t) { return helper ? helper.formatMessageDayGroup(t) : Qt.formatDate(t, "dddd, MMMM d") }
    function formatTime(t) { return helper ? helper.formatMessageTime(t) : Qt.formatTime(t, "h:mm AP") }
    function shownText(html) {
        return typeof rootWindow !== "undefined" && rootWindow ? rootWindow.replaceUnicodeEmoticonsWithSmileyText(html)
                                                               : html
    }

    function openLink(link) {
        var place = Rules.locationOfLink(link, messageHtml)
        if (place) {
            showLocation(place.latitude, place.longitude, place.address)
            return
        }
        if (rowsModel)
            rowsModel.openLink(link)
    }

    property string pendingOpenPath: ""
    function openAttachment(attachment) {
        if (typeof rootWindow !== "undefined" && rootWindow)
            rootWindow.decryptAttachmentInTempFile(attachment.attachmentId)
        if (!rowsModel || rowsModel.openAttachment(attachment.fullpath, false))
            return
        pendingOpenPath = attachment.fullpath
        confirm("Open Attachment", qsTr("Open Attachment?"),
                qsTr("This file is not of a kind known to be safe. Open it anyway?"), qsTr("Open"))
    }

    // Confirmations come back here with their tag.
    property string pendingAttachmentId: ""
    // The message the open question is about, taken when it is asked: a row made anew meanwhile
    // (a message arriving) may show another message by the time the user answers.
    property string pendingMessageId: ""
    // Asked on the next turn of the event loop (after the menu that asked has gone); a row that
    // goes first asks nothing.
    property var pendingQuestion: null
    function confirm(tag, title, text, confirmText) {
        pendingQuestion = { tag: tag, title: title, text: text, confirmText: confirmText, answers: answersTo(tag) }
        questionTimer.restart()
    }
    Timer {
        id: questionTimer
        interval: 0
        onTriggered: {
            var q = row.pendingQuestion
            row.pendingQuestion = null
            if (!q)
                return
            var owner = row.Window.window ? row.Window.window.contentItem : row
            KorvelSingleton.showBackendConfirmation(q.tag, q.answers, owner, q.title, q.text, q.confirmText,
                                                    qsTr("Cancel"), "", 22, 22)
        }
    }
    // The answers to a question, bound to what it was asked about when it was asked. They do not
    // go through this row: while the question is open the list may hand the row to another
    // message, or make it anew for another kind of row, and the user's Delete still goes to the
    // message or attachment that was asked about.
    function answersTo(tag) {
        var session = typeof commsSessionUiData !== "undefined" && commsSessionUiData ? commsSessionUiData.session : null
        var messageId = pendingMessageId !== "" ? pendingMessageId : rowMessageId
        var attachmentId = pendingAttachmentId
        var openPath = pendingOpenPath
        var model = rowsModel
        // A session or model that has ended by the time of the answer takes nothing.
        var can = function(target, member) { return !!target && typeof target[member] === "function" }
        return {
            confirmCallback: function(answered) {
                if (answered === "Delete Message") {
                    if (can(session, "deleteKrwMessage"))
                        session.deleteKrwMessage(messageId)
                } else if (answered === "Delete Contact Card" || answered === "Delete File") {
                    if (can(session, "deleteKrwAttachment"))
                        session.deleteKrwAttachment(attachmentId)
                } else if (answered === "Open Attachment") {
                    if (can(model, "openAttachment"))
                        model.openAttachment(openPath, true)
                }
            },
            cancelCallback: function(answered) {},
            toString: function() { return "chat message " + messageId }
        }
    }
    function confirmCallback(tag) {
        answersTo(tag).confirmCallback(tag)
    }
    function cancelCallback(tag) {}

    function messageMenuChosen(index) {
        var plain = typeof rootWindow !== "undefined" && rootWindow ? rootWindow.stripHTMLtagsEtc(messageHtml) : messageHtml
        switch (index) {
        case 0:
            clipboardHelper.text = plain
            clipboardHelper.selectAll()
            clipboardHelper.copy()
            break
        case 1:
            if (typeof rootWindow !== "undefined" && rootWindow)
                rootWindow.onForwardMessage(plain)
            break
        case 2:
            showMessageInfo(null)
            break
        case 3:
            pendingMessageId = rowMessageId
            confirm("Delete Message", qsTr("Delete Message?"),
                    qsTr("This message will be permanently deleted from your message log."), qsTr("Delete"))
            break
        case 4:
            resend()
            break
        }
    }
    function resend() {
        var session = typeof commsSessionUiData !== "undefined" && commsSessionUiData ? commsSessionUiData.session : null
        if (session && sendFailed)
            session.resendKrwMessage(rowMessageId)
    }
    function attachmentMenuChosen(index, attachment) {
        pendingAttachmentId = attachment.attachmentId
        switch (index) {
        case 0:
            openAttachment(attachment)
            break
        case 1:
            if (typeof rootWindow !== "undefined" && rootWindow)
                rootWindow.showSaveAttachmentDialog(attachment.filename, attachment.fullpath)
            break
        case 2:
            if (typeof rootWindow !== "undefined" && rootWindow)
                rootWindow.onForwardAttachment("file:///" + attachment.fullpath)
            break
        case 3:
            showMessageInfo(attachment)
            break
        case 4:
            confirm("Delete File", qsTr("Delete File?"),
                    qsTr("This file will be permanently deleted from your conversation."), qsTr("Delete"))
            break
        }
    }

    // A contact card received (contact-card menu) or sent (sent-card menu, its entries 1 and 2).
    function contactCardMenuChosen(index, attachment) {
        pendingAttachmentId = attachment.attachmentId
        var main = typeof rootWindow !== "undefined" && rootWindow ? rootWindow : null
        switch (index) {
        case 0:
            if (main)
                main.vcfViewAsContactCard(attachment.attachmentId)
            break
        case 1:
            if (main)
                main.vcfSaveAsNewContact(attachment.attachmentId)
            break
        case 2:
            if (main)
                main.vcfAddToExistingContact(attachment.attachmentId)
            break
        case 3:
            if (main)
                main.saveAsVcfFile(attachment.attachmentId)
            break
        case 4:
            if (main)
                main.onForwardAttachment("file:///" + attachment.fullpath)
            break
        case 5:
            confirm("Delete Contact Card", qsTr("Delete Contact Card?"),
                    qsTr("This contact card will be permanently deleted from your message log."), qsTr("Delete"))
            break
        }
    }

    // The menus, shown by the carrier's context menu at the control that was clicked; the chosen
    // row comes back to contextMenuCallback with the menu's tag.
    property var menuAttachment: null
    function menuOwner() { return row.Window.window ? row.Window.window.contentItem : row }
    function showMessageMenu(control) {
        // Not translated; a message that failed can be sent again.
        var entries = ["Copy message text", "Forward message", "Message info", "Delete message"]
        if (sendFailed)
            entries.push(qsTr("Resend message"))
        return KorvelSingleton.showContextMenu2(row, menuOwner(), "message", control, entries, true)
    }
    function showAttachmentMenu(attachment, control) {
        menuAttachment = attachment
        return KorvelSingleton.showContextMenu2(row, menuOwner(), "attachment", control,
            [qsTr("Open attachment"), qsTr("Save a copy"), qsTr("Forward attachment"), qsTr("Message info"),
             qsTr("Delete attachment")], true)
    }
    function showContactCardMenu(attachment, control) {
        menuAttachment = attachment
        if (outgoing)
            return KorvelSingleton.showContextMenu2(row, menuOwner(), "sentCard", control,
                [qsTr("Forward contact"), qsTr("Delete contact card")], true)
        return KorvelSingleton.showContextMenu2(row, menuOwner(), "contactCard", control,
            [qsTr("View contact card"), qsTr("Save as new contact"), qsTr("Add to existing contact"),
             qsTr("Save as Vcard file"), qsTr("Forward contact"), qsTr("Delete contact card")], true)
    }
    function contextMenuCallback(tag, index) {
        if (tag === "message")
            messageMenuChosen(index)
        else if (tag === "attachment" && menuAttachment)
            attachmentMenuChosen(index, menuAttachment)
        else if (tag === "contactCard" && menuAttachment)
            contactCardMenuChosen(index, menuAttachment)
        else if (tag === "sentCard" && menuAttachment)
            contactCardMenuChosen(index + 4, menuAttachment)
    }

    // The message info: who sent it to whom, when, its size and, for an attachment, its type.
    function messageInfo(attachment) {
        var session = typeof commsSessionUiData !== "undefined" && commsSessionUiData ? commsSessionUiData.session : null
        var chat = session ? session.chat : null
        var group = session ? session.isGroup : false
        var main = hostWindow
        var from = qsTr("Me")
        if (!outgoing && chat) {
            if (!group) {
                from = chat.contactName
            } else {
                from = chat.getFormattedChatPhoneNumbers(false, group, outgoing, rowSender)
                if (!from)
                    from = chat.chatPhoneNumber
            }
        }
        return {
            incoming: !outgoing,
            from: from,
            to: chat ? chat.getFormattedChatPhoneNumbers(true, group, outgoing, rowSender) : "",
            time: helper && rowTimestamp ? helper.formatMessageInfoDayGroup(rowTimestamp) : "",
            size: attachment ? String(attachment.filesize || "")
                             : String(messageHtml.replace(/<[^>]*>/g, "").length) + qsTr(" bytes"),
            type: attachment && main ? qsTr("Attachment: ") + main.krwGetFileSuffix(attachment.fullpath) : "",
            group: group,
            source: main ? main.getMessageSource(rowMessageId, group) : ""
        }
    }
    function showMessageInfo(attachment) {
        messageInfoPopup.info = messageInfo(attachment)
        messageInfoPopup.open()
    }

    TextEdit { id: clipboardHelper; visible: false }

    Rectangle {
        objectName: "messageHighlight"
        anchors.fill: parent
        visible: row.highlighted
        color: "#fff4c2"
    }

    Column {
        id: column
        width: parent.width
        spacing: 3

        // Day header of a cluster's first row.
        Item {
            visible: row.firstOfCluster
            width: parent.width
            height: visible ? 24 : 0
            Text {
                id: dayText
                anchors.centerIn: parent
                text: row.rowTimestamp ? row.formatDay(row.rowTimestamp) : ""
                font.pixelSize: 11
                color: "#6b6b6b"
            }
            Rectangle {
                height: 1
                color: "#d9d9d9"
                anchors.verticalCenter: parent.verticalCenter
                x: row.outgoing ? dayText.x + dayText.width + 7 : 0
                width: row.outgoing ? parent.width - x : dayText.x - 7
            }
        }

        // Who wrote a message of a group.
        Text {
            objectName: "messageSender"
            visible: row.isGroupChat && !row.outgoing && !row.isCallLog && row.rowSender !== ""
            x: 10
            width: parent.width - 20
            height: visible ? implicitHeight : 0
            // A sender known by its number shows it as numbers are shown everywhere.
            text: KorvelSingleton.formatTelephoneNumber(row.rowSender)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            font.bold: true
            color: "#4a4a4a"
        }

        Repeater {
            model: row.attachments
            delegate: Item {
                readonly property var attachment: modelData
                readonly property bool inTransit: row.outgoing ? row.status === "transmitting"
                                                               : attachment.status === "transmitting"
                readonly property string mime: attachment.mimetype ? String(attachment.mimetype) : ""
                readonly property bool isAudio: mime.indexOf("audio/") === 0 || mime === "application/ogg"
                width: row.width
                height: inTransit ? 40 : (mime === "text/vcard" ? 52 : isAudio ? 52 : 80)
                Rectangle {
                    objectName: "attachmentBox"
                    x: row.outgoing ? parent.width - width - 20 : 10
                    width: mime === "text/vcard" ? 180 : 220
                    height: parent.height
                    color: "#f2f2f2"
                    border.color: "#d9d9d9"
                    Text {
                        visible: inTransit
                        anchors.centerIn: parent
                        text: (row.outgoing ? qsTr("Sending") : qsTr("Receiving")) + "\u2026" + (attachment.progress || 0) + "%"
                    }
                    Image {
                        id: picture
                        objectName: "attachmentThumbnail"
                        visible: !inTransit && mime !== "text/vcard" && !isAudio
                        x: 5
                        anchors.verticalCenter: parent.verticalCenter
                        width: 70
                        height: 70
                        fillMode: Image.PreserveAspectFit
                        source: mime.indexOf("image/") === 0 && attachment.attachmentId
                                ? "image://krchatimage/" + attachment.attachmentId : ""
                        Rectangle { anchors.fill: parent; color: "transparent"; border.color: "#d9d9d9"
                                    visible: parent.source == "" }
                        Text { anchors.centerIn: parent; visible: parent.source == ""
                               text: mime.indexOf("video/") === 0 ? "\u25B6" : "" }
                    }
                    // A small player for a voice memo or any other sound.
                    Rectangle {
                        id: playButton
                        objectName: "attachmentPlayButton"
                        readonly property bool playing: player.playbackState === Audio.PlayingState
                        visible: !inTransit && isAudio
                        // Above the box's own mouse area, which opens the menus.
                        z: 1
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 36
                        height: 36
                        radius: 18
                        color: "#0067b8"
                        Accessible.role: Accessible.Button
                        Accessible.name: playing ? qsTr("Pause") : qsTr("Play")
                        Text {
                            anchors.centerIn: parent
                            color: "white"
                            font.pixelSize: 16
                            text: playButton.playing ? "\u275A\u275A" : "\u25B6"
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                if (playButton.playing) {
                                    player.pause()
                                    return
                                }
                                if (player.source == "")
                                    player.source = "file://" + attachment.fullpath
                                player.play()
                            }
                        }
                        Audio { id: player; autoLoad: false }
                    }
                    // A contact card: the card's mark beside the person's name.
                    Rectangle {
                        id: cardMark
                        visible: !inTransit && mime === "text/vcard"
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 36
                        height: 36
                        radius: 18
                        color: "#6b6b6b"
                        Text { anchors.centerIn: parent; color: "white"; font.pixelSize: 18; text: "\u263A" }
                    }
                    Column {
                        visible: !inTransit
                        anchors.left: picture.visible ? picture.right : playButton.visible ? playButton.right
                                                                      : cardMark.visible ? cardMark.right : parent.left
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        anchors.rightMargin: 5
                        anchors.verticalCenter: parent.verticalCenter
                        Text { objectName: "attachmentName"; width: parent.width
                               text: mime === "text/vcard" ? (attachment.vcfContactName || attachment.filename || "")
                                                           : (attachment.filename || "")
                               textFormat: Text.PlainText; elide: Text.ElideMiddle }
                        Text { width: parent.width
                               text: mime === "text/vcard" ? qsTr("Contact card") : (attachment.filesize || "")
                               font.pixelSize: 10; color: "#6b6b6b" }
                    }
                    MouseArea {
                        anchors.fill: parent
                        acceptedButtons: Qt.LeftButton | Qt.RightButton
                        onClicked: {
                            if (mouse.button === Qt.RightButton) {
                                if (typeof rootWindow !== "undefined" && rootWindow)
                                    rootWindow.decryptAttachmentInTempFile(attachment.attachmentId)
                                if (mime === "text/vcard")
                                    row.showContactCardMenu(attachment, parent)
                                else
                                    row.showAttachmentMenu(attachment, parent)
                            } else if (mime.indexOf("image/") === 0) {
                                row.openAttachment(attachment)
                            }
                        }
                    }
                }
            }
        }

        // The text bubble.
        Item {
            visible: row.messageHtml !== ""
            width: parent.width
            height: visible ? bubble.height : 0
            Rectangle {
                id: bubble
                objectName: "bubble"
                readonly property real maxWidth: row.width - 113
                readonly property real pad: row.isCallLog ? 21 : 0
                width: Math.min(measure.implicitWidth + 15 + pad, maxWidth)
                height: messageText.height + 12
                x: row.outgoing ? parent.width - width - 19 : (row.isCallLog ? 38 : 17)
                radius: 4
                color: row.outgoing ? "#000000" : "#d9d9d9"
                TextEdit {
                    id: messageText
                    objectName: "messageText"
                    x: 7 + (row.isCallLog ? 21 : 0)
                    y: 6
                    width: bubble.width - 15 - bubble.pad
                    readOnly: true
                    selectByMouse: false
                    textFormat: TextEdit.RichText
                    wrapMode: TextEdit.Wrap
                    color: row.outgoing ? "white" : "black"
                    text: "<style>a { color: " + (row.outgoing ? "white" : "black") + "; }</style>"
                          + row.shownText(row.messageHtml)
                    onLinkActivated: row.openLink(link)
                }
                Text { id: measure; visible: false; textFormat: Text.RichText; text: messageText.text }
                MouseArea {
                    anchors.fill: parent
                    acceptedButtons: Qt.RightButton
                    enabled: !row.isCallLog
                    onClicked: row.showMessageMenu(bubble)
                    onWheel: {
                        if (row.ListView.view)
                            row.ListView.view.contentY -= wheel.angleDelta.y > 0 ? 15 : -15
                    }
                }
            }
            Text {
                visible: row.outgoing && !row.isGroupChat && row.status !== "" && !row.isCallLog
                anchors.right: bubble.left
                anchors.rightMargin: 6
                anchors.verticalCenter: bubble.verticalCenter
                text: row.status
                textFormat: Text.PlainText
                font.pixelSize: 10
                color: "#6b6b6b"
            }
        }

        Text {
            objectName: "messageTime"
            visible: row.lastOfCluster
            x: row.outgoing ? parent.width - width - 19 : 17
            text: row.rowTimestamp ? row.formatTime(row.rowTimestamp) : ""
            font.pixelSize: 10
            color: "#6b6b6b"
        }

        // The send state of the user's own message: sending, sent, or not sent (resent from the
        // message's menu, or by a click on the mark).
        Text {
            objectName: "sendState"
            visible: row.sendStateText !== "" && !row.isCallLog
            x: parent.width - width - 19
            height: visible ? implicitHeight : 0
            text: row.sendStateText + (row.sendFailed ? " \u2022 " + qsTr("Resend") : "")
            textFormat: Text.PlainText
            font.pixelSize: 10
            color: row.sendFailed ? "#c62828" : "#6b6b6b"
            MouseArea {
                anchors.fill: parent
                enabled: row.sendFailed
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: row.resend()
            }
        }
    }

    Popup {
        id: messageInfoPopup
        objectName: "messageInfo"
        property var info: ({})
        modal: true
        width: 280
        padding: 12
        Column {
            spacing: 4
            Text { objectName: "messageInfoFrom"; text: qsTr("From: %1").arg(messageInfoPopup.info.from || "")
                   textFormat: Text.PlainText }
            Text { objectName: "messageInfoTo"; text: qsTr("To: %1").arg(messageInfoPopup.info.to || "")
                   textFormat: Text.PlainText }
            Text { objectName: "messageInfoTime"; text: messageInfoPopup.info.time || "" }
            Text { objectName: "messageInfoSize"; text: qsTr("Size: %1").arg(messageInfoPopup.info.size || "") }
            Text { objectName: "messageInfoType"; visible: text !== ""; text: messageInfoPopup.info.type || "" }
        }
    }
}
