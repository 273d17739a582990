import QtQuick 2.15
import "../CallModalRules.js" as CallRules
import "../../KorvelControls/"

// One call under way, above the call history: the party's avatar and name, how long the call has
// been connected, whether it came in or went out, and whether it is talking or on hold.
Rectangle {
    id: row
    property var session: null
    // The main window (its session helper and the direction pictures of active calls).
    property var window: null

    readonly property var call: session && session.call ? session.call : null
    readonly property int callState: call && call.state !== undefined ? Number(call.state) : CallRules.NotInACall
    readonly property bool held: CallRules.isOnHoldState(callState)
    readonly property bool connected: callState === CallRules.InACall || held
    readonly property string number: call && call.phoneNumber ? String(call.phoneNumber) : ""
    readonly property string displayName: {
        if (!session)
            return ""
        var name = window && window.commsSessionUiHelper ? window.commsSessionUiHelper.getCommDisplayName(session) : ""
        if (!name && session.contact && session.contact.name)
            name = String(session.contact.name)
        if (!name)
            name = number
        return KorvelSingleton.isTelephoneNumber(name) ? KorvelSingleton.formatTelephoneNumber(name) : name
    }
    // Whether the call came in or went out, as its first state says (ringing here or there);
    // a call first seen connected asks the main window, which knows the calls of the core.
    property string direction: ""
    onCallStateChanged: noteDirection()
    function noteDirection() {
        if (direction !== "")
            return
        if (CallRules.isIncomingState(callState))
            direction = "recieved-call"
        else if (CallRules.isOutgoingState(callState))
            direction = "placed-call"
        else if (connected && window && number !== "")
            direction = window.getActiveOnCallIconForPhoneNumber(number)
    }
    readonly property string directionImage: direction !== "" ? KorvelSingleton.imagePath("History", direction) : ""

    // The timer runs from the moment the call is first seen connected.
    property double connectedSince: 0
    property double now: 0
    readonly property string elapsed: connectedSince > 0 ? formatDuration(Math.max(0, Math.floor((now - connectedSince) / 1000))) : ""
    onConnectedChanged: if (connected && connectedSince === 0) { connectedSince = Date.now(); now = connectedSince }
    Component.onCompleted: {
        noteDirection()
        if (connected) {
            connectedSince = Date.now()
            now = connectedSince
        }
    }

    function formatDuration(seconds) {
        var h = Math.floor(seconds / 3600)
        var m = Math.floor(seconds / 60) % 60
        var s = ("0" + seconds % 60).slice(-2)
        return h > 0 ? h + ":" + ("0" + m).slice(-2) + ":" + s : m + ":" + s
    }

    Timer {
        interval: 1000
        repeat: true
        running: row.connectedSince > 0 && row.visible
        onTriggered: row.now = Date.now()
    }

    height: 64
    color: "#e8f5e9"

    Rectangle {
        id: avatar
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 40; height: 40; radius: 20
        color: "#cfd8dc"
        readonly property string initials: KorvelSingleton.isTelephoneNumber(row.number) && row.displayName
                                           === KorvelSingleton.formatTelephoneNumber(row.number)
                                           ? "" : KorvelSingleton.initials(row.displayName)
        Text {
            anchors.centerIn: parent
            textFormat: Text.PlainText
            text: avatar.initials
        }
        Image {
            anchors.centerIn: parent
            width: 24; height: 24
            visible: avatar.initials === ""
            source: KorvelSingleton.defaultAvatar
        }
    }
    Text {
        objectName: "activeCallName"
        anchors { left: avatar.right; leftMargin: 12; right: stateText.left; rightMargin: 8; top: parent.top; topMargin: 12 }
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: row.displayName
    }
    Text {
        objectName: "activeCallTimer"
        anchors { left: avatar.right; leftMargin: 12; bottom: parent.bottom; bottomMargin: 12 }
        textFormat: Text.PlainText
        color: "#6b6b6b"
        text: row.elapsed
    }
    Image {
        objectName: "activeCallDirection"
        anchors { right: stateText.left; rightMargin: 6; verticalCenter: stateText.verticalCenter }
        width: 16; height: 16
        visible: source != ""
        source: row.directionImage
    }
    Text {
        id: stateText
        objectName: "activeCallState"
        anchors { right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        textFormat: Text.PlainText
        text: row.held ? "On hold" : row.callState === CallRules.InACall ? "Talking" : ""
    }

    // A right click selects the call and opens the window's popup of the active communication.
    MouseArea {
        objectName: "activeCallArea"
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: {
            var selection = typeof activeSelectionHandler !== "undefined" ? activeSelectionHandler : null
            var menus = typeof menuHandler !== "undefined" ? menuHandler : null
            if (!row.session || !menus)
                return
            if (selection)
                selection.selectSession(row.session)
            Qt.callLater(function() { menus.showActiveCommsPopupMenu(false) })
        }
    }
}
