import QtQuick 2.15
import QtQuick.Dialogs 1.3
import "../SessionRules.js" as Rules

// Chooses a file to send (select mode) or where a received file goes (save mode).
FileDialog {
    id: dialog
    property var transfer: null
    signal fileChosen(url fileUrl, url folder)

    function openSelectDialog(startFolder) {
        transfer = null
        selectExisting = true
        selectMultiple = false
        nameFilters = [Rules.attachmentFilter]
        var start = startFolder ? String(startFolder) : ""
        if (start)
            folder = start.indexOf("file:") === 0 ? start : "file://" + start
        open()
    }

    function openSaveDialog(fileTransfer, startFolder) {
        transfer = fileTransfer
        selectExisting = false
        var start = startFolder ? String(startFolder) : ""
        if (start)
            folder = start.indexOf("file:") === 0 ? start : "file://" + start
        open()
    }

    signal closed()
    onAccepted: {
        if (transfer)
            transfer.accept(fileUrl)
        else
            fileChosen(fileUrl, folder)
        transfer = null
        closed()
    }
    onRejected: {
        transfer = null
        closed()
    }
}
