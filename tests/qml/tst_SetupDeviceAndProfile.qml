import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/MainWindow/Korvel/"

// The profile editor hosted in the main window, driven as a user would: the address picker's
// "Use this address" and "Confirm", the softphone-name limit and a changed display name.
Item {
    id: scene
    width: 600
    height: 900

    // The main window as the editor sees it; it records each profile the editor sends.
    QtObject {
        id: rootWindow
        property string languageChangeProperty: ""
        property var ownContact: ({ "name": "Ada Park", "firstName": "Ada", "lastName": "Park",
                                    "nameCompany": "Example", "namePosition": "Engineer" })
        property string loggedInUserPhoneNumber: "2145557878"
        property string loggedInUserDeviceName: "Desk"
        property string houseNumber: "12"
        property string streetName: "Main St"
        property string location: "Suite 4"
        property string city: "Springfield"
        property string state: "IL"
        property string zip: "62701"
        property var profiles: []
        function updateUserProfile(displayName, prefix, suffix, first, middle, last, company, position, device,
                                   number, street, location, city, state, zip, partial) {
            profiles.push({ "displayName": displayName, "prefix": prefix, "first": first, "middle": middle,
                            "last": last, "suffix": suffix, "device": device,
                            "number": number, "street": street, "location": location, "city": city,
                            "state": state, "zip": zip, "partial": partial })
        }
        // The main window's answer: prefix, first, middle, last, suffix.
        function getKrwNameProperyMapFromDisplayName(name) {
            var words = name.split(" ")
            var first = words.shift()
            var last = words.length > 0 ? words.pop() : ""
            return ["", first, words.join(" "), last, ""]
        }
    }

    Component {
        id: setupComponent
        SetupDeviceAndProfile {
            width: 500
            height: 800
            isEditingProfile: true
        }
    }

    TestCase {
        name: "SetupDeviceAndProfile"
        when: windowShown

        readonly property var suggestions: [
            { "houseNumber": "14", "road": "Main Street", "city": "Springfield", "state": "IL", "zip": "62701",
              "selected": false },
            { "houseNumber": "<b>16</b>", "road": "Elm", "city": "Shelbyville", "state": "IL", "zip": "62565",
              "selected": false }
        ]

        function init() {
            rootWindow.profiles = []
        }

        function editor() {
            var setup = createTemporaryObject(setupComponent, scene)
            verify(setup)
            wait(0)
            return setup
        }

        function test_reloadFillsTheFields() {
            var setup = editor()
            compare(findChild(setup, "displayNameField").text, "Ada Park")
            compare(findChild(setup, "numberField").text, "12")
            compare(findChild(setup, "address2Field").text, "Suite 4")
            compare(findChild(setup, "deviceNameField").text, "Desk")
            setup.clearE911Fields()
            compare(findChild(setup, "streetField").text, "")
            compare(findChild(setup, "companyField").text, "Example")
        }

        function test_useThisAddressAsksThenSendsForPartialValidation() {
            var setup = editor()
            setup.showAddressPicker(suggestions)
            var picker = findChild(setup, "addressPicker")
            verify(picker.visible)
            compare(findChild(setup, "enteredAddress").text, "12 Main St, Springfield, IL, 62701")
            mouseClick(findChild(setup, "useThisAddressButton"))
            var question = findChild(setup, "useEnteredConfirmation")
            verify(question.visible)
            // "No" goes back to the picker without sending.
            mouseClick(findChild(setup, "useEnteredNo"))
            verify(!question.visible)
            compare(rootWindow.profiles.length, 0)
            mouseClick(findChild(setup, "useThisAddressButton"))
            mouseClick(findChild(setup, "useEnteredYes"))
            compare(rootWindow.profiles.length, 1)
            compare(rootWindow.profiles[0].street, "Main St")
            compare(rootWindow.profiles[0].partial, true)
            verify(!picker.visible)
            // The flag is used once.
            setup.save()
            compare(rootWindow.profiles[1].partial, false)
        }

        function test_confirmCopiesTheChosenSuggestion() {
            var setup = editor()
            setup.showAddressPicker(suggestions)
            var confirm = findChild(setup, "confirmSuggestionButton")
            mouseClick(confirm)
            compare(rootWindow.profiles.length, 0, "nothing chosen yet")
            mouseClick(findChild(setup, "suggestion1"))
            mouseClick(confirm)
            compare(rootWindow.profiles.length, 1)
            var sent = rootWindow.profiles[0]
            compare(sent.number, "<b>16</b>")
            compare(sent.street, "Elm")
            compare(sent.city, "Shelbyville")
            compare(sent.zip, "62565")
            compare(sent.location, "Suite 4", "Address 2 is not part of a suggestion")
            compare(sent.partial, false)
            verify(!findChild(setup, "addressPicker").visible)
        }

        function test_pickerWithoutSuggestions() {
            var setup = editor()
            setup.showAddressPicker(undefined)
            verify(findChild(setup, "addressPicker").visible)
            compare(findChild(setup, "suggestionList").count, 0)
            mouseClick(findChild(setup, "cancelPickerButton"))
            verify(!findChild(setup, "addressPicker").visible)
            compare(rootWindow.profiles.length, 0)
        }

        function test_softphoneNameOfAtMost128Characters() {
            var setup = editor()
            var name = findChild(setup, "deviceNameField")
            name.text = new Array(130).join("x")
            compare(name.text.length, 129)
            setup.save()
            compare(rootWindow.profiles.length, 0)
            verify(findChild(setup, "setupNotice").visible)
            compare(findChild(setup, "setupNoticeTitle").text, "Invalid login credentials")
            compare(findChild(setup, "setupNoticeText").text, "Softphone name is too long")
            mouseClick(findChild(setup, "setupNoticeOk"))
            verify(!findChild(setup, "setupNotice").visible)
            name.text = new Array(129).join("y")
            setup.save()
            compare(rootWindow.profiles.length, 1)
            compare(rootWindow.profiles[0].device.length, 128)
        }

        function test_changedDisplayNameBecomesTheNameFields() {
            var setup = editor()
            findChild(setup, "displayNameField").text = "  Grace Hopper "
            setup.save()
            compare(rootWindow.profiles[0].displayName, "Grace Hopper")
            compare(rootWindow.profiles[0].first, "Grace")
            compare(rootWindow.profiles[0].last, "Hopper")
        }

        function test_aMiddleNameFillsTheMiddleField() {
            var setup = editor()
            findChild(setup, "displayNameField").text = "Ann Marie Lee"
            setup.save()
            var sent = rootWindow.profiles[0]
            compare([sent.prefix, sent.first, sent.middle, sent.last, sent.suffix], ["", "Ann", "Marie", "Lee", ""])
        }
    }
}
