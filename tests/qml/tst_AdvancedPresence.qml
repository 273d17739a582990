import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/MainWindow/Presence/"
import "../../ui/qml/windows/MainWindow/Presence/PresenceRules.js" as Rules

TestCase {
    name: "AdvancedPresence"
    when: windowShown
    width: 300
    height: 600

    // The duration choices counted from a fixed now.
    function test_endTime_data() {
        return [
            { tag: "30 minutes", choice: 1, now: new Date(2026, 11, 18, 9, 10), end: new Date(2026, 11, 18, 9, 40) },
            { tag: "24 hours across a month", choice: 7, now: new Date(2026, 0, 31, 23, 0),
              end: new Date(2026, 1, 1, 23, 0) },
            { tag: "end of today in the morning", choice: Rules.EndOfToday, now: new Date(2026, 11, 18, 6, 0),
              end: new Date(2026, 11, 19, 8, 0) },
            { tag: "end of today late at night", choice: Rules.EndOfToday, now: new Date(2026, 11, 31, 23, 59),
              end: new Date(2027, 0, 1, 8, 0) },
        ]
    }
    function test_endTime(data) {
        compare(Rules.endTime(data.choice, data.now, new Date(NaN)).getTime(), data.end.getTime())
    }
    function test_foreverAndCustom() {
        var now = new Date(2026, 11, 18, 9, 0)
        verify(isNaN(Rules.endTime(Rules.Forever, now, new Date(NaN)).getTime()), "forever leaves the time unset")
        compare(Rules.endTime(Rules.Custom, now, new Date(NaN)).getTime(), now.getTime(), "custom starts at now")
        var set = new Date(2026, 11, 20, 17, 0)
        compare(Rules.endTime(Rules.Custom, now, set).getTime(), set.getTime(), "custom keeps a set time")
    }
    function test_defaultDuration() {
        compare(Rules.defaultDuration(Rules.Vacation, 0), Rules.Forever)
        compare(Rules.defaultDuration(Rules.Training, 0), Rules.EndOfToday)
        compare(Rules.defaultDuration(Rules.Lunch, 0), 3)
        compare(Rules.defaultDuration(Rules.Lunch, Rules.Lunch), Rules.Custom, "the current state: custom")
    }
    function test_rings_data() {
        return [
            { tag: "1 to 5", min: 1, max: 5, list: [2, 3, 4, 5] },
            { tag: "min above max", min: 6, max: 2, list: [] },
            { tag: "no numbers", min: "a", max: "b", list: [] },
            { tag: "huge range cut", min: 0, max: 1000000, list: [2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16,
                                                                 17, 18, 19, 20, 21] },
        ]
    }
    function test_rings(data) {
        compare(Rules.ringChoices(data.min, data.max), data.list)
    }
    function test_customNumber() {
        compare(Rules.customNumber("+1 (214) 555-7878 x*#,"), "+12145557878*#,")
        compare(Rules.customNumber("abc"), "")
        compare(Rules.customNumber("1234567890123456789012345678901").length, 30)
    }
    function test_untilLine() {
        compare(Rules.untilLine("OUT OF OFFICE", true, ""), "Out of office until forever.")
        compare(Rules.untilLine("Lunch", false, "12:30"), "Lunch until 12:30.")
    }

    QtObject {
        id: recentNumbers
        property var added: []
        function addNumber(name, number, type) { added.push([name, number, type]) }
        function contactPropertyToString(type) { return type === 28 ? "Mobile" : "" }
    }
    Component {
        id: screenComponent
        TransferCallsScreen { recentNumbersModel: recentNumbers }
    }
    SignalSpy { id: selected; signalName: "numberSelected" }
    SignalSpy { id: closed; signalName: "close" }
    SignalSpy { id: cancelled; signalName: "cancel" }

    function makeScreen() {
        var s = createTemporaryObject(screenComponent, this)
        selected.target = s; selected.clear()
        closed.target = s; closed.clear()
        cancelled.target = s; cancelled.clear()
        recentNumbers.added = []
        return s
    }
    function test_customNumberAdds() {
        var s = makeScreen()
        s.customNumberText = "5"
        verify(!s.canAdd, "one character is not a number")
        s.customNumberText = "55 5-1"
        compare(s.customNumberText, "5551")
        verify(s.canAdd)
        s.addNumber()
        compare(selected.count, 1)
        compare(selected.signalArguments[0][0], "5551")
        compare(recentNumbers.added, [["", "5551", -1]])
        compare(closed.count, 1)
        compare(s.customNumberText, "")
    }
    function test_searchTextLocksTheCustomNumber() {
        var s = makeScreen()
        var custom = findChild(s, "customNumberField")
        verify(custom.enabled)
        s.searchText = "Ann"
        verify(!custom.enabled, "no custom number while searching")
        verify(!s.canAdd, "the result list shows")
        // A user's number chosen from the list: the field shows it and the entry keeps its kind.
        s.userNameSelected = "Ann Lee"
        s.chooseNumber(28, "5552223333")
        compare(s.searchText, "Ann Lee, Mobile: 5552223333")
        verify(s.canAdd)
        s.addNumber()
        compare(selected.signalArguments[0][0], "Ann Lee, Mobile: 5552223333")
        compare(recentNumbers.added, [["Ann Lee", "5552223333", 28]])
    }
    function test_backLeavesAndClears() {
        var s = makeScreen()
        s.customNumberText = "123"
        var back = findChild(s, "backToAvailabilitySettings")
        back.forceActiveFocus()
        keyClick(Qt.Key_Space)
        compare(cancelled.count, 1)
        compare(closed.count, 1)
        compare(s.customNumberText, "")
        compare(selected.count, 0)
    }

    // The users found: the grouped contact list with the screen's rows (name, availability); a
    // click or Enter chooses the user, whose numbers then replace the list in the screen's order.
    QtObject {
        id: presenceHelperStub
        function availabilityText(presence) { return presence.state === 1 ? "Available" : "Busy" }
    }
    Component { id: usersComponent; ListModel { } }
    Component {
        id: userComponent
        QtObject {
            property string name
            property var presence: null
            property var numbers: []
            function phoneNumbers() { return numbers }
        }
    }
    function test_foundUsersAreChosenByClickOrEnter() {
        var users = createTemporaryObject(usersComponent, this)
        users.append({ display: "Ann Lee", contact: createTemporaryObject(userComponent, this, {
            name: "Ann Lee", presence: { state: 1 },
            numbers: [{ key: 28, index: 0, number: "5552223333" }, { key: 29, index: 0, number: "" },
                      { key: 27, index: 0, number: "5551110000" }] }) })
        users.append({ display: "Bo Diaz", contact: createTemporaryObject(userComponent, this, {
            name: "Bo Diaz", presence: { state: 3 }, numbers: [{ key: 30, index: 0, number: "204" }] }) })
        var s = makeScreen()
        // On the window itself: the test case is no visible item, and clicks reach only shown rows.
        s.parent = parent
        s.contactModel = users
        s.presenceHelper = presenceHelperStub
        s.searchText = "a"
        var list = findChild(s, "advPresenceUsers")
        tryCompare(list, "count", 2)
        tryVerify(function() { return list.view.itemAtIndex(1) !== null && list.view.itemAtIndex(1).item !== null })
        // The rows are laid out one under the other at their own height.
        tryVerify(function() { return list.view.itemAtIndex(1).y === 56 })
        var ann = list.view.itemAtIndex(0).item
        compare(ann.height, 56)
        compare(findChild(ann, "customContactName").text, "Ann Lee")
        compare(findChild(ann, "customContactAvailability").text, "Available")
        compare(ann.Accessible.name, "Ann Lee, Available")
        compare(list.view.itemAtIndex(1).item.Accessible.name, "Bo Diaz, Busy")
        mouseClick(ann)
        compare(s.searchText, "Ann Lee", "the user's name goes into the field")
        var numbers = findChild(s, "advPresenceNumbers")
        verify(numbers.visible)
        verify(!list.visible)
        var rows = []
        for (var i = 0; i < numbers.children.length; ++i)
            if (numbers.children[i].objectName === "advPresenceNumber")
                rows.push(numbers.children[i])
        // Numbers are shown as everywhere; the number chosen goes on as the contact holds it.
        compare(rows.map(function(r) { return r.text }), ["Work Phone: 555.111.0000", "Mobile Phone: 555.222.3333"])
        mouseClick(rows[1])
        compare(s.searchText, "Ann Lee, Mobile: 5552223333")
        // Enter on the list chooses its current user.
        s.searchText = "b"
        verify(list.visible)
        list.forceActiveFocus()
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        compare(s.searchText, "Bo Diaz")
        tryVerify(function() { return numbers.visible })
    }
}
