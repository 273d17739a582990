import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/MainWindow/SectionA/"
import "../../ui/qml/windows/MainWindow/SectionB/"
import "../../ui/qml/windows/MainWindow/SectionC/"
import "../../ui/qml/windows/MainWindow/TabbedCommunications/"

// The pieces of the main window that hold behaviour of their own, driven as a user would.
Item {
    id: scene
    width: 800
    height: 600

    Component {
        id: stripComponent
        KorvelTabStrip {
            height: 400
            badges: ({ "missedChatCount": 3, "missedCallCount": 0 })
            property var requests: []
            property int dialerToggles: 0
            onViewRequested: requests.push([view, clearSearch, resetContactSearch])
            onDialerToggled: ++dialerToggles
        }
    }
    Component {
        id: filterBarComponent
        KorvelFilterBar {
            width: 400
            entries: [["All", 0], ["Missed", 1], ["Placed", 2], ["Received", 3], ["Delete", -1]]
            property var chosen: []
            property int deletes: 0
            onFilterChosen: { chosen.push(value); current = value }
            onDeleteChosen: ++deletes
        }
    }
    Component {
        id: tabBarComponent
        TabBar {
            property var moves: []
            property var requested: []
            model: ListModel {
                ListElement { title: "Ann"; unreadCount: 0 }
                ListElement { title: "Bob"; unreadCount: 0 }
                ListElement { title: "Cy"; unreadCount: 2 }
            }
            onMoveRequested: moves.push([from, to])
            onCurrentRequested: requested.push(index)
        }
    }
    Component {
        id: panelComponent
        KorvelNewActivityPanel {
            width: 500
            height: 400
            ownNumber: "2145550100"
            property var sent: []
            onSendRequested: sent.push({ "numbers": numbers, "message": message })
        }
    }

    TestCase {
        name: "MainWindowParts"
        when: windowShown

        function test_theStripAsksForViewsAndShowsBlfOnlyWhenSupported() {
            var strip = createTemporaryObject(stripComponent, scene)
            var blf = findChild(strip, "tabButtonBLF")
            verify(!blf.visible)
            strip.blfSupported = true
            verify(blf.visible)
            mouseClick(findChild(strip, "tabButtonContacts"))
            mouseClick(findChild(strip, "tabButtonCalls"))
            mouseClick(findChild(strip, "tabButtonDialer"))
            compare(strip.requests, [["contactsView", true, true], ["callHistoryView", true, false]])
            compare(strip.dialerToggles, 1)
            strip.currentView = "callHistoryView"
            verify(findChild(strip, "tabButtonCalls").selected)
            verify(!findChild(strip, "tabButtonContacts").selected)
            compare(findChild(strip, "tabButtonMessages").count, 3)
        }

        // Each view button shows its picture, not a text, and names itself; only the view shown is
        // lit, also while the dial pad's window is open.
        function test_theStripShowsPicturesAndLightsOnlyTheShownView() {
            var strip = createTemporaryObject(stripComponent, scene)
            strip.blfSupported = true
            strip.currentView = "conferenceView"
            strip.dialerOpen = true
            var names = ["Messages", "Calls", "Contacts", "Voicemail", "Dialer", "Meetings", "Settings", "BLF"]
            var lit = []
            for (var i = 0; i < names.length; ++i) {
                var button = findChild(strip, "tabButton" + names[i])
                verify(button, names[i])
                compare(button.Accessible.name, names[i])
                var icon = findChild(button, "tabIcon")
                tryCompare(icon, "status", Image.Ready)
                verify(icon.sourceSize.width > 0, names[i])
                if (button.selected)
                    lit.push(names[i])
            }
            compare(lit, ["Meetings"])
            verify(String(findChild(findChild(strip, "tabButtonMeetings"), "tabIcon").source).indexOf("_active.png") > 0)
            verify(String(findChild(findChild(strip, "tabButtonDialer"), "tabIcon").source).indexOf("_normal.png") > 0)
        }

        function test_deleteResetsTheCallFilterBeforeEditing() {
            var bar = createTemporaryObject(filterBarComponent, scene)
            verify(bar.choose(bar.indexOf("Missed")))
            compare(bar.current, 1)
            verify(bar.choose(bar.indexOf("Delete")))
            compare(bar.chosen, [1, 0])
            compare(bar.deletes, 1)
            compare(bar.current, 0)
            // While the list is edited the bar takes no clicks.
            bar.editing = true
            verify(!bar.choose(bar.indexOf("Placed")))
            compare(bar.chosen, [1, 0])
        }

        function test_tabBar_data() {
            return [
                { tag: "two fit at 272", width: 272 + 48, visible: 2, overflow: true, highlighted: true },
                { tag: "two fit at 407", width: 407 + 48, visible: 2, overflow: true, highlighted: true },
                { tag: "three fit at 408", width: 408 + 48, visible: 3, overflow: false, highlighted: false },
            ]
        }
        function test_tabBar(data) {
            var bar = createTemporaryObject(tabBarComponent, scene, { "width": data.width })
            tryCompare(bar, "visibleCount", data.visible, 30000)
            compare(bar.showOverflow, data.overflow)
            compare(bar.overflowHighlighted, data.highlighted)
            var overflowButton = findChild(bar, "overflowButton")
            compare(overflowButton.visible, data.overflow)
        }

        function test_aHiddenCurrentTabMovesToTheLastVisiblePlace() {
            var bar = createTemporaryObject(tabBarComponent, scene, { "width": 320, "currentIndex": 2 })
            tryCompare(bar, "visibleCount", 2, 30000)
            compare(bar.moves, [[2, 1]])
            compare(bar.requested, [1])
            bar.currentIndex = 1
            bar.step(1)
            // The next tab is hidden: the menu opens instead, nothing is made current.
            compare(bar.requested, [1])
            bar.step(-1)
            compare(bar.requested, [1, 0])
        }

        function typeInto(item, text) {
            item.forceActiveFocus()
            for (var i = 0; i < text.length; ++i)
                keyClick(text.charAt(i))
        }

        function test_composerEnterAddsOnlyTenDigitNumbers() {
            var panel = createTemporaryObject(panelComponent, scene)
            var field = findChild(panel, "composerToField")
            typeInto(field, "214555787")
            compare(field.text, "214555787", "dots only once the number is complete")
            verify(findChild(panel, "offeredNumber").visible)
            keyClick(Qt.Key_Return)
            compare(panel.recipients.count, 0)
            keyClick("8")
            keyClick(Qt.Key_Return)
            compare(panel.recipients.count, 1)
            compare(field.text, "")
            // The same number again stays one block.
            typeInto(field, "2145557878")
            keyClick(Qt.Key_Return)
            compare(panel.recipients.count, 1)
            // A lone opening parenthesis is dropped; letters are no number.
            field.text = ""
            typeInto(field, "(")
            compare(field.text, "")
            typeInto(field, "Ann")
            verify(!findChild(panel, "offeredNumber").visible)
            keyClick(Qt.Key_Return)
            compare(panel.recipients.count, 1)
        }

        function test_composerSendsToTheRecipientsOrTheTypedText() {
            var panel = createTemporaryObject(panelComponent, scene)
            var chat = findChild(panel, "composerChatInput")
            verify(!chat.enabled)
            verify(!panel.send("hi"))
            panel.typedText = "2145557878"
            verify(chat.enabled)
            verify(panel.send("hi"))
            compare(panel.sent[0].numbers, ["2145557878"])
            verify(panel.addTypedNumber())
            verify(panel.addNumber("214.555.9999", null))
            verify(panel.send("both"))
            compare(panel.sent[1].numbers, ["2145557878", "214.555.9999"])
            compare(panel.sent[1].message, "both")
            panel.networkAvailable = false
            verify(!chat.enabled)
        }
    }
}
