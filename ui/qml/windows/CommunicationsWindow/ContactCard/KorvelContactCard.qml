import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQml.Models 2.15
import "../SessionRules.js" as Rules
import "../../KorvelControls/"

// The contact card of a session without sub-state: view, edit or add one contact. Every change
// goes through the session's contact card data; the contact itself changes only on save.
Item {
    id: card
    objectName: "contactCard"

    // Card modes of the core.
    readonly property int modeNone: 0
    readonly property int modeView: 1
    readonly property int modeAdd: 2
    readonly property int modeEdit: 3
    // Field groups.
    readonly property int workGroup: 7
    readonly property int personalGroup: 8

    readonly property var uiData: typeof commsSessionUiData !== "undefined" ? commsSessionUiData : null
    readonly property var cardData: uiData ? uiData.contactCardData : null
    readonly property var contact: cardData ? cardData.contact : null
    readonly property int mode: cardData ? cardData.mode : modeNone
    readonly property bool editing: mode === modeEdit || mode === modeAdd
    readonly property bool isVoicemail: contact !== null && Rules.isVoicemailContact(contact.displayName, contact.callUri)
    readonly property bool isCloud: contact !== null && (contact.contactType === "googleContact"
                                                         || contact.contactType === "outlookContact"
                                                         || contact.contactType === "tesselContact")
    readonly property bool isTemporary: contact !== null && contact.isTemporary === true

    // The edit state.
    property string displayName: ""
    property string previousDisplayName: ""
    property string namePrefix: ""
    property string firstName: ""
    property string middleName: ""
    property string lastName: ""
    property string nameSuffix: ""
    property string company: ""
    property string position: ""
    property string notes: ""
    property string defaultNumber: ""
    property bool favourite: false
    property bool expanded: false
    // The photo chosen in the edit panel ("file:..." of a picture, "REMOVED" for a removed one),
    // empty while none was chosen.
    property string chosenPhoto: ""
    readonly property string avatarPath: cardData && cardData.avatarPath ? String(cardData.avatarPath) : ""
    readonly property string thumbnailPath: cardData && cardData.avatarThumbnailPath ? String(cardData.avatarThumbnailPath) : ""
    readonly property bool hasAvatar: avatarPath !== "" && avatarPath !== "REMOVED"
    function fileUrl(path) { return String(path).charAt(0) === "/" ? "file://" + path : "file:///" + path }
    // The picture the edit panel shows: the one chosen, else the contact's, else none.
    readonly property string editPhoto: chosenPhoto === "REMOVED" ? ""
                                      : chosenPhoto !== "" ? chosenPhoto
                                      : hasAvatar ? fileUrl(thumbnailPath !== "" ? thumbnailPath : avatarPath) : ""
    readonly property bool isProductContact: contact !== null && contact.contactType === "tesselContact"
    readonly property string department: contact && contact.department ? String(contact.department) : ""

    readonly property bool canSave: expanded ? (firstName !== "" && firstName !== " ")
                                             : (displayName !== "" && displayName !== " ")

    function text(value) { return value === undefined || value === null ? "" : String(value) }

    function restoreFromContact() {
        displayName = contact ? text(contact.displayName) : ""
        namePrefix = contact ? text(contact.namePrefix) : ""
        firstName = contact ? text(contact.firstName) : ""
        middleName = contact ? text(contact.middleName) : ""
        lastName = contact ? text(contact.lastName) : ""
        nameSuffix = contact ? text(contact.nameSuffix) : ""
        company = contact ? text(contact.nameCompany) : ""
        position = contact ? text(contact.namePosition) : ""
        notes = contact ? text(contact.notes) : ""
        defaultNumber = contact ? text(contact.defaultPhoneNumber) : ""
        favourite = contact ? contact.favourite === true : false
    }
    Component.onCompleted: restoreFromContact()
    onContactChanged: restoreFromContact()

    function startEdit() {
        chosenPhoto = ""
        cardData.mode = modeEdit
        if (namePrefix || firstName || middleName || lastName || nameSuffix)
            displayName = cardData.getDisplayName(namePrefix, firstName, middleName, lastName, nameSuffix)
        displayName = displayName.trim()
        previousDisplayName = displayName
        cardData.resetKrwContactCardData()
    }

    function splitDisplayName() {
        var parts = cardData.setKrwNameProperyMapFromDisplayName(displayName)
        namePrefix = text(parts[0]); firstName = text(parts[1]); middleName = text(parts[2])
        lastName = text(parts[3]); nameSuffix = text(parts[4])
    }

    function saveContact() {
        if (expanded) {
            displayName = cardData.getDisplayName(namePrefix, firstName, middleName, lastName, nameSuffix).trim()
            expanded = false
        }
        if (chosenPhoto !== "") {
            cardData.avatarPath = chosenPhoto === "REMOVED" ? chosenPhoto
                                : String(chosenPhoto).replace(/^file:\/\/\/?/, "/")
            chosenPhoto = ""
        }
        var allPartsEmpty = !namePrefix && !firstName && !middleName && !lastName && !nameSuffix
        if ((displayName !== "" && displayName !== " " && displayName !== previousDisplayName) || allPartsEmpty)
            splitDisplayName()
        contact.namePrefix = namePrefix
        contact.firstName = firstName
        contact.middleName = middleName
        contact.lastName = lastName
        contact.nameSuffix = nameSuffix
        contact.nameCompany = company
        contact.namePosition = position
        contact.displayName = displayName
        contact.notes = notes
        contact.defaultPhoneNumber = defaultNumber
        contact.favourite = favourite
        cardData.addContact()
        cardData.mode = modeView
    }

    function undoEdit() {
        expanded = false
        chosenPhoto = ""
        cardData.resetKrwContactCardData(true)
        restoreFromContact()
    }

    function cancel() {
        if (mode === modeEdit) {
            undoEdit()
            cardData.mode = modeView
        } else if (mode === modeAdd) {
            undoEdit()
            cardData.closeWindow()
        } else {
            cardData.closeWindow()
        }
    }

    // The favourite star: a favourite is removed after a question; a contact with several numbers
    // becomes one with the number the user picks, with one number at once, without numbers not at all.
    function favouriteClicked() {
        if (!contact)
            return
        if (contact.favourite) {
            KorvelSingleton.showBackendConfirmation("changeFavorite", card, card,
                "Remove " + displayName + " from Favorites?", "", qsTr("Yes"), qsTr("No"), "", 22, 22)
            return
        }
        var numbers = contact.allTelephoneNumbers ? contact.allTelephoneNumbers : []
        if (numbers.length === 1) {
            makeFavourite(numbers[0].callablePhoneNumber)
        } else if (numbers.length > 1) {
            numberMenu.numbers = numbers
            numberMenu.popup()
        }
    }
    function makeFavourite(number) {
        contact.defaultPhoneNumber = number
        contact.favourite = true
        defaultNumber = number
        favourite = true
    }
    function confirmCallback(tag) {
        if (tag === "changeFavorite" && contact) {
            contact.defaultPhoneNumber = ""
            contact.favourite = false
            defaultNumber = ""
            favourite = false
        }
    }
    function cancelCallback(tag) {}

    Menu {
        id: numberMenu
        objectName: "defaultNumberMenu"
        property var numbers: []
        title: qsTr("Select a default number")
        Instantiator {
            model: numberMenu.numbers
            delegate: MenuItem {
                text: KorvelSingleton.formatTelephoneNumber(modelData.phoneNumber)
                onTriggered: card.makeFavourite(modelData.callablePhoneNumber)
            }
            onObjectAdded: numberMenu.insertItem(index, object)
            onObjectRemoved: numberMenu.removeItem(object)
        }
    }

    // The window's menu entries Save and Cancel of the profile sub-menu.
    Connections {
        target: card.cardData
        ignoreUnknownSignals: true
        function onSaveDetails() { if (card.editing && card.canSave) card.saveContact() }
        function onCancelEdit() { if (card.editing) card.cancel() }
    }

    Connections {
        target: typeof mainwindow !== "undefined" ? mainwindow : null
        ignoreUnknownSignals: true
        function onIsAppActiveChanged() { if (card.cardData) card.cardData.appActiveStateChanged(mainwindow.isAppActive) }
    }

    Rectangle { anchors.fill: parent; color: "white" }

    // Toolbar of the edit form.
    Rectangle {
        id: toolbar
        objectName: "editToolbar"
        visible: card.editing
        width: parent.width
        height: visible ? 32 : 0
        color: "#f2f2f2"
        ToolButton { objectName: "cancelButton"; anchors.left: parent.left; text: qsTr("Cancel"); onClicked: card.cancel() }
        Row {
            anchors.right: parent.right
            ToolButton { objectName: "deleteContactButton"; Accessible.name: qsTr("Delete contact")
                         icon.source: KorvelSingleton.imagePath("Other", "card-delete"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
                         visible: card.mode === card.modeEdit && !card.isCloud
                                  && !(card.cardData && card.mode === card.modeEdit
                                       && card.cardData.isAddingContactToExistingContact())
                         ToolTip.text: qsTr("Delete contact"); ToolTip.visible: hovered
                         onClicked: card.cardData.deleteContact() }
            ToolButton { objectName: "saveButton"; font.bold: true; enabled: card.canSave
                         text: card.mode === card.modeEdit ? qsTr("Update") : qsTr("Save")
                         ToolTip.text: card.mode === card.modeEdit ? qsTr("Update contact") : qsTr("Save contact")
                         ToolTip.visible: hovered
                         onClicked: card.saveContact() }
        }
    }

    // Header of the view mode.
    Rectangle {
        id: header
        objectName: "cardHeader"
        visible: card.mode === card.modeView
        anchors.top: toolbar.bottom
        width: parent.width
        height: visible ? 189 : 0
        color: "#f2f2f2"
        // The contact's picture fills the header; without one a round initial.
        Image {
            objectName: "cardPicture"
            anchors.fill: parent
            visible: card.hasAvatar
            fillMode: Image.PreserveAspectCrop
            source: card.hasAvatar ? card.fileUrl(card.avatarPath) : ""
            Rectangle {
                anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
                height: 107
                gradient: Gradient { GradientStop { position: 0; color: "transparent" }
                                     GradientStop { position: 1; color: "#99000000" } }
            }
        }
        Rectangle {
            x: 10; y: 10; width: 80; height: 80; radius: 40; color: "#d9d9d9"
            visible: !card.hasAvatar
            Text { id: cardInitials; anchors.centerIn: parent; font.pixelSize: 30; font.bold: true
                   text: KorvelSingleton.initials(card.displayName) }
            Image { anchors.centerIn: parent; width: 48; height: 48; visible: cardInitials.text === ""
                    source: KorvelSingleton.defaultAvatar }
        }
        Column {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 10
            Text { objectName: "cardName"; font.bold: true; font.pixelSize: 20; elide: Text.ElideMiddle
                   color: card.hasAvatar ? "white" : "black"
                   width: header.width - 20; textFormat: Text.PlainText
                   text: card.isVoicemail ? "Voicemail" : KorvelSingleton.isTelephoneNumber(card.displayName)
                                                          ? KorvelSingleton.formatTelephoneNumber(card.displayName)
                                                          : card.displayName }
            Text { visible: text !== ""; text: card.company; textFormat: Text.PlainText
                   color: card.hasAvatar ? "white" : "black" }
            Text { visible: text !== ""; text: card.position; textFormat: Text.PlainText
                   color: card.hasAvatar ? "white" : "black" }
            Text { objectName: "cardDepartment"; visible: card.isProductContact && card.department !== ""
                   text: "Tessel - " + card.department; textFormat: Text.PlainText
                   color: card.hasAvatar ? "white" : "black" }
        }
        Row {
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 6
            ToolButton { objectName: "closeCardButton"; visible: card.contact !== null && card.contact.isVcf === true
                         Accessible.name: qsTr("Cancel contact card")
                         icon.source: KorvelSingleton.imagePath("Other", "card-close"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
                         ToolTip.text: qsTr("Cancel contact card"); ToolTip.visible: hovered
                         onClicked: { card.undoEdit(); card.cardData.closeWindow() } }
            ToolButton { objectName: "editButton"; visible: !card.isCloud; Accessible.name: qsTr("Edit contact")
                         icon.source: KorvelSingleton.imagePath("Other", "card-edit"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
                         ToolTip.text: qsTr("Edit contact"); ToolTip.visible: hovered; onClicked: card.startEdit() }
            ToolButton { objectName: "favouriteButton"; visible: !card.isTemporary
                         Accessible.name: ToolTip.text
                         icon.source: card.favourite ? KorvelSingleton.imagePath("Information", "fav-star")
                                                     : KorvelSingleton.imagePath("Information", "fav-star-inactive")
                         icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
                         ToolTip.text: card.favourite ? qsTr("Remove from favorites") : qsTr("Add to favorites")
                         ToolTip.visible: hovered
                         onClicked: card.favouriteClicked() }
        }
    }

    // The edit panel: name, company and position.
    Column {
        id: editPanel
        objectName: "editPanel"
        visible: card.editing
        anchors.top: toolbar.bottom
        anchors.topMargin: 6
        x: 10
        width: parent.width - 110
        height: visible ? (card.expanded ? 280 : 156) : 0
        spacing: 4
        TextField { objectName: "nameField"; width: parent.width; visible: !card.expanded
                    TextFieldContext {}
                    placeholderText: qsTr("Name (required)"); text: card.displayName
                    onTextChanged: card.displayName = text.replace("  ", " ") }
        TextField { objectName: "firstField"; width: parent.width; visible: card.expanded
                    TextFieldContext {}
                    placeholderText: qsTr("First (required)"); text: card.firstName
                    onTextChanged: card.firstName = text.replace("  ", " ") }
        TextField { width: parent.width; visible: card.expanded; placeholderText: qsTr("Last")
                    TextFieldContext {}
                    text: card.lastName; onTextChanged: card.lastName = text.replace("  ", " ") }
        TextField { objectName: "companyField"; width: parent.width; placeholderText: qsTr("Company"); text: card.company
                    TextFieldContext {}
                    onTextChanged: card.company = text.replace("  ", " ") }
        TextField { width: parent.width; placeholderText: qsTr("Position"); text: card.position
                    TextFieldContext {}
                    onTextChanged: card.position = text.replace("  ", " ") }
    }

    // The photo of the edit panel: a click picks a picture; "Remove photo" marks it removed.
    Column {
        objectName: "photoPanel"
        visible: card.editing
        anchors.top: toolbar.bottom
        anchors.topMargin: 6
        anchors.right: parent.right
        anchors.rightMargin: 10
        width: 80
        spacing: 2
        Item {
            width: 60; height: 60
            anchors.horizontalCenter: parent.horizontalCenter
            Image { objectName: "editPhoto"; anchors.fill: parent; fillMode: Image.PreserveAspectCrop
                    visible: card.editPhoto !== ""; source: card.editPhoto }
            Image { anchors.fill: parent; visible: card.editPhoto === ""
                    source: KorvelSingleton.defaultAvatar }
            MouseArea { objectName: "photoButton"; anchors.fill: parent; onClicked: photoDialogLoader.active = true }
        }
        Text { objectName: "photoLabel"; anchors.horizontalCenter: parent.horizontalCenter; color: "#0067b8"
               text: card.editPhoto !== "" ? qsTr("Edit photo") : qsTr("Add photo")
               MouseArea { anchors.fill: parent; onClicked: photoDialogLoader.active = true } }
        Text { objectName: "removePhoto"; anchors.horizontalCenter: parent.horizontalCenter; color: "#0067b8"
               visible: card.editPhoto !== ""; text: qsTr("Remove photo")
               MouseArea { anchors.fill: parent; onClicked: card.chosenPhoto = "REMOVED" } }
    }
    Loader {
        id: photoDialogLoader
        objectName: "photoDialogLoader"
        active: false
        sourceComponent: Component {
            PhotoDialog {
                onPhotoChosen: card.chosenPhoto = String(url)
                onClosed: photoDialogLoader.active = false
            }
        }
        onLoaded: item.open()
    }

    Flickable {
        id: fields
        anchors.top: card.editing ? editPanel.bottom : header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        contentHeight: fieldColumn.height
        Accessible.name: qsTr("Contact card")
        Column {
            id: fieldColumn
            width: fields.width
            Repeater {
                model: [ { group: card.workGroup, title: qsTr("Work"),
                           fields: card.cardData && card.mode !== card.modeNone ? card.cardData.workContactsFieldsModel : null },
                         { group: card.personalGroup, title: qsTr("Personal"),
                           fields: card.cardData && card.mode !== card.modeNone ? card.cardData.personalContactsFieldsModel : null } ]
                delegate: Column {
                    width: fieldColumn.width
                    readonly property int group: modelData.group
                    Rectangle { width: parent.width; height: 32; color: "#000000"
                                Text { x: 10; anchors.verticalCenter: parent.verticalCenter; color: "white"
                                       font.bold: true; text: modelData.title } }
                    Repeater {
                        id: fieldRepeater
                        model: modelData.fields
                        delegate: ContactItem {
                            width: fieldColumn.width
                            isEditing: card.editing
                            fieldGroup: group
                            fieldType: model.fieldType !== undefined ? model.fieldType : 0
                            fieldIndex: index
                            isDefaultPhoneNumber: model.isDefaultPhoneNumber === true
                            isTemporaryContact: card.contact ? card.contact.isTemporary === true : false
                            contact: card.contact
                            groupCount: fieldRepeater.count
                            text: card.cardData ? card.cardData.getContactFieldValue(group, index) : ""
                            onItemAdded: card.cardData.addKrwContactField(group, t)
                            onItemUpdated: card.cardData.updateKrwContactField(group, contactFieldType, index,
                                               isTelephoneType(contactFieldType) ? KorvelSingleton.normalNumber(value) : value)
                            onRemoveMe: {
                                if (isDefaultPhoneNumber) {
                                    card.defaultNumber = ""
                                    card.favourite = false
                                }
                                card.cardData.removeKrwContactField(group, fieldIndex)
                            }
                            onCallButtonTapped: card.cardData.krwInitiateCall(group, fieldType, fieldIndex)
                            onVideoCallButtonTapped: card.cardData.krwInitiateVideoCall(group, fieldType, fieldIndex)
                            onMessageButtonTapped: card.cardData.krwInitiateChat(group, fieldType, fieldIndex)
                            onDefaultPhoneNumberChanged: {
                                card.defaultNumber = KorvelSingleton.normalNumber(defaultPhoneNumber)
                                card.favourite = shouldMarkAsDefault
                                card.cardData.updateDefaultPhoneNumberForContactField(group, index, shouldMarkAsDefault)
                            }
                        }
                    }
                }
            }
            Rectangle { width: parent.width; height: 32; color: "#000000"
                        Text { x: 10; anchors.verticalCenter: parent.verticalCenter; color: "white"
                               font.bold: true; text: qsTr("Notes") } }
            ContactItem { width: fieldColumn.width; isEditing: card.editing; fieldType: 31; text: card.notes
                          onItemUpdated: card.notes = value }
        }
    }
}
