import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"

// The recording test: the user records a message of ten seconds and hears it played back. It
// follows the main window's testCallStatus (0 ready, 1 recording, 2 playing back, 3 cancelled).
Item {
    id: dialog
    objectName: "mediaAudioTest"
    property var mainWindow: null
    readonly property int status: mainWindow ? mainWindow.testCallStatus : 0
    property int seconds: 0
    property url recordIcon: KorvelSingleton.imagePath("Settings", "icon-record-green")
    // After a playback the texts, places and colours of the playing page stay.
    property bool playedBack: false
    readonly property alias cancelButton: cancelButton
    readonly property alias recordButton: recordButton
    readonly property alias description: description
    readonly property alias timeLabel: timeLabel
    readonly property alias progress: progress

    anchors.fill: parent
    z: 1000

    function pad(n) { return n < 10 ? "0" + n : "" + n }
    function formatTime(ms) {
        var total = Math.floor(Math.max(0, ms) / 1000)
        return pad(Math.floor(total / 60)) + ":" + pad(total % 60)
    }
    function record() {
        seconds = 0
        if (mainWindow)
            mainWindow.initiateTestCall()
    }
    function cancel() {
        if (mainWindow && status === 1)
            mainWindow.cancelTestCall()
        dialog.destroy()
    }

    onStatusChanged: {
        if (status === 2)
            playedBack = true
        if (status === 0)
            progress.position = progress.duration
    }
    Connections {
        target: dialog.mainWindow
        ignoreUnknownSignals: true
        function onUpdatePositionChanged() {
            if (dialog.status !== 2)
                return
            progress.position = Math.min(progress.duration, dialog.mainWindow.updatePosition)
            timeLabel.text = dialog.formatTime(progress.position)
        }
    }
    Timer {
        interval: 1000
        repeat: true
        running: dialog.status === 1
        onTriggered: dialog.seconds += 1
    }
    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.72
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onWheel: wheel.accepted = true
    }
    Rectangle {
        id: panel
        anchors.centerIn: parent
        width: 245
        height: 163
        color: KorvelSingleton.colorKorvelWhite
        Image {
            id: icon
            x: 12
            y: 12
            width: 40
            height: 40
            source: dialog.recordIcon
        }
        Text {
            id: description
            objectName: "description"
            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 10
            y: 10
            visible: dialog.status !== 2
            text: dialog.status === 1 ? qsTr("Recording")
                                      : qsTr("Welcome to Tessel call testing. Please record a 10 seconds message. After recording this message will played back to you.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            elide: Text.ElideRight
            maximumLineCount: 5
        }
        Text {
            id: timeLabel
            objectName: "timeLabel"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 90
            visible: dialog.status === 1
            text: "00:" + dialog.pad(dialog.seconds)
            font.pixelSize: 12
        }
        KorvelSettingsAudioPlayer {
            id: progress
            objectName: "progress"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: 12
            y: 110
            duration: 10000
            position: 10000
            visible: dialog.status !== 1
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            spacing: 10
            layoutDirection: dialog.playedBack ? Qt.RightToLeft : Qt.LeftToRight
            Button {
                id: cancelButton
                objectName: "cancelButton"
                width: 78
                height: 23
                text: dialog.playedBack ? qsTr("Done") : qsTr("Cancel")
                enabled: dialog.status !== 2
                onClicked: dialog.cancel()
                palette.button: dialog.status === 1 || dialog.playedBack ? KorvelSingleton.colorKorvelBlack
                                                                         : KorvelSingleton.colorKorvelWhite
                palette.buttonText: dialog.status === 1 || dialog.playedBack ? KorvelSingleton.colorKorvelWhite
                                                                             : KorvelSingleton.colorKorvelBlack
            }
            Button {
                id: recordButton
                objectName: "recordButton"
                width: 78
                height: 23
                text: dialog.playedBack ? qsTr("Re-record") : qsTr("Record")
                visible: dialog.status !== 1
                enabled: dialog.status !== 2
                onClicked: dialog.record()
            }
        }
    }
}
