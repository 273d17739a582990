import QtQuick 2.15
import QtTest 1.15
import QtQuick.Window 2.15
import "../../ui/qml/windows/KorvelControls/"
import "../../ui/qml/windows/CommunicationsWindow/"
import "../../ui/qml/windows/CommunicationsWindow/Chat/"
import "../../ui/qml/windows/CommunicationsWindow/ContactCard/"
import "../../ui/qml/windows/CommunicationsWindow/SessionRules.js" as Rules

// The views of a session tab against small fixtures standing for the session's UI data, its chat,
// its contact card data and the main window.
TestCase {
    id: test
    name: "SessionViews"
    width: 600
    height: 500
    visible: true
    when: windowShown

    // Fixtures, found by the views through the names they read.
    QtObject {
        id: chatFixture
        property string chatId: "chat-1"
        property string contactName: "Ann Lee"
        property string chatPhoneNumber: "2145557878"
        property bool isTyping: false
        property bool roomNotExistent: false
        property bool isBroadcast: false
        property var sent: []
        function sendMessage(text) { sent.push(text) }
        function sendAttachmentFileUrl(url) { sent.push("file " + url) }
        function getFormattedChatPhoneNumbers(toSide, group, outgoing, sender) {
            return toSide ? "214.555.1111" : "214.555.7878"
        }
    }
    QtObject {
        id: sessionFixture
        property int state: Rules.SessionChat
        property bool chatActive: true
        property bool isGroup: false
        property var chat: chatFixture
        property var contact: null
        property var timeline: null
        property var groupChatContacts: []
        property var groupChatPhoneNumbers: []
        property var calls: []
        // Like the C++ session, the network state is asked, never announced.
        property var network: ({ up: true })
        function networkAvailable() { return network.up }
        function deleteKrwMessage(id) { calls.push("deleteKrwMessage " + id) }
        function deleteKrwAttachment(id) { calls.push("deleteKrwAttachment " + id) }
    }
    QtObject {
        id: rowsFixture
        property int maxMessageLength: 0
        function openLink(link) { return false }
        signal incomingMessage(string message, string sender)
        signal outgoingMessage(string message)
        signal incomingFTMessage(string sender, string fileName, real fileSize)
    }
    ListModel { id: sortedFixture; property var sourceModel: rowsFixture }
    QtObject {
        id: cardDataFixture
        property int mode: 1
        property var contact: contactFixture
        property string avatarPath: ""
        property string avatarThumbnailPath: ""
        property var calls: []
        function isAddingContactToExistingContact() { return false }
        property var workContactsFieldsModel: null
        property var personalContactsFieldsModel: null
        function getDisplayName(p, f, m, l, s) { return [p, f, m, l, s].filter(function(x) { return x }).join(" ") }
        function setKrwNameProperyMapFromDisplayName(name) {
            var parts = String(name).split(" ")
            return ["", parts[0] || "", "", parts.slice(1).join(" "), ""]
        }
        function resetKrwContactCardData(all) { calls.push("reset " + (all === true)) }
        function addContact() { calls.push("addContact") }
        function deleteContact() { calls.push("deleteContact") }
        function closeWindow() { calls.push("closeWindow") }
        function appActiveStateChanged(active) {}
    }
    QtObject {
        id: contactFixture
        property string displayName: "Ann Lee"
        property string callUri: ""
        property string namePrefix: ""
        property string firstName: "Ann"
        property string middleName: ""
        property string lastName: "Lee"
        property string nameSuffix: ""
        property string nameCompany: "Acme"
        property string namePosition: ""
        property string notes: ""
        property string contactType: ""
        property bool isTemporary: false
        property bool favourite: false
        property string defaultPhoneNumber: ""
        property var allTelephoneNumbers: []
        property string department: ""
        property bool isVcf: false
    }
    QtObject {
        id: commsSessionUiData
        property string title: "Ann Lee"
        property var session: sessionFixture
        property var messageModel: sortedFixture
        property bool krwChatEnabled: true
        property var commsSessionUiHelper: null
        property var contactCardData: cardDataFixture
        property var transferred: []
        signal isKrwChatEnabledChanged()
        signal openFileSelectionDialog()
        function getHomePath() { return "file:///home/ann" }
        function transferFiles(files) { transferred.push(files) }
    }
    QtObject {
        id: timelineModel
        property var calls: []
        function setTimelineEntryToBeDeleted(id) { calls.push("mark " + id) }
        function deleteSeletedVoicemailEntry() { calls.push("delete") }
    }

    // The main window's root item, with its calling window.
    QtObject {
        id: mainwindow
        property string currentChatId: ""
        property bool isAppActive: true
        property int transfersCancelled: 0
        property QtObject dialerWindow: QtObject {
            property bool isGroupChat: true
            property string chatId: ""
            property bool sendContactCardMode: false
            property bool shown: false
            function showSendContactCardMode() { sendContactCardMode = true }
            function show() { shown = true }
            function raise() { }
        }
        function cancelCallModalTransfer() { transfersCancelled++ }
        function getInitialChatMessage() { return "" }
        function getInitialContactCard() { return null }
        function turnOffChatLoadingSpinner() { }
    }

    Component { id: inputComponent; KorvelChatMessageInput { width: 400; height: 40 } }
    Component { id: panelComponent; KorvelChatPanel { width: 600; height: 400 } }
    Component { id: delegateComponent; KorvelChatMessageDelegate { width: 400 } }
    Component { id: transferDelegateComponent; FileTransferDelegate { width: 400 } }
    QtObject {
        id: helperFixture
        function formatSize(size) { return size + " B" }
        function formatHistoryEntryDay(time) { return "Today" }
        function formatTime(time) { return "10:30" }
    }
    QtObject {
        id: ftRowsFixture
        property bool tooLarge: false
        property var calls: []
        function isFileSizeTooLarge(transfer, size, outgoing) { return tooLarge }
        function openFileClicked(id) { calls.push("open " + id) }
        function showFileInFolderClicked(id) { calls.push("folder " + id) }
    }
    Component {
        id: transferComponent
        QtObject {
            property int state: 0
            property bool isValid: true
            property int progress: 40
            property real size: 2048
            property real bytesTransferred: 512
            property bool fileExists: false
            property bool isRejectedFileType: false
            property string transferId: "ft-1"
            property string filename: "plan.pdf"
            property var calls: []
            function cancel() { calls.push("cancel") }
            function accept(url) { calls.push("accept " + url) }
        }
    }
    Component { id: uiComponent; KorvelCommunicationUi { width: 600; height: 400 } }
    Component { id: cardComponent; KorvelContactCard { width: 500; height: 500 } }
    Component { id: voicemailComponent; KorvelVVMPanel { width: 500; height: 400 } }

    // The picker keeps its own settings, under the application's identity.
    function initTestCase() {
        Qt.application.organization = "Tessel Tests"
        Qt.application.domain = "tessel.test"
    }

    function init() {
        chatFixture.sent = []
        chatFixture.isTyping = false
        rowsFixture.maxMessageLength = 0
        sessionFixture.state = Rules.SessionChat
        sessionFixture.chatActive = true
        sessionFixture.isGroup = false
        sessionFixture.groupChatContacts = []
        sessionFixture.calls = []
        sessionFixture.network.up = true
        cardDataFixture.mode = 1
        cardDataFixture.calls = []
        contactFixture.displayName = "Ann Lee"
        contactFixture.firstName = "Ann"
        contactFixture.lastName = "Lee"
        contactFixture.contactType = ""
        contactFixture.isTemporary = false
        contactFixture.callUri = ""
        contactFixture.favourite = false
        contactFixture.defaultPhoneNumber = ""
        contactFixture.allTelephoneNumbers = []
        contactFixture.department = ""
        contactFixture.isVcf = false
        cardDataFixture.avatarPath = ""
        cardDataFixture.avatarThumbnailPath = ""
        timelineModel.calls = []
    }

    function makeInput() {
        var input = createTemporaryObject(inputComponent, test)
        input.chatMessageEdit.forceActiveFocus()
        return input
    }

    // Enter sends only text that is more than spaces and line breaks; the button likewise.
    function test_blankTextsAreNotSent_data() {
        return [
            { tag: "empty", text: "", sent: false },
            { tag: "spaces", text: "   ", sent: false },
            { tag: "line breaks", text: "\n\n", sent: false },
            { tag: "both", text: " \n \n ", sent: false },
            { tag: "text", text: "hi", sent: true },
            { tag: "text in blanks", text: "  hi \n", sent: true },
        ]
    }
    function test_blankTextsAreNotSent(data) {
        var input = makeInput()
        input.chatMessageEdit.text = data.text
        keyClick(Qt.Key_Return)
        compare(chatFixture.sent.length, data.sent ? 1 : 0)
        compare(input.chatMessageEdit.text, data.sent ? "" : data.text)
        input.chatMessageEdit.text = data.text
        compare(findChild(input, "sendButton").enabled, data.sent)
    }

    function test_modifierEnterBreaksTheLine_data() {
        return [ { tag: "shift", mod: Qt.ShiftModifier }, { tag: "ctrl", mod: Qt.ControlModifier },
                 { tag: "alt", mod: Qt.AltModifier } ]
    }
    function test_modifierEnterBreaksTheLine(data) {
        var input = makeInput()
        input.chatMessageEdit.text = "ab"
        input.chatMessageEdit.cursorPosition = 1
        keyClick(Qt.Key_Return, data.mod)
        compare(input.chatMessageEdit.text, "a\nb")
        compare(chatFixture.sent.length, 0)
    }

    function test_typingStateFollowsTheText() {
        var input = makeInput()
        compare(input.typingResetInterval, 10000)
        input.chatMessageEdit.text = "h"
        verify(chatFixture.isTyping)
        input.chatMessageEdit.text = ""
        verify(!chatFixture.isTyping)
        // Left alone, the typing state falls back after the interval.
        input.typingResetInterval = 30
        input.chatMessageEdit.text = "hello"
        verify(chatFixture.isTyping)
        tryCompare(chatFixture, "isTyping", false, 2000)
    }

    function test_aPasteIsCutToTheModelsLimit() {
        rowsFixture.maxMessageLength = 10
        var input = makeInput()
        input.chatMessageEdit.text = "123456789012345"
        compare(input.chatMessageEdit.text, "1234567890")
        rowsFixture.maxMessageLength = 0
        input.chatMessageEdit.text = "123456789012345"
        compare(input.chatMessageEdit.text, "123456789012345")
    }

    function test_disabledInputSendsNothing() {
        commsSessionUiData.krwChatEnabled = false
        var input = makeInput()
        verify(!input.enabled)
        input.chatMessageEdit.text = "hi"
        verify(!input.sendTypedText())
        compare(chatFixture.sent.length, 0)
        commsSessionUiData.krwChatEnabled = true
    }

    function test_firstMessagesAreSentLater() {
        var input = makeInput()
        input.firstSendDelay = 10
        input.setInitialChatText("hello there")
        compare(input.chatMessageEdit.text, "hello there")
        verify(!input.enabled)
        tryCompare(chatFixture.sent, "length", 1, 2000)
        compare(chatFixture.sent[0], "hello there")
        verify(input.enabled)

        var files = []
        input.fileSelected.connect(function(url) { files.push(String(url)) })
        input.setInitialChatText("file:///tmp/photo.png")
        tryCompare(files, "length", 1, 2000)
        compare(files[0], "file:///tmp/photo.png")
    }

    // What the chat hears is told to a screen reader: collected, then said together half a second
    // after the last one.
    function test_chatAnnouncements() {
        var input = makeInput()
        var area = input.chatMessageEdit
        rowsFixture.incomingMessage("hello", "bo@example.com")
        rowsFixture.outgoingMessage("hi")
        rowsFixture.incomingFTMessage("bo@example.com", "plan.pdf", 2048)
        tryCompare(area.Accessible, "name", "Message from bo@example.com: hello, Message sent: hi, "
                                            + "File transfer from: bo@example.com, plan.pdf, 2048", 5000)
    }

    // Send File of the session's menu opens the picker; the chosen file goes to the UI data, which sends it.
    function test_sendFileHandsTheChosenFileToTheUiData() {
        var input = makeInput()
        commsSessionUiData.transferred = []
        commsSessionUiData.openFileSelectionDialog()
        var loader = findChild(input, "chatFileDialogLoader")
        verify(loader.item)
        compare(String(loader.item.folder), "file:///home/ann")
        loader.item.fileChosen("file:///tmp/plan.pdf", "file:///tmp")
        compare(commsSessionUiData.transferred.length, 1)
        compare(commsSessionUiData.transferred[0].length, 1)
        compare(String(commsSessionUiData.transferred[0][0]), "file:///tmp/plan.pdf")
        compare(chatFixture.sent.length, 0)
        compare(input.lastFolder, "file:///tmp")
        loader.item.close()
    }

    // "Attach contact card": the calling window leaves a transfer it was in and shows, for this chat,
    // the contacts to send.
    function test_attachContactCardShowsTheCallingWindowToPickTheCard() {
        var input = makeInput()
        mainwindow.transfersCancelled = 0
        input.attachmentOption(1)
        compare(mainwindow.transfersCancelled, 1)
        var dialer = mainwindow.dialerWindow
        verify(dialer.shown)
        verify(dialer.sendContactCardMode)
        compare(dialer.chatId, "chat-1")
        compare(dialer.isGroupChat, false)
    }

    // Each state of a core file transfer shows its status line and the actions it allows.
    function test_fileTransferStates_data() {
        return [
            { tag: "incoming offer", state: Rules.FtPending, outgoing: false, status: "File Size 2048 B",
              progress: false, cancel: true, answer: true },
            { tag: "incoming asking", state: Rules.FtOffered, outgoing: false, status: "File Size 2048 B",
              progress: false, cancel: false, answer: true },
            { tag: "outgoing waiting", state: Rules.FtPending, outgoing: true, status: "Waiting...",
              progress: true, cancel: true, answer: false },
            { tag: "invalid offer", state: Rules.FtOffered, outgoing: false, valid: false, status: "Transfer failed",
              progress: false, cancel: false, answer: true },
            { tag: "starting", state: Rules.FtStarting, outgoing: true, status: "Waiting...",
              progress: false, cancel: false, answer: false },
            { tag: "transferring", state: Rules.FtInProgress, outgoing: false, status: "512 B of 2048 B",
              progress: true, cancel: true, answer: false },
            { tag: "received, gone", state: Rules.FtReceived, outgoing: false, status: "The file does not exist",
              progress: false, cancel: false, answer: false },
            { tag: "sent", state: Rules.FtCompleted, outgoing: true, status: "File sent",
              progress: false, cancel: false, answer: false },
            { tag: "cancelled", state: Rules.FtCancelled, outgoing: false, status: "Transfer cancelled",
              progress: false, cancel: false, answer: false },
            { tag: "type refused", state: Rules.FtRejected, outgoing: false, rejectedType: true,
              status: "Transfer cancelled, file type not allowed.", progress: false, cancel: false, answer: false },
            { tag: "too large out", state: Rules.FtCancelled, outgoing: true, tooLarge: true,
              status: "File Size 2048 B. The outgoing file is too large. The transfer was cancelled.",
              progress: false, cancel: false, answer: false },
            { tag: "too large in", state: Rules.FtCancelled, outgoing: false, tooLarge: true,
              status: "File Size 2048 B. The incoming file is too large. The transfer was cancelled.",
              progress: false, cancel: false, answer: false },
            { tag: "failed", state: Rules.FtFailed, outgoing: false, status: "Transfer failed",
              progress: false, cancel: false, answer: false },
            { tag: "timed out", state: Rules.FtRemoteFailure, outgoing: false, status: "Transfer timed out",
              progress: false, cancel: false, answer: false },
            { tag: "encryption", state: Rules.FtEncryptionRequired, outgoing: false,
              status: "Transfer failed. Incompatible encryption level.", progress: false, cancel: false, answer: false },
        ]
    }
    function test_fileTransferStates(data) {
        ftRowsFixture.tooLarge = data.tooLarge === true
        var transfer = createTemporaryObject(transferComponent, test, { state: data.state,
                                             isValid: data.valid !== false,
                                             isRejectedFileType: data.rejectedType === true })
        var row = createTemporaryObject(transferDelegateComponent, test, { transfer: transfer, outgoing: data.outgoing,
                                        rowsModel: ftRowsFixture, helper: helperFixture, rowSender: "Bo Park",
                                        rowIsFirst: true, rowTimestamp: new Date(2026, 0, 5, 10, 30) })
        compare(findChild(row, "transferFileName").text, "plan.pdf")
        compare(row.statusText, data.status)
        compare(findChild(row, "transferStatus").visible, true)
        compare(findChild(row, "transferProgress").visible, data.progress)
        compare(findChild(row, "transferCancel").visible, data.cancel)
        compare(findChild(row, "transferAccept").visible, data.answer)
        compare(findChild(row, "transferDecline").visible, data.answer)
        compare(row.Accessible.name, "File transfer, " + (data.outgoing ? "You" : "Bo Park") + ", Today, 10:30, plan.pdf, "
                                     + data.status)
    }

    function test_fileTransferAnswers() {
        var transfer = createTemporaryObject(transferComponent, test, { state: Rules.FtOffered })
        var row = createTemporaryObject(transferDelegateComponent, test, { transfer: transfer, outgoing: false,
                                        rowsModel: ftRowsFixture, helper: helperFixture })
        var accepted = []
        row.transferAccepted.connect(function(t) { accepted.push(t) })
        mouseClick(findChild(row, "transferAccept"))
        compare(accepted.length, 1)
        verify(accepted[0] === transfer)
        compare(transfer.calls, [])
        mouseClick(findChild(row, "transferDecline"))
        compare(transfer.calls, ["cancel"])
        // A received file that exists opens, or shows its folder, through the message model.
        ftRowsFixture.calls = []
        transfer.state = Rules.FtReceived
        transfer.fileExists = true
        verify(!findChild(row, "transferStatus").visible)
        compare(row.Accessible.name.split(", ").pop(), "File received")
        mouseClick(findChild(row, "transferViewFile"))
        mouseClick(findChild(row, "transferShowInFolder"))
        compare(ftRowsFixture.calls, ["open ft-1", "folder ft-1"])
    }

    // "Message info" of a text and of an attachment: from, to, size and type.
    function test_messageInfo() {
        var host = { qmlHelper: { formatMessageInfoDayGroup: function(t) { return "Monday" },
                                  formatMessageDayGroup: function(t) { return "Monday" },
                                  formatMessageTime: function(t) { return "10:30" } },
                     krwGetFileSuffix: function(path) { return "pdf" },
                     getMessageSource: function(id, group) { return "source " + id } }
        var row = createTemporaryObject(delegateComponent, test, {
            hostWindow: host, rowMessageId: "m9", direction: 1, rowTimestamp: new Date(2026, 0, 5),
            displayJson: JSON.stringify({ message: "hello", attachmentlist: [
                { attachmentId: "a1", filename: "plan.pdf", fullpath: "/tmp/plan.pdf", filesize: "2 KB",
                  mimetype: "application/pdf", status: "attachment added" }] }) })
        row.messageMenuChosen(2)
        var popup = findChild(row, "messageInfo")
        verify(popup.opened)
        compare(findChild(row, "messageInfoFrom").text, "From: Ann Lee")
        compare(findChild(row, "messageInfoTo").text, "To: 214.555.1111")
        compare(findChild(row, "messageInfoTime").text, "Monday")
        compare(findChild(row, "messageInfoSize").text, "Size: 5 bytes")
        verify(!findChild(row, "messageInfoType").visible)
        compare(popup.info.source, "source m9")
        popup.close()
        row.attachmentMenuChosen(3, row.attachments[0])
        compare(findChild(row, "messageInfoSize").text, "Size: 2 KB")
        compare(findChild(row, "messageInfoType").text, "Attachment: pdf")
        popup.close()
    }

    // The open carrier context menu: a Quick Controls 1 menu in a pop-up window of its own, made in
    // the owner window's content item.
    function openContextMenu() {
        var menu = findChild(test.Window.window.contentItem, "korvelContextMenu")
        return menu && menu.__popupVisible ? menu : null
    }
    // The offscreen platform cannot grab the mouse and keyboard for a pop-up window, and says so.
    function expectPopup() {
        if (Qt.platform.pluginName === "offscreen") {
            ignoreWarning("This plugin does not support grabbing the mouse")
            ignoreWarning("This plugin does not support grabbing the keyboard")
        }
    }
    function menuTexts(menu) {
        var texts = []
        for (var i = 0; i < menu.items.length; ++i)
            texts.push(menu.items[i].text)
        return texts
    }
    // As a click on the entry does: the menu hides and the entry triggers.
    function chooseMenuRow(menu, text) {
        for (var i = 0; i < menu.items.length; ++i) {
            if (menu.items[i].text === text) {
                var entry = menu.items[i]
                menu.__dismissAndDestroy()
                entry.trigger()
                return true
            }
        }
        return false
    }

    // A right click on a text bubble, an attachment, a received or a sent contact card opens its menu
    // at what was clicked; the chosen row acts on that message or attachment, and the menu goes.
    function test_rightClickMenus_data() {
        var file = { attachmentId: "a1", filename: "plan.pdf", fullpath: "/tmp/plan.pdf", filesize: "2 KB",
                     mimetype: "application/pdf", status: "attachment added" }
        var card = { attachmentId: "c1", filename: "ann.vcf", fullpath: "/tmp/ann.vcf", filesize: "1 KB",
                     mimetype: "text/vcard", status: "attachment added", vcfContactName: "Ann Lee" }
        return [
            { tag: "text bubble", direction: 1, message: "hello", attachments: [], click: "bubble",
              rows: ["Copy message text", "Forward message", "Message info", "Delete message"],
              choose: "Delete message", dialog: "Delete Message?", deleted: "deleteKrwMessage m1" },
            { tag: "attachment", direction: 1, message: "", attachments: [file], click: "attachmentBox",
              rows: ["Open attachment", "Save a copy", "Forward attachment", "Message info", "Delete attachment"],
              choose: "Delete attachment", dialog: "Delete File?", deleted: "deleteKrwAttachment a1" },
            { tag: "received contact card", direction: 1, message: "", attachments: [card], click: "attachmentBox",
              rows: ["View contact card", "Save as new contact", "Add to existing contact", "Save as Vcard file",
                     "Forward contact", "Delete contact card"],
              choose: "Delete contact card", dialog: "Delete Contact Card?", deleted: "deleteKrwAttachment c1" },
            { tag: "sent contact card", direction: 0, message: "", attachments: [card], click: "attachmentBox",
              rows: ["Forward contact", "Delete contact card"],
              choose: "Delete contact card", dialog: "Delete Contact Card?", deleted: "deleteKrwAttachment c1" },
        ]
    }
    function test_rightClickMenus(data) {
        var row = createTemporaryObject(delegateComponent, test, {
            rowMessageId: "m1", direction: data.direction,
            displayJson: JSON.stringify({ message: data.message, attachmentlist: data.attachments }) })
        verify(openContextMenu() === null)
        expectPopup()
        mouseClick(findChild(row, data.click), 5, 5, Qt.RightButton)
        var menu = null
        tryVerify(function() { return (menu = openContextMenu()) !== null })
        compare(menuTexts(menu), data.rows)
        verify(chooseMenuRow(menu, data.choose))
        tryVerify(function() { return findChild(test.Window.window.contentItem, "korvelContextMenu") === null },
                  5000, "the menu goes once closed")
        // The delete asks first; "Delete" deletes what the menu was opened on.
        var dialog = null
        tryVerify(function() { return (dialog = findChild(test.Window.window.contentItem, "tesselDialog")) !== null })
        compare(findChild(dialog, "tesselDialogTitle").text, data.dialog)
        mouseClick(findChild(dialog, "tesselDialogConfirm"))
        compare(sessionFixture.calls, [data.deleted])
        tryVerify(function() { return findChild(test.Window.window.contentItem, "tesselDialog") === null })
    }

    // "Message info" from the message menu and from the attachment menu.
    function test_messageInfoFromTheMenus() {
        var row = createTemporaryObject(delegateComponent, test, {
            rowMessageId: "m2", direction: 0,
            displayJson: JSON.stringify({ message: "hi", attachmentlist: [
                { attachmentId: "a2", filename: "plan.pdf", fullpath: "/tmp/plan.pdf", filesize: "2 KB",
                  mimetype: "application/pdf", status: "attachment added" }] }) })
        expectPopup()
        mouseClick(findChild(row, "bubble"), 5, 5, Qt.RightButton)
        var menu = null
        tryVerify(function() { return (menu = openContextMenu()) !== null })
        verify(chooseMenuRow(menu, "Message info"))
        var popup = findChild(row, "messageInfo")
        tryVerify(function() { return popup.opened })
        compare(findChild(row, "messageInfoFrom").text, "From: " + qsTr("Me"))
        compare(findChild(row, "messageInfoSize").text, "Size: 2 bytes")
        popup.close()
        tryVerify(function() { return !popup.visible })
        tryVerify(function() { return openContextMenu() === null && !findChild(test.Window.window.contentItem, "korvelContextMenu") })
        expectPopup()
        mouseClick(findChild(row, "attachmentBox"), 5, 5, Qt.RightButton)
        tryVerify(function() { return (menu = openContextMenu()) !== null })
        verify(chooseMenuRow(menu, "Message info"))
        tryVerify(function() { return popup.opened })
        compare(findChild(row, "messageInfoSize").text, "Size: 2 KB")
        popup.close()
    }

    // The attach button's menu: its three rows; "Attach contact card" shows the calling window's
    // card picker. A menu whose caller went answers nobody.
    function test_attachButtonMenu() {
        var input = makeInput()
        mainwindow.transfersCancelled = 0
        expectPopup()
        mouseClick(findChild(input, "attachButton"))
        var menu = null
        tryVerify(function() { return (menu = openContextMenu()) !== null })
        compare(menuTexts(menu), ["Attach file (Max 5 MB)", "Attach contact card", "Share my location"])
        verify(chooseMenuRow(menu, "Attach contact card"))
        compare(mainwindow.transfersCancelled, 1)
        verify(mainwindow.dialerWindow.sendContactCardMode)
        tryVerify(function() { return findChild(test.Window.window.contentItem, "korvelContextMenu") === null })
        expectPopup()
        mouseClick(findChild(input, "attachButton"))
        tryVerify(function() { return (menu = openContextMenu()) !== null })
        input.destroy()
        tryVerify(function() { return menu.caller === null })
        verify(chooseMenuRow(menu, "Attach contact card"))
        compare(mainwindow.transfersCancelled, 1)
    }

    // The singleton's two forms: row texts numbered from 0, or pairs of the index handed back and
    // the text; an empty list opens nothing.
    Item {
        id: menuCaller
        property var answers: []
        function contextMenuCallback(tag, index) { answers.push(tag + " " + index) }
    }
    function test_contextMenuAnswersWithTheTagAndIndex() {
        menuCaller.answers = []
        expectPopup()
        var menu = KorvelSingleton.showContextMenu2(menuCaller, test, "t2", test, ["a", "b"], false)
        verify(menu.__popupVisible)
        verify(chooseMenuRow(menu, "b"))
        tryVerify(function() { return findChild(test, "korvelContextMenu") === null })
        expectPopup()
        menu = KorvelSingleton.showContextMenu(menuCaller, test, "t1", test, [[4, "x"], { index: 7, text: "y" }])
        compare(menuTexts(menu), ["x", "y"])
        verify(chooseMenuRow(menu, "y"))
        compare(menuCaller.answers, ["t2 1", "t1 7"])
        tryVerify(function() { return findChild(test, "korvelContextMenu") === null })
        compare(KorvelSingleton.showContextMenu2(menuCaller, test, "t3", test, [], true), null)
    }

    function test_groupHeaderLayout_data() {
        return [
            { tag: "all fit", count: 3, x: 400, visible: 3, hidden: 0 },
            { tag: "eight in room for five", count: 8, x: 270, visible: 4, hidden: 4 },
            { tag: "exactly fits", count: 5, x: 260, visible: 5, hidden: 0 },
            { tag: "no room", count: 2, x: 40, visible: 0, hidden: 2 },
        ]
    }
    function test_groupHeaderLayout(data) {
        var layout = Rules.groupHeaderLayout(data.count, data.x)
        compare(layout.visible, data.visible)
        compare(layout.hidden, data.hidden)
    }

    function test_groupHeaderShowsPlusTheHiddenCount() {
        var contacts = []
        for (var i = 0; i < 8; ++i)
            contacts.push({ name: "Member " + i })
        sessionFixture.groupChatContacts = contacts
        sessionFixture.isGroup = true
        var panel = createTemporaryObject(panelComponent, test, { width: 320 })
        var header = findChild(panel, "groupHeader")
        verify(header.visible)
        var expected = Rules.groupHeaderLayout(8, findChild(panel, "membersButton").x)
        verify(expected.hidden > 0)
        compare(findChild(panel, "moreMembersText").text, "+" + expected.hidden)
        verify(!findChild(panel, "chatHeader").visible)
    }

    function test_oneToOneHeaderHidesTheNumberWhenItIsTheName() {
        var panel = createTemporaryObject(panelComponent, test)
        compare(findChild(panel, "chatName").text, "Ann Lee")
        verify(findChild(panel, "chatNumber").visible)
        // The avatar shows the name's initials, and nothing but the person picture for a number.
        compare(findChild(panel, "chatAvatarInitials").text, "AL")
        chatFixture.contactName = "214.555.7878"
        verify(!findChild(panel, "chatNumber").visible)
        compare(findChild(panel, "chatAvatarInitials").text, "")
        chatFixture.contactName = "Ann Lee"
    }

    function test_aDeletingRowIsFaded() {
        var row = createTemporaryObject(delegateComponent, test,
                                        { displayJson: JSON.stringify({ message: "bye", deletingStatus: "DELETING" }) })
        compare(row.opacity, 0.25)
        row.displayJson = JSON.stringify({ message: "bye", status: "Delivered" })
        compare(row.opacity, 1)
        // A broken display text shows nothing rather than failing.
        row.displayJson = "{not json"
        compare(row.messageHtml, "")
        compare(row.attachments.length, 0)
    }

    function test_mapLinksOpenTheLocationOthersGoToTheModel() {
        var opened = []
        var rows = { openLink: function(link) { opened.push(link); return false } }
        var row = createTemporaryObject(delegateComponent, test,
                                        { displayJson: JSON.stringify({ message: "1 Main St<br><a href=\"x\">map</a>" }),
                                          rowsModel: rows })
        var places = []
        row.showLocation.connect(function(lat, lon, address) { places.push([lat, lon, address]) })
        row.openLink("https://maps.example.com/@32.78,-96.80,17z")
        compare(places.length, 1)
        compare(places[0][2], "1 Main St")
        fuzzyCompare(places[0][0], 32.78, 0.0001)
        row.openLink("file:///etc/passwd")
        compare(opened, ["file:///etc/passwd"])
    }

    function test_deletingAMessageAsksFirst() {
        var row = createTemporaryObject(delegateComponent, test, { displayJson: JSON.stringify({ message: "x" }),
                                                                   rowMessageId: "m7" })
        row.confirmCallback("Delete Message")
        compare(sessionFixture.calls, ["deleteKrwMessage m7"])
        row.pendingAttachmentId = "a3"
        row.confirmCallback("Delete File")
        compare(sessionFixture.calls[1], "deleteKrwAttachment a3")
    }

    // The list may take a row for another message (or make it anew) while its question is open:
    // the user's Delete still deletes the message the question was asked about.
    function test_aDeleteAnsweredAfterItsRowWentDeletesTheMessageAskedAbout() {
        var row = createTemporaryObject(delegateComponent, test, { displayJson: JSON.stringify({ message: "x" }),
                                                                   rowMessageId: "m8" })
        row.messageMenuChosen(3)
        var dialog = null
        tryVerify(function() { return (dialog = findChild(test.Window.window.contentItem, "tesselDialog")) !== null })
        row.rowMessageId = "m9"
        row.destroy()
        tryVerify(function() { return findChild(test, "chatMessage:m9") === null })
        mouseClick(findChild(dialog, "tesselDialogConfirm"))
        compare(sessionFixture.calls, ["deleteKrwMessage m8"])
        tryVerify(function() { return findChild(test.Window.window.contentItem, "tesselDialog") === null })
    }

    function test_viewChosenBySessionState_data() {
        return [
            { tag: "none", state: 0, chatActive: false, entry: -1, view: "card" },
            { tag: "active chat", state: Rules.SessionChat, chatActive: true, entry: -1, view: "chat" },
            { tag: "inactive chat", state: Rules.SessionChat, chatActive: false, entry: -1, view: "" },
            { tag: "voicemail", state: Rules.SessionVoicemail, chatActive: false, entry: Rules.EntryVoiceMail, view: "voicemail" },
            { tag: "voicemail flag, other entry", state: Rules.SessionVoicemail, chatActive: false, entry: Rules.EntryBLF, view: "" },
            { tag: "busy lamp", state: Rules.SessionBLF, chatActive: false, entry: Rules.EntryBLF, view: "blf" },
            { tag: "meetings", state: Rules.SessionMeetings, chatActive: false, entry: Rules.EntryMeetings, view: "meetings" },
            { tag: "chat first", state: Rules.SessionChat | Rules.SessionVoicemail, chatActive: true,
              entry: Rules.EntryVoiceMail, view: "chat" },
            // The calling window carries a call: the page shows who is called.
            { tag: "call", state: Rules.SessionCall, chatActive: false, entry: -1, view: "card" },
            { tag: "call, shared screen", state: Rules.SessionCall | Rules.SessionShare, chatActive: false,
              entry: 0, view: "card" },
            { tag: "call and chat", state: Rules.SessionCall | Rules.SessionChat, chatActive: true, entry: -1,
              view: "chat" },
            { tag: "call and inactive chat", state: Rules.SessionCall | Rules.SessionChat, chatActive: false,
              entry: -1, view: "" },
        ]
    }
    function test_viewChosenBySessionState(data) {
        compare(Rules.chooseView(data.state, data.chatActive, data.entry), data.view)
    }

    function test_sessionPageLoadsTheChatOrTheCard() {
        var ui = createTemporaryObject(uiComponent, test)
        compare(ui.objectName, "communication: Ann Lee")
        var panel = findChild(ui, "panelLoader")
        tryCompare(panel, "status", Loader.Ready)
        compare(panel.item.objectName, "chatPanel")
        verify(!findChild(ui, "contactCardLoader").active)
        sessionFixture.state = 0
        compare(panel.source.toString(), "")
        var card = findChild(ui, "contactCardLoader")
        verify(card.active)
        // The card loads asynchronously; it must be ready (and shown) before the page goes.
        tryCompare(card, "status", Loader.Ready, 30000)
        verify(card.visible)
        // A call (which the calling window carries) shows the card of the person called: the
        // card opens read only when no mode was chosen for it.
        cardDataFixture.mode = 0
        sessionFixture.state = Rules.SessionCall
        verify(card.active)
        verify(card.visible)
        compare(panel.source.toString(), "")
        compare(cardDataFixture.mode, 1)
        cardDataFixture.mode = 1
    }

    function test_meetingUrls_data() {
        return [
            { tag: "confero", type: 0, url: "https://acme.confero.example/room", ok: true },
            { tag: "confero missing", type: 0, url: "https://acme.example/room", ok: false },
            { tag: "zoom capitals", type: 2, url: "https://ZOOM.us/j/123", ok: true },
            { tag: "zoom missing", type: 2, url: "https://meet.example/j/123", ok: false },
            { tag: "other https", type: 3, url: "https://meet.example.com/abc-def", ok: true },
            { tag: "other bare host", type: 3, url: "meet.example.com/room", ok: true },
            { tag: "other not a url", type: 3, url: "just words", ok: false },
            { tag: "other empty", type: 3, url: "", ok: false },
            { tag: "type 1 anything", type: 1, url: "anything", ok: true },
        ]
    }
    function test_meetingUrls(data) {
        // The same answer every time: no pattern keeps a position between checks.
        for (var i = 0; i < 3; ++i)
            compare(Rules.meetingUrlAccepted(data.type, data.url), data.ok)
    }

    function test_meetingSaveErrors_data() {
        return [
            { tag: "blank greeting", type: 0, name: "", greeting: "   ", url: "https://x.confero.com", error: "Please enter proper greetings." },
            { tag: "blank provider", type: 3, name: "  ", greeting: "Hi", url: "https://meet.example.com", error: "Please enter proper provider name." },
            { tag: "bad url", type: 0, name: "", greeting: "", url: "https://x.example.com", error: "Please enter proper Orvane Confero meeting url." },
            { tag: "fine", type: 2, name: "", greeting: "Room", url: "https://zoom.us/j/1", error: "" },
        ]
    }
    function test_meetingSaveErrors(data) {
        var shown = data.type === 0 ? "Orvane Confero" : data.type === 2 ? "Zoom" : "Other meeting room"
        compare(Rules.meetingSaveError(data.type, data.name, data.greeting, data.url, shown), data.error)
    }

    function test_meetingPickerRows() {
        verify(!Rules.meetingTakesRow(3, "", ""))
        verify(Rules.meetingTakesRow(3, "https://m.example.com", ""))
        verify(Rules.meetingTakesRow(0, "", ""))
        compare(Rules.meetingMessage("", "https://m.example.com"), "Please join in Vorra\nhttps://m.example.com")
        compare(Rules.meetingMessage("Join me", "https://m.example.com"), "Join me\nhttps://m.example.com")
    }

    function test_busyLampButtons_data() {
        return [
            { tag: "idle", dialogs: 0, inCall: false, active: [], state: 0, ext: "", speed: true, transfer: false, pull: false },
            { tag: "in a call elsewhere", dialogs: 1, inCall: true, active: ["2145550000"], state: 0, ext: "", speed: true, transfer: true, pull: false },
            { tag: "three dialogs", dialogs: 3, inCall: true, active: ["2145550000"], state: 0, ext: "", speed: false, transfer: false, pull: false },
            { tag: "call with the monitored user", dialogs: 1, inCall: true, active: ["2145557878"], state: 0, ext: "", speed: true, transfer: false, pull: false },
            // An empty calling number matches nothing; a part of the number is no match either.
            { tag: "empty calling number", dialogs: 1, inCall: true, active: [""], state: 0, ext: "", speed: true, transfer: true, pull: false },
            { tag: "partial digits", dialogs: 1, inCall: true, active: ["7878"], state: 0, ext: "", speed: true, transfer: true, pull: false },
            { tag: "pull by extension", dialogs: 1, inCall: false, active: [], state: Rules.BlfIncomingCall, ext: "204", speed: true, transfer: false, pull: true, pullNumber: "**97204" },
            { tag: "pull by number", dialogs: 1, inCall: false, active: [], state: Rules.BlfIncomingCall, ext: "", speed: true, transfer: false, pull: true, pullNumber: "**972145557878" },
        ]
    }
    function test_busyLampButtons(data) {
        var b = Rules.blfButtons(data.dialogs, data.inCall, data.active, "2145557878", data.state, data.ext, "2145557878")
        compare(b.speedDial, data.speed)
        compare(b.transfer, data.transfer)
        compare(b.pull, data.pull)
        if (data.pullNumber !== undefined)
            compare(b.pullNumber, data.pullNumber)
    }

    function test_voicemailIsMarkedForDeletionOnlyOnYes() {
        sessionFixture.timeline = { messageId: "vm1", mediaState: 0, transcriptionText: "", phone: "2145557878",
                                    stopMedia: function() {} }
        var panel = createTemporaryObject(voicemailComponent, test)
        panel.cancelCallback("deleteVoicemail")
        compare(timelineModel.calls.length, 0)
        panel.confirmCallback("deleteVoicemail")
        compare(timelineModel.calls, ["mark vm1", "delete"])
        // Without network nothing is asked.
        sessionFixture.network.up = false
        panel.askDelete()
        sessionFixture.timeline = null
    }

    // The header's avatar: the caller's initials, or the default person picture for a number alone.
    function test_voicemailHeaderShowsTheCallersAvatar() {
        sessionFixture.timeline = { messageId: "vm3", mediaState: 0, transcriptionText: "", phone: "2145557878",
                                    contact: contactFixture, stopMedia: function() {} }
        var panel = createTemporaryObject(voicemailComponent, test)
        var avatar = findChild(panel, "voicemailAvatar")
        verify(avatar.visible)
        compare(avatar.width, 40)
        compare(avatar.x, 10)
        compare(avatar.initials, "AL")
        sessionFixture.timeline = { messageId: "vm4", mediaState: 0, transcriptionText: "", phone: "2145557878",
                                    stopMedia: function() {} }
        compare(avatar.initials, "")
        var picture = null
        for (var i = 0; i < avatar.children.length; ++i)
            if (avatar.children[i].source !== undefined)
                picture = avatar.children[i]
        verify(picture.visible)
        compare(String(picture.source), "qrc:/korvel/images/Other/avatar-default.png")
        tryCompare(picture, "status", Image.Ready)
        sessionFixture.timeline = null
    }

    // The network is asked when the user clicks, not when the panel opens.
    function test_voicemailPlayAsksTheNetworkAtTheClick() {
        var played = []
        sessionFixture.network.up = false
        sessionFixture.timeline = { messageId: "vm2", mediaState: 0, transcriptionText: "", phone: "2145557878",
                                    stopMedia: function() {}, playMedia: function() { played.push("play") },
                                    pauseMedia: function() { played.push("pause") } }
        var panel = createTemporaryObject(voicemailComponent, test)
        mouseClick(findChild(panel, "playButton"))
        compare(played, [])
        sessionFixture.network.up = true
        mouseClick(findChild(panel, "playButton"))
        compare(played, ["play"])
        sessionFixture.network.up = false
        mouseClick(findChild(panel, "playButton"))
        compare(played, ["play"])
        sessionFixture.network.up = true
        sessionFixture.timeline = null
    }

    // A voicemail that plays (its media state MediaPlaying, 10) shows the pause picture, and the
    // click pauses it.
    function test_aPlayingVoicemailIsPausedByTheClick() {
        var played = []
        sessionFixture.timeline = { messageId: "vm3", mediaState: 10, transcriptionText: "", phone: "2145557878",
                                    stopMedia: function() {}, playMedia: function() { played.push("play") },
                                    pauseMedia: function() { played.push("pause") } }
        var panel = createTemporaryObject(voicemailComponent, test)
        var button = findChild(panel, "playButton")
        verify(String(button.icon.source).indexOf("icon-bubble-pause") >= 0, String(button.icon.source))
        mouseClick(button)
        compare(played, ["pause"])
        sessionFixture.timeline = null
    }

    function test_contactCardNames_data() {
        return [
            { tag: "voicemail by name", name: "*86", uri: "", shown: "Voicemail" },
            { tag: "voicemail by uri", name: "Box", uri: "*86", shown: "Voicemail" },
            { tag: "a number", name: "2145557878", uri: "", shown: "214.555.7878" },
            { tag: "a person", name: "Ann Lee", uri: "", shown: "Ann Lee" },
        ]
    }
    function test_contactCardNames(data) {
        contactFixture.displayName = data.name
        contactFixture.callUri = data.uri
        var card = createTemporaryObject(cardComponent, test)
        compare(findChild(card, "cardName").text, data.shown)
    }

    function test_cloudAndTemporaryContactsOfferLess() {
        contactFixture.contactType = "googleContact"
        contactFixture.isTemporary = true
        var card = createTemporaryObject(cardComponent, test)
        verify(!findChild(card, "editButton").visible)
        verify(!findChild(card, "favouriteButton").visible)
        cardDataFixture.mode = 3
        verify(!findChild(card, "deleteContactButton").visible)
    }

    function test_contactCardSaveAndCancel() {
        var card = createTemporaryObject(cardComponent, test)
        card.startEdit()
        compare(cardDataFixture.mode, 3)
        compare(card.displayName, "Ann Lee")
        compare(cardDataFixture.calls, ["reset false"])
        // A single blank is no name: Save stays off.
        card.displayName = " "
        verify(!findChild(card, "saveButton").enabled)
        card.displayName = "Ann Smith"
        verify(findChild(card, "saveButton").enabled)
        card.saveContact()
        compare(contactFixture.displayName, "Ann Smith")
        compare(contactFixture.lastName, "Smith")
        compare(cardDataFixture.mode, 1)
        verify(cardDataFixture.calls.indexOf("addContact") >= 0)

        // Cancel in edit mode undoes and returns to view mode.
        card.startEdit()
        card.displayName = "Someone Else"
        card.cancel()
        compare(card.displayName, "Ann Smith")
        compare(cardDataFixture.mode, 1)
        compare(contactFixture.displayName, "Ann Smith")
        // Cancel in view mode closes.
        card.cancel()
        compare(cardDataFixture.calls[cardDataFixture.calls.length - 1], "closeWindow")
    }

    // The edit panel's photo: a picked picture or a removal is written on save, not before.
    function test_contactCardPhoto() {
        var card = createTemporaryObject(cardComponent, test)
        card.startEdit()
        compare(findChild(card, "photoLabel").text, "Add photo")
        verify(!findChild(card, "removePhoto").visible)
        mouseClick(findChild(card, "photoButton"))
        var loader = findChild(card, "photoDialogLoader")
        tryVerify(function() { return loader.item !== null })
        var picture = Qt.resolvedUrl("../../ui/qml/korvel/images/Other/card-call.png")
        var picturePath = String(picture).replace(/^file:\/\//, "")
        loader.item.photoChosen(picture)
        loader.item.closed()
        tryVerify(function() { return !loader.active })
        compare(findChild(card, "photoLabel").text, "Edit photo")
        compare(cardDataFixture.avatarPath, "")
        card.saveContact()
        compare(cardDataFixture.avatarPath, picturePath)
        // With a picture: the header shows it; "Remove photo" removes it on save.
        verify(findChild(card, "cardPicture").visible)
        card.startEdit()
        verify(findChild(card, "removePhoto").visible)
        mouseClick(findChild(card, "removePhoto"))
        compare(findChild(card, "photoLabel").text, "Add photo")
        card.cancel()
        compare(cardDataFixture.avatarPath, picturePath, "cancel keeps the picture")
        card.startEdit()
        mouseClick(findChild(card, "removePhoto"))
        card.saveContact()
        compare(cardDataFixture.avatarPath, "REMOVED")
    }

    // The product's own contact shows its department; a vCard contact has a close button.
    function test_contactCardDepartmentAndVcfClose() {
        contactFixture.contactType = "tesselContact"
        contactFixture.department = "Sales"
        var card = createTemporaryObject(cardComponent, test)
        verify(findChild(card, "cardDepartment").visible)
        compare(findChild(card, "cardDepartment").text, "Tessel - Sales")
        verify(!findChild(card, "closeCardButton").visible)
        contactFixture.contactType = ""
        verify(!findChild(card, "cardDepartment").visible)
        contactFixture.isVcf = true
        verify(findChild(card, "closeCardButton").visible)
        waitForRendering(card)
        mouseClick(findChild(card, "closeCardButton"))
        compare(cardDataFixture.calls[cardDataFixture.calls.length - 1], "closeWindow")
    }

    function test_favouriteStar() {
        var card = createTemporaryObject(cardComponent, test)
        // Without numbers nothing changes; with one it becomes the default at once.
        card.favouriteClicked()
        verify(!contactFixture.favourite)
        contactFixture.allTelephoneNumbers = [{ callablePhoneNumber: "2145550001", phoneNumber: "214.555.0001" }]
        card.favouriteClicked()
        verify(contactFixture.favourite)
        compare(contactFixture.defaultPhoneNumber, "2145550001")
        // Removing asks first: only "Yes" removes.
        card.favouriteClicked()
        card.cancelCallback("changeFavorite")
        verify(contactFixture.favourite)
        card.confirmCallback("changeFavorite")
        verify(!contactFixture.favourite)
        compare(contactFixture.defaultPhoneNumber, "")
        // Several numbers: the user picks one.
        contactFixture.allTelephoneNumbers = [{ callablePhoneNumber: "2145550001", phoneNumber: "214.555.0001" },
                                              { callablePhoneNumber: "2145550002", phoneNumber: "214.555.0002" }]
        card.favouriteClicked()
        verify(!contactFixture.favourite)
        var menu = findChild(card, "defaultNumberMenu")
        compare(menu.numbers.length, 2)
        tryCompare(menu, "count", 2)
        compare(menu.itemAt(1).text, "214.555.0002")
        card.makeFavourite("2145550002")
        verify(contactFixture.favourite)
        compare(contactFixture.defaultPhoneNumber, "2145550002")
    }

    // A field of the contact card with a window that answers the number questions.
    Component { id: fieldComponent; ContactItem { width: 500 } }
    property var fieldAnswers: []
    QtObject {
        id: fieldHost
        property bool contactPresenceChanged: false
        property string onCall: ""
        property bool video: true
        property string premiumNumber: ""
        property var mails: []
        function isPhoneNumberOnCall(n) { return n === onCall }
        function isPhoneNumberVideoCapable(n) { return video }
        function isPremiumCode(n) { return n === premiumNumber }
        function sendEmail(a) { mails.push(a) }
    }
    function makeField(properties) {
        fieldHost.onCall = ""
        fieldHost.video = true
        fieldHost.premiumNumber = ""
        fieldHost.mails = []
        properties.host = fieldHost
        var field = createTemporaryObject(fieldComponent, test, properties)
        test.fieldAnswers = []
        field.itemAdded.connect(function(t) { test.fieldAnswers.push("added " + t) })
        field.itemUpdated.connect(function(t, i, v) { test.fieldAnswers.push("updated " + t + " " + i + " " + v) })
        field.defaultPhoneNumberChanged.connect(function(i, mark, n) { test.fieldAnswers.push("default " + i + " " + mark + " " + n) })
        field.removeMe.connect(function() { test.fieldAnswers.push("removed") })
        field.videoCallButtonTapped.connect(function() { test.fieldAnswers.push("video") })
        return field
    }
    function shown(item, name) { var found = findChild(item, name); return found !== null && found.visible }

    // In view mode a number offers video only where the number takes it, says when it is on a call
    // (asked again when presence changes), and a premium code offers neither message nor video.
    function test_fieldNumberButtons() {
        var field = makeField({ fieldType: 27, text: "2145550102" })
        fieldAnswers = []
        verify(shown(field, "videoButton"))
        verify(shown(field, "messageButton"))
        verify(!shown(field, "onACall"))
        fieldHost.onCall = "2145550102"
        fieldHost.contactPresenceChanged = !fieldHost.contactPresenceChanged
        tryVerify(function() { return shown(field, "onACall") })
        mouseClick(findChild(field, "videoButton"))
        compare(fieldAnswers, ["video"])
        fieldHost.video = false
        fieldHost.contactPresenceChanged = !fieldHost.contactPresenceChanged
        tryVerify(function() { return !shown(field, "videoButton") })
        var premium = makeField({ fieldType: 27, text: "611" })
        fieldHost.premiumNumber = "611"
        fieldHost.contactPresenceChanged = !fieldHost.contactPresenceChanged
        premium.text = "611 "
        premium.text = "611"
        tryVerify(function() { return !shown(premium, "messageButton") && !shown(premium, "videoButton") })
        verify(shown(premium, "callButton"))
    }

    // An e-mail value is a link that sends mail; an address shows its parts without the empty ones.
    function test_fieldEmailAndAddress() {
        var mail = makeField({ fieldType: 11, text: "ann@example.com" })
        mouseClick(findChild(mail, "emailLink"))
        compare(fieldHost.mails, ["ann@example.com"])
        var address = makeField({ fieldType: 30, text: "1 Main St|undefined|Dallas|TX|75201" })
        var shownText = findChild(address, "addressText").text
        verify(shownText.indexOf("1 Main St") >= 0 && shownText.indexOf("Dallas") >= 0)
        verify(shownText.indexOf("TX, 75201") >= 0, shownText)
        verify(shownText.indexOf("undefined") < 0, shownText)
        compare(address.height, 83)
    }

    // Editing: the first item with a value gets the add button; removing the only item empties it;
    // an address is written back from its five fields.
    function test_fieldEditButtons_data() {
        return [
            { tag: "empty only item", type: 27, index: 0, count: 1, text: "", add: false, remove: false, removes: "" },
            { tag: "only item", type: 27, index: 0, count: 1, text: "2145550102", add: true, remove: true,
              removes: "updated 27 0 " },
            { tag: "second item", type: 5, index: 1, count: 2, text: "2145550103", add: false, remove: true,
              removes: "removed" },
            { tag: "only address", type: 30, index: 0, count: 1, text: "||Dallas||", add: true, remove: true,
              removes: "updated 30 0 ||||" },
        ]
    }
    function test_fieldEditButtons(data) {
        var field = makeField({ fieldType: data.type, fieldIndex: data.index, groupCount: data.count, text: data.text,
                                isEditing: true })
        compare(shown(field, "addFieldButton"), data.add)
        compare(shown(field, "removeFieldButton"), data.remove)
        if (data.add) {
            mouseClick(findChild(field, "addFieldButton"))
            compare(fieldAnswers, ["added 27"])
            fieldAnswers = []
        }
        if (data.remove) {
            mouseClick(findChild(field, "removeFieldButton"))
            compare(fieldAnswers, [data.removes])
        }
    }
    function test_fieldAddressIsWrittenFromItsParts() {
        var field = makeField({ fieldType: 30, text: "1 Main St||Dallas|TX|", isEditing: true })
        var zip = findChild(field, "addressZip")
        zip.forceActiveFocus()
        keyClick(Qt.Key_7)
        keyClick(Qt.Key_A)
        keyClick(Qt.Key_5)
        compare(fieldAnswers[fieldAnswers.length - 1], "updated 30 0 1 Main St||Dallas|TX|75")
    }

    // The default-number star asks first; a changed type keeps a number only between number types.
    function test_fieldDefaultStarAndType() {
        var field = makeField({ fieldType: 27, text: "2145550102", isEditing: true })
        verify(shown(field, "defaultNumberStar"))
        mouseClick(findChild(field, "defaultNumberStar"))
        var dialog = null
        tryVerify(function() { return (dialog = findChild(test.Window.window.contentItem, "tesselDialog")) !== null })
        compare(findChild(dialog, "tesselDialogTitle").text, "Change default number for this contact?")
        mouseClick(findChild(dialog, "tesselDialogConfirm"))
        compare(fieldAnswers, ["default 0 true 2145550102"])
        tryVerify(function() { return findChild(test.Window.window.contentItem, "tesselDialog") === null })
        fieldAnswers = []

        expectPopup()
        mouseClick(findChild(field, "typeLabel"))
        var menu = null
        tryVerify(function() { return (menu = openContextMenu()) !== null })
        compare(menuTexts(menu), ["Main", "Mobile", "Email", "Website", "Address", "Fax"])
        verify(chooseMenuRow(menu, "Mobile"))
        compare(fieldAnswers, ["updated 5 0 2145550102"])
        compare(findChild(field, "typeLabel").text, "Mobile \u25BE")
        compare(findChild(field, "valueField").text, "2145550102")
        tryVerify(function() { return findChild(test.Window.window.contentItem, "korvelContextMenu") === null })
        expectPopup()
        mouseClick(findChild(field, "typeLabel"))
        tryVerify(function() { return (menu = openContextMenu()) !== null })
        verify(chooseMenuRow(menu, "Email"))
        compare(fieldAnswers[1], "updated 11 0 ")
        compare(findChild(field, "valueField").text, "")
        verify(!shown(field, "defaultNumberStar"))
        tryVerify(function() { return findChild(test.Window.window.contentItem, "korvelContextMenu") === null })

        // A temporary contact has no stars.
        var temporary = makeField({ fieldType: 27, text: "2145550102", isEditing: true, isTemporaryContact: true })
        verify(!shown(temporary, "defaultNumberStar"))
    }

    // While editing, a favourite state changed elsewhere is followed: switched off, the number is
    // no default; switched on, the contact's default number is marked.
    QtObject {
        id: favouriteContact
        property bool favourite: true
        property string defaultPhoneNumber: "2145550102"
        signal changed()
    }
    function test_fieldFollowsTheFavouriteStateChangedElsewhere() {
        favouriteContact.favourite = true
        var field = makeField({ fieldType: 27, text: "2145550102", isEditing: true, isDefaultPhoneNumber: true,
                                contact: favouriteContact })
        var other = makeField({ fieldType: 5, text: "2145550103", fieldIndex: 1, isEditing: true,
                                contact: favouriteContact })
        favouriteContact.changed()
        compare(fieldAnswers, [], "no change, nothing said")
        favouriteContact.favourite = false
        favouriteContact.changed()
        compare(fieldAnswers.slice().sort(), ["default 0 false ", "default 1 false "], "every number is no default")
        test.fieldAnswers = []
        var said = []
        field.defaultPhoneNumberChanged.connect(function(i, mark, n) { said.push(i + " " + mark + " " + n) })
        other.defaultPhoneNumberChanged.connect(function(i, mark, n) { said.push("other " + mark) })
        favouriteContact.favourite = true
        favouriteContact.changed()
        compare(said, ["0 true 2145550102"])
    }

    // Typing into the default number asks first; "No" puts the number back.
    function test_fieldDefaultNumberEditAsks() {
        var field = makeField({ fieldType: 27, text: "2145550102", isEditing: true, isDefaultPhoneNumber: true })
        var value = findChild(field, "valueField")
        value.forceActiveFocus()
        value.cursorPosition = value.text.length
        keyClick(Qt.Key_9)
        var dialog = null
        tryVerify(function() { return (dialog = findChild(test.Window.window.contentItem, "tesselDialog")) !== null })
        compare(findChild(dialog, "tesselDialogTitle").text, "Remove this contact from Favorites?")
        compare(fieldAnswers, [])
        mouseClick(findChild(dialog, "tesselDialogCancel"))
        compare(value.text, "2145550102")
        compare(fieldAnswers, [])
        tryVerify(function() { return findChild(test.Window.window.contentItem, "tesselDialog") === null })
    }
}
