import QtQuick 2.15
import "../KorvelControls/"
import "CallModalRules.js" as Rules

// The incoming or outgoing call (or the voicemail call about to be placed), with the answer
// chooser and the respond-with-message panel.
Rectangle {
    id: panel
    property var modal: null
    readonly property var session: modal ? (modal.incomingCall || modal.outgoingCall) : null
    readonly property bool incoming: modal !== null && modal.incomingCall !== null
    readonly property bool voicemail: modal !== null && !incoming && modal.outgoingCall === null
                                      && modal.voicemailInitiateMode
    readonly property var call: modal && modal.revision >= 0 && session ? session.call : null
    readonly property bool videoShown: incoming && call !== null
                                       && (Rules.isVideoCall(call) || Number(call.videoRequestState) === Rules.VideoRequestIncoming)
    readonly property bool responding: incoming && modal.isRespondWithMessageShown
    color: "#2b2b2b"
    // The height of what the panel shows, its margins included.
    readonly property real contentHeight: content.implicitHeight + 20

    Column {
        id: content
        anchors.fill: parent
        anchors.margins: 10
        spacing: 8
        // The respond-with-message panel needs the room: the heading and name give way to it.
        Text {
            objectName: "incomingHeading"
            visible: !panel.responding
            color: "white"
            font.pixelSize: 11
            text: panel.incoming ? "Incoming call on Line " + Rules.firstFreeLine(panel.modal.lines)
                                 : "Outgoing call on Line " + (panel.modal ? Rules.firstFreeLine(panel.modal.lines) : 1)
        }
        Text {
            objectName: "incomingName"
            visible: !panel.responding
            color: "white"
            font.pixelSize: 16
            font.bold: true
            text: panel.voicemail ? "Voicemail" : (panel.modal ? panel.modal.displayNameOf(panel.session) : "")
        }
        Text {
            color: "#bdbdbd"
            font.pixelSize: 10
            visible: panel.voicemail
            text: "Direct"
        }
        // Incoming call.
        Flow {
            width: parent.width
            spacing: 6
            visible: panel.incoming && panel.modal.answerChooser === "" && !panel.modal.isRespondWithMessageShown
            KorvelCallModalButton {
                objectName: "answerVoice"; faceColor: "#2e7d32"
                text: panel.videoShown ? "Voice" : "Answer"; tooltip: "Accept as a Voice Call"
                onClicked: panel.modal.answer(false)
            }
            KorvelCallModalButton {
                objectName: "answerVideo"; faceColor: "#2e7d32"; visible: panel.videoShown
                text: "Video"; tooltip: "Accept as Video Call"
                onClicked: panel.modal.answer(true)
            }
            KorvelCallModalButton {
                objectName: "respondWithMessage"; text: "Message"; tooltip: "Decline and send a message"
                onClicked: panel.modal.isRespondWithMessageShown = true
            }
            KorvelCallModalButton {
                objectName: "ignoreCall"; faceColor: "#c62828"; text: "Ignore"; tooltip: "Ignore call"
                onClicked: panel.modal.ignoreIncoming()
            }
        }
        // The answer chooser while another call goes on.
        Column {
            objectName: "answerChooser"
            width: parent.width
            spacing: 6
            visible: panel.incoming && panel.modal.answerChooser !== ""
            Text { color: "white"; text: "Answer incoming call and ..." }
            KorvelCallModalButton {
                objectName: "answerHoldCurrent"; width: parent.width; text: "Put current call on hold"
                onClicked: panel.modal.answerWithCurrentOnHold()
            }
            KorvelCallModalButton {
                objectName: "answerEndCurrent"; width: parent.width; text: "End my current call"
                onClicked: panel.modal.answerEndingCurrent()
            }
        }
        // Respond with a message.
        Column {
            objectName: "respondPanel"
            width: parent.width
            spacing: 4
            visible: panel.incoming && panel.modal.isRespondWithMessageShown
            Text { color: "white"; text: "Decline call and respond:" }
            Repeater {
                model: panel.modal && panel.modal.backend
                       ? [panel.modal.backend.firstQuickRespondMessage, panel.modal.backend.secondQuickRespondMessage,
                          panel.modal.backend.thirdQuickRespondMessage] : []
                delegate: KorvelCallModalButton {
                    objectName: "quickResponse" + index
                    width: parent.width
                    text: Rules.quickResponseLabel(modelData)
                    enabled: Rules.canSendQuickResponse(modelData)
                    onClicked: panel.modal.respondWithMessage(modelData)
                }
            }
            Rectangle {
                width: parent.width
                height: 26
                TextInput {
                    id: customResponse
                    objectName: "customQuickResponse"
                    anchors.fill: parent
                    anchors.margins: 4
                    clip: true
                    property bool cleaning: false
                    onTextChanged: {
                        if (cleaning)
                            return
                        var clean = Rules.cleanQuickResponse(text)
                        if (clean !== text) {
                            cleaning = true
                            text = clean
                            cursorPosition = text.length
                            cleaning = false
                        }
                    }
                }
            }
            KorvelCallModalButton {
                objectName: "sendCustomResponse"; text: "Send"
                enabled: Rules.canSendQuickResponse(customResponse.text)
                onClicked: panel.modal.respondWithMessage(customResponse.text)
            }
        }
        // Outgoing call.
        Row {
            spacing: 8
            visible: !panel.incoming && !panel.voicemail && panel.session !== null
            KorvelCallModalButton {
                objectName: "cancelOutgoing"; faceColor: "#c62828"; text: "Cancel"; tooltip: "Cancel Outgoing Call"
                onClicked: panel.modal.cancelOutgoing()
            }
            KorvelCallModalButton {
                objectName: "muteOutgoing"
                text: panel.session && panel.session.call && panel.session.call.microphoneMuted === true ? "Unmute" : "Mute"
                tooltip: text
                onClicked: panel.modal.triggerAction(panel.session, 3)
            }
        }
        // The voicemail call.
        Row {
            spacing: 8
            visible: panel.voicemail
            KorvelCallModalButton {
                objectName: "callVoicemail"; faceColor: "#2e7d32"; text: "Call"
                onClicked: panel.modal.callVoicemail()
            }
            KorvelCallModalButton {
                objectName: "cancelVoicemail"; text: "Cancel"
                onClicked: panel.modal.cancelVoicemail()
            }
        }
    }
}
