import QtQuick 2.15
import QtQuick.Window 2.15 as QW
import "../KorvelControls/"

// A chat toast: who wrote and what, in a small frameless window at the right edge of the screen.
// It slides in, can be dragged away to the right, opens the chat when clicked and closes by
// itself after 15 seconds. The root stacks the toasts and answers the click.
QW.Window {
    id: toast
    objectName: "chatToast"
    width: 285
    height: Math.max(62, content.textBottom + 10 - 20) + 20
    flags: Qt.ToolTip | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.NoDropShadowWindowHint
    color: "transparent"
    x: QW.Screen.desktopAvailableWidth - width

    property string number: ""
    // The message as the core sends it (text, attachment delimiter, attachment count; or JSON).
    property string text: ""
    property var contact: null
    property var recipients: []
    property var owner: null
    // Whether the toast shows the message's text (the user's messaging preview setting); without,
    // it only says that a message came.
    property bool preview: true

    readonly property var parsed: parseMessage(text)
    readonly property string messageText: parsed.text
    readonly property int attachmentCount: parsed.attachments

    signal closedByUser()

    // The text before the attachment delimiter (0x1D 0x1E 0x1F) and the number of attachments
    // after it; without a delimiter, the "message" member of a JSON text, else the text itself.
    function parseMessage(raw) {
        var value = raw === undefined || raw === null ? "" : String(raw)
        var delimiter = "\u001D\u001E\u001F"
        var at = value.indexOf(delimiter)
        if (at >= 0) {
            var count = parseInt(value.substring(at + delimiter.length), 10)
            return { "text": value.substring(0, at), "attachments": isNaN(count) || count < 0 ? 0 : Math.min(count, 99) }
        }
        try {
            var json = JSON.parse(value)
            if (json !== null && typeof json === "object" && json.message !== undefined)
                return { "text": String(json.message), "attachments": 0 }
        } catch (e) {
        }
        return { "text": value, "attachments": 0 }
    }
    function oneLine(value) { return String(value).replace(/\s+/g, " ").trim() }

    // Slides out to the right, then goes.
    function dismiss() { slideOut.start() }

    Item {
        id: content
        objectName: "chatToastContent"
        width: toast.width
        height: toast.height
        x: toast.width
        readonly property real textBottom: message.y + message.height
        Component.onCompleted: slideIn.start()

        Rectangle {
            anchors.fill: parent
            anchors.margins: 10
            radius: 4
            color: KorvelSingleton.colorKorvelWhite
            border.color: "#28000000"

            // Who wrote: the contact's initials, or the default picture for a number.
            Rectangle {
                objectName: "chatToastAvatar"
                readonly property string initials: toast.contact && toast.contact.name
                                                   ? KorvelSingleton.initials(toast.contact.name) : ""
                x: 12
                y: 10
                width: 36
                height: 36
                radius: 18
                color: initials !== "" ? "#5c6bc0" : "#c8d6e5"
                Text {
                    objectName: "chatToastInitials"
                    anchors.centerIn: parent
                    color: "white"
                    font.pixelSize: 14
                    font.bold: true
                    text: parent.initials
                    visible: text !== ""
                }
                Image {
                    anchors.fill: parent
                    anchors.margins: 6
                    source: KorvelSingleton.defaultAvatar
                    visible: parent.initials === ""
                    fillMode: Image.PreserveAspectFit
                }
            }
            Text {
                objectName: "chatToastName"
                x: 58
                y: 10
                width: parent.width - 116
                text: toast.contact && toast.contact.name ? toast.contact.name
                                                          : KorvelSingleton.formatTelephoneNumber(toast.number)
                font.bold: true
                font.pixelSize: 13
                elide: Text.ElideRight
            }
            Row {
                id: clips
                x: 58
                y: 28
                spacing: 2
                Repeater {
                    model: toast.attachmentCount
                    Text {
                        objectName: "chatToastClip"
                        text: "\uD83D\uDCCE"
                        font.pixelSize: 11
                    }
                }
            }
            Text {
                id: message
                objectName: "chatToastText"
                x: 58 + clips.width + (clips.width > 0 ? 4 : 0)
                y: 28
                width: parent.width - x - 58
                text: toast.preview ? toast.oneLine(toast.messageText) : qsTr("New message")
                font.pixelSize: 12
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }

        MouseArea {
            id: mouse
            objectName: "chatToastArea"
            anchors.fill: parent
            property real pressX: 0
            property real pressY: 0
            drag.target: content
            drag.axis: Drag.XAxis
            drag.minimumX: 0
            drag.maximumX: toast.width
            drag.threshold: 1
            onPressed: {
                pressX = mouse.x
                pressY = mouse.y
            }
            onReleased: {
                // The area moves with the content: the pointer went content.x plus its own move.
                var right = content.x + mouse.x - pressX
                var moved = Math.max(Math.abs(right), Math.abs(mouse.y - pressY))
                if (moved <= 2) {
                    content.x = 0
                    if (toast.owner)
                        toast.owner.chatToastClicked(toast)
                } else if (right > 0) {
                    toast.closedByUser()
                    toast.dismiss()
                } else {
                    slideBack.start()
                }
            }
        }
    }

    NumberAnimation { id: slideIn; target: content; property: "x"; to: 0; duration: 250; easing.type: Easing.Linear }
    NumberAnimation { id: slideBack; target: content; property: "x"; to: 0; duration: 250; easing.type: Easing.Linear }
    NumberAnimation {
        id: slideOut
        target: content
        property: "x"
        to: toast.width
        duration: 250
        easing.type: Easing.Linear
        onFinished: toast.close()
    }
    Timer {
        objectName: "chatToastTimer"
        interval: 15000
        running: toast.visible
        onTriggered: toast.close()
    }
}
