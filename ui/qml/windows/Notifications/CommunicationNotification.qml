import QtQuick 2.15

// A toast: what arrived (the kind), from whom (the title), the message or caller line (the text,
// escaped by the program), and the two answers. Its size is fixed; the program stacks the toasts.
Rectangle {
    id: toast
    objectName: "toastRoot"
    width: 320
    height: 96

    // The toast's kind (CommsNotification): 0 call, 1 chat, 2 file transfer, 3 guest, 4 meeting
    // room, 5 share.
    readonly property int kind: rootWindow.type
    readonly property bool isCall: kind === 0
    readonly property string guestName: rootWindow.contact && rootWindow.contact.name ? rootWindow.contact.name : ""

    // Answering a call tells the session first, so that the main window can note whether it goes
    // back to the background after the call.
    function answer() {
        if (isCall && typeof commsSessionUiData !== "undefined" && commsSessionUiData)
            commsSessionUiData.aboutToAnswerCall()
        rootWindow.accept()
    }

    function colorOf(id, fallback) {
        return newQeltStyle ? newQeltStyle.getColor(id) : fallback
    }

    color: colorOf("ToasterBackground", "#ebebeb")
    border.width: 1
    border.color: colorOf("ToasterOutline", "#c8c8c8")

    Accessible.role: Accessible.AlertMessage
    Accessible.name: header.text + ", " + title.text

    readonly property string headerText: {
        switch (kind) {
        case 0: return qsTr("Incoming Call")
        case 1: return qsTr("New Message")
        case 2: return qsTr("Incoming File")
        case 3: return rootWindow.isGuest ? qsTr("Guest Waiting") : qsTr("Waiting to Join")
        case 4: return qsTr("Meeting Room")
        case 5: return qsTr("Share Invitation")
        }
        return ""
    }
    readonly property string acceptText: {
        switch (kind) {
        case 0: return qsTr("Answer")
        case 3: return qsTr("Show")
        case 4: return qsTr("Join")
        }
        return qsTr("Open")
    }
    readonly property string ignoreText: isCall ? qsTr("Decline") : qsTr("Dismiss")

    // Clicking the toast outside its buttons opens what it announces (a call is only answered
    // through its button).
    MouseArea {
        anchors.fill: parent
        enabled: !toast.isCall
        onClicked: rootWindow.accept()
    }

    Column {
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 }
        spacing: 2

        Text {
            id: header
            objectName: "toastHeader"
            width: parent.width
            text: toast.headerText + rootWindow.languageChangeProperty
            font.pixelSize: 11
            font.family: newQeltStyle ? newQeltStyle.fontFamily : ""
            color: toast.colorOf("SecondaryText", "#5f5f5f")
            elide: Text.ElideRight
        }
        Text {
            id: title
            objectName: "toastTitle"
            width: parent.width
            text: rootWindow.title !== "" ? rootWindow.title : toast.guestName
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.bold: true
            font.family: newQeltStyle ? newQeltStyle.fontFamily : ""
            color: toast.colorOf("ToasterText", "#000000")
            elide: Text.ElideRight
        }
        Text {
            id: body
            objectName: "toastText"
            width: parent.width
            // The program escapes the text, so markup from the peer shows as written.
            text: rootWindow.text
            textFormat: Text.StyledText
            font.pixelSize: 12
            font.family: newQeltStyle ? newQeltStyle.fontFamily : ""
            color: toast.colorOf("ToasterText", "#000000")
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Row {
        anchors { right: parent.right; bottom: parent.bottom; margins: 8 }
        spacing: 8
        Repeater {
            model: [ { name: "toastAccept", text: toast.acceptText, accept: true },
                     { name: "toastIgnore", text: toast.ignoreText, accept: false } ]
            delegate: Rectangle {
                objectName: modelData.name
                width: 76
                height: 24
                radius: 3
                color: modelData.accept
                       ? (toast.isCall ? toast.colorOf("SymbolicGreen", "#2e9e4f") : toast.colorOf("PrimaryButton", "#16a693"))
                       : (toast.isCall ? toast.colorOf("SymbolicRed", "#d83b3b") : "#8a8a8a")
                opacity: mouse.pressed ? 0.8 : 1.0
                Accessible.role: Accessible.Button
                Accessible.name: modelData.text
                Text {
                    objectName: modelData.name + "Text"
                    anchors.centerIn: parent
                    text: modelData.text
                    color: "#ffffff"
                    font.pixelSize: 12
                    font.family: newQeltStyle ? newQeltStyle.fontFamily : ""
                }
                MouseArea {
                    id: mouse
                    anchors.fill: parent
                    onClicked: modelData.accept ? toast.answer() : rootWindow.ignore()
                }
            }
        }
    }
}
