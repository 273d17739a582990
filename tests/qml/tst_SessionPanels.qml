import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/CommunicationsWindow/"
import "../../ui/qml/windows/CommunicationsWindow/SessionRules.js" as Rules

// The meetings and busy-lamp panels against fixtures of their history entry and the main window.
TestCase {
    id: test
    name: "SessionPanels"
    width: 600
    height: 500
    visible: true
    when: windowShown

    QtObject {
        id: rootWindow
        property var dialled: []
        property var opened: []
        property var saved: []
        property var activeCommsModel: activeFixture
        property var commsSessionUiHelper: QtObject {
            function getCommCallingNumber(session) { return session.number }
        }
        function krwCallEnteredNumber(number) { dialled.push(number) }
        function krwOpenURL(url) { opened.push(url) }
        function savedCustomConferencingDetail(index) { saved.push(index) }
        function removedCustomConferencingDetail(index) {}
        function removeAllCommunications() {}
        property var cards: []
        property var knownContacts: ({})
        function getContactForNumber(number) { return knownContacts[number] || null }
        function krwShowContactCard(contact, edit) { cards.push(contact.displayName + " " + edit) }
    }
    // The active sessions, as the main window's model of them offers them.
    // Like the C++ model, it announces its rows by signals only.
    QtObject {
        id: activeFixture
        property var store: ({ items: [] })
        signal rowsInserted()
        signal rowsRemoved()
        function rowCount() { return store.items.length }
        function get(i) { return store.items[i] }
    }
    QtObject {
        id: mainwindow
        property var transfers: []
        function initiateBLFCallTransfer(number) { transfers.push(number) }
    }
    QtObject {
        id: entryFixture
        property int type: Rules.EntryMeetings
        property int meetingType: 3
        property string meetingName: ""
        property string meetingGreeting: ""
        property string meetingUrl: ""
        property int customMeetingIndex: 1
        property var savedWith: null
        // Busy-lamp side.
        property string phone: "2145557878"
        property var blfDialogs: []
        property int blfState: 0
        property string blfExtensionNumber: "204"
        property string blfUserName: "Ben Ode"
        function saveConferencingDetail(name, greeting, url) {
            savedWith = [name, greeting, url]
            meetingUrl = url
        }
        function deleteConferencingDetail() { meetingUrl = "" }
    }
    QtObject {
        id: commsSessionUiData
        property var session: QtObject {
            property var timeline: entryFixture
        }
        property var contactCardData: null
    }

    Component { id: meetingsComponent; KorvelMeetingsPanel { width: 500; height: 400 } }
    Component { id: blfComponent; KorvelBLFPanel { width: 500; height: 400 } }

    function init() {
        entryFixture.meetingUrl = ""
        entryFixture.meetingGreeting = ""
        entryFixture.meetingName = ""
        entryFixture.savedWith = null
        entryFixture.blfDialogs = []
        entryFixture.blfState = 0
        rootWindow.dialled = []
        rootWindow.saved = []
        rootWindow.opened = []
        activeFixture.store.items = []
    }

    function test_meetingsSave_data() {
        return [
            { tag: "blank provider", type: 3, name: "   ", greeting: "Hi", url: "https://meet.example.com/r",
              alert: "Please enter proper provider name." },
            { tag: "confero without its host", type: 0, name: "", greeting: "", url: "https://meet.example.com/r",
              alert: "Please enter proper Orvane Confero meeting url." },
            { tag: "zoom in capitals", type: 2, name: "", greeting: "Room", url: "https://ZOOM.us/j/42", alert: "" },
            { tag: "other provider", type: 3, name: "Hangout", greeting: "", url: "https://meet.example.com/r", alert: "" },
        ]
    }
    function test_meetingsSave(data) {
        entryFixture.meetingType = data.type
        var panel = createTemporaryObject(meetingsComponent, test)
        verify(panel.editMode)
        panel.providerName = data.name
        panel.greeting = data.greeting
        panel.url = data.url
        // Save is offered; the check comes on pressing it.
        verify(findChild(panel, "actionButton").enabled)
        panel.act()
        compare(panel.lastAlert, data.alert)
        compare(entryFixture.savedWith !== null, data.alert === "")
        if (data.alert === "") {
            verify(!panel.editMode)
            compare(rootWindow.saved, [data.type === 3 ? 1 : -1])
            panel.act()
            compare(rootWindow.opened, [entryFixture.meetingUrl])
        }
    }

    function test_meetingsUrlFieldDropsItsFirstBlank() {
        entryFixture.meetingType = 2
        var panel = createTemporaryObject(meetingsComponent, test)
        panel.url = " https://zoom.us/j/1 "
        compare(panel.url, "https://zoom.us/j/1")
    }

    // The meeting account's 40 x 40 icon by its type; type 1 has none.
    function test_meetingIconByType_data() {
        return [ { tag: "confero", type: 0, icon: "Settings/orvane-confero-logo.png" },
                 { tag: "zoom", type: 2, icon: "Settings/zoom-logo.png" },
                 { tag: "other", type: 3, icon: "Settings/icon-bubble-add-conferencing.png" },
                 { tag: "none", type: 1, icon: "" } ]
    }
    function test_meetingIconByType(data) {
        entryFixture.meetingType = data.type
        var panel = createTemporaryObject(meetingsComponent, test)
        var icon = findChild(panel, "meetingIcon")
        compare(icon.visible, data.icon !== "")
        if (data.icon !== "") {
            verify(String(icon.source).indexOf(data.icon) > 0, String(icon.source))
            compare(icon.width, 40)
            compare(icon.height, 40)
        }
    }

    // The transfer button follows the active sessions as they come and go.
    function test_busyLampTransferFollowsTheActiveSessions() {
        entryFixture.blfDialogs = [{ callee: "9725550001", displayName: "", blfState: 2 }]
        entryFixture.blfState = Rules.BlfIncomingCall
        var panel = createTemporaryObject(blfComponent, test)
        var before = findChild(panel, "transferButton").enabled
        var during = Rules.blfButtons(1, true, ["9725550009"], "2145557878", Rules.BlfIncomingCall, "204",
                                      "2145557878").transfer
        verify(during !== before)
        activeFixture.store.items = [{ number: "9725550009", call: { state: Rules.CallInACall } }]
        activeFixture.rowsInserted()
        compare(findChild(panel, "transferButton").enabled, during)
        activeFixture.store.items = []
        activeFixture.rowsRemoved()
        compare(findChild(panel, "transferButton").enabled, before)
    }

    function test_busyLampButtons() {
        var panel = createTemporaryObject(blfComponent, test)
        compare(findChild(panel, "blfName").text, "Ben Ode")
        verify(findChild(panel, "speedDialButton").enabled)
        verify(!findChild(panel, "pullButton").enabled)
        panel.speedDial()
        compare(rootWindow.dialled, ["2145557878"])

        entryFixture.blfDialogs = [{ callee: "9725550001", displayName: "", blfState: 2 },
                                   { callee: "9725550002", displayName: "", blfState: 1 },
                                   { callee: "9725550003", displayName: "", blfState: 1 }]
        entryFixture.blfState = Rules.BlfIncomingCall
        verify(!findChild(panel, "speedDialButton").enabled)
        verify(!findChild(panel, "transferButton").enabled)
        verify(findChild(panel, "pullButton").enabled)
        panel.pull()
        compare(rootWindow.dialled[1], "**97204")
        // A disabled button does nothing.
        panel.speedDial()
        compare(rootWindow.dialled.length, 2)
    }

    // The header names the monitored user with position and number; a dialog's callee that is a
    // stored contact is a link to its card, others show their display name and number.
    QtObject { id: blfContactFixture; property string krBlfName: "Ben Ode"; property bool isTemporary: false
               property string namePosition: "Buyer" }
    QtObject { id: calleeFixture; property string displayName: "Cy Rao"; property bool isTemporary: false }
    function test_busyLampHeaderAndDialogs() {
        commsSessionUiData.contactCardData = { contact: blfContactFixture, avatarPath: "" }
        rootWindow.knownContacts = { "9725550001": calleeFixture }
        rootWindow.cards = []
        entryFixture.blfDialogs = [{ callee: "19725550001", displayName: "", blfState: Rules.BlfIncomingCall },
                                   { callee: "9725550002", displayName: "Desk", blfState: 1 }]
        var panel = createTemporaryObject(blfComponent, test)
        compare(findChild(panel, "blfName").text, "Ben Ode")
        compare(findChild(panel, "blfPosition").text, "Buyer")
        compare(findChild(panel, "blfPhone").text, "214.555.7878")
        verify(findChild(panel, "blfAvatar").visible)
        var texts = []
        var links = []
        tryVerify(function() {
            texts = []; links = []
            var rows = findChildrenNamed(panel, "blfDialog")
            for (var r = 0; r < rows.length; ++r) {
                texts.push(findChild(rows[r], "blfDialogText").text)
                var link = findChild(rows[r], "blfCalleeLink")
                links.push(link.visible ? link.text : "")
            }
            return rows.length === 2
        })
        compare(texts, ["Incoming call from ", "On a call with \"Desk\" : 972.555.0002"])
        compare(links, ["Cy Rao", ""])
        var rows = findChildrenNamed(panel, "blfDialog")
        mouseClick(findChild(rows[0], "blfCalleeLink"))
        compare(rootWindow.cards, ["Cy Rao false"])
        commsSessionUiData.contactCardData = null
        entryFixture.blfDialogs = []
    }
    function findChildrenNamed(item, name) {
        var found = []
        var queue = [item]
        while (queue.length > 0) {
            var next = queue.shift()
            if (next.objectName === name)
                found.push(next)
            for (var i = 0; next.children && i < next.children.length; ++i)
                queue.push(next.children[i])
        }
        return found
    }
}
