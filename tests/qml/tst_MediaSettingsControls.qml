import QtQuick 2.15
import QtTest 1.15
import QtQuick.Window 2.15
import "../../ui/qml/modules/Quillon/Controls/Settings/"

// The audio page's carrier controls against a recording main window: the volume sliders, the
// level meter, and the test-call row with its recording dialog through the test's states.
Item {
    id: scene
    width: 800
    height: 600

    QtObject {
        id: fakeWindow
        property var calls: []
        property int speakerVolume: 40
        property int microphoneVolume: 60
        property bool muted: false
        property int testCallStatus: 0
        property int updatePosition: 0
        function setSpeakerVolume(v) { calls.push("speaker " + v); speakerVolume = v }
        function setMicrophoneVolume(v) { calls.push("microphone " + v); microphoneVolume = v }
        function setMuted(m) { calls.push("muted " + m); muted = m }
        function initiateTestCall() { calls.push("initiate"); testCallStatus = 1 }
        function cancelTestCall() { calls.push("cancel"); testCallStatus = 3 }
    }
    QtObject {
        id: speakerItem
        property string description: "Speaker Volume"
        property bool showSeperator: true
        property bool enabled: true
        property int textId: 47
    }
    // The speaker row once the page's texts are translated.
    QtObject {
        id: translatedSpeakerItem
        property string description: "Lautsprecherlautstärke"
        property bool showSeperator: true
        property bool enabled: true
        property int textId: 47
    }
    QtObject {
        id: microphoneItem
        property string description: "Microphone Volume"
        property bool showSeperator: true
        property bool enabled: true
        property int textId: 46
    }
    QtObject {
        id: levelItem
        property string description: "Input Level"
        property bool enabled: true
        property int textId: 45
        property int level: 0
    }
    QtObject {
        id: testCallItem
        property string description: "Test Call"
        property bool enabled: true
        property int textId: 56
    }

    // The icons from the source folder (the program takes them from its resources).
    readonly property string images: "../../ui/qml/korvel/images/Settings/"
    Column {
        KorvelSettingsVolumeSlider { id: speaker; width: 400; settingsItem: speakerItem; mainWindow: fakeWindow
                                     iconSource: Qt.resolvedUrl(scene.images + "icon-volumecontrol.png") }
        KorvelSettingsVolumeSlider { id: microphone; width: 400; settingsItem: microphoneItem; mainWindow: fakeWindow
                                     iconSource: Qt.resolvedUrl(scene.images + "icon-microphone.png") }
        KorvelSettingsVolumeSlider { id: translatedSpeaker; width: 400; settingsItem: translatedSpeakerItem
                                     mainWindow: fakeWindow
                                     iconSource: Qt.resolvedUrl(scene.images + "icon-volumecontrol.png") }
        KorvelSettingsLevelIndicator { id: level; width: 400; settingsItem: levelItem }
        KorvelSettingsTestCall { id: testCall; width: 400; settingsItem: testCallItem; mainWindow: fakeWindow
                                 dialogParent: scene
                                 recordIcon: Qt.resolvedUrl(scene.images + "icon-record-green.png") }
        // As the settings page has it: the dialog opens over the window.
        KorvelSettingsTestCall { id: pageTestCall; width: 400; settingsItem: testCallItem; mainWindow: fakeWindow
                                 recordIcon: Qt.resolvedUrl(scene.images + "icon-record-green.png") }
    }

    TestCase {
        name: "MediaSettingsControls"
        when: windowShown

        function init() {
            fakeWindow.calls = []
            fakeWindow.speakerVolume = 40
            fakeWindow.microphoneVolume = 60
            fakeWindow.muted = false
            fakeWindow.testCallStatus = 0
            fakeWindow.updatePosition = 0
        }

        function test_speakerSliderSetsVolumeUnmutesAndToggles() {
            compare(speaker.volume, 40)
            fakeWindow.muted = true
            compare(speaker.volume, 0, "muted shows 0")
            // A click in the middle of the track: half the volume, and unmuted.
            mouseClick(speaker.track, speaker.trackWidth / 2, 2)
            tryCompare(fakeWindow, "speakerVolume", 50)
            verify(fakeWindow.calls.indexOf("muted false") > fakeWindow.calls.indexOf("speaker 50"))
            compare(fakeWindow.muted, false)
            // Arrow keys move by one within 0 to 100.
            speaker.forceActiveFocus()
            keyClick(Qt.Key_Right)
            compare(fakeWindow.speakerVolume, 51)
            fakeWindow.speakerVolume = 100
            keyClick(Qt.Key_Up)
            compare(fakeWindow.speakerVolume, 100)
            // A double-click mutes and unmutes.
            mouseDoubleClickSequence(speaker.track, 10, 2)
            verify(fakeWindow.calls.indexOf("muted true") >= 0)
        }

        function test_aTranslatedSpeakerRowStillSetsTheSpeaker() {
            verify(translatedSpeaker.speaker)
            mouseClick(translatedSpeaker.track, translatedSpeaker.trackWidth / 2, 2)
            tryCompare(fakeWindow, "speakerVolume", 50)
            compare(fakeWindow.microphoneVolume, 60, "the microphone stays")
        }

        function test_microphoneSliderSetsTheMicrophone() {
            compare(microphone.volume, 60)
            mouseClick(microphone.track, microphone.trackWidth, 2)
            tryCompare(fakeWindow, "microphoneVolume", 100)
            compare(fakeWindow.calls.indexOf("muted false"), -1, "the microphone leaves the speaker's mute alone")
            compare(fakeWindow.speakerVolume, 40)
        }

        function test_levelMeterShowsTheLevel() {
            levelItem.level = 55
            compare(level.bar.value, 55)
            levelItem.enabled = false
            compare(level.opacity, 0.3)
            levelItem.enabled = true
        }

        function test_recordingDialogFollowsTheTestCall() {
            var dialog = testCall.openDialog()
            verify(dialog)
            verify(dialog.description.text.indexOf("Welcome to Tessel call testing.") === 0)
            verify(dialog.recordButton.visible)
            verify(!dialog.timeLabel.visible)
            compare(dialog.cancelButton.text, "Cancel")

            mouseClick(dialog.recordButton)
            compare(fakeWindow.calls, ["initiate"])
            compare(dialog.description.text, "Recording")
            verify(!dialog.recordButton.visible)
            verify(dialog.timeLabel.visible)
            compare(dialog.timeLabel.text, "00:00")
            verify(!dialog.progress.visible)

            // The recording ends: played back, with the position shown.
            fakeWindow.testCallStatus = 2
            verify(!dialog.description.visible)
            compare(dialog.cancelButton.text, "Done")
            compare(dialog.recordButton.text, "Re-record")
            verify(!dialog.cancelButton.enabled && !dialog.recordButton.enabled)
            verify(dialog.progress.visible)
            fakeWindow.updatePosition = 4000
            compare(dialog.progress.position, 4000)
            fakeWindow.updatePosition = 15000
            compare(dialog.progress.position, 10000, "capped at the bar's length")

            // Back to the first page: the playing page's texts stay, the buttons work again.
            fakeWindow.testCallStatus = 0
            compare(dialog.cancelButton.text, "Done")
            verify(dialog.cancelButton.enabled)
            mouseClick(dialog.cancelButton)
            compare(fakeWindow.calls, ["initiate"], "no recording to cancel")
            tryVerify(function() { return testCall.dialog === null })
        }

        function test_theButtonOpensTheDialogOverTheWindow() {
            var button = findChild(pageTestCall, "testCallButton")
            verify(button)
            mouseClick(button)
            var dialog = pageTestCall.dialog
            verify(dialog)
            compare(dialog.parent, pageTestCall.Window.window.contentItem)
            verify(dialog.description.text.indexOf("Welcome to Tessel call testing.") === 0)
            mouseClick(dialog.cancelButton)
            tryVerify(function() { return pageTestCall.dialog === null })
        }

        function test_cancelWhileRecordingCancelsTheTestCall() {
            var dialog = testCall.openDialog()
            mouseClick(dialog.recordButton)
            mouseClick(dialog.cancelButton)
            compare(fakeWindow.calls, ["initiate", "cancel"])
            tryVerify(function() { return testCall.dialog === null })
        }
    }
}
