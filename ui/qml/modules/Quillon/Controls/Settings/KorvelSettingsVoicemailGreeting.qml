import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"

// The greeting dialog: record a greeting (up to the limit), listen to it, keep it or cancel. A
// state machine on the main window's recording status: -1 choice, 0 ready, 1 recording,
// 2 recorded, 3 playing.
Rectangle {
    id: dialog
    objectName: "voicemailGreetingDialog"

    property var mainWindow: null
    property int greetingType: 2
    property int recordingLimit: 0
    property string greetingPath: ""
    property int greetingDuration: 0
    property int status: -1
    // Seconds counted while recording.
    property int elapsed: 0
    // A recording was made in this dialog (only that is reported as a new greeting).
    property bool madeRecording: false
    readonly property string shownPath: mainWindow && mainWindow.greetingFilePath ? String(mainWindow.greetingFilePath)
                                                                                   : greetingPath
    readonly property int playDuration: status >= 2 && elapsed > 0 ? elapsed : greetingDuration

    // A greeting was recorded (path and seconds); the dialog is done either way.
    signal recorded(string path, int duration)
    signal cancelled()
    signal closed()

    function twoDigits(n) { return (n < 10 ? "0" : "") + n }
    function timeText(seconds) { return twoDigits(Math.floor(seconds / 60)) + ":" + twoDigits(seconds % 60) }

    function record() {
        status = 1
        elapsed = 0
        madeRecording = true
        mainWindow.recordVoicemailGreeting(recordingLimit)
        counter.start()
    }
    function stop() {
        counter.stop()
        mainWindow.stopRecordingVoicemailGreeting()
        status = 2
    }
    function play() {
        status = 3
        mainWindow.playVoicemailGreeting(shownPath)
    }
    function done() {
        counter.stop()
        var path = shownPath
        var duration = elapsed > 0 ? elapsed : greetingDuration
        mainWindow.voicemailGreetingCompleted()
        status = -1
        if (madeRecording && path !== "")
            recorded(path, duration)
        closed()
    }
    function cancel() {
        counter.stop()
        if (status === 1 || (mainWindow && mainWindow.recordGreetingStatus === 1))
            mainWindow.cancelVoicemailGreeting()
        mainWindow.cancelledVoicemailGreeting()
        status = -1
        cancelled()
        closed()
    }

    color: "#99000000"
    // The layer blocks the mouse for everything under it.
    MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; hoverEnabled: true; onWheel: wheel.accepted = true }

    Timer {
        id: counter
        interval: 1000
        repeat: true
        onTriggered: {
            dialog.elapsed += 1
            if (dialog.recordingLimit > 0 && dialog.elapsed >= dialog.recordingLimit)
                dialog.stop()
        }
    }
    Connections {
        target: dialog.mainWindow
        ignoreUnknownSignals: true
        function onGreetingFilePathChanged() {
            if (dialog.mainWindow.greetingFilePath && dialog.status === 1) {
                counter.stop()
                dialog.status = 2
            }
        }
        function onRecordGreetingStatusChanged() {
            // The main window stopped the recording at its limit.
            if (dialog.mainWindow.recordGreetingStatus === 2 && dialog.status === 1) {
                counter.stop()
                dialog.status = 2
            }
        }
    }

    Rectangle {
        id: box
        width: 240
        height: 165
        anchors.centerIn: parent
        radius: 4
        color: KorvelSingleton.colorKorvelWhite

        Column {
            anchors.fill: parent
            anchors.margins: 10
            spacing: 8

            Text {
                objectName: "greetingDialogTitle"
                width: parent.width
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font.bold: true
                text: dialog.status === -1 ? (dialog.greetingPath !== "" ? qsTr("Play the greeting message")
                                                                           : qsTr("Record a greeting message"))
                    : dialog.status === 0 ? "Ready to record"
                    : dialog.status === 1 ? "Recording" : ""
            }
            Text {
                objectName: "greetingDialogTime"
                visible: dialog.status === 0 || dialog.status === 1
                text: dialog.status === 0 ? "00:00" : dialog.timeText(dialog.elapsed)
            }
            // The player of the recorded (or stored) greeting.
            Row {
                visible: dialog.status === 2 || dialog.status === 3
                spacing: 6
                Button {
                    objectName: "greetingPlayerPlay"
                    width: 32
                    icon.source: KorvelSingleton.imagePath("Settings", "play"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
                    Accessible.name: qsTr("Play")
                    enabled: dialog.status === 2
                    onClicked: dialog.play()
                }
                ProgressBar {
                    width: 150
                    anchors.verticalCenter: parent.verticalCenter
                    from: 0
                    to: Math.max(dialog.playDuration * 1000, 1)
                    value: dialog.status === 3 && dialog.mainWindow ? dialog.mainWindow.updateGreetingPosition : 0
                }
            }
            Button {
                objectName: "greetingChoiceButton"
                visible: dialog.status === -1
                text: dialog.greetingPath !== "" ? "\u25b6" : "\u25cf"
                onClicked: {
                    if (dialog.greetingPath !== "") {
                        dialog.status = 2
                        dialog.play()
                    } else {
                        dialog.status = 0
                    }
                }
            }
        }
        Row {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            spacing: 6
            Button {
                objectName: "greetingCancel"
                text: "Cancel"
                onClicked: dialog.cancel()
            }
            Button {
                objectName: "greetingMainButton"
                visible: dialog.status >= 0
                text: dialog.status === 0 ? "Record" : dialog.status === 1 ? "Stop" : "Done"
                onClicked: {
                    if (dialog.status === 0)
                        dialog.record()
                    else if (dialog.status === 1)
                        dialog.stop()
                    else
                        dialog.done()
                }
            }
        }
    }
}
