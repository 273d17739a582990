import QtQuick 2.15
import QtQuick.Controls 2.15
import "../KorvelControls/"

// A voicemail opened from the history: who and when, the transcript, the player and the actions.
Item {
    id: panel
    objectName: "voicemailPanel"
    readonly property var uiData: typeof commsSessionUiData !== "undefined" ? commsSessionUiData : null
    readonly property var session: uiData ? uiData.session : null
    readonly property var entry: session ? session.timeline : null
    readonly property var entryContact: entry && entry.contact ? entry.contact : null
    // The entry's media state while it plays (TimelineEntryVoiceMail.MediaPlaying).
    readonly property bool playing: entry !== null && entry.mediaState === 10
    // Asked at each click: the network may have come or gone since the panel opened.
    function online() { return session !== null && session.networkAvailable() }
    property var previousEntry: null

    onEntryChanged: {
        if (previousEntry && previousEntry !== entry)
            previousEntry.stopMedia()
        previousEntry = entry
    }

    function callBack() { if (online()) rootWindow.krwInitiateCall(entryContact, entry.phoneNumbers) }
    function message() { if (online()) rootWindow.krwInitiateChatWithNumbers(entryContact, entry.phoneNumbers) }
    function togglePlay() {
        if (!online() || !entry)
            return
        if (playing)
            entry.pauseMedia()
        else
            entry.playMedia()
    }
    // The entry is marked for deletion only once the user said "Yes".
    function askDelete() {
        if (!online() || !entry)
            return
        KorvelSingleton.showBackendConfirmation("deleteVoicemail", panel, panel, "",
            qsTr("You are about to delete this voicemail message.\n\nDo you want to continue?"),
            qsTr("Yes"), qsTr("No"), "", 22, 22)
    }
    function confirmCallback(tag) {
        if (typeof timelineModel !== "undefined" && timelineModel) {
            timelineModel.setTimelineEntryToBeDeleted(entry.messageId)
            timelineModel.deleteSeletedVoicemailEntry()
        }
        if (typeof rootWindow !== "undefined" && rootWindow)
            rootWindow.removeAllCommunications()
    }
    function cancelCallback(tag) {}

    Rectangle {
        id: header
        width: parent.width
        height: 64
        color: KorvelSingleton.colorKorvelBlue
        // The caller: initials on a white circle, the default person picture for a number alone.
        Rectangle {
            id: avatar
            objectName: "voicemailAvatar"
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40; radius: 20
            color: KorvelSingleton.colorKorvelWhite
            readonly property string initials: KorvelSingleton.initials(nameText.text)
            Text {
                anchors.centerIn: parent
                textFormat: Text.PlainText
                color: KorvelSingleton.colorKorvelBlue
                font.bold: true
                text: avatar.initials
            }
            Image {
                anchors.centerIn: parent
                width: 24; height: 24
                visible: avatar.initials === ""
                source: KorvelSingleton.defaultAvatar
            }
        }
        Column {
            x: 60
            anchors.verticalCenter: parent.verticalCenter
            Text { id: nameText; objectName: "voicemailName"; color: "white"; font.bold: true; font.pixelSize: 12
                   visible: text !== ""
                   text: panel.entryContact ? (String(panel.entryContact.firstName || "") + " "
                                               + String(panel.entryContact.lastName || "")).trim() : "" }
            Text { color: "white"; text: panel.entry ? KorvelSingleton.formatTelephoneNumber(panel.entry.phone) : "" }
        }
        Text { anchors.right: parent.right; anchors.rightMargin: 10; y: 8; color: "white"
               text: panel.entry && panel.entry.date ? Qt.formatDate(panel.entry.date, "MMMM dd, yyyy") : "" }
        Text { anchors.right: parent.right; anchors.rightMargin: 10; anchors.bottom: parent.bottom
               anchors.bottomMargin: 8; color: "white"; text: panel.entry ? panel.entry.formattedDuration || "" : "" }
    }
    ScrollView {
        id: transcript
        objectName: "transcript"
        anchors.top: header.bottom
        anchors.margins: 10
        width: parent.width - 20
        x: 10
        height: visible ? 75 : 0
        visible: panel.entry !== null && !!panel.entry.transcriptionText
        Text { objectName: "transcriptText"
               width: transcript.width; wrapMode: Text.WrapAtWordBoundaryOrAnywhere; font.italic: true
               textFormat: Text.PlainText
               text: panel.entry && panel.entry.transcriptionText ? "\"" + panel.entry.transcriptionText + "\"" : "" }
    }
    Row {
        anchors.top: transcript.bottom
        anchors.topMargin: 10
        x: 10
        spacing: 10
        Button { objectName: "playButton"; onClicked: panel.togglePlay()
                 Accessible.name: panel.playing ? qsTr("Pause") : qsTr("Play")
                 icon.source: panel.playing ? KorvelSingleton.imagePath("Voicemail", "icon-bubble-pause")
                                            : KorvelSingleton.imagePath("Voicemail", "icon-bubble-play")
                 icon.width: 24; icon.height: 24; icon.color: "transparent"; display: AbstractButton.IconOnly }
        ProgressBar { anchors.verticalCenter: parent.verticalCenter; width: 200
                      to: panel.entry && panel.entry.mediaDuration > 0 ? panel.entry.mediaDuration : 1
                      value: panel.entry && panel.entry.mediaPosition !== undefined ? panel.entry.mediaPosition : 0 }
    }
    Row {
        anchors.bottom: footer.top
        anchors.bottomMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        // 60 apart where the panel is wide enough; closer in a narrow one, so that all three show.
        spacing: Math.max(8, Math.min(60, (panel.width - 20 - callBackButton.width - messageButton.width
                                           - deleteButton.width) / 2))
        Button { id: callBackButton; objectName: "callBackButton"; text: "Call back"; onClicked: panel.callBack() }
        Button { id: messageButton; objectName: "messageButton"; text: "Message"; onClicked: panel.message() }
        Button { id: deleteButton; objectName: "deleteButton"; text: "Delete"; onClicked: panel.askDelete() }
    }
    Rectangle { id: footer; anchors.bottom: parent.bottom; width: parent.width; height: 40; color: "#f2f2f2" }
}
