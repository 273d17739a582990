import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/MainWindow/SectionC/"
import "../../ui/qml/windows/MainWindow/SectionC/ComposerRules.js" as Rules

TestCase {
    name: "NewChatComposer"
    when: windowShown
    width: 400
    height: 600

    Component {
        id: recipientsComponent
        ChatRecipients { ownNumber: "+1 214.555.0100" }
    }
    SignalSpy { id: refused; signalName: "selfNumberRefused" }

    function make() {
        var r = createTemporaryObject(recipientsComponent, this)
        refused.target = r
        refused.clear()
        return r
    }

    // What Enter adds from the typed text.
    function test_typedEntry_data() {
        return [
            { tag: "nine digits", text: "214555787", added: false },
            { tag: "ten digits", text: "2145557878", added: true },
            { tag: "ten digits with punctuation", text: "(214) 555-7878", added: true },
            { tag: "eleven with country code", text: "+1 214 555 7878", added: true },
            { tag: "letters", text: "Ann 2145557878", added: false },
            { tag: "letters only", text: "Ann", added: false },
            { tag: "blank", text: "   ", added: false },
            { tag: "empty", text: "", added: false },
        ]
    }
    function test_typedEntry(data) {
        var r = make()
        compare(r.addTyped(data.text), data.added)
        compare(r.count, data.added ? 1 : 0)
    }

    function test_aDuplicateIsKeptOnce() {
        var r = make()
        verify(r.addTyped("214.555.7878"))
        verify(!r.addTyped("(214) 555-7878"))
        verify(!r.add("2145557878", { "firstName": "Ann", "lastName": "Bell" }))
        compare(r.count, 1)
        compare(refused.count, 0)
    }

    function test_ownNumberAloneIsAcceptedButNeverInAGroup() {
        var r = make()
        verify(r.addTyped("214.555.0100"))
        verify(!r.addTyped("214.555.7878"))
        compare(r.count, 1)
        compare(refused.count, 1)

        var other = make()
        verify(other.addTyped("2145557878"))
        verify(!other.addTyped("2145550100"))
        // Shown once until dismissed.
        verify(!other.addTyped("12145550100"))
        compare(refused.count, 1)
        other.selfNumberNoticeDismissed()
        verify(!other.add("2145550100", null))
        compare(refused.count, 2)
        compare(other.numbers(), ["2145557878"])
    }

    function test_blockTexts_data() {
        return [
            { tag: "typed", typed: "214.555.7878", contact: null, label: "214.555.7878" },
            { tag: "first and last", typed: "", contact: { "firstName": "Ann", "lastName": "Bell", "name": "x" }, label: "Ann B." },
            { tag: "last only", typed: "", contact: { "lastName": "Bell", "name": "x" }, label: "Bell" },
            { tag: "name only", typed: "", contact: { "name": "Front desk" }, label: "Front desk" },
            { tag: "nothing", typed: "", contact: {}, label: "Unknown" },
        ]
    }
    function test_blockTexts(data) {
        compare(Rules.recipientLabel(data.typed, data.contact), data.label)
    }

    function test_blocksWrapAndTheHeaderFollowsTheLastRow() {
        // Two blocks of 100 fit a 300 wide field row; the text field wraps.
        var l = Rules.layoutBlocks([100, 100], 120, 300)
        compare(l.blocks, [{ "x": 39, "y": 17 }, { "x": 149, "y": 17 }])
        compare(l.textField, { "x": 10, "y": 57 })
        compare(l.headerHeight, 104)
        // No blocks: the field sits at the start of the first row.
        var empty = Rules.layoutBlocks([], 120, 300)
        compare(empty.textField, { "x": 39, "y": 17 })
        compare(empty.headerHeight, 64)
    }

    function test_addToExistingContactNeedsSomethingBesidesLetters() {
        verify(Rules.lettersOnly("Ann (work)"))
        verify(!Rules.lettersOnly("Ann 2"))
        verify(!Rules.lettersOnly("214"))
    }

    // The composer's contacts: the grouped contact list; the typed text searches it and is marked
    // in the names, a click on a contact with one number adds it, and the search ends with it.
    Component {
        id: panelComponent
        KorvelNewActivityPanel {
            width: 300
            height: 400
            property var searches: []
            onSearchTextChanged: searches.push(text)
            backend: QtObject {
                function showContactMouseOver(contact) { }
                function hideContactMouseOver() { }
            }
        }
    }
    Component { id: contactsComponent; ListModel { } }
    Component {
        id: composerContactComponent
        QtObject {
            property string name
            property string defaultPhoneNumber: ""
            property var numbers: []
            function phoneNumbers() { return numbers }
        }
    }
    function test_aContactClickedInTheListJoinsAndTheSearchEnds() {
        var contacts = createTemporaryObject(contactsComponent, this)
        contacts.append({ display: "Design team", count: 1 })
        contacts.append({ display: "Ana Ortiz", contact: createTemporaryObject(composerContactComponent, this, {
            name: "Ana Ortiz", numbers: [{ key: 27, index: 0, number: "2145550101" }] }) })
        // On the window itself: the test case is no visible item, and clicks reach only shown rows.
        var panel = createTemporaryObject(panelComponent, parent, { contactModel: contacts })
        var list = findChild(panel, "composerContactList")
        tryCompare(list, "count", 2)
        tryVerify(function() { return list.view.itemAtIndex(1) !== null && list.view.itemAtIndex(1).item !== null })
        compare(findChild(list.view.itemAtIndex(0).item, "groupTitle").text, "Design team (1)")
        var field = findChild(panel, "composerToField")
        field.forceActiveFocus()
        keyClick("o")
        keyClick("r")
        compare(panel.searches, ["o", "or"])
        var ana = list.view.itemAtIndex(1).item
        compare(findChild(ana, "contactName").text, "Ana <b>Or</b>tiz")
        tryVerify(function() { return list.view.itemAtIndex(1).y === 28 })
        mouseClick(list.view.itemAtIndex(0).item)
        compare(panel.recipients.count, 0, "a header adds no one")
        mouseClick(ana)
        compare(panel.recipients.numbers(), ["2145550101"])
        compare(field.text, "")
        compare(panel.searches[panel.searches.length - 1], "", "the list lists every contact again")
    }

    // The favourites above the contacts: a click on one adds its default number, even when it has
    // several; without favourites no section caption shows.
    function test_aFavouriteClickedJoinsWithItsDefaultNumber() {
        var favourites = createTemporaryObject(contactsComponent, this)
        var contacts = createTemporaryObject(contactsComponent, this)
        var fay = createTemporaryObject(composerContactComponent, this, {
            name: "Fay Reyes", defaultPhoneNumber: "2145550116",
            numbers: [{ key: 29, index: 0, number: "2145550106" }, { key: 28, index: 0, number: "2145550116" }] })
        contacts.append({ display: "Fay Reyes", contact: fay })
        var panel = createTemporaryObject(panelComponent, parent, { contactModel: contacts, favoritesModel: favourites })
        var caption = findChild(panel, "composerFavoritesCaption")
        verify(!caption.visible)
        favourites.append({ display: "Fay Reyes", contact: fay })
        tryVerify(function() { return caption.visible })
        var list = findChild(panel, "composerFavoritesList")
        tryVerify(function() { return list.view.itemAtIndex(0) !== null && list.view.itemAtIndex(0).item !== null })
        tryVerify(function() { return list.height === 48 && caption.mapToItem(panel, 0, 0).y >= 0 })
        mouseClick(list.view.itemAtIndex(0).item)
        compare(panel.recipients.numbers(), ["2145550116"])
    }
}
