import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/MainWindow/"

Item {
    id: scene
    width: 300
    height: 500

    component FakeAction: QtObject {
        property int id: 0
        property bool enabled: true
        property var log: null
        function trigger() { log.push("action " + id) }
    }
    component CardWindow: QtObject {
        id: win
        property var calls: []
        property var contact: null
        property var conversation: null
        property bool isVorra: false
        property bool isConferoSpace: false
        property bool isExtended: false
        property bool isArchivedConversation: false
        property string chatMessage: ""
        property string chatMessageTimestamp: ""
        property int defaultCallActionId: 4
        property var disabled: []
        property QtObject actionsProvider: QtObject {
            function getActionById(id) {
                return actionComponent.createObject(win, { id: id, log: win.calls,
                                                           enabled: win.disabled.indexOf(id) < 0 })
            }
        }
        function hideMouseOver() { calls.push("hide") }
    }
    component FakeContact: QtObject {
        property string name: ""
        property string id: "7"
        property bool isOwnContact: false
        property string callUri: ""
        property var presence: null
    }

    Component { id: actionComponent; FakeAction { } }
    Component { id: windowComponent; CardWindow { } }
    Component { id: contactComponent; FakeContact { } }
    Component { id: cardComponent; ContactMouseOver { } }

    TestCase {
        name: "ContactCard"
        when: windowShown

        function makeCard(contactProperties, windowProperties) {
            var win = createTemporaryObject(windowComponent, scene, windowProperties || {})
            if (contactProperties)
                win.contact = createTemporaryObject(contactComponent, scene, contactProperties)
            return createTemporaryObject(cardComponent, scene, { window: win, helper: null })
        }
        function text(card, name) { return findChild(card, name).text }

        function test_titles_data() {
            return [
                { tag: "no name", contact: { name: "" }, window: {}, title: "Unknown" },
                { tag: "name", contact: { name: "Ann" }, window: {}, title: "Ann" },
                { tag: "room", contact: { name: "Ann" }, window: { isVorra: true }, title: "Room (Ann)" },
                { tag: "own room", contact: { name: "Me", isOwnContact: true }, window: { isVorra: true }, title: "Vorra" },
                { tag: "chat", contact: null, window: { conversation: { memberCount: 1 } }, title: "Chat" },
                { tag: "group chat", contact: null, window: { conversation: { memberCount: 3 }, isConferoSpace: true },
                  title: "Group Chat" },
                { tag: "broadcast", contact: null, window: { conversation: { isBroadcast: true, title: "News" } },
                  title: "Broadcast (News)" },
            ]
        }
        function test_titles(data) {
            var card = makeCard(data.contact, data.window)
            compare(text(card, "contactMouseOverName"), data.title)
        }

        function test_messageFromOthersIsText() {
            var card = makeCard(null, { conversation: { memberCount: 3 }, chatMessage: "<img src=x><b>hi</b>",
                                        isArchivedConversation: true })
            var message = findChild(card, "contactMouseOverMessage")
            compare(message.textFormat, Text.PlainText)
            compare(message.text, "<img src=x><b>hi</b>")
            verify(findChild(card, "archivedIndicator").visible)
            verify(findChild(card, "contactMouseOverMembers").visible)
            compare(text(card, "contactMouseOverMembers"), "3 Members")
        }

        function test_buttons() {
            var card = makeCard({ name: "Ann", callUri: "sip:ann" }, { disabled: [5, 6] })
            verify(findChild(card, "chatButton").visible)
            verify(!findChild(card, "videoButton").visible)
            verify(findChild(card, "callButton").highlighted)
            verify(findChild(card, "joinRoomButton").visible)
            compare(text(card, "contactMouseOverAddress"), "sip:ann")
            card.runAction(4)
            compare(card.window.calls, ["hide", "action 4"])
            var own = makeCard({ name: "Me", id: "0" }, {})
            verify(!findChild(own, "joinRoomButton").visible)
            var room = makeCard({ name: "Ann", callUri: "sip:ann" }, { isVorra: true })
            verify(!findChild(room, "contactMouseOverButtons").visible)
            verify(!findChild(room, "contactMouseOverAddress").visible)
        }
    }
}
