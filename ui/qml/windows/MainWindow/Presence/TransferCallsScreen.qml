import QtQuick 2.15
import QtQuick.Controls 2.15
import "PresenceRules.js" as Rules

// "Add a Transfer Number": a user found in the directory or a typed number becomes the number
// unanswered calls go to while the advanced presence lasts.
Item {
    id: screen

    // The key of no contact property (the contact property keys' Invalid).
    readonly property int invalidPropertyType: -1
    property alias searchText: searchField.text
    property alias customNumberText: customField.text
    property string userNameSelected: ""
    property string userNumberSelected: ""
    property int selectedPropertyType: invalidPropertyType
    property var recentNumbersModel: null
    property var searchManager: null
    property var contactModel: null
    property var presenceHelper: null
    // Whether the search results or the chosen user's numbers show under the search field.
    property bool listShown: false
    readonly property bool canAdd: Rules.canAddNumber(customNumberText, searchText, listShown)

    signal close()
    signal cancel()
    signal numberSelected(string number)

    width: 252
    implicitHeight: content.implicitHeight

    function back() {
        cancel()
        close()
        clearFields()
    }
    function clearFields() {
        searchField.text = ""
        customField.text = ""
        userNameSelected = ""
        userNumberSelected = ""
        selectedPropertyType = invalidPropertyType
        listShown = false
    }
    function chooseNumber(propertyType, number) {
        userNumberSelected = number
        selectedPropertyType = propertyType
        var kind = recentNumbersModel ? recentNumbersModel.contactPropertyToString(propertyType) : ""
        listShown = false
        setting = true
        searchField.text = Rules.chosenNumberText(userNameSelected, kind, number)
        setting = false
    }
    function addNumber() {
        if (!canAdd)
            return
        var custom = customNumberText.length > 1
        var number = custom ? customNumberText : searchText
        numberSelected(number)
        if (recentNumbersModel) {
            if (custom)
                recentNumbersModel.addNumber("", customNumberText, invalidPropertyType)
            else
                recentNumbersModel.addNumber(userNameSelected, userNumberSelected !== "" ? userNumberSelected
                                                                                         : searchText,
                                             selectedPropertyType)
        }
        clearFields()
        close()
    }

    property bool setting: false

    Column {
        id: content
        width: parent.width
        spacing: 8

        Text {
            id: backLink
            objectName: "backToAvailabilitySettings"
            text: "Back to Availability Settings"
            color: "#0066cc"
            activeFocusOnTab: true
            MouseArea { anchors.fill: parent; onClicked: screen.back() }
            Keys.onReturnPressed: screen.back()
            Keys.onEnterPressed: screen.back()
            Keys.onSpacePressed: screen.back()
        }
        Text { text: "Add a Transfer Number"; font.bold: true; font.pixelSize: 14 }
        Text { text: "Search Directory"; font.pixelSize: 11 }
        TextField {
            id: searchField
            objectName: "searchField"
            width: parent.width
            placeholderText: "Enter name or number"
            onTextChanged: {
                if (screen.setting)
                    return
                if (screen.searchManager)
                    screen.searchManager.searchText = text
                selection.clearNumbers()
                screen.userNameSelected = ""
                screen.userNumberSelected = ""
                screen.selectedPropertyType = screen.invalidPropertyType
                screen.listShown = text.length > 0
            }
        }
        ContactSelectionAdvancePresence {
            id: selection
            width: parent.width
            visible: screen.listShown && screen.searchText.length > 0
            height: visible ? 200 : 0
            model: screen.contactModel
            presenceHelper: screen.presenceHelper
            onUserSelected: {
                screen.setting = true
                searchField.text = name
                screen.setting = false
                screen.userNameSelected = name
            }
            onNumberSelected: screen.chooseNumber(propertyType, number)
        }
        Text { text: "OR"; font.pixelSize: 11 }
        Text { text: "Enter a Custom Number"; font.pixelSize: 11 }
        TextField {
            id: customField
            objectName: "customNumberField"
            width: parent.width
            placeholderText: "Enter Number"
            enabled: screen.searchText.length === 0
            maximumLength: 30
            onTextChanged: {
                var kept = Rules.customNumber(text)
                if (kept !== text)
                    text = kept
            }
        }
        Button {
            objectName: "addNumberButton"
            text: "Add Number"
            enabled: screen.canAdd
            onClicked: screen.addNumber()
        }
    }
}
