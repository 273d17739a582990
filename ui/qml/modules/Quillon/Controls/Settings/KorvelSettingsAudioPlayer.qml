import QtQuick 2.15
import "../../../../windows/KorvelControls/"

// A playback progress bar over a fixed length in milliseconds.
Item {
    id: player
    property int duration: 10000
    property int position: 0
    implicitWidth: 200
    implicitHeight: 4
    Rectangle {
        anchors.fill: parent
        color: "#d8dada"
    }
    Rectangle {
        objectName: "progress"
        height: parent.height
        width: Math.min(parent.width, parent.width * Math.max(0, player.position) / Math.max(1, player.duration))
        color: KorvelSingleton.colorKorvelBlue
    }
}
