import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/MainWindow/CreationUi/"

// The contact picker of a creation tab: the search results in the grouped contact list; a click on
// a contact adds it to the chosen ones and ends the search.
Item {
    id: scene
    width: 400
    height: 500

    QtObject {
        id: tab
        property string searchText: ""
        property var contactModel: ListModel { }
        property var selectionHandler: null
        property var contactSelectionModel: ListModel {
            function appendContact(contact) { append({ display: contact.name }) }
        }
    }
    // The main window the tab's list asks for the hover card.
    property QtObject rootWindow: QtObject {
        property var shown: []
        function showContactMouseOver(contact) { shown.push(contact.name) }
        function hideContactMouseOver() { }
    }
    Component { id: contactComponent; QtObject { property string name } }
    Component { id: pickerComponent; ContactPicker { width: 400; uiData: tab } }

    TestCase {
        name: "ContactPicker"
        when: windowShown

        function test_aFoundContactIsChosenByAClick() {
            tab.contactModel.append({ display: "Ana Ortiz", contact: createTemporaryObject(contactComponent, scene, { name: "Ana Ortiz" }) })
            tab.contactModel.append({ display: "Ben Kato", contact: createTemporaryObject(contactComponent, scene, { name: "Ben Kato" }) })
            var picker = createTemporaryObject(pickerComponent, scene)
            var found = findChild(picker, "creationSearchResults")
            verify(!found.visible, "no results before a text is typed")
            var field = findChild(picker, "creationSearchField")
            field.forceActiveFocus()
            keyClick("k")
            compare(tab.searchText, "k")
            verify(found.visible)
            tryCompare(found, "count", 2)
            tryVerify(function() { return found.view.itemAtIndex(1) !== null && found.view.itemAtIndex(1).item !== null })
            tryVerify(function() { return found.height === 2 * 48 && found.view.itemAtIndex(1).y === 48 })
            compare(findChild(found.view.itemAtIndex(1).item, "contactName").text, "Ben <b>K</b>ato")
            mouseClick(found.view.itemAtIndex(1).item)
            compare(tab.contactSelectionModel.count, 1)
            compare(tab.contactSelectionModel.get(0).display, "Ben Kato")
            compare(picker.chosenCount, 1)
            compare(field.text, "")
            compare(tab.searchText, "")
            verify(!found.visible)
        }
    }
}
