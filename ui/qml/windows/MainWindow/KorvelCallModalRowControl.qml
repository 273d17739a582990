import QtQuick 2.15
import "CallModalRules.js" as Rules

// One phone line: the communication it shows (activeCall, a session of the active
// communications), its number, and what the line is doing.
Rectangle {
    id: row
    property var activeCall: null
    property int lineNumber: 1
    property bool selected: false
    property bool transferring: false
    property bool keypadShown: false
    property string displayName: ""
    // Bumped by the window whenever the model's status changes, so the derived states are read again.
    property int revision: 0

    readonly property var call: revision >= 0 && activeCall && activeCall.call ? activeCall.call : null
    readonly property int callState: call && call.state !== undefined ? Number(call.state) : Rules.NotInACall
    readonly property bool hasCall: activeCall !== null && activeCall !== undefined
    readonly property bool inCall: callState === Rules.InACall
    readonly property bool onHold: Rules.isOnHoldState(callState)
    readonly property bool heldByPeer: Rules.isHeldByPeerState(callState)
    readonly property bool remoteCall: Rules.isRemoteState(callState)
    readonly property bool conference: Rules.isConference(call)
    readonly property bool bridgeCall: Rules.isBridge(call)
    readonly property bool videoCall: Rules.isVideoCall(call)

    signal clicked()

    objectName: "callModalLine" + lineNumber
    height: 40
    color: selected ? "#e3f0fb" : "white"
    border.color: "#ececec"

    Text {
        objectName: "lineNumberText"
        x: 8
        anchors.verticalCenter: parent.verticalCenter
        text: String(row.lineNumber)
        font.bold: true
    }
    Column {
        x: 30
        anchors.verticalCenter: parent.verticalCenter
        width: parent.width - 38
        Text {
            objectName: "lineNameText"
            width: parent.width
            elide: Text.ElideRight
            text: row.hasCall ? row.displayName : "Start new call"
            color: row.hasCall ? "black" : "#0067b8"
        }
        Text {
            objectName: "lineStatusText"
            visible: row.hasCall
            font.pixelSize: 10
            color: "#6b6b6b"
            text: row.remoteCall ? (row.onHold ? "On hold on shared device" : "On shared device")
                                 : row.heldByPeer ? "Held by the other party"
                                 : row.onHold ? "On hold"
                                 : row.inCall ? (row.videoCall ? "Video call" : "In a call") : ""
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.clicked()
    }
}
