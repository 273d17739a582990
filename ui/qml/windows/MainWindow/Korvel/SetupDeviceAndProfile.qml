import QtQuick 2.15
import "../../KorvelControls/"

// The set-up of the soft phone and profile: the user's names, company and position, the
// softphone name and the emergency (911) address. Hosted in the main window's settings profile
// view (it then reads and writes through rootWindow) or, before the main window exists, in the
// sign-in window, where it works against the context object loginHandler.
Item {
    id: setup
    objectName: "setupDeviceAndProfile"

    property bool isHostedInMainWindow: true
    property bool isEditingProfile: false
    property int sideMargin: 0
    property bool processing: false
    // The server's suggestions for an address it could not validate; the picker shows them.
    property var addresses: []
    property bool addressPickerShown: false
    // Set by "Use this address": the next submission asks the server for a partial validation.
    property bool partialValidation: false
    readonly property int longestDeviceName: 128
    readonly property bool enableSaveOrNextBtn: !processing && firstField.text.trim() !== ""
                                                && displayNameField.text.trim() !== ""
    // The display name as last loaded, so that a change to it is applied to the name fields.
    property string loadedDisplayName: ""

    signal profileSubmitted()

    function host() {
        return isHostedInMainWindow ? rootWindow : loginHandler
    }
    function asText(value) {
        return value === undefined || value === null ? "" : String(value)
    }

    // True when the softphone name may be saved; a name longer than 128 characters is refused
    // with a notice.
    function isHavingInvalidDeviceName() {
        if (deviceNameField.text.length <= longestDeviceName)
            return true
        showNotice(qsTr("Invalid login credentials"), qsTr("Softphone name is too long"))
        return false
    }

    function showNotice(title, message) {
        notice.title = title
        notice.message = message
        notice.visible = true
    }

    function clearE911Fields() {
        numberField.text = ""
        streetField.text = ""
        address2Field.text = ""
        cityField.text = ""
        stateField.text = ""
        zipField.text = ""
    }

    function reloadData() {
        var window = host()
        if (!window)
            return
        var own = window.ownContact
        if (own) {
            displayNameField.text = asText(own.displayName !== undefined ? own.displayName : own.name).trim()
            prefixField.text = asText(own.namePrefix).trim()
            firstField.text = asText(own.firstName).trim()
            middleField.text = asText(own.middleName).trim()
            lastField.text = asText(own.lastName).trim()
            suffixField.text = asText(own.nameSuffix).trim()
            companyField.text = asText(own.nameCompany).trim()
            positionField.text = asText(own.namePosition).trim()
        }
        loadedDisplayName = displayNameField.text
        phoneLabel.text = KorvelSingleton.formatPhoneNumber !== undefined
                          ? KorvelSingleton.formatPhoneNumber(asText(window.loggedInUserPhoneNumber))
                          : asText(window.loggedInUserPhoneNumber)
        deviceNameField.text = asText(window.loggedInUserDeviceName)
        numberField.text = asText(window.houseNumber).trim()
        streetField.text = asText(window.streetName).trim()
        address2Field.text = asText(window.location).trim()
        cityField.text = asText(window.city).trim()
        stateField.text = asText(window.state).trim()
        zipField.text = KorvelSingleton.digits(window.zip)
    }

    // Sends the profile: a changed display name first becomes the name fields.
    function submitProfileData() {
        var window = host()
        if (!window)
            return
        var displayName = displayNameField.text.trim()
        if (isHostedInMainWindow && displayName !== loadedDisplayName && displayName !== "") {
            // Prefix, first, middle, last, suffix.
            var parts = window.getKrwNameProperyMapFromDisplayName(displayName)
            prefixField.text = asText(parts[0])
            firstField.text = asText(parts[1])
            middleField.text = asText(parts[2])
            lastField.text = asText(parts[3])
            suffixField.text = asText(parts[4])
        }
        processing = !isHostedInMainWindow
        window.updateUserProfile(displayName, prefixField.text.trim(), suffixField.text.trim(),
                                 firstField.text.trim(), middleField.text.trim(), lastField.text.trim(),
                                 companyField.text.trim(), positionField.text.trim(), deviceNameField.text.trim(),
                                 numberField.text.trim(), streetField.text.trim(), address2Field.text.trim(),
                                 cityField.text.trim(), stateField.text.trim(), zipField.text.trim(),
                                 partialValidation)
        partialValidation = false
        profileSubmitted()
    }

    function save() {
        if (!isHavingInvalidDeviceName())
            return
        submitProfileData()
    }

    // The server's suggestions for the address; an invalid value or an empty list leaves only the
    // address as entered to choose.
    function showAddressPicker(list) {
        var suggestions = []
        if (list !== undefined && list !== null && list.length !== undefined) {
            for (var i = 0; i < list.length; ++i)
                suggestions.push(list[i])
        }
        addresses = suggestions
        pickerList.currentIndex = -1
        addressPickerShown = true
        disableLogingbar()
    }

    function disableLogingbar() {
        processing = false
    }

    function addressLine(address) {
        if (!address)
            return ""
        var street = [asText(address.houseNumber), asText(address.road)].filter(function (part) { return part !== "" })
        return [street.join(" "), asText(address.city), asText(address.state), asText(address.zip)]
            .filter(function (part) { return part !== "" }).join(", ")
    }

    function enteredAddressLine() {
        return addressLine({ "houseNumber": numberField.text.trim(), "road": streetField.text.trim(),
                             "city": cityField.text.trim(), "state": stateField.text.trim(),
                             "zip": zipField.text.trim() })
    }

    function useEnteredAddress() {
        useEnteredConfirmation.visible = false
        addressPickerShown = false
        partialValidation = true
        submitProfileData()
    }

    function useSuggestion(index) {
        if (index < 0 || index >= addresses.length)
            return
        var chosen = addresses[index]
        numberField.text = asText(chosen.houseNumber).trim()
        streetField.text = asText(chosen.road).trim()
        cityField.text = asText(chosen.city).trim()
        stateField.text = asText(chosen.state).trim()
        zipField.text = KorvelSingleton.digits(chosen.zip)
        addressPickerShown = false
        submitProfileData()
    }

    Component.onCompleted: if (isHostedInMainWindow) reloadData()

    Flickable {
        id: flick
        objectName: "setupFlickable"
        anchors.fill: parent
        anchors.leftMargin: setup.sideMargin
        anchors.rightMargin: setup.sideMargin
        contentHeight: column.height + 40
        clip: true
        enabled: !setup.processing && !setup.addressPickerShown

        Column {
            id: column
            width: flick.width
            y: 20
            spacing: 10

            KorvelLabel {
                width: parent.width
                font.pixelSize: 18
                font.bold: true
                visible: !setup.isHostedInMainWindow
                text: qsTr("Set up your device and profile") + rootWindow.languageChangeProperty
            }
            KorvelTextBox {
                id: displayNameField
                objectName: "displayNameField"
                width: parent.width
                allowSpaces: true
                placeholderText: qsTr("Name (required)")
                onTextEdited: namesExpanded = true
                property bool namesExpanded: false
            }
            Column {
                width: parent.width
                spacing: 10
                visible: displayNameField.namesExpanded || setup.isEditingProfile
                KorvelTextBox { id: prefixField; objectName: "prefixField"; width: parent.width; placeholderText: qsTr("Prefix") }
                KorvelTextBox { id: firstField; objectName: "firstField"; width: parent.width; placeholderText: qsTr("First (required)") }
                KorvelTextBox { id: middleField; objectName: "middleField"; width: parent.width; placeholderText: qsTr("Middle") }
                KorvelTextBox { id: lastField; objectName: "lastField"; width: parent.width; placeholderText: qsTr("Last") }
                KorvelTextBox { id: suffixField; objectName: "suffixField"; width: parent.width; placeholderText: qsTr("Suffix") }
            }
            KorvelTextBox { id: companyField; objectName: "companyField"; width: parent.width; placeholderText: qsTr("Company") }
            KorvelTextBox { id: positionField; objectName: "positionField"; width: parent.width; placeholderText: qsTr("Position") }
            KorvelLabel {
                id: phoneLabel
                objectName: "phoneLabel"
                width: parent.width
                textFormat: Text.PlainText
            }
            KorvelTextBox {
                id: deviceNameField
                objectName: "deviceNameField"
                width: parent.width
                placeholderText: qsTr("Softphone name")
            }
            KorvelLabel {
                width: parent.width
                font.bold: true
                text: qsTr("911 Address")
            }
            KorvelTextBox {
                id: numberField
                objectName: "numberField"
                width: parent.width
                placeholderText: qsTr("Number")
            }
            KorvelTextBox { id: streetField; objectName: "streetField"; width: parent.width; placeholderText: qsTr("Street") }
            KorvelTextBox { id: address2Field; objectName: "address2Field"; width: parent.width; placeholderText: qsTr("Address 2") }
            KorvelTextBox { id: cityField; objectName: "cityField"; width: parent.width; placeholderText: qsTr("City") }
            KorvelTextBox {
                id: stateField
                objectName: "stateField"
                width: parent.width
                placeholderText: qsTr("State")
                allowSpaces: false
            }
            KorvelTextBox {
                id: zipField
                objectName: "zipField"
                width: parent.width
                placeholderText: qsTr("Zip code")
                allowSpaces: false
                validator: RegExpValidator { regExp: /[0-9]*/ }
            }
            KorvelButton {
                objectName: "setupNextButton"
                visible: !setup.isHostedInMainWindow
                enabled: setup.enableSaveOrNextBtn
                buttonText: qsTr("Next")
                spinning: setup.processing
                onClicked: setup.save()
            }
        }
    }

    TesselSpinner {
        anchors.centerIn: parent
        visible: setup.processing
        color: "black"
        size: 24
    }

    // The address picker: the address as entered, or one of the server's suggestions.
    Rectangle {
        id: picker
        objectName: "addressPicker"
        anchors.fill: parent
        visible: setup.addressPickerShown
        color: "white"
        z: 10

        MouseArea { anchors.fill: parent }

        Column {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 10

            KorvelLabel {
                width: parent.width
                text: qsTr("The address entered doesn't match our database:")
            }
            KorvelLabel {
                objectName: "enteredAddress"
                width: parent.width
                font.bold: true
                textFormat: Text.PlainText
                text: setup.addressPickerShown ? setup.enteredAddressLine() : ""
            }
            KorvelButton {
                objectName: "useThisAddressButton"
                buttonText: qsTr("Use this address")
                onClicked: useEnteredConfirmation.visible = true
            }
            KorvelLabel {
                width: parent.width
                visible: setup.addresses.length > 0
                text: qsTr("Or select the closest match:")
            }
            ListView {
                id: pickerList
                objectName: "suggestionList"
                width: parent.width
                height: Math.min(setup.addresses.length * 32, 200)
                clip: true
                model: setup.addresses
                currentIndex: -1
                delegate: Rectangle {
                    objectName: "suggestion" + index
                    width: pickerList.width
                    height: 32
                    color: ListView.isCurrentItem ? "#e0ecf8" : "white"
                    KorvelLabel {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.leftMargin: 8
                        width: parent.width - 16
                        elide: Text.ElideRight
                        wrapMode: Text.NoWrap
                        textFormat: Text.PlainText
                        text: setup.addressLine(modelData)
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: pickerList.currentIndex = index
                    }
                }
            }
            Row {
                spacing: 10
                KorvelButton {
                    objectName: "confirmSuggestionButton"
                    buttonText: qsTr("Confirm")
                    width: 100
                    enabled: pickerList.currentIndex >= 0
                    onClicked: setup.useSuggestion(pickerList.currentIndex)
                }
                KorvelButton {
                    objectName: "cancelPickerButton"
                    buttonText: qsTr("Cancel")
                    width: 100
                    onClicked: setup.addressPickerShown = false
                }
            }
        }

        // "Use this address" asks first.
        Rectangle {
            id: useEnteredConfirmation
            objectName: "useEnteredConfirmation"
            anchors.fill: parent
            visible: false
            color: "#80000000"
            MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: wheel.accepted = true }
            Rectangle {
                anchors.centerIn: parent
                width: 320
                height: 120
                radius: 6
                KorvelLabel {
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.margins: 16
                    text: qsTr("Are you sure you want to use the address you entered?")
                }
                Row {
                    anchors.bottom: parent.bottom
                    anchors.right: parent.right
                    anchors.margins: 16
                    spacing: 10
                    KorvelButton {
                        objectName: "useEnteredYes"
                        buttonText: qsTr("Yes")
                        width: 80
                        onClicked: setup.useEnteredAddress()
                    }
                    KorvelButton {
                        objectName: "useEnteredNo"
                        buttonText: qsTr("No")
                        width: 80
                        onClicked: useEnteredConfirmation.visible = false
                    }
                }
            }
        }
    }

    // A notice with one "OK" button.
    Rectangle {
        id: notice
        objectName: "setupNotice"
        property string title: ""
        property string message: ""
        anchors.fill: parent
        visible: false
        color: "#80000000"
        z: 20
        MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: wheel.accepted = true; onClicked: notice.visible = false }
        Rectangle {
            anchors.centerIn: parent
            width: 320
            height: 120
            radius: 6
            MouseArea { anchors.fill: parent }
            Column {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 8
                KorvelLabel { objectName: "setupNoticeTitle"; font.bold: true; text: notice.title }
                KorvelLabel { objectName: "setupNoticeText"; text: notice.message }
            }
            KorvelButton {
                objectName: "setupNoticeOk"
                anchors.bottom: parent.bottom
                anchors.right: parent.right
                anchors.margins: 16
                width: 80
                buttonText: qsTr("OK")
                onClicked: notice.visible = false
            }
        }
    }
}
