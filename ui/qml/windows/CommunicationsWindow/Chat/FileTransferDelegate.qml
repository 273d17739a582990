import QtQuick 2.15
import "../SessionRules.js" as Rules

// A file transfer of the core: the sender line, the progress, the file name, the status line and
// what the user can do with it (Cancel; Accept | Decline for an incoming offer).
ChatDelegateBase {
    id: ft
    property var transfer: null
    property bool outgoing: false
    // The chat's message model (size limits, opening the received file).
    property var rowsModel: null
    signal transferAccepted(var transfer)

    property var helper: typeof rootWindow !== "undefined" && rootWindow ? rootWindow.qmlHelper : null
    readonly property string phase: transfer ? Rules.transferPhase(transfer.state) : ""
    readonly property bool waiting: phase === "beginning" || phase === "asking" || phase === "preparing"
                                    || phase === "starting"
    readonly property bool showsProgress: (outgoing && (phase === "beginning" || phase === "asking"
                                                        || phase === "preparing"))
                                          || phase === "transferring"
    readonly property bool canCancel: phase === "beginning" || phase === "preparing" || phase === "transferring"
    readonly property bool canAnswer: !outgoing && (phase === "beginning" || phase === "asking"
                                                    || phase === "preparing")
    readonly property string timeText: helper && rowTimestamp
                                       ? helper.formatHistoryEntryDay(rowTimestamp) + ", " + helper.formatTime(rowTimestamp)
                                       : ""

    function sizeText(bytes) { return helper ? helper.formatSize(bytes) : String(bytes) }

    readonly property string statusText: {
        if (!transfer)
            return qsTr("Transfer failed")
        switch (phase) {
        case "beginning":
        case "asking":
        case "preparing":
        case "starting":
            if (!transfer.isValid)
                //: ERROR
                return qsTr("Transfer failed")
            return outgoing ? qsTr("Waiting...") : qsTr("File Size %1").arg(sizeText(transfer.size))
        case "transferring":
            return qsTr("%1 of %2").arg(sizeText(transfer.bytesTransferred)).arg(sizeText(transfer.size))
        case "success":
            if (transfer.fileExists)
                return qsTr("View File") + " | " + qsTr("Show in Folder")
            //: ERROR
            return qsTr("The file does not exist")
        case "done":
            return qsTr("File sent")
        case "cancelled":
            if (rowsModel && rowsModel.isFileSizeTooLarge(transfer, transfer.size, outgoing))
                return outgoing
                        ? qsTr("File Size %1. The outgoing file is too large. The transfer was cancelled.").arg(sizeText(transfer.size))
                        : qsTr("File Size %1. The incoming file is too large. The transfer was cancelled.").arg(sizeText(transfer.size))
            if (transfer.isRejectedFileType)
                return qsTr("Transfer cancelled, file type not allowed.")
            return qsTr("Transfer cancelled")
        case "failed":
            //: ERROR
            return qsTr("Transfer failed")
        case "remoteFailure":
            return qsTr("Transfer timed out")
        case "encryptionRequired":
            //: ERROR
            return qsTr("Transfer failed. Incompatible encryption level.")
        }
        return ""
    }

    width: ListView.view ? ListView.view.width : 300
    height: column.height + 8
    Accessible.role: Accessible.ListItem
    Accessible.name: qsTr("File transfer, %1, %2, %3, %4").arg(outgoing ? qsTr("You") : rowSender).arg(timeText)
                     .arg(transfer ? transfer.filename : "")
                     .arg(transfer && !outgoing && phase === "success" && transfer.fileExists ? qsTr("File received")
                                                                                              : statusText)

    Column {
        id: column
        x: ft.outgoing ? parent.width - width - 20 : 10
        width: Math.min(365, ft.width - 30)
        spacing: 2
        ChatMessageThreadInfo { visible: ft.rowIsFirst; sender: ft.rowSender; own: ft.outgoing; timeText: ft.timeText }
        Row {
            spacing: 6
            width: parent.width
            Item {
                id: progress
                objectName: "transferProgress"
                visible: ft.showsProgress
                readonly property int value: ft.transfer ? Math.max(0, Math.min(100, ft.transfer.progress)) : 0
                width: 24
                height: 24
                Rectangle { anchors.fill: parent; radius: width / 2; color: "transparent"; border.color: "#c8c8c8"; border.width: 3 }
                Text { anchors.centerIn: parent; text: progress.value; font.pixelSize: 8 }
            }
            Column {
                width: parent.width - (progress.visible ? progress.width + 6 : 0)
                Text {
                    objectName: "transferFileName"
                    text: ft.transfer ? ft.transfer.filename : ""
                    elide: Text.ElideMiddle
                    width: parent.width
                }
                Text {
                    objectName: "transferStatus"
                    text: ft.statusText
                    visible: !(ft.phase === "success" && ft.transfer && ft.transfer.fileExists)
                    color: "#6b6b6b"
                    font.pixelSize: 11
                    wrapMode: Text.Wrap
                    width: parent.width
                }
                Row {
                    spacing: 0
                    visible: ft.phase === "success" && ft.transfer !== null && ft.transfer.fileExists
                    LinkText {
                        objectName: "transferViewFile"
                        text: qsTr("View File")
                        onActivated: if (ft.rowsModel) ft.rowsModel.openFileClicked(ft.transfer.transferId)
                    }
                    Text { text: " | "; font.pixelSize: 11 }
                    LinkText {
                        objectName: "transferShowInFolder"
                        text: qsTr("Show in Folder")
                        onActivated: if (ft.rowsModel) ft.rowsModel.showFileInFolderClicked(ft.transfer.transferId)
                    }
                }
                Row {
                    spacing: 0
                    LinkText {
                        objectName: "transferCancel"
                        visible: ft.canCancel
                        text: qsTr("Cancel")
                        onActivated: ft.transfer.cancel()
                    }
                    Text { visible: ft.canCancel && ft.canAnswer; text: "   "; font.pixelSize: 11 }
                    LinkText {
                        objectName: "transferAccept"
                        visible: ft.canAnswer
                        text: qsTr("Accept")
                        onActivated: ft.transferAccepted(ft.transfer)
                    }
                    Text { visible: ft.canAnswer; text: " | "; font.pixelSize: 11 }
                    LinkText {
                        objectName: "transferDecline"
                        visible: ft.canAnswer
                        text: qsTr("Decline")
                        onActivated: ft.transfer.cancel()
                    }
                }
            }
        }
    }

    component LinkText: Text {
        signal activated()
        color: "#0067b8"
        font.pixelSize: 11
        font.underline: linkArea.containsMouse
        MouseArea {
            id: linkArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: parent.activated()
        }
    }
}
