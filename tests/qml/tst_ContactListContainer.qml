import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/MainWindow/Delegates/"

Item {
    id: scene
    width: 400
    height: 400
    // The window's drag-and-drop handler, a property of the QML context the lists live in.
    property QtObject commsDragDropHandler: QtObject {
        function mergeSelections(actives, contacts) { return actives + "+" + contacts }
    }

    component FakeContact: QtObject {
        property string name: ""
        property string callUri: ""
        property var presence: null
        property var allTelephoneNumbers: []
    }
    component FakeAction: QtObject {
        property int id: 0
        property var log: null
        function trigger() { log.push("action " + id) }
    }
    component Backend: QtObject {
        id: backend
        property var calls: []
        property bool singleClickMode: false
        property QtObject actionsProvider: QtObject {
            function getActionById(id) {
                return actionComponent.createObject(backend, { id: id, log: backend.calls })
            }
        }
        property QtObject menuHandler: QtObject {
            function showPopupMenu() { backend.calls.push("menu") }
        }
        function openSelection() { calls.push("open") }
        function handleDefaultAction() { calls.push("default") }
        function showContactMouseOver(contact) { calls.push("hover " + contact.name) }
        function hideContactMouseOver() { calls.push("hide") }
    }
    component Handler: QtObject {
        property var calls: []
        property int currentIndex: -1
        function select(index, modifiers) { calls.push("select " + index); currentIndex = index }
        function clearSelection() { calls.push("clear") }
        function selectionAsString() { return "c" + currentIndex }
        function selectionAsContacts() { return [] }
    }

    Component { id: actionComponent; FakeAction { } }
    Component { id: contactComponent; FakeContact { } }
    Component { id: backendComponent; Backend { } }
    Component { id: handlerComponent; Handler { } }
    Component { id: modelComponent; ListModel { } }
    Component { id: listComponent; ContactListContainer { width: 400; height: 400 } }

    TestCase {
        id: testCase
        name: "ContactListContainer"
        when: windowShown

        // Rows: group "Team" (2), Ann, a contact without a name and markup in its address, Bob.
        function makeList(hideGroups) {
            var rows = createTemporaryObject(modelComponent, scene)
            rows.append({ contact: createTemporaryObject(contactComponent, scene), display: "" })
            rows.clear()
            rows.append({ display: "Team", count: 2 })
            rows.append({ contact: createTemporaryObject(contactComponent, scene, { name: "Ann", callUri: "Ann" }),
                          display: "" })
            rows.append({ contact: createTemporaryObject(contactComponent, scene, { callUri: "<i>5550100</i>" }),
                          display: "" })
            rows.append({ contact: createTemporaryObject(contactComponent, scene, { name: "Bob", callUri: "5550200" }),
                          display: "" })
            var list = createTemporaryObject(listComponent, scene, {
                backend: createTemporaryObject(backendComponent, scene), model: rows,
                selectionHandler: createTemporaryObject(handlerComponent, scene),
                activeSelectionHandler: createTemporaryObject(handlerComponent, scene),
                hideGroupHeaders: !!hideGroups })
            list.forceActiveFocus()
            tryVerify(function() { return list.view.itemAtIndex(3) !== null && list.view.itemAtIndex(3).item !== null })
            return list
        }
        function row(list, index) { return list.view.itemAtIndex(index).item }

        function test_rowsAndTexts() {
            var list = makeList(false)
            // Each row at its own height under the one before: the header 28, the contacts 48.
            tryVerify(function() { return list.view.itemAtIndex(3).y === 28 + 2 * 48 })
            compare(list.view.itemAtIndex(1).y, 28)
            compare(row(list, 1).height, 48)
            // A row made while the list is hidden (a picker before its text is typed) gets its
            // height when the list shows.
            list.visible = false
            list.model.append({ contact: createTemporaryObject(contactComponent, scene, { name: "Cy" }), display: "" })
            list.visible = true
            tryVerify(function() { return list.view.itemAtIndex(4) !== null && list.view.itemAtIndex(4).item !== null })
            tryCompare(list.view.itemAtIndex(4), "y", 28 + 3 * 48)
            compare(row(list, 4).height, 48)
            compare(row(list, 0).title, "Team (2)")
            compare(row(list, 0).Accessible.name, "Group: Team (2). Click to collapse.")
            compare(findChild(row(list, 1), "contactSecondLine").text, "", "address equals the name")
            compare(row(list, 2).name, "Unknown")
            compare(findChild(row(list, 2), "contactSecondLine").text, "<i>5550100</i>")
            list.searchText = "o"
            compare(findChild(row(list, 3), "contactName").text, "B<b>o</b>b")
            // A name with markup is shown as text.
            row(list, 3).contact.name = "<img src=x>"
            list.searchText = ""
            compare(findChild(row(list, 3), "contactName").text, "&lt;img src=x&gt;")
        }

        function test_keysSkipHiddenGroups() {
            var list = makeList(true)
            compare(list.currentIndex, -1, "no row is current before the user chooses one")
            // A model given later (a picker gets its model when shown) makes no row current either.
            var rows = list.model
            list.model = null
            list.model = rows
            compare(list.currentIndex, -1)
            compare(list.activeSelectionHandler.calls, [])
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 1)
            keyClick(Qt.Key_Up)
            compare(list.currentIndex, 1, "the hidden header is not selectable")
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 3)
            compare(list.selectionHandler.calls, ["select 1", "select 2", "select 3"])
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Down, Qt.AltModifier)
            compare(list.backend.calls, ["open"])
            // The handler's current row moves the view.
            list.selectionHandler.currentIndex = 1
            compare(list.currentIndex, 1)
        }

        function test_clickRules() {
            var list = makeList(false)
            var ann = row(list, 1)
            // Double-click mode: a left click selects the row, a double click runs the default action.
            ann.leftClicked()
            compare(list.currentIndex, 1)
            compare(list.selectionHandler.calls, ["select 1"])
            ann.doubleClicked()
            compare(list.backend.calls, ["default"])
            // Single-click mode: a click opens the profile; a double click does nothing more.
            list.backend.calls = []
            list.backend.singleClickMode = true
            var changing = 0
            list.activeCommunicationChanging.connect(function() { changing += 1 })
            ann.leftClicked()
            ann.doubleClicked()
            compare(list.backend.calls, ["action 18"])
            compare(changing, 1)
            ann.rightClicked()
            compare(list.backend.calls, ["action 18", "menu"])
            // A drag carries the merged selections.
            list.selectionHandler.currentIndex = 1
            list.activeSelectionHandler.currentIndex = 4
            compare(ann.dragText(), "c4+c1")
            // Keys on the row: Enter as a double click (in single-click mode too).
            list.backend.calls = []
            ann.activate()
            compare(list.backend.calls, ["default"])
        }

        function test_groupToggle() {
            var list = makeList(false)
            var header = row(list, 0)
            var toggled = 0
            header.toggled.connect(function() { toggled += 1 })
            header.forceActiveFocus()
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Return)
            compare(toggled, 2)
        }

        // A picker chooses with one click or Enter and keeps to itself: no main-window action, menu
        // or selection; a header chooses nothing, a double click chooses once.
        function test_aPickerChoosesContactsOnly() {
            var list = makeList(false)
            list.picksContacts = true
            list.selectionHandler = null
            var picked = []
            var menus = []
            list.contactPicked.connect(function(contact, row) { picked.push(row) })
            list.contactMenuRequested.connect(function(contact, row) { menus.push(row) })
            mouseClick(row(list, 0))
            mouseDoubleClickSequence(row(list, 1))
            mouseClick(row(list, 3), 10, 10, Qt.RightButton)
            keyClick(Qt.Key_Up)
            keyClick(Qt.Key_Return)
            compare(list.currentIndex, 0)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Enter)
            compare(picked, [1, 2], "row 1 once for its double click, row 2 by Enter; the header never")
            compare(menus, [3])
            // (The pointer leaves the rows, so no later case starts on one.)
            mouseMove(list, 200, 390)
            compare(list.backend.calls.filter(function(c) { return c.indexOf("hover") < 0 && c !== "hide" }), [],
                    "no main-window action or menu")
        }
    }
}
