import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/MainWindow/"
import "../../ui/qml/windows/MainWindow/CallModalRules.js" as Rules

// The calling window's rules and pieces, on small fixture sessions, calls and back ends.
Item {
    id: scene
    width: 400
    height: 700

    // A session as the window reads it: its call's state, number, type and requests.
    function session(state, number, extra) {
        var call = { "state": state, "phoneNumber": number || "", "type": 0, "videoRequestState": 0,
                     "conference": false, "bridgeCall": false, "ops": [] }
        for (var key in extra || {})
            call[key] = extra[key]
        call.close = function() { call.ops.push("close") }
        call.accept = function() { call.ops.push("accept") }
        call.acceptAudioOnly = function() { call.ops.push("acceptAudioOnly") }
        call.appendDTMFSequence = function(tones) { call.ops.push("dtmf " + tones) }
        return { "call": call, "contact": { "name": number || "" } }
    }

    Component {
        id: searchComponent
        KorvelCallModalSearch {
            width: 240
            backend: QtObject {
                property var calls: []
                function krwCallEnteredNumber(number) { calls.push("call " + number) }
                function dialerSearchTextChanged(text) { calls.push("search " + text) }
                function isValidPhoneNumber(number) { return /^[0-9.()+ -]+$/.test(number) }
                function getContactForNumber(number) { return { "name": "Target " + number } }
                function requestCapabilityForPhone(number) { calls.push("capability " + number) }
                function krwInitiateCallWithFavoriteContact(contact) { calls.push("favourite call " + contact.name) }
                function krwInitiateCall(contact, key, index) { calls.push("call " + contact.name + " " + key + " " + index) }
            }
        }
    }
    Component { id: listModelComponent; ListModel { } }
    // A contact of the list: a name, and the numbers to call (none unless given).
    Component {
        id: contactComponent
        QtObject {
            property string name
            property string defaultPhoneNumber: ""
            property var numbers: []
            function phoneNumbers() { return numbers }
        }
    }
    Component {
        id: keypadComponent
        KorvelCallModalKeypad {
            longPressInterval: 300
            property var pressed: []
            property var held: []
            onKeyPressed: pressed.push(key)
            onLongPressed: held.push(key)
        }
    }
    Component {
        id: modalComponent
        KorvelCallModal {
            id: fixtureModal
            property var rows: ListModel { }
            property var fixtureBackend: QtObject {
                property var calls: []
                property var activeCommsModel: null
                // The sessions have no windows of their own: no UI data, and the names come from the contacts.
                property var commsSessionUiHelper: QtObject {
                    function getSessionUiData(session) { return null }
                    function getCommKorvelDisplayName(session) { return "" }
                }
                property string firstQuickRespondMessage: "Can't talk now.\nCall you later."
                property string secondQuickRespondMessage: "   "
                property string thirdQuickRespondMessage: "On my way"
                property bool ownNumber: false
                property bool canShowOnHoldInfo: false
                function sendQuickResponseMessage(number, text) { calls.push("quick " + number + " " + text) }
                function krwCallEnteredNumber(number) { calls.push("call " + number) }
                function isValidPhoneNumber(number) { return true }
                function getContactForNumber(number) { return { "name": "Pat" } }
                function isLoggedInUserPhoneNumber(contact, key, index) { return ownNumber }
                function handleCallTransferToSelf() { calls.push("transferToSelf") }
                function dialerSearchTextChanged(text) { }
                function isPremiumCode(number) { return false }
                function isPhoneNumberVideoCapable(number) { return false }
            }
            // The menu handler: these sessions have no communications-window actions.
            menuHandlerObject: QtObject {
                function getCommsWindowAction(session, actionId) { return null }
                function getButtonEnabled(actionId) { return true }
            }
            property var fixtureModel: QtObject {
                property var requests: []
                property var transferSession: null
                signal statusChanged()
                function transferCallWithNumber(call, contact, key, index, number) {
                    requests.push("direct " + number)
                }
                function handleConsultativeCallTransferWithNumber(call, contact, key, index, number) {
                    requests.push("consultative " + number)
                }
                function getCallTransferSession() { return transferSession }
                function shouldEnableConferenceForSession(s) { return false }
                function retrieveCall(s) { requests.push("retrieve") }
                function bargeCall(s) { requests.push("barge") }
            }
            backend: fixtureBackend
            commsModel: fixtureModel
            // The fixture model: the sessions are fed in directly.
            function feed(list) {
                sessions = list
                classifySessions()
                checkTransferSession()
            }
        }
    }

    TestCase {
        name: "CallModal"
        when: windowShown

        function test_linesAreAssignedInOrderAndAFourthCallGetsNone() {
            var a = session(3, "1"), b = session(7, "2"), c = session(7, "3"), d = session(3, "4")
            var r = Rules.reassignLines([null, null, null], [a, b, c, d], [a, b, c, d], 0)
            compare(r.lines, [a, b, c])
            compare(r.selected, 0)
            // The first call ends: the others keep their lines and the fourth takes the free one.
            r = Rules.reassignLines(r.lines, [b, c, d], [b, c, d], r.cursor)
            compare(r.lines, [d, b, c])
            compare(r.selected, 0, "the call in a call is selected")
        }

        function test_aFreedLineIsFoundFromWhereTheLastAssignmentStopped() {
            var a = session(3, "1"), b = session(7, "2"), c = session(3, "3")
            var r = Rules.reassignLines([null, null, null], [a, b], [a, b], 0)
            compare(r.cursor, 2)
            r = Rules.reassignLines(r.lines, [b, c], [b, c], r.cursor)
            compare(r.lines, [null, b, c], "line 3 comes before the freed line 1")
        }

        function test_selection_data() {
            return [
                { tag: "all held: the first line with a call", states: [7, 8, 16], selected: 0 },
                { tag: "a remote call is passed over", states: [14, 3], selected: 1 },
                { tag: "held then active", states: [7, 7, 3], selected: 2 },
                { tag: "nothing", states: [], selected: -1 }
            ]
        }
        function test_selection(data) {
            var list = data.states.map(function(s, i) { return session(s, String(i)) })
            compare(Rules.reassignLines([null, null, null], list, list, 0).selected, data.selected)
        }

        function test_theParkRequestStaysListedAndOpensItsKeypad() {
            var park = session(1, "**25")
            var sorted = Rules.classify([park])
            compare(sorted.outgoing, null)
            compare(sorted.listed, [park])
            var r = Rules.reassignLines([null, null, null], sorted.listed, sorted.listed, 0)
            verify(r.openKeypad)
        }

        function test_classification() {
            var ringing = session(2, "1"), ringing2 = session(12, "2"), dialling = session(4, "3"),
                talking = session(3, "4", { "videoRequestState": 2 }), asking = session(3, "5", { "videoRequestState": 4 })
            var sorted = Rules.classify([talking, ringing, dialling, ringing2, asking])
            compare(sorted.incoming, ringing)
            compare(sorted.outgoing, dialling)
            compare(sorted.videoRequest, talking)
            verify(sorted.videoRequestIncoming)
            compare(sorted.listed, [talking, ringing2, asking], "a second ringing call and the video requests stay listed")
        }

        function test_title_data() {
            var d = Rules.dash
            return [
                { tag: "minimised", c: { minimized: true, selectedLine: 2 }, text: "2" },
                { tag: "minimised without a line", c: { minimized: true }, text: "" },
                { tag: "video request", c: { videoRequestLine: 3, videoRequestIncoming: true, selectedLine: 1 },
                  text: "3" + d + "Incoming video request" },
                { tag: "outgoing video request", c: { videoRequestLine: 1 }, text: "1" + d + "Outgoing video request" },
                { tag: "incoming", c: { incomingOrOutgoing: "incoming", panelCallType: "video call", firstFreeLine: 2 },
                  text: "2" + d + "Incoming video call" },
                { tag: "outgoing conference", c: { incomingOrOutgoing: "outgoing", panelCallType: "", firstFreeLine: 1 },
                  text: "1" + d + "Outgoing " },
                { tag: "voicemail with a line", c: { voicemailMode: true, selectedLine: 1, firstFreeLine: 2 },
                  text: "2" + d + "Voicemail" },
                { tag: "line not in a call", c: { selectedLine: 1, selectedState: 0, selectedName: "Ann" }, text: "" },
                { tag: "transfer search", c: { selectedLine: 1, selectedState: 3, selectedName: "Ann", transferPhase: "search" },
                  text: "1" + d + "Transferring Ann to..." },
                { tag: "transfer method", c: { selectedLine: 1, selectedState: 3, selectedName: "Ann", transferPhase: "method",
                  transferTargetName: "Bob" }, text: "Transferring Ann to Bob" },
                { tag: "consultative", c: { selectedLine: 1, selectedState: 3, transferPhase: "consultative" },
                  text: "Consultative transfer w/..." },
                { tag: "remote", c: { selectedLine: 2, selectedState: 14, selectedName: "Ann" }, text: "2" + d + "Ann on shared device" },
                { tag: "on hold", c: { selectedLine: 2, selectedState: 7, selectedName: "Ann" }, text: "2" + d + "Ann on hold" },
                { tag: "park", c: { selectedLine: 1, selectedState: 3, selectedName: "Ann", parkPanel: true },
                  text: "1" + d + "Park Ann to..." },
                { tag: "call", c: { selectedLine: 3, selectedState: 3, selectedName: "Ann", selectedCallType: "video call" },
                  text: "3" + d + "Video call with Ann" },
                { tag: "conference", c: { selectedLine: 3, selectedState: 3, selectedName: "Team", selectedCallType: "" },
                  text: "3" + d + "Team" },
                { tag: "transfer complete", c: { transferComplete: true }, text: "Transfer complete" },
                { tag: "search, no calls", c: { searchPanel: true, communicationCount: 0 }, text: "No calls" },
                { tag: "search with calls", c: { searchPanel: true, communicationCount: 1 }, text: "Voicemail" },
                { tag: "voicemail", c: { voicemailMode: true, firstFreeLine: 1 }, text: "1" + d + "Voicemail" },
                { tag: "otherwise", c: { }, text: "No calls" }
            ]
        }
        function test_title(data) {
            compare(Rules.titleText(data.c), data.text)
        }

        function test_height_data() {
            return [
                { tag: "full screen", c: { fullScreen: true, screenHeight: 1080, minimized: true }, h: 1080 },
                { tag: "minimised", c: { minimized: true, transferShown: true }, h: 205 },
                { tag: "transfer panel alone", c: { transferShown: true, transferHeight: 223, linesShown: true }, h: 223 },
                { tag: "park panel", c: { parkPanel: true, linesShown: true }, h: Rules.parkTypePanelHeight },
                { tag: "video panel", c: { videoPanel: true, linesShown: true }, h: 450 },
                { tag: "incoming panel", c: { incomingPanel: true, incomingHeight: 110, linesShown: true }, h: 24 + 1 + 110 },
                { tag: "incoming panel under a video request", c: { incomingPanel: true, incomingHeight: 110, videoRequest: true }, h: 256 },
                { tag: "lines", c: { linesShown: true }, h: 256 },
                { tag: "lines and a parked call", c: { linesShown: true, parkedCall: true }, h: 376 },
                // Lines whose controls and hint need more room than the reference height get it.
                { tag: "lines taller than the reference", c: { linesShown: true, linesHeight: 300 }, h: 24 + 1 + 300 },
                { tag: "lines shorter than the reference", c: { linesShown: true, linesHeight: 150 }, h: 256 },
                { tag: "search", c: { searchPanel: true }, h: 24 + 1 + 449 }
            ]
        }
        function test_height(data) {
            compare(Rules.windowHeight(data.c), data.h)
        }
        function test_transferPanelHeights() {
            compare(Rules.transferPanelHeight(1, false), 223)
            compare(Rules.transferPanelHeight(2, false), 197 + 24)
            compare(Rules.transferPanelHeight(2, true), 197 + 24 + 186)
            compare(Rules.transferPanelHeight(3, true), 134)
        }

        function test_dockedClicks_data() {
            return [
                { tag: "title bar", x: 40, y: 10, target: "drag" },
                { tag: "left strip", x: 10, y: 200, target: "restore" },
                { tag: "line 3", x: 40, y: 24 + 145, target: 3 },
                { tag: "line 2", x: 40, y: 24 + 85, target: 2 },
                { tag: "line 1", x: 40, y: 24 + 25, target: 1 },
                { tag: "tab top", x: 40, y: 24 + 24, target: "restore" }
            ]
        }
        function test_dockedClicks(data) {
            compare(Rules.dockedClickTarget(data.x, data.y), data.target)
        }

        function test_lineControls() {
            var base = { inCall: true, muteEnabled: true, holdEnabled: true, communicationCount: 1,
                         conferenceAllowed: true, videoOffered: true }
            var all = Rules.lineControls(base)
            verify(all.mute && all.hold && all.message && all.dialpad && all.video && all.transfer && all.merge && all.park)
            var premium = Rules.lineControls(Object.assign({}, base, { premium: true }))
            verify(!premium.mute && !premium.message && !premium.video && !premium.transfer && !premium.merge && !premium.park)
            verify(premium.end && premium.hold && premium.dialpad)
            var peerHold = Rules.lineControls(Object.assign({}, base, { inCall: false, heldByPeer: true }))
            verify(!peerHold.dialpad && !peerHold.transfer && !peerHold.park && !peerHold.merge)
            var two = Rules.lineControls(Object.assign({}, base, { communicationCount: 2 }))
            verify(!two.park && two.transfer)
            var bridge = Rules.lineControls(Object.assign({}, base, { bridge: true }))
            verify(!bridge.video && !bridge.transfer && !bridge.merge && !bridge.park)
        }

        function test_transferTargets_data() {
            return [
                { tag: "911", text: "911", valid: true, ok: false },
                { tag: "dotted 911", text: "9.1.1", valid: true, ok: false },
                { tag: "two characters", text: "12", valid: true, ok: false },
                { tag: "rejected by the number check", text: "abc", valid: false, ok: false },
                { tag: "extension", text: "4321", valid: true, ok: true }
            ]
        }
        function test_transferTargets(data) {
            compare(Rules.isTransferableNumber(data.text, data.text.replace(/[^0-9]/g, ""), data.valid), data.ok)
        }

        function test_quickResponses() {
            verify(!Rules.canSendQuickResponse("   \n  "))
            verify(!Rules.canSendQuickResponse(""))
            verify(Rules.canSendQuickResponse("  ok "))
            var longText = ""
            for (var i = 0; i < 200; ++i)
                longText += "x"
            compare(Rules.cleanQuickResponse(longText).length, 140)
            compare(Rules.cleanQuickResponse("a    b  c"), "a b c")
            compare(Rules.quickResponseLabel("one\ntwo\r\nthree"), "one two three")
        }

        function test_answerChoice() {
            var talking = session(3, "1"), video = session(6, "2"), held = session(7, "3")
            verify(!Rules.answerNeedsChoice([held]))
            verify(Rules.answerNeedsChoice([held, video]))
            compare(Rules.currentCallToEnd([held, video, talking]), talking)
            compare(Rules.currentCallToEnd([held, video]), video, "the call updating its video when none is in a call")
        }

        function test_keypadPressAndLongPress() {
            var keypad = createTemporaryObject(keypadComponent, scene)
            var zero = findChild(keypad, "keypadKey0")
            mouseClick(zero)
            compare(keypad.pressed, ["0"])
            mousePress(zero)
            wait(450)
            mouseRelease(zero)
            compare(keypad.held, ["0"])
            compare(keypad.pressed, ["0"], "the release after a longText press gives no key")
            var one = findChild(keypad, "keypadKey1")
            compare(findChild(one, "keypadSubLabel").text, "Voicemail")
            keypad.suppressVoicemail = true
            compare(findChild(one, "keypadSubLabel").text, "")
        }

        // The list under the keypad is the grouped contact list: contact rows with their names (the
        // typed text marked), a grouped list's headers with their count that choose nothing; a
        // click or Enter on a contact chooses it, for a call or as the target of a transfer.
        function test_theContactListNamesItsContactsAndAClickChoosesOne() {
            var rows = createTemporaryObject(listModelComponent, scene)
            rows.append({ display: "Ben Kato", contact: createTemporaryObject(contactComponent, scene, {
                              name: "Ben Kato", numbers: [{ key: 27, index: 0, number: "555.0101" }] }) })
            rows.append({ display: "Design team", count: 1 })
            rows.append({ display: "Ana Ortiz", contact: createTemporaryObject(contactComponent, scene, { name: "Ana Ortiz" }) })
            var panel = createTemporaryObject(searchComponent, scene, { contactModel: rows })
            var list = findChild(panel, "callModalContactList")
            tryCompare(list, "count", 3)
            function row(i) {
                tryVerify(function() { return list.view.itemAtIndex(i) !== null && list.view.itemAtIndex(i).item !== null })
                return list.view.itemAtIndex(i).item
            }
            compare(row(0).objectName, "contactDelegate")
            compare(findChild(row(0), "contactName").text, "Ben Kato")
            compare(row(1).objectName, "groupDelegate")
            compare(findChild(row(1), "groupTitle").text, "Design team (1)")
            compare(findChild(row(2), "contactName").text, "Ana Ortiz")
            panel.text = "ort"
            compare(findChild(row(2), "contactName").text, "Ana <b>Ort</b>iz", "the typed text is marked")
            panel.reset()
            // A click on the header chooses no contact; one on a name does.
            mouseClick(row(1))
            compare(panel.selectedContact, null)
            mouseClick(row(0))
            compare(panel.selectedContact.name, "Ben Kato")
            compare(list.currentIndex, 0)
            verify(panel.backend.calls.indexOf("capability 555.0101") >= 0, "the chosen contact's numbers are asked about")
            // Down skips nothing shown (the header is a row of its own); Enter chooses the current contact.
            list.forceActiveFocus()
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(panel.selectedContact.name, "Ana Ortiz")
            // As the target of a transfer: the chosen contact's one number goes with it.
            panel.purpose = "transfer"
            var chosen = []
            panel.transferTargetChosen.connect(function(contact, key, index, number) {
                chosen.push([contact.name, key, index, number])
            })
            mouseClick(row(0))
            mouseClick(findChild(panel, "callModalCallButton"))
            compare(chosen, [["Ben Kato", 27, 0, "5550101"]])
        }

        // While nothing is typed the favourites show above the contacts; a favourite chosen there
        // is called at its default number, the same contact chosen among the contacts at its number.
        function test_theFavouritesShowAboveTheContactsUntilATextIsTyped() {
            var ana = createTemporaryObject(contactComponent, scene, {
                name: "Ana Ortiz", defaultPhoneNumber: "2145550111",
                numbers: [{ key: 27, index: 0, number: "2145550101" }] })
            var favourites = createTemporaryObject(listModelComponent, scene)
            var rows = createTemporaryObject(listModelComponent, scene)
            rows.append({ display: "Ana Ortiz", contact: ana })
            for (var i = 0; i < 10; ++i)
                rows.append({ display: "Other " + i, contact: createTemporaryObject(contactComponent, scene, { name: "Other " + i }) })
            var panel = createTemporaryObject(searchComponent, scene, { contactModel: rows, favoritesModel: favourites })
            // The favourites come after the list has shown its contacts: it shows them from its top.
            var shown = findChild(panel, "callModalContactList")
            tryVerify(function() { return shown.view.itemAtIndex(3) !== null && shown.view.itemAtIndex(3).y === 3 * 48 })
            favourites.append({ display: "Ana Ortiz", contact: ana })
            var favouritesList = findChild(panel, "callModalFavoritesList")
            verify(favouritesList !== null)
            tryCompare(favouritesList, "count", 1)
            tryVerify(function() { return favouritesList.view.itemAtIndex(0) !== null && favouritesList.view.itemAtIndex(0).item !== null })
            var caption = findChild(panel, "callModalFavoritesCaption")
            tryVerify(function() { return caption.visible && favouritesList.height === 48 })
            var list = findChild(panel, "callModalContactList")
            tryVerify(function() { return caption.mapToItem(list, 0, 0).y === 0 }, 5000, "the caption is in view")
            mouseClick(favouritesList.view.itemAtIndex(0).item)
            verify(panel.selectedFromFavorites)
            panel.startCall(false)
            compare(panel.backend.calls[panel.backend.calls.length - 1], "favourite call Ana Ortiz")
            // Opened again, the search shows no row chosen.
            compare(favouritesList.currentIndex, 0)
            panel.reset()
            compare(favouritesList.currentIndex, -1)
            compare(list.currentIndex, -1)
            verify(panel.selectedContact === null)
            tryVerify(function() { return list.view.itemAtIndex(0) !== null && list.view.itemAtIndex(0).item !== null })
            mouseClick(list.view.itemAtIndex(0).item)
            verify(!panel.selectedFromFavorites)
            panel.startCall(false)
            compare(panel.backend.calls[panel.backend.calls.length - 1], "call Ana Ortiz 27 0")
            panel.text = "An"
            verify(!caption.visible, "a search lists its results alone")
        }

        function test_typedNumbersAreReformattedAndSearchedDialled() {
            var panel = createTemporaryObject(searchComponent, scene)
            var field = findChild(panel, "callModalDialField")
            field.forceActiveFocus()
            keyClick("(")
            for (var i = 0; i < "2145551234".length; ++i)
                keyClick("2145551234".charAt(i))
            compare(panel.text, "214.555.1234")
            compare(panel.backend.calls[panel.backend.calls.length - 1], "search 2145551234")
            panel.text = "Ann Lee"
            compare(panel.text, "Ann Lee", "a name stays as typed")
            compare(panel.backend.calls[panel.backend.calls.length - 1], "search Ann Lee")
            // A huge paste is searched in its dialled form; with a letter it is searched as pasted.
            var paste = ""
            for (var j = 0; j < 10000; ++j)
                paste += (j % 10)
            panel.text = paste
            compare(panel.backend.calls[panel.backend.calls.length - 1], "search " + paste)
            panel.text = paste + "x"
            compare(panel.text.length, 10001)
            compare(panel.backend.calls[panel.backend.calls.length - 1], "search " + paste + "x")
        }

        function test_callButtonCallsTheDialledNumberAndClears() {
            var panel = createTemporaryObject(searchComponent, scene)
            panel.text = "(214) 555-1234"
            panel.startCall(false)
            verify(panel.backend.calls.indexOf("call 2145551234") >= 0)
            compare(panel.text, "")
            var before = panel.backend.calls.length
            panel.startCall(false)
            compare(panel.backend.calls.length, before, "an empty field calls nothing")
        }

        function test_tonesGoOnlyFromKeypadPressesDuringACall() {
            var panel = createTemporaryObject(searchComponent, scene)
            var active = session(3, "5")
            panel.activeCallSession = active
            mouseClick(findChild(panel, "keypadKey5"))
            mouseClick(findChild(panel, "keypadKeyHash"))
            compare(panel.text, "5#")
            compare(active.call.ops, ["dtmf 5", "dtmf #"])
            var field = findChild(panel, "callModalDialField")
            field.forceActiveFocus()
            keyClick("7")
            compare(active.call.ops, ["dtmf 5", "dtmf #"], "typed keys send no tones")
            panel.activeCallSession = null
            mouseClick(findChild(panel, "keypadKey9"))
            compare(active.call.ops.length, 2)
        }

        function test_aContactWithoutCallableNumbersCallsNothing() {
            var panel = createTemporaryObject(searchComponent, scene)
            panel.chooseContact({ "name": "Nobody", "phoneNumbers": function() { return [] } }, false)
            verify(!panel.callEnabled)
            verify(!findChild(panel, "callModalCallButton").enabled)
            var before = panel.backend.calls.length
            panel.startCall(false)
            compare(panel.backend.calls.length, before)
        }

        function test_longPressOfOneCallsVoicemailUnlessSuppressed() {
            var panel = createTemporaryObject(searchComponent, scene)
            panel.text = "555"
            panel.keyLongPressed("1")
            compare(panel.text, "")
            compare(panel.backend.calls[panel.backend.calls.length - 1], "call *86")
            panel.suppressVoicemail = true
            var before = panel.backend.calls.length
            panel.keyLongPressed("1")
            compare(panel.backend.calls.length, before)
            panel.keyLongPressed("0")
            compare(panel.text, "+")
        }

        function test_transferSearchRefusesShortNumbersAnd911() {
            var panel = createTemporaryObject(searchComponent, scene)
            panel.purpose = "transfer"
            var chosen = []
            panel.transferTargetChosen.connect(function(contact, key, index, number) { chosen.push(number) })
            var field = findChild(panel, "callModalDialField")
            field.forceActiveFocus()
            var cases = ["911", "12", "abc"]
            for (var i = 0; i < cases.length; ++i) {
                panel.text = cases[i]
                keyClick(Qt.Key_Return)
            }
            compare(chosen, [])
            panel.text = "4321"
            keyClick(Qt.Key_Return)
            compare(chosen, ["4321"])
        }

        function test_answeringAndIgnoring() {
            var modal = createTemporaryObject(modalComponent, scene)
            var ringing = session(2, "2145550100")
            modal.feed([ringing])
            compare(modal.incomingCall, ringing)
            var incoming = findChild(modal, "callModalIncomingPanel")
            verify(incoming.visible)
            // The window is as tall as the panel's content, no taller.
            compare(modal.height, 24 + 1 + incoming.contentHeight)
            verify(modal.height < 256)
            mouseClick(findChild(modal, "answerVoice"))
            compare(ringing.call.ops, ["acceptAudioOnly"])
            // With a call going on the chooser asks first; ending the current call closes it.
            var talking = session(3, "2145550101")
            var second = session(2, "2145550102")
            modal.feed([talking, second])
            modal.answer(true)
            compare(modal.answerChooser, "video")
            compare(second.call.ops, [])
            mouseClick(findChild(modal, "answerEndCurrent"))
            compare(talking.call.ops, ["close"])
            compare(second.call.ops, ["accept"])
            modal.feed([talking, second])
            mouseClick(findChild(modal, "ignoreCall"))
            compare(second.call.ops, ["accept", "close"])
        }

        function test_respondWithMessage() {
            var modal = createTemporaryObject(modalComponent, scene)
            var ringing = session(2, "2145550100")
            modal.feed([ringing])
            mouseClick(findChild(modal, "respondWithMessage"))
            verify(findChild(modal, "respondPanel").visible)
            compare(findChild(modal, "quickResponse0").text, "Can't talk now. Call you later.")
            verify(!findChild(modal, "quickResponse1").enabled, "a blank quick response cannot be sent")
            var field = findChild(modal, "customQuickResponse")
            var longText = ""
            for (var i = 0; i < 150; ++i)
                longText += "y"
            field.text = longText
            compare(field.text.length, 140)
            field.text = "   "
            verify(!findChild(modal, "sendCustomResponse").enabled)
            field.text = "Busy  now"
            compare(field.text, "Busy now")
            mouseClick(findChild(modal, "sendCustomResponse"))
            compare(modal.backend.calls, ["quick 2145550100 Busy now"])
            compare(ringing.call.ops, ["close"])
            // A stored response over 140 characters goes out cut to 140.
            var stored = ""
            for (var j = 0; j < 150; ++j)
                stored += "z"
            modal.backend.thirdQuickRespondMessage = stored
            var again = session(2, "2145550109")
            modal.feed([again])
            modal.isRespondWithMessageShown = true
            wait(0)
            var third = findChild(modal, "quickResponse2")
            verify(third.visible && third.enabled)
            var send = findChild(modal, "sendCustomResponse")
            verify(send.mapToItem(modal, 0, send.height).y <= modal.height, "the send button fits in the window")
            mouseClick(third)
            compare(modal.backend.calls[1], "quick 2145550109 " + stored.substring(0, 140))
        }

        function test_linesAndTransfer() {
            var modal = createTemporaryObject(modalComponent, scene)
            var talking = session(3, "2145550101")
            modal.feed([talking])
            compare(modal.selectedLine, 1)
            compare(modal.titleText, "1" + Rules.dash + "Call with 214.555.0101")
            verify(findChild(modal, "callModalLineControls").visible)
            // Transfer: "911" and two characters do nothing; a number asks for the method.
            modal.startTransfer()
            verify(modal.searchShown)
            compare(modal.titleText, "1" + Rules.dash + "Transferring 214.555.0101 to...")
            var panel = findChild(modal, "callModalSearchPanel")
            panel.text = "911"
            panel.startCall(false)
            panel.text = "12"
            panel.startCall(false)
            verify(!modal.shouldShowCallTransfer)
            panel.text = "4321"
            panel.startCall(false)
            verify(modal.shouldShowCallTransfer)
            compare(modal.transferMode, 1)
            compare(modal.height, 223)
            compare(modal.titleText, "Transferring 214.555.0101 to Pat")
            mouseClick(findChild(modal, "directTransfer"))
            compare(modal.commsModel.requests, ["direct 4321"])
            compare(modal.transferMode, 3)
            mouseClick(findChild(modal, "transferClose"))
            verify(!modal.shouldShowCallTransfer)
            verify(!modal.lineTransferring)
        }

        // The hint under a held call is shown whole: the window grows to the lines' height.
        function test_theHoldHintFitsInTheWindow() {
            var modal = createTemporaryObject(modalComponent, scene)
            modal.fixtureBackend.canShowOnHoldInfo = true
            modal.feed([session(7, "2145550101")])
            compare(modal.selectedLine, 1)
            var hint = findChild(modal, "onHoldHint")
            verify(hint.visible)
            compare(hint.text, "Move a call: resume it on the device where you want to continue it.")
            verify(hint.lineCount >= 2, "the hint wraps")
            verify(!hint.truncated)
            // Once the lines are laid out (on the next frame) the window takes their height.
            tryVerify(function() { return modal.height > 256 }, 5000, "the window grows for the hint")
            var bottom = hint.mapToItem(modal, 0, hint.height).y
            verify(hint.y > 0)
            verify(bottom <= modal.height, "hint ends at " + bottom + ", the window at " + modal.height)
            // Without the hint the window keeps its reference height.
            modal.fixtureBackend.canShowOnHoldInfo = false
            verify(!hint.visible)
            tryCompare(modal, "height", 256)
        }

        function test_transferToOwnNumberIsRefused() {
            var modal = createTemporaryObject(modalComponent, scene)
            modal.backend.ownNumber = true
            modal.feed([session(3, "2145550101")])
            modal.startTransfer()
            findChild(modal, "callModalSearchPanel").text = "2145550100"
            findChild(modal, "callModalSearchPanel").startCall(false)
            modal.transfer(true)
            compare(modal.backend.calls, ["transferToSelf"])
            compare(modal.commsModel.requests, [])
            compare(modal.transferMode, 3)
            verify(modal.shouldShowCallTransfer)
        }

        function test_aCallEndingDuringTheTransferEndsIt() {
            var modal = createTemporaryObject(modalComponent, scene)
            var talking = session(3, "2145550101"), other = session(7, "2145550102")
            modal.feed([talking, other])
            modal.startTransfer()
            findChild(modal, "callModalSearchPanel").text = "4321"
            findChild(modal, "callModalSearchPanel").startCall(false)
            verify(modal.shouldShowCallTransfer)
            modal.feed([other])
            verify(!modal.shouldShowCallTransfer)
            verify(!modal.lineTransferring)
            compare(modal.lines, [null, other, null])
            compare(modal.selectedLine, 2)
        }

        function test_aFourthCallGetsNoLineInTheWindow() {
            var modal = createTemporaryObject(modalComponent, scene)
            var list = [session(7, "1"), session(7, "2"), session(7, "3"), session(3, "4"), session(3, "5")]
            modal.feed(list)
            compare(modal.lines, [list[0], list[1], list[2]])
            compare(modal.selectedLine, 1, "all listed calls with lines are held")
            compare(modal.titleText, "1" + Rules.dash + "1 on hold")
        }

        function test_fullScreen() {
            var modal = createTemporaryObject(modalComponent, scene)
            var requests = []
            modal.fullScreenRequested.connect(function(on) {
                requests.push(on)
                modal.isFullScreen = on
            })
            var video = session(3, "1", { "type": 1 }), audio = session(3, "2")
            modal.feed([video, audio])
            verify(modal.videoPanelShown)
            verify(findChild(modal, "callModalVideoPanel").visible)
            compare(modal.height, 450)
            mouseClick(findChild(modal, "fullScreenButton"))
            compare(requests, [true])
            // Another line without video shows the centre panel; its transfer leaves full screen first.
            modal.selectLine(2)
            verify(findChild(modal, "fullScreenCentrePanel").visible)
            mouseClick(findChild(modal, "centre.lineTransfer"))
            compare(requests, [true, false])
            verify(modal.lineTransferring)
            // Full screen ends by itself once no line carries video.
            modal.closeTransfer()
            modal.closeSearch()
            modal.isFullScreen = true
            video.call.type = 0
            modal.callsChanged()
            compare(requests, [true, false, false])
        }

        function test_closeButton() {
            var modal = createTemporaryObject(modalComponent, scene)
            var events = []
            modal.minimizeRequested.connect(function() { events.push("minimize") })
            modal.hideRequested.connect(function() { events.push("hide") })
            modal.closeClicked()
            modal.feed([session(3, "1")])
            modal.closeClicked()
            modal.shouldShowCallParkTypeSelection = true
            modal.closeClicked()
            compare(events, ["hide", "minimize"])
            modal.feed([session(3, "1"), session(2, "9")])
            verify(!findChild(modal, "callModalCloseButton").visible)
        }

        // "Start new call" on an empty line opens the dial pad with no line chosen; closed, it gives
        // the call that is up its line and controls back, and the window stays.
        function test_theDialPadOfANewCallClosesBackToTheCallThatIsUp() {
            var modal = createTemporaryObject(modalComponent, scene)
            var events = []
            modal.minimizeRequested.connect(function() { events.push("minimize") })
            modal.hideRequested.connect(function() { events.push("hide") })
            modal.feed([session(3, "2145550101")])
            compare(modal.selectedLine, 1)
            modal.lineClicked(2)
            verify(modal.searchShown)
            compare(modal.selectedLine, 0)
            modal.closeClicked()
            verify(!modal.searchShown)
            compare(modal.selectedLine, 1)
            compare(events, [])
            wait(0)
            verify(findChild(modal, "callModalLineControls").visible)
            // With no call up, the dial pad is hidden as before.
            modal.feed([])
            modal.openSearch("dial")
            modal.closeClicked()
            compare(events, ["hide"])
        }
    }
}
