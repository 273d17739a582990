import QtQuick 2.15
import "../KorvelControls/"
import "CallModalRules.js" as Rules
import "Delegates/"

// The search-and-dial panel: the number or name field, the keypad, the contact list and the call
// buttons. It also picks the target of a transfer ("transfer") and a contact card to send
// ("contactCard").
Rectangle {
    id: panel
    objectName: "callModalSearchPanel"
    color: "white"
    height: Rules.searchPanelHeight

    // The main window's back end (or a test's stand-in for it).
    property var backend: null
    // The session whose call takes the keypad's tones, or null.
    property var activeCallSession: null
    property bool suppressVoicemail: false
    property bool keypadShown: true
    // "dial", "transfer" or "contactCard".
    property string purpose: "dial"
    property var contactModel: null
    // The handler of the dialer's contact list (over contactModel): the row chosen is the main
    // window's dialer selection too.
    property var contactSelectionHandler: null
    property var favoritesModel: null
    // The favourites show above the contacts while nothing is typed.
    readonly property bool favoritesShown: field.text.length === 0 && !!favoritesModel
    // The contact chosen in the list, and whether it came from the favourites.
    property var selectedContact: null
    property bool selectedFromFavorites: false
    property alias text: field.text
    property alias field: field
    // The numbers offered in the number picker, and what the choice is for ("call", "video",
    // "transfer"); empty while the picker is closed.
    property var pickerNumbers: []
    property string pickerPurpose: ""
    property bool reformatting: false

    signal transferTargetChosen(var contact, var key, var index, string number)
    signal contactCardChosen(var contact)
    signal closeRequested()

    // True when the back end is there for the member; else says which member went uncalled.
    function hasBackend(member) {
        if (backend)
            return true
        console.warn("KorvelCallModalSearch: no back end for " + member)
        return false
    }

    // Typing: the chosen contact is forgotten; a telephone number is shown reformatted and
    // searched for in its dialled form, anything else is searched as typed.
    function textEdited() {
        if (reformatting)
            return
        selectedContact = null
        selectedFromFavorites = false
        var typed = field.text
        if (KorvelSingleton.isEnteredTelephoneNumber(typed)) {
            var formatted = KorvelSingleton.reformatTypedNumber(typed)
            if (formatted !== typed) {
                var cursor = KorvelSingleton.getCursorPosition(typed, formatted, field.cursorPosition)
                reformatting = true
                field.text = formatted
                field.cursorPosition = Math.min(cursor, formatted.length)
                reformatting = false
            }
            typed = KorvelSingleton.normalNumber(typed)
        }
        if (hasBackend("dialerSearchTextChanged"))
            backend.dialerSearchTextChanged(typed)
    }

    // A keypad press: the key goes in at the cursor (over a selection) and, during a call, to
    // that call as a tone.
    function insertKey(key) {
        var start = field.selectionStart
        var end = field.selectionEnd
        if (start === end) {
            start = field.cursorPosition
            end = start
        }
        var before = field.text
        field.text = before.substring(0, start) + key + before.substring(end)
        field.cursorPosition = Math.min(field.text.length, start + key.length)
        sendTones(key)
    }
    function sendTones(tones) {
        var session = activeCallSession
        var activeCall = session && session.call ? session.call : null
        if (activeCall)
            activeCall.appendDTMFSequence(tones)
    }
    function keyLongPressed(key) {
        if (key === "0") {
            insertKey("+")
        } else if (key === "1" && !suppressVoicemail && purpose === "dial") {
            field.text = ""
            if (hasBackend("krwCallEnteredNumber"))
                backend.krwCallEnteredNumber(Rules.voicemailNumber)
        }
    }

    function numbersOf(contact, video) {
        if (!contact)
            return []
        var all = contact.phoneNumbers()
        var result = []
        for (var i = 0; i < all.length; ++i)
            if (!video || all[i].video !== false)
                result.push(all[i])
        return result
    }
    // The number of the user's last call (the back end remembers it): with an empty field the call
    // button brings it back into the field, and a second press calls it again.
    readonly property string lastDialedNumber: backend && backend.lastDialedNumber ? String(backend.lastDialedNumber)
                                                                                   : ""
    readonly property bool redialOffered: purpose === "dial" && field.text.length === 0 && selectedContact === null
                                          && lastDialedNumber.length > 0
    readonly property bool callEnabled: field.text.length > 0
                                        || (selectedContact !== null && numbersOf(selectedContact, false).length > 0)
                                        || redialOffered

    // The call (or video call) button.
    function startCall(video) {
        if (purpose === "transfer") {
            chooseTransferTarget()
            return
        }
        if (redialOffered) {
            field.text = lastDialedNumber
            field.cursorPosition = field.text.length
            return
        }
        if (!selectedContact) {
            var number = KorvelSingleton.normalNumber(field.text)
            if (number.length === 0)
                return
            if (!hasBackend("krwCallEnteredNumber"))
                return
            if (video)
                backend.krwVideoCallEnteredNumber(number)
            else
                backend.krwCallEnteredNumber(number)
            field.text = ""
            return
        }
        if (selectedFromFavorites && selectedContact.defaultPhoneNumber) {
            if (!hasBackend("krwInitiateCallWithFavoriteContact"))
                return
            if (video)
                backend.krwInitiateVideoCallWithFavoriteContact(selectedContact)
            else
                backend.krwInitiateCallWithFavoriteContact(selectedContact)
            return
        }
        var numbers = numbersOf(selectedContact, video)
        if (numbers.length === 1)
            initiateCall(video, numbers[0])
        else if (numbers.length > 1)
            openPicker(numbers, video ? "video" : "call")
    }
    // A call of the chosen contact's number (its key and index among the contact's numbers).
    function initiateCall(video, entry) {
        if (!hasBackend("krwInitiateCall"))
            return
        if (video)
            backend.krwInitiateVideoCall(selectedContact, entry.key, entry.index)
        else
            backend.krwInitiateCall(selectedContact, entry.key, entry.index)
    }
    function requestCapabilities(numbers) {
        if (numbers.length > 0 && hasBackend("requestCapabilityForPhone"))
            for (var i = 0; i < numbers.length; ++i)
                backend.requestCapabilityForPhone(numbers[i].number)
    }
    function openPicker(numbers, what) {
        requestCapabilities(numbers)
        pickerNumbers = numbers
        pickerPurpose = what
    }
    function pickNumber(entry) {
        var what = pickerPurpose
        pickerNumbers = []
        pickerPurpose = ""
        if (!entry || !selectedContact)
            return
        if (what === "transfer")
            transferTargetChosen(selectedContact, entry.key, entry.index, KorvelSingleton.normalNumber(entry.number))
        else
            initiateCall(what === "video", entry)
    }

    // The transfer target: the chosen contact's number, or a typed number of at least three
    // characters that the number check accepts and that is not "911".
    function chooseTransferTarget() {
        if (selectedContact) {
            var numbers = numbersOf(selectedContact, false)
            if (numbers.length === 1)
                transferTargetChosen(selectedContact, numbers[0].key, numbers[0].index,
                                     KorvelSingleton.normalNumber(numbers[0].number))
            else if (numbers.length > 1)
                openPicker(numbers, "transfer")
            return
        }
        var typed = field.text
        var normalised = KorvelSingleton.normalNumber(typed)
        if (!hasBackend("isValidPhoneNumber"))
            return
        var valid = typed.trim().length >= 3 && backend.isValidPhoneNumber(typed) === true
        if (!Rules.isTransferableNumber(typed, normalised, valid))
            return
        transferTargetChosen(backend.getContactForNumber(normalised) || null, 90, 0, normalised)
    }

    function chooseContact(contact, fromFavorites) {
        if (purpose === "contactCard") {
            contactCardChosen(contact)
            return
        }
        selectedContact = contact
        selectedFromFavorites = fromFavorites === true
        requestCapabilities(numbersOf(contact, false))
    }

    // The keyboard goes to the number field.
    function focusField() { field.forceActiveFocus() }
    function reset() {
        reformatting = true
        field.text = ""
        reformatting = false
        selectedContact = null
        selectedFromFavorites = false
        pickerNumbers = []
        pickerPurpose = ""
        // The row chosen last time is not shown chosen in the next search.
        contactList.currentIndex = -1
        var header = contactList.view.headerItem
        if (header && header.favorites)
            header.favorites.currentIndex = -1
    }

    Column {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 6

        Text {
            text: panel.purpose === "transfer" ? "Select a number to transfer to" : ""
            visible: text !== ""
            font.pixelSize: 11
        }
        Rectangle {
            width: parent.width
            height: 30
            border.color: "#d9d9d9"
            radius: 3
            TextInput {
                id: field
                objectName: "callModalDialField"
                TextFieldContext {}
                anchors.fill: parent
                anchors.margins: 6
                font.pixelSize: 14
                clip: true
                selectByMouse: true
                onTextChanged: panel.textEdited()
                Keys.onReturnPressed: panel.startCall(false)
                Keys.onEnterPressed: panel.startCall(false)
            }
        }
        KorvelCallModalKeypad {
            id: keypad
            objectName: "callModalKeypad"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: panel.keypadShown && panel.purpose !== "contactCard"
            suppressVoicemail: panel.suppressVoicemail || panel.purpose !== "dial"
            onKeyPressed: panel.insertKey(key)
            onLongPressed: panel.keyLongPressed(key)
        }
        // The contacts (a grouped list's headers fold and unfold its members); a click chooses one.
        ContactListContainer {
            id: contactList
            objectName: "callModalContactList"
            width: parent.width
            height: Math.max(40, panel.height - y - 50)
            model: panel.contactModel
            selectionHandler: panel.contactSelectionHandler
            backend: panel.backend
            picksContacts: true
            // The calling window is a window of its own: the main window's hover card stays away.
            showsHoverCard: false
            searchText: panel.field.text
            onContactPicked: panel.chooseContact(contact, false)
            // While nothing is typed: the favourites above the contacts, each section with its caption.
            header: Column {
                property alias favorites: favoritesList
                width: contactList.width
                // (Without favourites there is no section to caption.)
                visible: panel.favoritesShown && favoritesList.count > 0
                height: visible ? implicitHeight : 0
                Text {
                    objectName: "callModalFavoritesCaption"
                    text: "Favorites"
                    height: 22
                    verticalAlignment: Text.AlignVCenter
                    font.bold: true
                    font.pixelSize: 11
                    color: KorvelSingleton.colorKorvelGray
                }
                ContactListContainer {
                    id: favoritesList
                    objectName: "callModalFavoritesList"
                    width: parent.width
                    height: view.contentHeight
                    view.interactive: false
                    model: panel.favoritesShown ? panel.favoritesModel : null
                    backend: panel.backend
                    picksContacts: true
                    showsHoverCard: false
                    onContactPicked: panel.chooseContact(contact, true)
                }
                Text {
                    text: "Contacts"
                    height: 22
                    verticalAlignment: Text.AlignVCenter
                    font.bold: true
                    font.pixelSize: 11
                    color: KorvelSingleton.colorKorvelGray
                }
            }
            footer: Text {
                objectName: "callModalAddToContacts"
                text: "Add to contacts"
                visible: panel.field.text.length > 0 && panel.purpose === "dial"
                height: visible ? implicitHeight : 0
                color: KorvelSingleton.colorKorvelBlue
                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        if (typeof mainwindow !== "undefined" && mainwindow)
                            mainwindow.showContactsTabIfOnSettings()
                        else
                            console.warn("KorvelCallModalSearch: no main window for showContactsTabIfOnSettings")
                        if (panel.hasBackend("addNewContact"))
                            panel.backend.addNewContact(panel.field.text)
                    }
                }
            }
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            visible: panel.purpose !== "contactCard"
            KorvelCallModalButton {
                objectName: "callModalCallButton"
                text: panel.purpose === "transfer" ? "Transfer" : "Call"
                tooltip: panel.purpose === "transfer" ? "Transfer the call"
                                                      : panel.redialOffered ? "Redial " + panel.lastDialedNumber : "Call"
                faceColor: "#2e7d32"
                enabled: panel.callEnabled
                onClicked: panel.startCall(false)
            }
            KorvelCallModalButton {
                objectName: "callModalVideoButton"
                text: "Video"
                tooltip: "Video call"
                faceColor: "#2e7d32"
                visible: panel.purpose === "dial"
                enabled: panel.callEnabled
                onClicked: panel.startCall(true)
            }
        }
    }

    // The number picker.
    Rectangle {
        objectName: "callModalNumberPicker"
        anchors.centerIn: parent
        width: parent.width - 20
        height: pickerColumn.height + 16
        visible: panel.pickerNumbers.length > 0
        border.color: "#6b6b6b"
        Column {
            id: pickerColumn
            x: 8
            y: 8
            width: parent.width - 16
            Text {
                text: panel.pickerPurpose === "transfer" ? "Select a number to transfer to" : "Select a number to call"
                font.bold: true
            }
            Repeater {
                model: panel.pickerNumbers
                delegate: Text {
                    text: KorvelSingleton.formatTelephoneNumber(modelData.number)
                    MouseArea { anchors.fill: parent; onClicked: panel.pickNumber(modelData) }
                }
            }
        }
    }
}
