import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"

// A volume row of the carrier set: the main window's speaker volume (0 while muted) or its
// microphone volume on a track 243 pixels wide. A click or drag sets the volume through a 1 ms
// timer, so that rapid moves coalesce; the arrow keys change it by 1; a double-click mutes and
// unmutes the speaker.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    // The speaker row is told apart by its text id (SpeakerVolumeSlider), whatever the language.
    readonly property bool speaker: !!settingsItem && settingsItem.textId === 47
    readonly property int trackWidth: 243
    readonly property int volume: !mainWindow ? 0
                                 : (speaker ? (mainWindow.muted ? 0 : mainWindow.speakerVolume)
                                            : mainWindow.microphoneVolume)
    readonly property alias track: track
    property int pendingVolume: -1
    property url iconSource: KorvelSingleton.imagePath("Settings", speaker ? "icon-volumecontrol" : "icon-microphone")

    implicitWidth: 300
    implicitHeight: 40
    enabled: !!settingsItem && settingsItem.enabled
    focus: true

    function setVolume(value) {
        value = Math.max(0, Math.min(100, Math.round(value)))
        if (!mainWindow)
            return
        if (speaker) {
            mainWindow.setSpeakerVolume(value)
            mainWindow.setMuted(false)
        } else {
            mainWindow.setMicrophoneVolume(value)
        }
    }
    function moveTo(x) {
        pendingVolume = 100 * Math.max(0, Math.min(trackWidth, x)) / trackWidth
        coalesce.restart()
    }
    function toggleMuted() {
        if (speaker && mainWindow)
            mainWindow.setMuted(!mainWindow.muted)
    }

    Timer {
        id: coalesce
        interval: 1
        onTriggered: {
            if (control.pendingVolume >= 0)
                control.setVolume(control.pendingVolume)
            control.pendingVolume = -1
        }
    }
    Image {
        id: icon
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        source: control.iconSource
    }
    Rectangle {
        id: track
        objectName: "volumeTrack"
        anchors.left: icon.right
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: control.trackWidth
        height: 4
        radius: 2
        color: "#d8dada"
        Rectangle {
            width: track.width * control.volume / 100
            height: parent.height
            radius: 2
            color: KorvelSingleton.colorKorvelBlue
        }
        Rectangle {
            x: track.width * control.volume / 100 - width / 2
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            radius: 7
            color: KorvelSingleton.colorKorvelWhite
            border.color: KorvelSingleton.colorKorvelGray
        }
        MouseArea {
            anchors.fill: parent
            anchors.topMargin: -10
            anchors.bottomMargin: -10
            onPressed: { control.forceActiveFocus(); control.moveTo(mouse.x) }
            onPositionChanged: if (pressed) control.moveTo(mouse.x)
            onDoubleClicked: control.toggleMuted()
        }
    }
    Keys.onLeftPressed: setVolume(volume - 1)
    Keys.onRightPressed: setVolume(volume + 1)
    Keys.onDownPressed: setVolume(volume - 1)
    Keys.onUpPressed: setVolume(volume + 1)
    // Return and Enter stay here, so that they do not reach the dial pad.
    Keys.onReturnPressed: event.accepted = true
    Keys.onEnterPressed: event.accepted = true
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        visible: !!control.settingsItem && control.settingsItem.showSeperator
        color: KorvelSingleton.colorKorvelLightGray
    }
}
