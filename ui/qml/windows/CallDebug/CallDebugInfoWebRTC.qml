import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls
import Quillon.Controls 2.0

// The media statistics of a call and the audio-processing switches.
Rectangle {
    id: root
    objectName: "callDebugRoot"
    width: 720
    height: 560
    color: "#ffffff"

    Component.onCompleted: if (debugInfo) debugInfo.init()

    function statsText(stats) {
        var lines = []
        for (var key in stats)
            lines.push(key + ": " + stats[key])
        return lines.join("\n")
    }

    Controls.ScrollView {
        anchors.fill: parent
        anchors.margins: 10
        clip: true

        Column {
            width: root.width - 20
            spacing: 8

            TextLabel {
                objectName: "callDebugError"
                visible: text !== ""
                color: "#b00020"
                text: debugInfo ? debugInfo.lastError : ""
            }

            Repeater {
                model: 8
                delegate: Column {
                    width: parent.width
                    spacing: 2
                    readonly property var stats: !debugInfo ? ({})
                                                 : index === 0 ? debugInfo.videoSent
                                                 : index === 7 ? debugInfo.audio
                                                 : (debugInfo.videoReceived[index - 1] || ({}))
                    TextLabel {
                        font.bold: true
                        text: index === 0 ? "Video (Sent) statistics"
                              : index === 7 ? "Audio statistics"
                              : "Video (Recv" + (index - 1) + ") statistics"
                    }
                    TextLabel { leftPadding: 12; text: root.statsText(parent.stats) }
                }
            }

            Grid {
                columns: 2
                spacing: 6
                TextLabel { text: "NsModes" }
                Controls.SpinBox { objectName: "nsModes"; from: 0; to: 4; value: debugInfo ? debugInfo.NsModes : 0
                                   onValueModified: debugInfo.NsModes = value }
                TextLabel { text: "AgcStatusMode" }
                Controls.SpinBox { objectName: "agcStatusMode"; from: 0; to: 3; value: debugInfo ? debugInfo.AgcStatusMode : 0
                                   onValueModified: debugInfo.AgcStatusMode = value }
                TextLabel { text: "EcModes" }
                Controls.SpinBox { objectName: "ecModes"; from: 0; to: 4; value: debugInfo ? debugInfo.EcModes : 0
                                   onValueModified: debugInfo.EcModes = value }
                TextLabel { text: "TransientSuppression" }
                Controls.CheckBox { objectName: "transientSuppression"; checked: debugInfo ? debugInfo.TransientSuppression : false
                                    onToggled: debugInfo.TransientSuppression = checked }
                TextLabel { text: "BuiltinECInUse" }
                Controls.CheckBox { objectName: "builtinECInUse"; checked: debugInfo ? debugInfo.BuiltinECInUse : false
                                    onToggled: debugInfo.BuiltinECInUse = checked }
            }
        }
    }
}
