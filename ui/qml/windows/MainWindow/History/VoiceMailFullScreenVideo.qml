import QtQuick 2.15
import QtMultimedia 5.15

// The full-screen player of a video voicemail: it starts where the voicemail player stopped and,
// on leaving, hands the position back.
Rectangle {
    id: root
    color: newQeltStyle ? newQeltStyle.getColor("CallBackground") : "#000000"

    function exit() {
        var continuePlayback = video.playbackState === MediaPlayer.PlayingState
        if (continuePlayback)
            video.pause()
        rootWindow.setMediaPosition(video.position)
        rootWindow.exitFullScreenAndHide(continuePlayback, video.position === video.duration)
    }

    Video {
        id: video
        objectName: "fullScreenVideo"
        anchors.fill: parent
        focus: true
        source: rootWindow.mediaSource
        // Stopped by itself at the end; not while the window is away.
        onStopped: if (rootWindow.visible) root.exit()
        Keys.onEscapePressed: root.exit()
        Keys.onSpacePressed: video.playbackState === MediaPlayer.PlayingState ? video.pause() : video.play()

        MouseArea {
            anchors.fill: parent
            onDoubleClicked: root.exit()
        }
    }

    Connections {
        target: rootWindow
        function onMediaPositionChanged(mediaPosition) { video.seek(mediaPosition) }
        function onPlayMedia() { video.play() }
    }
}
