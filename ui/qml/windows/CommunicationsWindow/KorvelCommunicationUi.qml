import QtQuick 2.15
import "SessionRules.js" as Rules

// The page of one session tab: the contact card while the session has no sub-state, else the
// chat, voicemail, busy-lamp or meetings panel that the session and its history entry call for.
FocusScope {
    id: ui
    readonly property var uiData: typeof commsSessionUiData !== "undefined" ? commsSessionUiData : null
    readonly property var session: uiData ? uiData.session : null
    readonly property var entry: session && session.timeline ? session.timeline : null
    readonly property int entryType: entry && entry.type !== undefined ? entry.type : -1

    objectName: "communication: " + (uiData ? uiData.title : "")
    property int commsSessionState: session ? session.state : Rules.SessionNone
    property bool chat: Rules.has(commsSessionState, Rules.SessionChat) && session !== null && session.chatActive === true
    property bool voicemail: entry !== null && entryType === Rules.EntryVoiceMail
                             && Rules.has(commsSessionState, Rules.SessionVoicemail)
    property bool isBLF: entryType === Rules.EntryBLF && Rules.has(commsSessionState, Rules.SessionBLF)
    property bool isMeetings: entryType === Rules.EntryMeetings && Rules.has(commsSessionState, Rules.SessionMeetings)
    readonly property bool useGroupMessaging: session !== null && session.chat !== null && session.chat !== undefined
                                              && session.chat.isBroadcast === true
    property var msgModel: uiData ? uiData.messageModel : null
    readonly property int missedChatCount: msgModel && msgModel.sourceModel && msgModel.sourceModel.unreadMessageCount !== undefined
                                           ? msgModel.sourceModel.unreadMessageCount : 0
    readonly property string shownView: Rules.chooseView(commsSessionState, chat, entryType)

    // A session with only a call (the calling window carries the call) shows the card of the
    // person called, read only, unless the card was opened in another mode.
    readonly property bool callOnly: Rules.has(commsSessionState, Rules.SessionCall) && Rules.showsCard(commsSessionState)
    onCallOnlyChanged: showCallersCard()
    Component.onCompleted: showCallersCard()
    function showCallersCard() {
        var card = uiData ? uiData.contactCardData : null
        if (callOnly && card && card.mode === 0)
            card.mode = 1
    }

    function setDefaultFocus() {
        // Only the chat panel takes typed text.
        if (ui.chat && panelLoader.item)
            panelLoader.item.input.takeFocus()
    }

    Rectangle { anchors.fill: parent; color: "white" }

    Loader {
        id: cardLoader
        objectName: "contactCardLoader"
        anchors.fill: parent
        asynchronous: true
        active: Rules.showsCard(ui.commsSessionState)
        visible: status === Loader.Ready
        source: "ContactCard/KorvelContactCard.qml"
    }

    Item {
        anchors.fill: parent
        visible: ui.chat || ui.voicemail || ui.isBLF || ui.isMeetings
        Loader {
            id: panelLoader
            objectName: "panelLoader"
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: participantsPane.left
            source: ui.chat ? "Chat/KorvelChatPanel.qml"
                  : ui.voicemail ? "KorvelVVMPanel.qml"
                  : ui.isBLF ? "KorvelBLFPanel.qml"
                  : ui.isMeetings ? "KorvelMeetingsPanel.qml" : ""
        }
        // The participants of a group session beside its panel.
        KorvelParticipantsList {
            id: participantsPane
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            width: visible ? 180 : 0
            visible: ui.session !== null && ui.session.isGroup === true
            uiData: ui.uiData
        }
    }
}
