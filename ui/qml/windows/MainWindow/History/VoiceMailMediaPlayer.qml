import QtQuick 2.15
import QtQuick.Controls 2.15

// The player of an opened voicemail: it drives the entry, which plays its own media.
Rectangle {
    id: player
    property var entry: null
    signal deleteRequested()
    readonly property int state_: entry ? entry.mediaState : 0
    readonly property var errorTexts: ({
        6: "Unable to download the message. Please try again later or contact your administrator.",
        7: "Unable to play the message. Please try again later or contact your administrator.",
        8: "Media playback unavailable due to missing component. Please install Windows Media Player.",
        9: "Unable to download the message. Local storage may be full."
    })
    // Whether the last full-screen playback ran to the end of the video.
    property bool mediaAtEnd: false
    property bool inFullScreen: false
    readonly property bool hasVideo: entry !== null && entry.isVideo === true
    height: Math.max(72, controls.implicitHeight + 16) + (hasVideo ? videoArea.height + 4 : 0)
    color: "#fafafa"

    // A double click on the video plays it over the whole screen from the same position; leaving
    // there brings it back here, playing on if it played there. The full-screen item (and its
    // window) is made for the first video voicemail shown, not for every player.
    property QtObject fullScreenVideo: null
    function ensureFullScreenVideo() {
        if (fullScreenVideo)
            return fullScreenVideo
        fullScreenVideo = Qt.createQmlObject('import Quillon 2.0\nFullScreenVideo { objectName: "fullScreenVideo" }',
                                             player, "FullScreenVideo")
        fullScreenVideo.entry = Qt.binding(function() { return player.entry })
        fullScreenVideo.exitFullScreen.connect(function(continuePlayback, mediaAtEnd) {
            player.mediaAtEnd = mediaAtEnd
            player.inFullScreen = false
            if (continuePlayback && player.entry)
                player.entry.playMedia()
        })
        return fullScreenVideo
    }
    onHasVideoChanged: if (hasVideo) ensureFullScreenVideo()

    onEntryChanged: {
        if (!entry)
            return
        if (entry.mediaState === 0)
            entry.downloadMedia()
        else if (entry.mediaState === 2)
            entry.loadMedia()
        else if (entry.mediaState === 10)
            entry.stopMedia()
    }

    function timeText(ms) {
        var s = Math.floor(ms / 1000)
        return Math.floor(s / 60) + ":" + ("0" + s % 60).slice(-2)
    }

    Text {
        objectName: "playerError"
        anchors { fill: parent; margins: 8 }
        visible: player.errorTexts[player.state_] !== undefined
        wrapMode: Text.WordWrap
        textFormat: Text.PlainText
        text: player.errorTexts[player.state_] !== undefined ? player.errorTexts[player.state_] : ""
    }

    Rectangle {
        id: videoArea
        objectName: "videoArea"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 8 }
        height: 180
        color: "#000000"
        visible: player.hasVideo && !player.inFullScreen && player.errorTexts[player.state_] === undefined
        MouseArea {
            anchors.fill: parent
            onDoubleClicked: {
                var playing = player.state_ === 10
                if (playing)
                    player.entry.pauseMedia()
                player.inFullScreen = true
                player.ensureFullScreenVideo().enterFullScreen(playing)
            }
        }
    }

    Column {
        id: controls
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 8 }
        spacing: 4
        visible: player.errorTexts[player.state_] === undefined
        // The buttons wrap in a narrow list rather than being cut.
        Flow {
            width: parent.width
            spacing: 8
            BusyIndicator { width: 24; height: 24; running: visible; visible: player.state_ === 3 || player.state_ === 2 || player.state_ === 4 }
            PlayerButton {
                objectName: "playPauseButton"
                visible: player.state_ === 5 || player.state_ === 10 || player.state_ === 11
                text: player.state_ === 10 ? "Pause Voicemail" : "Play Voicemail"
                onClicked: player.state_ === 10 ? player.entry.pauseMedia() : player.entry.playMedia()
            }
            PlayerButton {
                objectName: "markPlayedButton"
                text: player.entry && player.entry.hasNewComms ? "Mark as Played" : "Mark as New"
                onClicked: player.entry.hasNewComms ? player.entry.voiceMailRead() : player.entry.voiceMailUnRead()
            }
            PlayerButton { text: "Save As"; onClicked: player.entry.saveMedia() }
            PlayerButton { text: "Delete"; onClicked: player.deleteRequested() }
        }
        Rectangle {
            id: bar
            objectName: "progressBar"
            width: parent.width
            height: 6
            color: "#e0e0e0"
            Rectangle {
                height: parent.height
                color: "#c62828"
                width: player.entry && player.entry.mediaDuration > 0
                       ? parent.width * player.entry.mediaPosition / player.entry.mediaDuration : 0
            }
            MouseArea {
                anchors.fill: parent
                anchors.margins: -4
                hoverEnabled: true
                enabled: player.entry && player.entry.seekable
                function seek(x) { player.entry.setMediaPosition(Math.max(0, Math.min(1, x / bar.width)) * player.entry.mediaDuration) }
                onPressed: seek(mouse.x)
                onPositionChanged: if (pressed) seek(mouse.x)
                ToolTip.visible: containsMouse && player.entry
                ToolTip.text: player.entry ? player.timeText(mouseX / bar.width * player.entry.mediaDuration) + " / "
                                             + player.timeText(player.entry.mediaDuration) : ""
            }
        }
    }
}
