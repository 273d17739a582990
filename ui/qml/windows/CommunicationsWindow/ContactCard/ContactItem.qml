import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import "../../KorvelControls/"

// One field of the contact card: a number, an e-mail or web address, an address, an occasion or
// the notes. In view mode a number offers message, video and call buttons and says when it is on
// a call; in edit mode the field edits its value, its type and whether it is the default number.
Item {
    id: item
    property var ownerFlickArea: null
    property bool isEditing: false
    property string text: ""
    property int fieldGroup: 0
    property int fieldType: 0
    property int fieldIndex: 0
    property string addressData: "||||"
    property string occasionData: "|"
    // Whether this number is the contact's default number (from the fields model), whether the
    // contact is a temporary one (no stars), and how many items the field's group has.
    property bool isDefaultPhoneNumber: false
    property bool isTemporaryContact: false
    property int groupCount: 1
    // The card's contact: a favourite state changed elsewhere while editing is followed.
    property var contact: null
    // The window that answers the number questions and sends e-mail (the main window, or the
    // communications window that shows the card).
    property var host: typeof rootWindow !== "undefined" && rootWindow ? rootWindow : null

    signal messageButtonTapped()
    signal callButtonTapped()
    signal videoCallButtonTapped()
    signal itemAdded(int t)
    signal itemUpdated(int contactFieldType, int index, string value)
    signal defaultPhoneNumberChanged(int index, bool shouldMarkAsDefault, string defaultPhoneNumber)
    signal removeMe()

    // Field types.
    readonly property int directPhone: 27
    readonly property int mainPhone: 28
    readonly property int faxField: 29
    readonly property int mobilePhone: 5
    readonly property int emailField: 11
    readonly property int webUrlField: 16
    readonly property int addressField: 30
    readonly property int notesField: 31
    readonly property int occasionField: 32

    function isTelephoneType(t) { return t === directPhone || t === mainPhone || t === mobilePhone || t === faxField }
    function label(t) {
        switch (t) {
        case directPhone: return qsTr("Direct")
        case mainPhone: return qsTr("Main")
        case mobilePhone: return qsTr("Mobile")
        case faxField: return qsTr("Fax")
        case emailField: return qsTr("Email")
        case addressField: return qsTr("Address")
        case webUrlField: return qsTr("Website")
        default: return ""
        }
    }
    readonly property bool telephone: isTelephoneType(fieldType)
    readonly property string plainNumber: KorvelSingleton.normalNumberWithoutCountryCode(text)

    // The address parts (street, second line, city, state, postal code) and the occasion's date
    // and name of the field's value.
    function parts(value, count) {
        var list = String(value === undefined || value === null ? "" : value).split("|")
        while (list.length < count)
            list.push("")
        return list.slice(0, count)
    }
    readonly property var address: parts(fieldType === addressField ? (text !== "" ? text : addressData) : "", 5)
    readonly property var occasion: parts(fieldType === occasionField ? (text !== "" ? text : occasionData) : "", 2)
    function shownPart(part) { return part !== "" && part !== " " && part !== "undefined" }
    function escaped(t) {
        return String(t).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;").replace(/"/g, "&quot;")
    }
    function addressHtml() {
        var a = address.map(function(p) { return shownPart(p) ? escaped(p) : "" })
        var lines = []
        if (a[0] !== "")
            lines.push("<span style=\"color:#000000\">" + a[0] + "</span>")
        if (a[1] !== "")
            lines.push(a[1])
        if (a[2] !== "")
            lines.push(a[2])
        var last = a[3]
        if (a[4] !== "")
            last = last !== "" ? last + ", " + a[4] : a[4]
        if (last !== "")
            lines.push(last)
        return lines.join("<br>")
    }
    readonly property bool hasContent: fieldType === addressField ? address.some(function(p) { return p !== "" })
                                     : fieldType === occasionField ? (occasion[0] !== "" || occasion[1] !== "")
                                     : text !== ""
    // The add button needs a whole first item: any address part, both of an occasion, else a value.
    readonly property bool addable: fieldIndex === 0 && fieldType !== notesField
                                    && (fieldType === addressField ? hasContent
                                        : fieldType === occasionField ? (occasion[0] !== "" && occasion[1] !== "")
                                        : text !== "")

    // The number questions are asked again whenever the presence of contacts changes.
    readonly property int presenceTick: host && host.contactPresenceChanged !== undefined
                                        ? (host.contactPresenceChanged ? 1 : 0) : 0
    readonly property bool premium: telephone && host && typeof host.isPremiumCode === "function"
                                    && host.isPremiumCode(plainNumber)
    readonly property bool videoCapable: presenceTick >= 0 && telephone && text !== "" && !premium && host
                                         && typeof host.isPhoneNumberVideoCapable === "function"
                                         && host.isPhoneNumberVideoCapable(plainNumber)
    readonly property bool onACall: presenceTick >= 0 && telephone && text !== "" && host
                                    && typeof host.isPhoneNumberOnCall === "function" && host.isPhoneNumberOnCall(plainNumber)

    height: fieldType === notesField ? (isEditing ? 52 : Math.max(text === "" ? 20 : 35, valueText.height + 20))
          : fieldType === addressField ? (isEditing ? 168 : 83)
          : fieldType === occasionField ? (isEditing ? 95 : 45)
          : (isEditing ? 42 : 32)

    // The contact stopped being a favourite elsewhere: no number is the default any more; it became
    // one: the number that is its default number is marked.
    property bool knownFavourite: false
    function rememberFavourite() { knownFavourite = contact ? contact.favourite === true : false }
    onContactChanged: rememberFavourite()
    onIsEditingChanged: rememberFavourite()
    Component.onCompleted: rememberFavourite()
    Connections {
        target: item.contact
        ignoreUnknownSignals: true
        function onChanged() { item.followFavourite() }
    }
    function followFavourite() {
        var favourite = contact ? contact.favourite === true : false
        if (favourite === knownFavourite)
            return
        knownFavourite = favourite
        if (!isEditing || !telephone)
            return
        if (!favourite)
            item.defaultPhoneNumberChanged(fieldIndex, false, "")
        else if (text !== "" && KorvelSingleton.normalNumber(text) === KorvelSingleton.normalNumber(contact.defaultPhoneNumber))
            item.defaultPhoneNumberChanged(fieldIndex, true, text)
    }

    // Questions come back with their tag.
    property string pendingTag: ""
    function ask(tag, title) {
        pendingTag = tag
        var owner = item.Window.window ? item.Window.window.contentItem : item
        KorvelSingleton.showBackendConfirmation(tag, item, owner, title, "", qsTr("Yes"), qsTr("No"), "", 22, 22)
    }
    function confirmCallback(tag) {
        if (tag === "changeDefaultNumber") {
            item.defaultPhoneNumberChanged(fieldIndex, true, text)
        } else if (tag === "changeFavorite") {
            item.itemUpdated(fieldType, fieldIndex, valueField.text)
            item.defaultPhoneNumberChanged(fieldIndex, false, "")
        } else if (tag === "removeFavorite") {
            item.defaultPhoneNumberChanged(fieldIndex, false, "")
            remove()
        }
    }
    function cancelCallback(tag) {
        if (tag === "changeFavorite")
            valueField.text = item.text
    }

    // Remove: the only item of its group is emptied instead; the default number asks first.
    function removeClicked() {
        if (isDefaultPhoneNumber && telephone) {
            ask("removeFavorite", qsTr("Remove this contact from Favorites?"))
            return
        }
        remove()
    }
    function remove() {
        if (fieldType === notesField || (fieldIndex === 0 && groupCount <= 1)) {
            var empty = fieldType === addressField ? "||||" : fieldType === occasionField ? "|" : ""
            item.itemUpdated(fieldType, fieldIndex, empty)
            return
        }
        item.removeMe()
    }
    // The default-number star of a number being edited.
    function starClicked() {
        if (isDefaultPhoneNumber)
            ask("changeFavorite", qsTr("Remove this contact from Favorites?"))
        else
            ask("changeDefaultNumber", qsTr("Change default number for this contact?"))
    }
    // The type picker: the other labelled types; a number stays when both types are numbers.
    readonly property var pickableTypes: [directPhone, mainPhone, mobilePhone, emailField, webUrlField, addressField,
                                          faxField]
    function showTypePicker() {
        var rows = []
        for (var i = 0; i < pickableTypes.length; ++i)
            if (pickableTypes[i] !== fieldType)
                rows.push([pickableTypes[i], label(pickableTypes[i])])
        var owner = item.Window.window ? item.Window.window.contentItem : item
        return KorvelSingleton.showContextMenu(item, owner, "fieldType", typeLabel, rows)
    }
    function contextMenuCallback(tag, type) {
        if (tag !== "fieldType" || type === fieldType)
            return
        var keep = (isTelephoneType(type) && telephone)
        var value = keep ? text : (type === addressField ? "||||" : "")
        item.itemUpdated(type, fieldIndex, value)
        // The field shows its new type and value at once (the card keeps them).
        item.fieldType = type
        item.text = value
    }
    function addressEdited() {
        var value = [street.text, street2.text, city.text, stateField.text.replace(/ /g, ""),
                     zip.text.replace(/[^0-9]/g, "")].join("|")
        item.itemUpdated(fieldType, fieldIndex, value)
    }

    // View mode.
    Row {
        id: viewRow
        anchors.verticalCenter: parent.verticalCenter
        x: 10
        spacing: 6
        visible: !item.isEditing
        Text { visible: item.label(item.fieldType) !== ""; text: item.label(item.fieldType) + ":"; color: "#6b6b6b" }
        Text {
            id: valueText
            objectName: "fieldValue"
            visible: item.fieldType !== item.addressField && item.fieldType !== item.occasionField
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            width: item.width - 200
            color: item.fieldType === item.emailField ? "#0067b8" : "black"
            text: item.telephone ? KorvelSingleton.formatTelephoneNumber(item.text) : item.text
            MouseArea {
                objectName: "emailLink"
                anchors.fill: parent
                enabled: item.fieldType === item.emailField && item.text !== ""
                cursorShape: enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
                onClicked: if (item.host && typeof item.host.sendEmail === "function") item.host.sendEmail(item.text)
            }
        }
        Text {
            objectName: "onACall"
            visible: item.onACall
            text: qsTr("On a call")
            color: "#2e7d32"
        }
        Text {
            objectName: "addressText"
            visible: item.fieldType === item.addressField
            textFormat: Text.RichText
            color: "#6b6b6b"
            text: item.addressHtml()
        }
        Column {
            visible: item.fieldType === item.occasionField
            Text { objectName: "occasionName"; textFormat: Text.PlainText; text: item.occasion[1] }
            Text { objectName: "occasionDate"; textFormat: Text.PlainText; text: item.occasion[0]; color: "#6b6b6b" }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: !item.isEditing && item.telephone && item.text !== ""
        ToolButton { objectName: "messageButton"; visible: !item.premium
                     icon.source: KorvelSingleton.imagePath("Other", "card-message"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
                     Accessible.name: ToolTip.text; ToolTip.text: qsTr("Send a message"); ToolTip.visible: hovered
                     onClicked: item.messageButtonTapped() }
        ToolButton { objectName: "videoButton"; visible: item.videoCapable
                     icon.source: KorvelSingleton.brandedImage("windows/Toolbar/video_call_normal.png"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
                     Accessible.name: ToolTip.text; ToolTip.text: qsTr("Start a video call"); ToolTip.visible: hovered
                     onClicked: item.videoCallButtonTapped() }
        ToolButton { objectName: "callButton"
                     icon.source: KorvelSingleton.imagePath("Other", "card-call"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
                     Accessible.name: ToolTip.text; ToolTip.text: qsTr("Start a call"); ToolTip.visible: hovered
                     onClicked: item.callButtonTapped() }
    }

    // Edit mode: the type label (a picker for the labelled types), the value and its buttons.
    Text {
        id: typeLabel
        objectName: "typeLabel"
        visible: item.isEditing && item.label(item.fieldType) !== ""
        x: 10
        y: 12
        text: item.label(item.fieldType) + " \u25BE"
        color: "#0067b8"
        MouseArea { anchors.fill: parent; onClicked: item.showTypePicker() }
    }
    TextField {
        id: valueField
        objectName: "valueField"
        TextFieldContext {}
        visible: item.isEditing && item.fieldType !== item.addressField && item.fieldType !== item.occasionField
        x: typeLabel.visible ? 80 : 10
        anchors.verticalCenter: parent.verticalCenter
        width: item.width - x - 90
        text: item.text
        validator: RegularExpressionValidator { regularExpression: item.telephone ? /[\d+;*#.,]*/ : /.*/ }
        placeholderText: item.telephone ? qsTr("Enter Number")
                       : item.fieldType === item.emailField ? qsTr("Enter Email")
                       : item.fieldType === item.webUrlField ? qsTr("Enter Website")
                       : item.fieldType === item.notesField ? qsTr("Add a note...") : qsTr("Enter note")
        onTextEdited: {
            if (item.telephone) {
                var old = text
                var caret = cursorPosition
                var formatted = KorvelSingleton.reformatTypedNumber(old)
                if (formatted !== old) {
                    text = formatted
                    cursorPosition = KorvelSingleton.getCursorPosition(old, formatted, caret)
                }
                // The default number changes only after the user agrees.
                if (item.isDefaultPhoneNumber) {
                    item.ask("changeFavorite", qsTr("Remove this contact from Favorites?"))
                    return
                }
            }
            item.itemUpdated(item.fieldType, item.fieldIndex, text)
        }
    }
    Column {
        visible: item.isEditing && item.fieldType === item.addressField
        x: 80
        y: 6
        width: item.width - x - 90
        spacing: 2
        TextField { id: street; objectName: "addressStreet"; width: parent.width; placeholderText: qsTr("Address 1")
                    TextFieldContext {}
                    text: item.address[0]; onTextEdited: item.addressEdited() }
        TextField { id: street2; objectName: "addressStreet2"; width: parent.width; placeholderText: qsTr("Address 2")
                    TextFieldContext {}
                    text: item.address[1]; onTextEdited: item.addressEdited() }
        TextField { id: city; objectName: "addressCity"; width: parent.width; placeholderText: qsTr("City")
                    TextFieldContext {}
                    text: item.address[2]; onTextEdited: item.addressEdited() }
        Row {
            spacing: 4
            TextField { id: stateField; objectName: "addressState"; width: 80; placeholderText: qsTr("State")
                        TextFieldContext {}
                        text: item.address[3]; onTextEdited: item.addressEdited() }
            TextField { id: zip; objectName: "addressZip"; width: 100; placeholderText: qsTr("Zip Code")
                        TextFieldContext {}
                        validator: RegularExpressionValidator { regularExpression: /[0-9 ]*/ }
                        text: item.address[4]; onTextEdited: item.addressEdited() }
        }
    }
    Column {
        visible: item.isEditing && item.fieldType === item.occasionField
        x: 10
        y: 6
        width: item.width - x - 90
        spacing: 2
        TextField { id: occasionNameField; objectName: "occasionNameField"; width: parent.width
                    TextFieldContext {}
                    placeholderText: qsTr("Occasion name"); text: item.occasion[1]
                    onTextEdited: item.itemUpdated(item.fieldType, item.fieldIndex, item.occasion[0] + "|" + text) }
        TextField { id: occasionDateField; objectName: "occasionDateField"; width: parent.width
                    TextFieldContext {}
                    placeholderText: "MM/dd/yyyy"; text: item.occasion[0]
                    validator: RegularExpressionValidator { regularExpression: /[0-9\/]*/ }
                    onTextEdited: item.itemUpdated(item.fieldType, item.fieldIndex, text + "|" + item.occasion[1]) }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 4
        y: item.fieldType === item.addressField || item.fieldType === item.occasionField ? 6 : (item.height - height) / 2
        visible: item.isEditing
        ToolButton {
            objectName: "defaultNumberStar"
            visible: item.telephone && item.text !== "" && !item.isTemporaryContact
            text: item.isDefaultPhoneNumber ? "\u2605" : "\u2606"
            Accessible.name: item.isDefaultPhoneNumber ? qsTr("Default number") : qsTr("Make default number")
            onClicked: item.starClicked()
        }
        ToolButton {
            objectName: "addFieldButton"
            visible: item.addable
            text: "+"
            onClicked: item.itemAdded(item.directPhone)
        }
        ToolButton {
            objectName: "removeFieldButton"
            visible: item.fieldIndex > 0 || item.groupCount > 1 || item.hasContent
            text: "\u2212"
            onClicked: item.removeClicked()
        }
    }
}
