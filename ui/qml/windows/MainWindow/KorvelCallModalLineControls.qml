import QtQuick 2.15
import "CallModalRules.js" as Rules

// The selected line's call controls and the line's own keypad.
Column {
    id: controls
    objectName: namePrefix + "LineControls"
    property string namePrefix: "callModal"
    function nameOf(name) { return namePrefix === "callModal" ? name : namePrefix + "." + name }
    property var modal: null
    readonly property var session: modal ? modal.selectedSession : null
    readonly property var call: modal ? modal.selectedCall : null
    readonly property int lineState: modal ? modal.selectedState : 0
    readonly property int revision: modal ? modal.revision : 0
    readonly property var muteAction: revision >= 0 && modal ? modal.commsAction(session, 3) : null
    readonly property var holdAction: revision >= 0 && modal ? modal.commsAction(session, 4) : null
    readonly property bool premium: modal !== null && modal.backend !== null
                                    && modal.backend.isPremiumCode(Rules.numberOf(session)) === true
    readonly property bool videoOffered: {
        if (!session || revision < 0)
            return false
        var provider = session.actionsProvider
        if (provider && provider.videoCallEnabled === true)
            return true
        return modal.backend !== null && modal.backend.isPhoneNumberVideoCapable(Rules.numberOf(session)) === true
    }
    readonly property bool conferenceAllowed: revision >= 0 && modal !== null && modal.commsModel !== null
                                              && session !== null
                                              && modal.commsModel.shouldEnableConferenceForSession(session) === true
    readonly property var enabledControls: Rules.lineControls({
        "inCall": Rules.isInCallState(lineState), "heldByPeer": Rules.isHeldByPeerState(lineState),
        "conference": Rules.isConference(call), "premium": premium, "bridge": Rules.isBridge(call),
        "videoOffered": videoOffered, "muteEnabled": muteAction !== null && muteAction.enabled !== false,
        "holdEnabled": holdAction !== null && holdAction.enabled !== false,
        "communicationCount": modal ? modal.sessions.length : 0, "conferenceAllowed": conferenceAllowed })
    // The microphone state is the call's own.
    readonly property bool muted: call !== null && call.microphoneMuted === true
    readonly property bool held: Rules.isOnHoldState(lineState)
    readonly property bool videoCall: revision >= 0 && Rules.isVideoCall(call)
    property string tones: ""
    // In the full-screen centre panel these buttons leave full screen before they act.
    property bool leaveFullScreenFirst: false
    function act(action) {
        if (leaveFullScreenFirst && modal.isFullScreen)
            modal.fullScreenRequested(false)
        action()
    }

    spacing: 4
    topPadding: 6

    Flow {
        x: 6
        width: parent.width - 12
        spacing: 4
        KorvelCallModalButton {
            objectName: controls.nameOf("lineEndCall"); glyph: "windows/ActiveCommunications/end_call_normal.png"; text: "End"; tooltip: "End call"; faceColor: "#c62828"
            onClicked: controls.modal.endSelectedCall()
        }
        KorvelCallModalButton {
            objectName: controls.nameOf("lineMute"); glyph: controls.muted ? "windows/ActiveCommunications/muted_active.png" : "windows/ActiveCommunications/mute_normal.png"; text: controls.muted ? "Unmute" : "Mute"; tooltip: text
            enabled: controls.enabledControls.mute
            checked: controls.muted
            onClicked: controls.modal.triggerAction(controls.session, 3)
        }
        KorvelCallModalButton {
            objectName: controls.nameOf("lineHold"); glyph: "windows/ActiveCommunications/hold_normal.png"; text: controls.held ? "Resume" : "Hold"; tooltip: text
            enabled: controls.enabledControls.hold
            checked: controls.held
            onClicked: controls.modal.toggleHold()
        }
        KorvelCallModalButton {
            objectName: controls.nameOf("lineMessage"); glyph: "windows/Toolbar/chat_normal.png"; text: "Message"; tooltip: "Send a message"
            enabled: controls.enabledControls.message
            onClicked: controls.act(function() { controls.modal.messageSelected() })
        }
        KorvelCallModalButton {
            objectName: controls.nameOf("lineDialpad"); glyph: "windows/ActiveCommunications/dialpad_normal.png"; text: "Keypad"; tooltip: "Show dialer"
            enabled: controls.enabledControls.dialpad
            checked: !!controls.modal && controls.modal.lineKeypadShown === true
            onClicked: controls.act(function() { controls.modal.lineKeypadShown = !controls.modal.lineKeypadShown })
        }
        KorvelCallModalButton {
            // In a video call the button tells the camera's state: there is no camera to send a
            // picture from, so it reads "No camera" rather than offering an upgrade.
            objectName: controls.nameOf("lineVideo"); glyph: "windows/ActiveCommunications/video_normal.png"
            text: controls.videoCall ? qsTr("No camera") : "Video"
            tooltip: controls.videoCall ? qsTr("No camera is connected: the other side sees no picture of you") : "Upgrade to Video call"
            enabled: controls.enabledControls.video && !controls.videoCall
            checked: false
            onClicked: controls.modal.upgradeSelectedToVideo()
        }
        KorvelCallModalButton {
            objectName: controls.nameOf("lineTransfer"); glyph: "windows/ActiveCommunications/transfer_normal.png"; text: "Transfer"; tooltip: "Transfer the call"
            visible: controls.modal !== null && controls.modal.ownButton(6)
            enabled: controls.enabledControls.transfer
            onClicked: controls.act(function() { controls.modal.transferSelected() })
        }
        KorvelCallModalButton {
            objectName: controls.nameOf("lineMerge"); glyph: "windows/ActiveCommunications/add_call_normal.png"; text: "Merge"; tooltip: "Merge calls into a conference call"
            visible: controls.modal !== null && controls.modal.ownButton(8)
            enabled: controls.enabledControls.merge
            onClicked: controls.act(function() { controls.modal.mergeCalls() })
        }
        KorvelCallModalButton {
            objectName: controls.nameOf("linePark"); glyph: "windows/ActiveCommunications/park_normal.png"; text: "Park"; tooltip: "Park the call against an extension"
            visible: controls.modal !== null && controls.modal.ownButton(9)
            enabled: controls.enabledControls.park
            onClicked: controls.act(function() { controls.modal.openParkTypes() })
        }
        KorvelCallModalButton {
            // The call's transfer, conference or park when it has no button of its own, with the
            // rest of the call's actions.
            objectName: controls.nameOf("lineMore"); glyph: "windows/Toolbar/more_normal.png"; text: "More"; tooltip: "More actions for this call"
            visible: controls.modal !== null && !(controls.modal.ownButton(6) && controls.modal.ownButton(8)
                                                  && controls.modal.ownButton(9))
            enabled: controls.session !== null
            onClicked: controls.act(function() { controls.modal.showMoreMenu() })
        }
    }
    // The line's keypad: its tones go to the line's call; the keyboard's digits, "*" and "#" too.
    // The keyed tones' line keeps its size while empty (the column would leave out an empty line
    // and move the keys down under the pointer at the first tone).
    Text {
        id: keyedTones
        objectName: controls.nameOf("lineKeypadDigits")
        x: 10
        width: controls.width - 20
        visible: lineKeypad.visible
        height: digitsMetrics.height
        elide: Text.ElideLeft
        text: controls.tones
        FontMetrics { id: digitsMetrics; font: keyedTones.font }
    }
    KorvelCallModalKeypad {
        id: lineKeypad
        objectName: controls.nameOf("lineKeypad")
        anchors.horizontalCenter: parent.horizontalCenter
        visible: controls.modal !== null && controls.modal.lineKeypadShown
        suppressVoicemail: true
        focus: visible
        onVisibleChanged: { controls.tones = ""; if (visible) forceActiveFocus() }
        onKeyPressed: controls.sendTone(key)
        onLongPressed: if (key === "0") controls.sendTone("+")
        Keys.onPressed: {
            if (Rules.isToneKey(event.text)) {
                controls.sendTone(event.text)
                event.accepted = true
            }
        }
    }
    function sendTone(key) {
        tones = tones + key
        if (call)
            call.appendDTMFSequence(key)
    }
}
