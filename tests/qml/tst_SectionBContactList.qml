import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/MainWindow/SectionB/"

Item {
    id: scene
    width: 400
    height: 600

    // Contacts as the rows hold them.
    component FakeContact: QtObject {
        property string name: ""
        property bool favourite: false
        property string contactType: ""
    }
    // The back end: records the cards opened and the actions run.
    component Backend: QtObject {
        property var calls: []
        property string tesselContactGroupFilter: ""
        function krwShowContactCard(contact, edit) { calls.push("card " + contact.name + " " + edit) }
        function triggerDefaultAction() { calls.push("default") }
        function importTesselContacts() { calls.push("sync") }
        function showContactMouseOver(contact) { calls.push("hover " + contact.name) }
        function hideContactMouseOver() { calls.push("hide") }
    }
    // The contacts section's selection handler.
    component Handler: QtObject {
        property var calls: []
        property int currentIndex: -1
        function select(index, modifiers) { calls.push("select " + index) }
        function clearSelection() { calls.push("clear") }
    }

    Component { id: contactComponent; FakeContact { } }
    // The window's popup menus: the group whose menu opened.
    Component { id: menusComponent; QtObject {
        property string opened: ""
        function popupGroupMenu(group) { opened = group ? group.name : "none" }
        function showPopupMenu() { }
    } }
    Component { id: backendComponent; Backend { } }
    Component { id: handlerComponent; Handler { } }
    Component { id: modelComponent; ListModel { } }
    Component {
        id: listComponent
        KorvelSectionBContactList {
            width: 400
            height: 600
        }
    }

    function contact(name, favourite, type) {
        return testCase.createTemporaryObject(contactComponent, scene, { name: name, favourite: !!favourite,
                                                                 contactType: type || "" })
    }
    // A list with favourites Fay and Flo; contacts: group A, Ann, Amy, group B, Bob.
    function makeList() {
        var favorites = testCase.createTemporaryObject(modelComponent, scene)
        favorites.append({ contact: contact("Fay", true) })
        favorites.append({ contact: contact("Flo", true) })
        var contacts = testCase.createTemporaryObject(modelComponent, scene)
        // The first row names the roles.
        contacts.append({ contact: contact("x"), display: "" })
        contacts.clear()
        contacts.append({ display: "A" })
        contacts.append({ contact: contact("Ann"), display: "" })
        contacts.append({ contact: contact(""), display: "" })
        contacts.append({ display: "B" })
        contacts.append({ contact: contact("Bob", false, "googleContact"), display: "" })
        var backend = testCase.createTemporaryObject(backendComponent, scene)
        var handler = testCase.createTemporaryObject(handlerComponent, scene)
        var list = testCase.createTemporaryObject(listComponent, scene, { backend: backend, favoritesModel: favorites,
                                                                contactsModel: contacts,
                                                                contactsSelectionHandler: handler })
        list.forceActiveFocus()
        return list
    }

    TestCase {
        id: testCase
        name: "SectionBContactList"
        when: windowShown

        function test_keysAcrossFavoritesAndContacts() {
            var list = makeList()
            compare(list.favoritesCount, 2)
            var favorites = list.favoritesModel
            var contacts = list.contactsModel
            // Each step: the key, then the contact that becomes current once its timer ended.
            var steps = [[Qt.Key_Down, favorites, 0], [Qt.Key_Down, favorites, 1],
                         [Qt.Key_Down, contacts, 1],  // from the last favourite, past group A
                         [Qt.Key_Down, contacts, 2], [Qt.Key_Down, contacts, 4],  // past group B
                         [Qt.Key_Down, contacts, 4],  // the end stays
                         [Qt.Key_Up, contacts, 2], [Qt.Key_Up, contacts, 1],
                         [Qt.Key_Up, favorites, 1]]  // from the first contact to the last favourite
            for (var i = 0; i < steps.length; ++i) {
                keyClick(steps[i][0])
                tryCompare(list, "currentContact", list.contactAt(steps[i][1], steps[i][2]), 5000, "step " + i)
                compare(list.keyboardInFavorites, steps[i][1] === favorites, "step " + i)
            }
            compare(list.contactsSelectionHandler.calls, ["select 1", "select 2", "select 4", "select 2", "select 1"])
            // Every change of contact opened its card once.
            compare(list.backend.calls, ["card Fay false", "card Flo false", "card Ann false", "card  false",
                                         "card Bob false", "card  false", "card Ann false", "card Flo false"])
        }

        function test_collapsedFavoritesAreSkipped() {
            var list = makeList()
            list.favoritesCollapsed = true
            keyClick(Qt.Key_Down)
            tryCompare(list, "contactsIndex", 1)
            keyClick(Qt.Key_Up)
            compare(list.contactsIndex, 1, "Up from the first contact stays")
            compare(list.keyboardInFavorites, false)
        }

        function test_collapsedContactsAreSkipped() {
            var list = makeList()
            list.contactsCollapsed = true
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            tryCompare(list, "favoritesIndex", 1)
            compare(list.keyboardInFavorites, true, "Down from the last favourite stays")
        }

        function test_enterAndAlt() {
            var list = makeList()
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Enter)
            keyClick(Qt.Key_Return, Qt.AltModifier)
            keyClick(Qt.Key_Down, Qt.AltModifier)
            wait(20)
            compare(list.backend.calls, ["default", "default"])
        }

        function test_clickOpensCardOnce() {
            var list = makeList()
            list.clickContact(4)
            list.clickContact(4)
            list.clickFavorite(0)
            compare(list.backend.calls, ["card Bob false", "card Fay false"])
            verify(list.activeFocus)
        }

        function test_unknownNameBadgeAndStar() {
            var list = makeList()
            compare(list.displayName(list.contactAt(list.contactsModel, 2)), "Unknown")
            var view = findChild(list, "contactsView")
            tryVerify(function() { return view.itemAtIndex(4) !== null })
            var bob = view.itemAtIndex(4).item
            compare(bob.badge, "icon-indicator-google")
            compare(bob.starImage, "fav-star-inactive")
            list.clickContact(4)
            compare(bob.starImage, "fav-star-contact-inactive")
            var unknown = view.itemAtIndex(2).item
            compare(findChild(unknown, "contactName").text, "Unknown")
            compare(unknown.badge, "")
        }

        function test_syncBarTextsAndLock() {
            var list = makeList()
            var bar = findChild(list, "tesselSyncBar")
            compare(bar.height, 0, "only for the carrier's contacts")
            list.contactTypeFilter = 3
            compare(bar.height, 30)
            compare(bar.text, "Synchronize Tessel contacts")
            verify(bar.press())
            compare(bar.text, "Please wait at least a minute between each sync")
            verify(!bar.press(), "a second sync within the minute")
            compare(list.backend.calls, ["sync"])
            var lock = findChild(list, "syncLock")
            compare(lock.interval, 60000)
            list.tesselSyncStatus = 5
            compare(bar.text, "Synchronizing Tessel contacts...")
            lock.stop()
            verify(!bar.press(), "not while synchronising")
            list.tesselSyncStatus = 6
            compare(bar.text, "Synchronize Tessel contacts")
            verify(bar.press())
            compare(list.backend.calls, ["sync", "sync"])
        }

        function test_hoverCard() {
            var list = makeList()
            var view = findChild(list, "contactsView")
            tryVerify(function() { return view.itemAtIndex(4) !== null && view.itemAtIndex(4).item !== null })
            var bob = view.itemAtIndex(4).item
            mouseMove(bob, 40, 10)
            tryVerify(function() { return list.backend.calls.indexOf("hover Bob") >= 0 })
            mouseMove(list, 5, 595)
            tryVerify(function() { return list.backend.calls.indexOf("hide") >= 0 })
        }

        function test_emptyList() {
            var list = createTemporaryObject(listComponent, scene, {})
            verify(findChild(list, "noContactsText").visible)
        }

        // A group's header: its name and number of members, the arrow, the accessible name that
        // says what a click does; a click folds the group (the model's expanded role), a right
        // click opens the group's menu.
        function test_groupHeader() {
            var rows = testCase.createTemporaryObject(modelComponent, scene)
            // The first row names the roles.
            var team = testCase.createTemporaryObject(contactComponent, scene, { name: "Team" })
            rows.append({ contact: contact("x"), display: "", count: 0, expanded: true, group: team })
            rows.clear()
            rows.append({ display: "Team", count: 2, expanded: true, group: team })
            rows.append({ contact: contact("Ann"), display: "Ann", count: 0, expanded: true, group: team })
            var menus = testCase.createTemporaryObject(menusComponent, scene)
            var list = testCase.createTemporaryObject(listComponent, scene, { backend: testCase.createTemporaryObject(backendComponent, scene),
                                                                     contactsModel: rows, popupMenus: menus })
            var header = null
            tryVerify(function() { header = findChild(list, "groupHeader"); return header !== null })
            compare(header.title, "Team (2)")
            compare(findChild(header, "groupArrow").text, "\u25BE")
            compare(header.Accessible.name, "Group: Team (2). Click to collapse.")
            mouseClick(header)
            compare(rows.get(0).expanded, false)
            compare(findChild(header, "groupArrow").text, "\u25B8")
            compare(header.Accessible.name, "Group: Team (2). Click to expand.")
            mouseClick(header)
            compare(rows.get(0).expanded, true)
            mouseClick(header, 5, 5, Qt.RightButton)
            tryCompare(menus, "opened", "Team")
        }
    }
}
