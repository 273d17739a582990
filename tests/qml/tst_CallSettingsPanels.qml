import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/modules/Quillon/Controls/Settings/"

// The call settings page's carrier panels against a recording main window: when Save is offered,
// what it sends, and how typed numbers and reply texts are kept.
Item {
    id: scene
    width: 800
    height: 700

    QtObject {
        id: fakeWindow
        property var calls: []
        property bool isSipSessionConnected: true
        property bool callForwarding: false
        property bool isForwardAllCalls: false
        property string forwardAllCallsNumber: ""
        property bool isforwardWhenBusy: false
        property string forwardWhenBusyNumber: ""
        property bool isForwardCallsAfter: false
        property string forwardCallsAfterNumber: ""
        property int numberOfRings: 0
        property string firstRespondMessage: ""
        property string secondRespondMessage: ""
        property string thirdRespondMessage: ""
        property bool voicemailWithNumber: true
        property bool voicemailWithNameVoiceSignature: false
        property string voiceSignatureGreetingPath: ""
        property int voiceSignatureGreetingDuration: 0
        property bool customVoicemail: false
        property string customVoicemailPath: ""
        property int customVoicemailGreetingDuration: 0
        property bool autoSaveVoicemail: false
        property bool isSavingVoicemailSetting: false
        property string greetingFilePath: ""
        property int recordGreetingStatus: -1
        property int updateGreetingPosition: 0

        function record(name, args) { calls.push(name + "(" + args.join(", ") + ")") }
        function saveCallForwarding(a, an, b, bn, c, cn, rings) {
            record("saveCallForwarding", [a, an, b, bn, c, cn, rings])
        }
        function saveFirstRespondMessage(text) { record("first", ["[" + text + "]"]) }
        function saveSecondRespondMessage(text) { record("second", ["[" + text + "]"]) }
        function saveThirdRespondMessage(text) { record("third", ["[" + text + "]"]) }
        function autoSaveVoicemails(save) { record("autoSaveVoicemails", [save]) }
        function saveVoicemailSettings(type, path, duration, newRecording) {
            record("saveVoicemailSettings", [type, path, duration, newRecording])
        }
        function updateGreetingData(type) { record("updateGreetingData", [type]) }
        function recordVoicemailGreeting(limit) {
            record("recordVoicemailGreeting", [limit])
            recordGreetingStatus = 1
        }
        function stopRecordingVoicemailGreeting() {
            record("stopRecordingVoicemailGreeting", [])
            recordGreetingStatus = 2
            greetingFilePath = "/tmp/greetings/new.wav"
        }
        function cancelVoicemailGreeting() {
            record("cancelVoicemailGreeting", [])
            recordGreetingStatus = -1
        }
        function cancelledVoicemailGreeting() {
            record("cancelledVoicemailGreeting", [])
            recordGreetingStatus = -1
            greetingFilePath = ""
        }
        function voicemailGreetingCompleted() {
            record("voicemailGreetingCompleted", [])
            recordGreetingStatus = -1
            greetingFilePath = ""
        }
        function playVoicemailGreeting(path) { record("playVoicemailGreeting", [path]) }
    }

    QtObject {
        id: fakeVvm
        property bool enableSettings: true
        property int currentGreetingType: 1
        property int maxNameGreetingLength: 10
        property int maxCustomGreetingLength: 60
        property var stored: ({ 2: false, 3: false })
        signal refreshGUI()
        signal showProgressSpinner(bool showSpinner)
        function greetingExists(type) { return stored[type] === true }
        function deleteVVMGreetingOfType(type) { fakeWindow.record("delete", [type]) }
    }

    Component { id: forwardingComponent; KorvelCallForwarding { mainWindow: fakeWindow; width: 400 } }
    Component { id: repliesComponent; KorvelSettingsRespondMessages { mainWindow: fakeWindow; width: 400 } }
    Component {
        id: voicemailComponent
        KorvelVoicemailSettings { mainWindow: fakeWindow; voicemailHandler: fakeVvm; dialogParent: scene; width: 400 }
    }
    Component {
        id: dialogComponent
        KorvelSettingsVoicemailGreeting { mainWindow: fakeWindow; anchors.fill: parent }
    }

    TestCase {
        name: "CallSettingsPanels"
        when: windowShown

        function init() {
            fakeWindow.calls = []
            fakeWindow.isSipSessionConnected = true
            fakeWindow.callForwarding = false
            fakeWindow.isForwardAllCalls = false
            fakeWindow.forwardAllCallsNumber = "5550001"
            fakeWindow.isforwardWhenBusy = false
            fakeWindow.forwardWhenBusyNumber = "5550002"
            fakeWindow.isForwardCallsAfter = false
            fakeWindow.forwardCallsAfterNumber = ""
            fakeWindow.firstRespondMessage = "Later"
            fakeWindow.secondRespondMessage = ""
            fakeWindow.thirdRespondMessage = ""
            fakeWindow.voicemailWithNumber = true
            fakeWindow.voicemailWithNameVoiceSignature = false
            fakeWindow.customVoicemail = false
            fakeWindow.voiceSignatureGreetingPath = ""
            fakeWindow.customVoicemailPath = ""
            fakeWindow.greetingFilePath = ""
            fakeWindow.recordGreetingStatus = -1
            fakeVvm.enableSettings = true
            fakeVvm.currentGreetingType = 1
            fakeVvm.stored = { 2: false, 3: false }
        }

        // ---- Call forwarding

        function test_forwardingSave_data() {
            return [
                { tag: "do not forward is always offered", row: 0, number: "", enabled: true },
                { tag: "two characters", row: 1, number: "55", enabled: false },
                { tag: "three characters", row: 1, number: "555", enabled: true },
                { tag: "blank", row: 2, number: "   ", enabled: false },
                { tag: "letters only", row: 3, number: "abcdef", enabled: false },
                { tag: "letters dropped", row: 3, number: "5a5b5", enabled: true },
                { tag: "same as the window's forwarding", row: 1, number: "5550001", windowAll: true, enabled: false },
                { tag: "other number than the window's", row: 1, number: "5550009", windowAll: true, enabled: true },
            ]
        }
        function test_forwardingSave(data) {
            fakeWindow.isForwardAllCalls = data.windowAll === true
            var panel = createTemporaryObject(forwardingComponent, scene)
            verify(panel)
            panel.choose(data.row)
            if (data.row !== 0)
                panel.fields[data.row].setNumber(data.number)
            compare(panel.saveEnabled, data.enabled)
            compare(panel.saveButton.enabled, data.enabled)
        }

        function test_forwardingSavesTheWindowsNumbersForRowsThatAreOff() {
            var panel = createTemporaryObject(forwardingComponent, scene)
            panel.choose(1)
            panel.fields[1].setNumber("+1 (214) 555-0100")
            compare(panel.fields[1].number, "+12145550100")
            mouseClick(panel.saveButton)
            compare(fakeWindow.calls, ["saveCallForwarding(true, +12145550100, false, 5550002, false, , 5)"])
        }

        function test_forwardingShortNumbersGoWhenAnotherRowIsChosen() {
            var panel = createTemporaryObject(forwardingComponent, scene)
            panel.choose(1)
            panel.fields[1].setNumber("55")
            panel.choose(2)
            panel.fields[2].setNumber("5555")
            panel.choose(0)
            compare(panel.fields[1].number, "")
            compare(panel.fields[2].number, "5555")
            compare(panel.implicitHeight, 171)
            panel.choose(3)
            compare(panel.implicitHeight, 203)
        }

        function test_forwardingVeryLongNumberIsCut() {
            var panel = createTemporaryObject(forwardingComponent, scene)
            var longNumber = ""
            for (var i = 0; i < 100; ++i)
                longNumber += "9"
            panel.choose(3)
            panel.fields[3].setNumber(longNumber)
            compare(panel.fields[3].number.length, panel.fields[3].maximumLength)
        }

        function test_forwardingFollowsTheWindowAndItsConnection() {
            var panel = createTemporaryObject(forwardingComponent, scene)
            compare(panel.chosen, 0)
            fakeWindow.isforwardWhenBusy = true
            compare(panel.chosen, 2)
            compare(panel.fields[2].number, "5550002")
            fakeWindow.isSipSessionConnected = false
            verify(!panel.enabled)
        }

        // ---- Reply texts

        function test_repliesCutAt140() {
            var panel = createTemporaryObject(repliesComponent, scene)
            var text = ""
            for (var i = 0; i < 200; ++i)
                text += String.fromCharCode(97 + i % 26)
            panel.fields[1].text = text
            compare(panel.fields[1].text.length, 140)
            compare(panel.fields[1].text, text.substring(0, 140))
        }

        function test_repliesTyping_data() {
            return [
                { tag: "two spaces become one", typed: "a  b", kept: "a b" },
                { tag: "a lone line break goes", typed: "\n", kept: "" },
                { tag: "space and line break", typed: " \n", kept: " " },
                { tag: "markup is text", typed: "<b>x</b>", kept: "<b>x</b>" },
            ]
        }
        function test_repliesTyping(data) {
            var panel = createTemporaryObject(repliesComponent, scene)
            panel.fields[2].text = data.typed
            compare(panel.fields[2].text, data.kept)
        }

        function test_repliesSaveEnabling() {
            var panel = createTemporaryObject(repliesComponent, scene)
            verify(!panel.saveEnabled)
            panel.fields[1].text = " "
            verify(!panel.saveEnabled)          // only blanks: not offered by itself
            panel.fields[0].text = ""
            verify(panel.saveEnabled)           // emptied: offered
            panel.fields[0].text = "Later"
            verify(!panel.saveEnabled)
            panel.fields[2].text = "On the road"
            verify(panel.saveEnabled)
        }

        function test_repliesOnlySpacesAreSavedEmptyInOrder() {
            var panel = createTemporaryObject(repliesComponent, scene)
            panel.fields[1].text = " "
            panel.fields[2].text = "Soon"
            mouseClick(panel.saveButton)
            compare(fakeWindow.calls, ["first([Later])", "second([])", "third([Soon])"])
        }

        // ---- Voicemail greetings

        function test_voicemailNameGreetingNeedsARecording() {
            var panel = createTemporaryObject(voicemailComponent, scene)
            verify(!panel.saveEnabled)
            panel.choose(2)
            compare(fakeWindow.calls, ["updateGreetingData(2)"])
            verify(!panel.saveEnabled)
            panel.greetingRecorded(2, "/tmp/greetings/name.wav", 4)
            verify(panel.saveEnabled)
            mouseClick(panel.saveButton)
            compare(fakeWindow.calls[1], "saveVoicemailSettings(2, /tmp/greetings/name.wav, 4, true)")
        }

        function test_voicemailBackToThePhoneNumber() {
            fakeWindow.voicemailWithNumber = false
            fakeWindow.customVoicemail = true
            fakeWindow.customVoicemailPath = "/tmp/greetings/custom.wav"
            fakeVvm.currentGreetingType = 3
            var panel = createTemporaryObject(voicemailComponent, scene)
            compare(panel.chosen, 3)
            verify(!panel.saveEnabled)
            panel.choose(1)
            verify(panel.saveEnabled)
            fakeVvm.enableSettings = false
            verify(!panel.saveEnabled)
            fakeVvm.enableSettings = true
            panel.save()
            compare(fakeWindow.calls, ["saveVoicemailSettings(1, , 0, false)"])
        }

        function test_voicemailNewRecordingOfTheActiveKindCanBeSaved() {
            fakeWindow.voicemailWithNumber = false
            fakeWindow.customVoicemail = true
            fakeWindow.customVoicemailPath = "/tmp/greetings/custom.wav"
            fakeVvm.currentGreetingType = 3
            var panel = createTemporaryObject(voicemailComponent, scene)
            panel.greetingRecorded(3, "/tmp/greetings/new.wav", 9)
            verify(panel.saveEnabled)
        }

        function test_voicemailRefreshForgetsDeletedGreetingsNotChosen() {
            fakeVvm.stored = { 2: true, 3: true }
            var panel = createTemporaryObject(voicemailComponent, scene)
            panel.namePath = "/tmp/greetings/name.wav"
            panel.customPath = "/tmp/greetings/custom.wav"
            panel.chosen = 3
            fakeVvm.stored = { 2: false, 3: false }
            fakeVvm.refreshGUI()
            compare(panel.namePath, "")
            compare(panel.customPath, "/tmp/greetings/custom.wav")
            verify(!panel.existing[3])
        }

        function test_voicemailDialogRecordingReachesThePanel() {
            var panel = createTemporaryObject(voicemailComponent, scene)
            panel.choose(3)
            var dialog = panel.openDialog(3, false)
            verify(dialog)
            compare(dialog.recordingLimit, 60)
            compare(dialog.status, -1)
            dialog.status = 0
            dialog.record()
            compare(dialog.status, 1)
            dialog.elapsed = 3
            dialog.stop()
            compare(dialog.status, 2)
            dialog.done()
            compare(panel.customPath, "/tmp/greetings/new.wav")
            compare(panel.customDuration, 3)
            verify(panel.newRecording)
            verify(panel.saveEnabled)
        }

        // ---- The greeting dialog

        function test_dialogCancelledMidwayStopsTheRecording() {
            var dialog = createTemporaryObject(dialogComponent, scene, { "recordingLimit": 10 })
            var recorded = []
            dialog.recorded.connect(function(path, duration) { recorded.push(path) })
            dialog.status = 0
            dialog.record()
            dialog.cancel()
            compare(fakeWindow.calls, ["recordVoicemailGreeting(10)", "cancelVoicemailGreeting()",
                                       "cancelledVoicemailGreeting()"])
            compare(dialog.status, -1)
            compare(recorded, [])
        }

        function test_dialogPlayingAStoredGreetingReportsNoRecording() {
            var dialog = createTemporaryObject(dialogComponent, scene,
                                               { "greetingPath": "/tmp/greetings/stored.wav", "greetingDuration": 5 })
            var recorded = []
            dialog.recorded.connect(function(path, duration) { recorded.push(path) })
            dialog.status = 2
            dialog.play()
            compare(dialog.status, 3)
            dialog.done()
            compare(fakeWindow.calls, ["playVoicemailGreeting(/tmp/greetings/stored.wav)", "voicemailGreetingCompleted()"])
            compare(recorded, [])
        }
    }
}
