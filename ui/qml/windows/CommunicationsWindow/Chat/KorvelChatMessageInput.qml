import QtQml 2.15
import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import "../SessionRules.js" as Rules
import "../../KorvelControls/"

// The input bar of a chat: attach, the text, meetings, emoticons and send. In the new-chat screen
// (isForInitialMessage) it sends nothing itself and only emits messageEntered.
Item {
    id: bar
    objectName: "chatMessageInput"

    property bool isForInitialMessage: false
    property alias chatMessageEdit: textArea
    // The delay after which the chat's typing state falls back; the chat's own rule.
    property int typingResetInterval: Rules.typingResetDelay
    property int firstSendDelay: Rules.firstSendDelay
    // Set while an automatic first message waits.
    property bool waitingFirstSend: false

    readonly property var uiData: !isForInitialMessage && typeof commsSessionUiData !== "undefined"
                                  ? commsSessionUiData : null
    readonly property var session: uiData ? uiData.session : null
    readonly property var chat: session ? session.chat : null
    readonly property var sortedModel: uiData ? uiData.messageModel : null
    readonly property var messageModel: sortedModel ? sortedModel.sourceModel : null
    readonly property bool messagingConnected: typeof krMessageHandler === "undefined" || !krMessageHandler
                                               || krMessageHandler.messagingClientConnected
    readonly property bool inputEnabled: visible && !waitingFirstSend
                                         && (isForInitialMessage || (uiData !== null && uiData.krwChatEnabled
                                                                     && messagingConnected))
    readonly property bool textValid: Rules.isValidChatText(textArea.text)
    // Spell checking and capitalisation of the typed text, as the user's settings say.
    readonly property var spellChecker: uiData && uiData.spellCheckerHighlighter ? uiData.spellCheckerHighlighter
                                                                                  : null
    onSpellCheckerChanged: if (spellChecker) spellChecker.setDocument(textArea.textDocument)

    signal messageEntered(string text)
    signal fileSelected(url fileUrl)
    signal attachmentOptionSelected(int index, var parameter)
    signal showTooltip(string text)
    signal hideTooltip()

    enabled: inputEnabled
    implicitHeight: Math.max(40, textArea.implicitHeight + 2 * 5)

    function takeFocus() {
        if (session && session.chatActive)
            textArea.forceActiveFocus()
    }

    // Sends the typed text when it is more than blanks; true when it went.
    function sendTypedText() {
        var text = textArea.text
        if (isForInitialMessage) {
            if (text === "" || text === " ")
                return false
            messageEntered(text)
            textArea.text = ""
            return true
        }
        if (!inputEnabled || !Rules.isValidChatText(text) || !chat || !messagingConnected)
            return false
        chat.sendMessage(text)
        textArea.text = ""
        return true
    }

    // A first message handed over by the new-chat screen: the location marker shares the location,
    // a "file:" URL is sent as a file, any other text is shown and sent, each a second later.
    function setInitialChatText(str) {
        if (!str)
            return
        waitingFirstSend = true
        if (str === Rules.locationMarker) {
            firstSend.kind = "location"
        } else if (str.substring(0, 5) === "file:") {
            firstSend.kind = "file"
        } else {
            firstSend.kind = "text"
            textArea.text = str
        }
        firstSend.payload = str
        firstSend.restart()
    }

    function shareLocation() {
        if (chat && typeof mainwindow !== "undefined" && mainwindow)
            chat.shareLocation(mainwindow.houseNumber, mainwindow.streetName, mainwindow.location,
                               mainwindow.city, mainwindow.state, mainwindow.zip)
    }

    property bool dialogFromMenu: false
    function openFileSelectionDialog() {
        fileDialogLoader.active = true
        if (fileDialogLoader.item)
            fileDialogLoader.item.openSelectDialog(lastFolder !== "" ? lastFolder
                                                   : (uiData ? uiData.getHomePath() : ""))
    }
    property string lastFolder: ""

    Timer {
        id: firstSend
        property string kind: ""
        property string payload: ""
        interval: bar.firstSendDelay
        onTriggered: {
            if (kind === "location") {
                bar.shareLocation()
            } else if (kind === "file") {
                bar.fileSelected(payload)
            } else if (kind === "text") {
                if (bar.chat)
                    bar.chat.sendMessage(payload)
                textArea.text = ""
            }
            kind = ""
            bar.waitingFirstSend = false
        }
    }

    Timer {
        id: typingReset
        interval: bar.typingResetInterval
        onTriggered: if (bar.chat) bar.chat.isTyping = false
    }

    // Screen-reader announcements, collected for half a second.
    property var announcements: []
    function announce(text) {
        announcements.push(text)
        announceTimer.restart()
    }
    Timer {
        id: announceTimer
        interval: 500
        onTriggered: {
            textArea.Accessible.name = bar.announcements.join(", ")
            bar.announcements = []
        }
    }
    Connections {
        target: bar.messageModel
        ignoreUnknownSignals: true
        function onIncomingMessage(message, sender) {
            var name = bar.uiData && bar.uiData.commsSessionUiHelper
                       ? bar.uiData.commsSessionUiHelper.getDisplayNameFromJid(sender) : sender
            bar.announce(qsTr("Message from %1: %2").arg(name).arg(message))
        }
        function onOutgoingMessage(message) { bar.announce(qsTr("Message sent: %1").arg(message)) }
        function onIncomingFTMessage(sender, fileName, fileSize) {
            var name = bar.uiData && bar.uiData.commsSessionUiHelper
                       ? bar.uiData.commsSessionUiHelper.getDisplayNameFromJid(sender) : sender
            var helper = typeof rootWindow !== "undefined" && rootWindow ? rootWindow.qmlHelper : null
            bar.announce(qsTr("File transfer from: %1, %2, %3").arg(name).arg(fileName)
                         .arg(helper ? helper.formatSize(fileSize) : fileSize))
        }
    }
    Connections {
        target: bar.uiData
        ignoreUnknownSignals: true
        function onIsKrwChatEnabledChanged() { textArea.readOnly = !bar.uiData.krwChatEnabled }
        function onOpenFileSelectionDialog() {
            bar.dialogFromMenu = false
            bar.openFileSelectionDialog()
        }
    }

    Rectangle {
        anchors.top: parent.top
        width: parent.width
        height: 1
        color: "#d9d9d9"
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        ToolButton {
            id: meetingButton
            objectName: "meetingButton"
            Accessible.name: ToolTip.text
            icon.source: KorvelSingleton.brandedImage("windows/Toolbar/meeting_normal.png"); icon.width: 20; icon.height: 20; icon.color: "transparent"; display: AbstractButton.IconOnly
            ToolTip.text: qsTr("Meeting")
            ToolTip.visible: hovered
            onClicked: {
                smileys.visible = false
                meetings.visible = !meetings.visible
            }
        }
        ToolButton {
            id: emojiButton
            objectName: "emojiButton"
            Accessible.name: ToolTip.text
            icon.source: KorvelSingleton.brandedImage("windows/Toolbar/emoticons_normal.png"); icon.width: 20; icon.height: 20; icon.color: "transparent"; display: AbstractButton.IconOnly
            ToolTip.text: qsTr("Emoticons")
            ToolTip.visible: hovered
            onClicked: {
                meetings.visible = false
                smileys.visible = !smileys.visible
                if (!smileys.visible)
                    textArea.forceActiveFocus()
            }
        }
        ToolButton {
            id: sendButton
            objectName: "sendButton"
            Accessible.name: ToolTip.text
            icon.source: KorvelSingleton.brandedImage("windows/Toolbar/send_normal.png"); icon.width: 20; icon.height: 20; icon.color: "transparent"; display: AbstractButton.IconOnly
            enabled: bar.textValid && bar.messagingConnected
            opacity: enabled ? 1 : 0.4
            ToolTip.text: qsTr("Send Message")
            ToolTip.visible: hovered
            onClicked: bar.sendTypedText()
        }
    }

    ToolButton {
        id: attachButton
        objectName: "attachButton"
        anchors.left: parent.left
        anchors.leftMargin: 5
        anchors.verticalCenter: parent.verticalCenter
        Accessible.name: ToolTip.text
        icon.source: KorvelSingleton.brandedImage("windows/Toolbar/attach_normal.png"); icon.width: 20; icon.height: 20; icon.color: "transparent"; display: AbstractButton.IconOnly
        visible: !bar.isForInitialMessage
        ToolTip.text: qsTr("Add attachment")
        ToolTip.visible: hovered
        onClicked: bar.showAttachmentMenu()
    }

    // The attachment menu, by the carrier's context menu at the attach button.
    function showAttachmentMenu() {
        var owner = bar.Window.window ? bar.Window.window.contentItem : bar
        return KorvelSingleton.showContextMenu(bar, owner, "attachment", attachButton,
            [[0, qsTr("Attach file|(Max 5 MB)").replace("|", " ")], [1, qsTr("Attach contact card")],
             [2, qsTr("Share my location")]])
    }
    function contextMenuCallback(tag, index) {
        if (tag === "attachment")
            attachmentOption(index)
    }

    function attachmentOption(index) {
        attachmentOptionSelected(index, null)
        if (index === 0) {
            dialogFromMenu = true
            openFileSelectionDialog()
        } else if (index === 1) {
            // The main window's calling window picks the card (a chat in a window of its own has
            // no main window in its scope).
            var dialer = typeof mainwindow !== "undefined" && mainwindow
                    ? (mainwindow.callingWindow ? mainwindow.callingWindow() : mainwindow.dialerWindow) : null
            if (dialer) {
                mainwindow.cancelCallModalTransfer()
                dialer.isGroupChat = session ? session.isGroup : false
                dialer.chatId = chat ? chat.chatId : ""
                dialer.showSendContactCardMode()
                dialer.show()
                dialer.raise()
            }
        } else if (index === 2) {
            shareLocation()
        }
    }

    ScrollView {
        id: scroll
        anchors.left: attachButton.visible ? attachButton.right : parent.left
        anchors.right: buttons.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 5
        TextArea {
            id: textArea
            objectName: "chatTextArea"
            TextFieldContext {}
            placeholderText: qsTr("Enter Text")
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            Accessible.name: placeholderText
            onActiveFocusChanged: if (activeFocus && text === "") Accessible.name = placeholderText
            Component.onCompleted: if (bar.spellChecker) bar.spellChecker.setDocument(textDocument)
            // Leaving the word being typed lets it be checked.
            onCursorPositionChanged: if (bar.spellChecker) bar.spellChecker.clearIgnoreHighlightInterval(cursorPosition)

            // A right click on a misspelt word offers its replacements.
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.RightButton
                cursorShape: Qt.IBeamCursor
                onClicked: {
                    if (!bar.spellChecker)
                        return
                    var found = bar.spellChecker.closestWord(textArea.positionAt(mouse.x, mouse.y))
                    var word = found[bar.spellChecker.wordName]
                    if (!word)
                        return
                    var suggestions = bar.spellChecker.checkAndSuggest(word)
                    if (suggestions.length === 0)
                        return
                    suggestionMenu.begin = found[bar.spellChecker.beginName]
                    suggestionMenu.end = found[bar.spellChecker.endName]
                    suggestionMenu.suggestions = suggestions
                    suggestionMenu.popup()
                }
            }
            Menu {
                id: suggestionMenu
                objectName: "spellingSuggestions"
                property int begin: 0
                property int end: 0
                property var suggestions: []
                Instantiator {
                    model: suggestionMenu.suggestions
                    MenuItem {
                        text: modelData
                        onTriggered: {
                            textArea.remove(suggestionMenu.begin, suggestionMenu.end)
                            textArea.insert(suggestionMenu.begin, modelData)
                        }
                    }
                    onObjectAdded: suggestionMenu.insertItem(index, object)
                    onObjectRemoved: suggestionMenu.removeItem(object)
                }
            }

            Keys.onPressed: {
                if ((event.modifiers & Qt.ControlModifier) && (event.modifiers & Qt.AltModifier)) {
                    event.accepted = true
                    return
                }
                if ((bar.chat && bar.chat.roomNotExistent) || !bar.inputEnabled) {
                    event.accepted = false
                    return
                }
                if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                    if (event.modifiers & (Qt.ShiftModifier | Qt.ControlModifier | Qt.AltModifier))
                        textArea.insert(textArea.cursorPosition, "\n")
                    else
                        bar.sendTypedText()
                    event.accepted = true
                }
            }

            onTextChanged: {
                var limit = bar.messageModel && bar.messageModel.maxMessageLength !== undefined
                            ? bar.messageModel.maxMessageLength : 0
                if (limit > 0 && text.length > limit) {
                    var cursor = cursorPosition
                    text = Rules.cutToLength(text, limit)
                    cursorPosition = Math.min(cursor, text.length)
                    return
                }
                if (!bar.chat)
                    return
                if (text.length > 0) {
                    bar.chat.isTyping = true
                    typingReset.restart()
                } else {
                    typingReset.stop()
                    bar.chat.isTyping = false
                }
            }
        }
    }

    KorvelSmileySelector {
        id: smileys
        visible: false
        z: 10
        anchors.right: parent.right
        anchors.bottom: parent.top
        onSmileyChosen: {
            textArea.insert(textArea.cursorPosition, text)
            textArea.forceActiveFocus()
            visible = false
        }
        onDismissed: {
            visible = false
            textArea.forceActiveFocus()
        }
    }

    KorvelConferenceSelector {
        id: meetings
        visible: false
        z: 10
        anchors.right: parent.right
        anchors.rightMargin: 75
        anchors.bottom: parent.top
        onMeetingChosen: {
            if (bar.isForInitialMessage)
                bar.messageEntered(message)
            else if (bar.chat)
                bar.chat.sendMessage(message)
            visible = false
        }
    }

    Loader {
        id: fileDialogLoader
        objectName: "chatFileDialogLoader"
        active: false
        sourceComponent: ChatFileDialog {
            onFileChosen: {
                bar.lastFolder = folder
                if (bar.dialogFromMenu || !bar.uiData)
                    bar.fileSelected(fileUrl)
                else
                    bar.uiData.transferFiles([fileUrl])
            }
            onClosed: fileDialogLoader.active = false
        }
    }
}
