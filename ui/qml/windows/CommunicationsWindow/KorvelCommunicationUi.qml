import QtQuick 2.15
import QtQuick.Controls 2.15
import "SessionRules.js" as Rules
import "../KorvelControls/"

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
    // The information pane shows a contact's card beside the session's panel (not on the page
    // that is the card itself).
    readonly property bool cardInInfoPane: uiData !== null && uiData.infoPaneView === 1
                                           && !Rules.showsCard(commsSessionState)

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
            anchors.right: ui.cardInInfoPane ? infoCardLoader.left : participantsPane.left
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
            visible: ui.session !== null && ui.session.isGroup === true && !ui.cardInInfoPane
            uiData: ui.uiData
        }
        // The information pane with a contact's card (a participant's profile, or one being
        // added to the contacts), beside the panel, in the participants' place.
        Loader {
            id: infoCardLoader
            objectName: "infoPaneCardLoader"
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.right: parent.right
            width: active ? Math.min(320, Math.max(240, parent.width / 2)) : 0
            active: ui.cardInInfoPane
            source: "ContactCard/KorvelContactCard.qml"
        }
    }

    // Adding a participant by name, in the editions where the session searches contacts: opened
    // from the session's menu (Conference With, New), closed by a choice, by Escape or by Close.
    Rectangle {
        id: addPanel
        objectName: "addParticipantPanel"
        readonly property var results: ui.uiData && ui.uiData.contactModel ? ui.uiData.contactModel : null
        visible: ui.uiData !== null && ui.uiData.addParticipantsVisible === true && results !== null
        z: 2
        anchors.top: parent.top
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.max(0, Math.min(parent.width - 16, 280))
        height: Math.max(0, Math.min(parent.height - 16, column.implicitHeight + 16))
        color: "white"
        border.color: "#c8c8c8"
        radius: 4

        onVisibleChanged: {
            if (!visible)
                return
            addField.clear()
            addField.forceActiveFocus()
        }
        function close() {
            addField.clear()
            ui.uiData.searchTextChanged("")
            ui.uiData.closeContactList()
        }
        function choose(contact) {
            if (!contact)
                return
            ui.uiData.addParticipant(contact)
            close()
        }

        Column {
            id: column
            x: 8
            y: 8
            width: parent.width - 16
            spacing: 4
            Row {
                width: parent.width
                spacing: 4
                TextField {
                    id: addField
                    objectName: "addParticipantSearchField"
                    TextFieldContext {}
                    width: parent.width - closeButton.width - parent.spacing
                    placeholderText: qsTr("Type a name or number")
                    onTextEdited: ui.uiData.searchTextChanged(text)
                    Keys.onEscapePressed: addPanel.close()
                }
                Button {
                    id: closeButton
                    objectName: "addParticipantCloseButton"
                    text: "\u2715"
                    flat: true
                    width: 32
                    onClicked: addPanel.close()
                }
            }
            ListView {
                id: addResults
                objectName: "addParticipantResults"
                width: parent.width
                height: Math.min(contentHeight, 240)
                clip: true
                visible: addField.text.length > 0
                model: addPanel.results
                delegate: ItemDelegate {
                    objectName: "addParticipantResult" + index
                    width: ListView.view ? ListView.view.width : 0
                    text: model.display !== undefined ? model.display : ""
                    enabled: model.contact !== undefined && model.contact !== null
                    onClicked: addPanel.choose(model.contact)
                }
            }
        }
    }
}
