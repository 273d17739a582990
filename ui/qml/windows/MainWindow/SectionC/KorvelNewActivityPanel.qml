import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls
import "../../KorvelControls/"
import "ComposerRules.js" as Rules
import "../Delegates/"

// The new-activity panel of the communication area: the new-chat composer, and the picker that
// adds a number or a received contact card to an existing contact.
Rectangle {
    id: panel
    objectName: "newActivityPanel"
    color: KorvelSingleton.colorKorvelWhite

    // "newChat" or "addToExisting".
    property string mode: "newChat"
    property bool networkAvailable: true
    property alias ownNumber: chatRecipients.ownNumber
    property alias recipients: chatRecipients
    property var contactModel: null
    property var favoritesModel: null
    // The main window's back end (the rows' hover card).
    property var backend: null
    // Add-to-existing: the number shown in the header, or the contact from a received card.
    property string pendingNumber: ""
    property var pendingContact: null
    // The contact whose numbers the pop-over lists.
    property var selectedContact: null
    property alias typedText: toField.text
    property alias chatText: chatInput.text

    signal searchTextChanged(string text)
    signal selfNumberRefused()
    signal sendRequested(var numbers, string message)
    signal addNewContactRequested(string text)
    signal addToExistingRequested()
    signal contactCardRequested(var contact, bool edit)
    signal addNumberToContactRequested(var contact, string number)
    signal mergeContactRequested(var contact, var pending)
    signal sendContactCardRequested()
    signal numberOfContactRequested(var contact, int key, int index)

    readonly property bool typingNumber: KorvelSingleton.isTelephoneNumber(toField.text)
    readonly property bool chatInputEnabled: networkAvailable && (chatRecipients.count > 0 || toField.text !== "")

    // The typed text is cleared, and with it the search of the contact list (which would
    // otherwise keep listing what the text found).
    function clearTyped() {
        toField.text = ""
        searchTextChanged("")
    }

    function reset() {
        clearTyped()
        chatInput.text = ""
        chatRecipients.clear()
        selectedContact = null
        pendingNumber = ""
        pendingContact = null
    }

    // The keys go to the "To:" field (the page has just opened).
    function focusRecipients() {
        if (mode === "newChat")
            toField.forceActiveFocus()
    }

    // A recipient chosen: what is typed next is the message.
    function focusMessage() {
        if (mode === "newChat" && chatInput.enabled)
            chatInput.forceActiveFocus()
    }

    // Enter in the field, or a click on the offered number.
    function addTypedNumber() {
        if (!typingNumber)
            return false
        if (!chatRecipients.addTyped(toField.text))
            return false
        clearTyped()
        focusMessage()
        return true
    }

    // A contact clicked in the list (or its number chosen): the "To:" field keeps the keys, for
    // the next name; Enter there moves on to the message.
    function addNumber(number, contact) {
        if (!chatRecipients.add(number, contact))
            return false
        clearTyped()
        focusRecipients()
        return true
    }

    // Enter in the "To:" field: the typed number joins; with nothing typed, the message is next.
    function toFieldEntered() {
        if (addTypedNumber())
            return
        if (toField.text === "" && chatRecipients.count > 0)
            focusMessage()
    }

    // A contact clicked in the list: its one number joins; with more numbers a pop-over asks.
    function contactClicked(contact) {
        if (!contact)
            return
        if (mode === "addToExisting") {
            if (pendingContact)
                mergeContactRequested(contact, pendingContact)
            else
                addNumberToContactRequested(contact, KorvelSingleton.normalNumber(pendingNumber))
            return
        }
        var numbers = contact.phoneNumbers()
        if (numbers.length === 1) {
            addNumber(numbers[0].number, contact)
        } else if (numbers.length > 1) {
            selectedContact = contact
            numberMenu.popup()
        }
    }

    // A favourite clicked: its default number joins (a favourite without one is taken as any
    // other contact).
    function favoriteClicked(contact) {
        if (!contact)
            return
        var number = contact.defaultPhoneNumber ? String(contact.defaultPhoneNumber) : ""
        if (mode === "newChat" && number !== "")
            addNumber(number, contact)
        else
            contactClicked(contact)
    }

    // The chat input's Enter: the recipients' numbers, or the typed text alone.
    function send(message) {
        var numbers = chatRecipients.numbers()
        if (numbers.length === 0 && toField.text !== "")
            numbers = [toField.text]
        if (numbers.length === 0)
            return false
        sendRequested(numbers, message)
        return true
    }

    ChatRecipients {
        id: chatRecipients
        onSelfNumberRefused: panel.selfNumberRefused()
    }

    // The recipient blocks and the "To:" field.
    Item {
        id: header
        anchors.left: parent.left
        anchors.right: parent.right
        readonly property var placed: {
            var widths = []
            for (var i = 0; i < blocks.count; ++i)
                widths.push(blocks.itemAt(i) ? blocks.itemAt(i).width : 0)
            return Rules.layoutBlocks(widths, 160, header.width - 40)
        }
        height: panel.mode === "addToExisting" ? 64 : placed.headerHeight

        Text {
            objectName: "recipientsLabel"
            x: 8
            y: 23
            text: panel.mode === "addToExisting"
                  ? "Add " + KorvelSingleton.formatTelephoneNumber(panel.pendingNumber) + " to:" : "To:"
            font.pixelSize: 13
        }
        Repeater {
            id: blocks
            model: panel.mode === "newChat" ? chatRecipients.entries : []
            delegate: Rectangle {
                objectName: "recipientBlock"
                readonly property string text: modelData.label
                readonly property var at: index < header.placed.blocks.length ? header.placed.blocks[index] : { "x": 0, "y": 0 }
                x: at.x
                y: at.y
                height: 26
                width: label.implicitWidth + 30
                radius: 13
                color: "#e6f0fa"
                Text {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    x: 8
                    text: modelData.label
                    font.pixelSize: 12
                }
                Text {
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: "×"
                    MouseArea { anchors.fill: parent; onClicked: chatRecipients.removeAt(index) }
                }
            }
        }
        TextInput {
            id: toField
            objectName: "composerToField"
            visible: panel.mode === "newChat"
            x: header.placed.textField.x
            y: header.placed.textField.y + 5
            width: Math.max(160, header.width - x - 40)
            font.pixelSize: 13
            selectByMouse: true
            Text {
                anchors.fill: parent
                visible: toField.text === ""
                text: "Search / Enter number"
                color: KorvelSingleton.colorKorvelGray
                font.pixelSize: 13
            }
            onTextEdited: {
                if (text === "(") {
                    text = ""
                    return
                }
                if (KorvelSingleton.isTelephoneNumber(text)) {
                    var formatted = KorvelSingleton.reformatTypedNumber(text)
                    if (formatted !== text && formatted !== "") {
                        var cursor = KorvelSingleton.getCursorPosition(text, formatted, cursorPosition)
                        text = formatted
                        cursorPosition = cursor
                    }
                    panel.searchTextChanged(KorvelSingleton.normalNumber(text))
                } else {
                    panel.searchTextChanged(text)
                }
            }
            Keys.onReturnPressed: panel.toFieldEntered()
            Keys.onEnterPressed: panel.toFieldEntered()
        }
        Text {
            objectName: "composerBackspace"
            visible: panel.mode === "newChat" && toField.text !== ""
            anchors.right: parent.right
            anchors.rightMargin: 12
            y: 22
            text: "⌫"
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    toField.text = toField.text.substring(0, toField.text.length - 1)
                    panel.searchTextChanged(toField.text)
                }
            }
        }
    }

    // The typed number, offered as a recipient.
    Rectangle {
        id: offeredNumber
        objectName: "offeredNumber"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: visible ? 30 : 0
        visible: panel.mode === "newChat" && panel.typingNumber
        color: "#f4f4f4"
        Text {
            anchors.verticalCenter: parent.verticalCenter
            x: 12
            text: toField.text
            font.pixelSize: 12
        }
        MouseArea { anchors.fill: parent; onClicked: panel.addTypedNumber() }
    }

    Row {
        id: contactActions
        anchors.top: offeredNumber.bottom
        anchors.right: parent.right
        anchors.rightMargin: 8
        height: 24
        visible: panel.mode === "newChat" && toField.text !== ""
        KorvelHyperlinkLabel {
            text: "Add to contact"
            onButtonClicked: addToContactMenu.popup()
        }
    }

    // The contacts to choose from; a click adds one (or asks for its number), a right click offers
    // its card.
    ContactListContainer {
        id: contactList
        objectName: "composerContactList"
        anchors.top: contactActions.bottom
        anchors.bottom: chatBar.top
        anchors.left: parent.left
        anchors.right: parent.right
        model: panel.contactModel
        backend: panel.backend
        picksContacts: true
        searchText: toField.text
        onContactPicked: panel.contactClicked(contact)
        onContactMenuRequested: {
            panel.selectedContact = contact
            contactMenu.popup()
        }
        // The favourites above the contacts, each section with its caption.
        header: Column {
            width: contactList.width
            // (Without favourites there is no section to caption.)
            visible: favoritesList.count > 0
            height: visible ? implicitHeight : 0
            SectionCaption { objectName: "composerFavoritesCaption"; text: "Favorites" }
            ContactListContainer {
                id: favoritesList
                objectName: "composerFavoritesList"
                width: parent.width
                height: view.contentHeight
                view.interactive: false
                model: panel.favoritesModel
                backend: panel.backend
                picksContacts: true
                searchText: toField.text
                onContactPicked: panel.favoriteClicked(contact)
                onContactMenuRequested: {
                    panel.selectedContact = contact
                    contactMenu.popup()
                }
            }
            SectionCaption { text: "Contacts" }
        }
    }
    // The message field: framed, with its placeholder, the attach button and the send button.
    Rectangle {
        id: chatBar
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: visible ? 52 : 0
        visible: panel.mode === "newChat"
        color: "#f7f7f7"
        Text {
            id: attachButton
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: "+"
            font.pixelSize: 18
            MouseArea { anchors.fill: parent; onClicked: attachMenu.popup() }
        }
        Rectangle {
            id: chatFrame
            anchors.left: attachButton.right
            anchors.right: sendButton.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 10
            anchors.rightMargin: 8
            height: 34
            radius: 4
            color: KorvelSingleton.colorKorvelWhite
            border.width: chatInput.activeFocus ? 2 : 1
            border.color: chatInput.activeFocus ? "#1a73c8" : "#b8b8b8"
            TextInput {
                id: chatInput
                objectName: "composerChatInput"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                verticalAlignment: TextInput.AlignVCenter
                enabled: panel.chatInputEnabled
                clip: true
                font.pixelSize: 13
                Accessible.name: "Enter Text"
                Keys.onReturnPressed: if (panel.send(text)) text = ""
                Keys.onEnterPressed: if (panel.send(text)) text = ""
                Text {
                    objectName: "composerChatPlaceholder"
                    anchors.fill: parent
                    verticalAlignment: Text.AlignVCenter
                    visible: chatInput.text === ""
                    text: "Enter Text"
                    color: KorvelSingleton.colorKorvelGray
                    font.pixelSize: 13
                }
            }
        }
        Controls.Button {
            id: sendButton
            objectName: "composerSendButton"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: "Send"
            enabled: panel.chatInputEnabled && chatInput.text !== ""
            onClicked: if (panel.send(chatInput.text)) chatInput.text = ""
        }
    }

    Controls.Menu {
        id: numberMenu
        title: "Select a number to message"
        Repeater {
            model: panel.selectedContact ? panel.selectedContact.phoneNumbers() : []
            delegate: Controls.MenuItem {
                text: Rules.numberChoiceText(modelData, KorvelSingleton.formatTelephoneNumber(modelData.number))
                onTriggered: panel.numberOfContactRequested(panel.selectedContact, modelData.key, modelData.index)
            }
        }
    }
    Controls.Menu {
        id: contactMenu
        Controls.MenuItem {
            text: "View contact card"
            onTriggered: panel.contactCardRequested(panel.selectedContact, false)
        }
        Controls.MenuItem {
            text: "Edit contact"
            enabled: panel.selectedContact !== null && !panel.selectedContact.isRemote
            onTriggered: panel.contactCardRequested(panel.selectedContact, true)
        }
    }
    Controls.Menu {
        id: addToContactMenu
        Controls.MenuItem {
            text: "Save as new contact"
            onTriggered: panel.addNewContactRequested(toField.text)
        }
        Controls.MenuItem {
            text: "Add to existing contact"
            enabled: !Rules.lettersOnly(toField.text)
            onTriggered: panel.addToExistingRequested()
        }
    }
    Controls.Menu {
        id: attachMenu
        Controls.MenuItem { text: "Send file"; enabled: false }
        Controls.MenuItem { text: "Send contact"; onTriggered: panel.sendContactCardRequested() }
        Controls.MenuItem {
            text: "Send location"
            onTriggered: panel.send(KorvelSingleton.locationMarker)
        }
    }
}
