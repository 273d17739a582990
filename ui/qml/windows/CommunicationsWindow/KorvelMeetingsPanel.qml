import QtQuick 2.15
import QtQuick.Controls 2.15
import "SessionRules.js" as Rules
import "../KorvelControls/"

// One meeting account from the history: shown with its URL, or edited and saved.
Item {
    id: panel
    objectName: "meetingsPanel"
    readonly property var uiData: typeof commsSessionUiData !== "undefined" ? commsSessionUiData : null
    readonly property var entry: uiData && uiData.session ? uiData.session.timeline : null
    readonly property int type: entry ? entry.meetingType : 1
    property bool editMode: !entry || !entry.meetingUrl
    property alias providerName: nameField.text
    property alias greeting: greetingField.text
    property alias url: urlField.text
    property string lastAlert: ""

    readonly property string shownName: type === 0 ? qsTr("Orvane Confero") : type === 2 ? qsTr("Zoom")
                                      : type === 3 ? (editMode ? "Other meeting room"
                                                     : (entry && entry.meetingName ? entry.meetingName : qsTr("Add other")))
                                      : ""
    readonly property bool canAct: url !== "" && (type !== 3 || providerName !== "")

    function restore() {
        providerName = entry ? entry.meetingName || "" : ""
        greeting = entry ? entry.meetingGreeting || "" : ""
        url = entry ? entry.meetingUrl || "" : ""
    }
    Component.onCompleted: restore()
    // The panel of another room (the session shows the room chosen last): its details, edited
    // when it has no URL yet.
    onEntryChanged: {
        restore()
        editMode = !entry || !entry.meetingUrl
    }

    function alert(text) {
        lastAlert = text
        KorvelSingleton.showBackendConfirmation("alert", null, panel, "Alert!", text, "", "OK", "", 22, 22)
    }

    function act() {
        if (!editMode) {
            rootWindow.krwOpenURL(entry.meetingUrl)
            return
        }
        var error = Rules.meetingSaveError(type, providerName, greeting, url, shownName)
        if (error !== "") {
            alert(error)
            return
        }
        var added = type === 3 && !entry.meetingUrl
        entry.saveConferencingDetail(providerName, greeting, url)
        editMode = false
        if (typeof rootWindow !== "undefined" && rootWindow)
            rootWindow.savedCustomConferencingDetail(added ? entry.customMeetingIndex : -1)
    }

    function confirmCallback(tag) {
        providerName = ""
        greeting = ""
        url = ""
        entry.deleteConferencingDetail()
        editMode = true
        if (type === 3)
            rootWindow.removeAllCommunications()
        rootWindow.removedCustomConferencingDetail(type === 3 ? entry.customMeetingIndex : -1)
    }
    function cancelCallback(tag) {}

    Rectangle {
        id: header
        width: parent.width
        height: 32
        color: "#000000"
        Text { anchors.centerIn: parent; color: "white"
               text: panel.editMode ? qsTr("Add the meeting account") : qsTr("Start a meeting") }
    }
    Row {
        anchors.top: header.bottom
        anchors.right: parent.right
        anchors.margins: 4
        spacing: 4
        ToolButton { objectName: "cancelEdit"; visible: panel.editMode
                     icon.source: KorvelSingleton.imagePath("Other", "card-close"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly; Accessible.name: ToolTip.text
                     ToolTip.text: qsTr("Cancel editing"); ToolTip.visible: hovered
                     onClicked: { panel.restore(); if (panel.url !== "") panel.editMode = false } }
        ToolButton { objectName: "deleteDetails"; visible: !panel.editMode && panel.url !== ""
                     icon.source: KorvelSingleton.imagePath("Other", "card-delete"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly; Accessible.name: ToolTip.text
                     ToolTip.text: qsTr("Delete meeting details"); ToolTip.visible: hovered
                     onClicked: KorvelSingleton.showBackendConfirmation("delete", panel, panel,
                                    "Delete " + panel.shownName + " details",
                                    "Are you sure you want to remove <b>" + panel.shownName + "</b> details?",
                                    "Confirm", "Cancel", "", 22, 22) }
        ToolButton { objectName: "editDetails"; visible: !panel.editMode
                     icon.source: KorvelSingleton.imagePath("Other", "card-edit"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly; Accessible.name: ToolTip.text
                     ToolTip.text: qsTr("Edit meeting details"); ToolTip.visible: hovered
                     onClicked: panel.editMode = true }
    }
    Column {
        anchors.top: header.bottom
        anchors.topMargin: 40
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width - 40, 360)
        spacing: 8
        Image { objectName: "meetingIcon"; width: 40; height: 40; anchors.horizontalCenter: parent.horizontalCenter
                visible: source != ""
                source: panel.type === 0 ? KorvelSingleton.imagePath("Settings", "orvane-confero-logo")
                      : panel.type === 2 ? KorvelSingleton.imagePath("Settings", "zoom-logo")
                      : panel.type === 3 ? KorvelSingleton.imagePath("Settings", "icon-bubble-add-conferencing") : "" }
        Text { objectName: "meetingName"; width: parent.width; horizontalAlignment: Text.AlignHCenter
               text: panel.shownName; elide: Text.ElideRight; font.bold: true }
        TextField { id: nameField; objectName: "providerField"; width: parent.width
                    visible: panel.editMode && panel.type === 3; placeholderText: qsTr("Provider name(i.e. Google Hangout)") }
        TextField { id: greetingField; objectName: "greetingField"; width: parent.width
                    visible: panel.editMode; placeholderText: qsTr("Your room name") }
        TextField {
            id: urlField
            objectName: "urlField"
            width: parent.width
            visible: panel.editMode
            placeholderText: qsTr("Your meeting room URL")
            onTextChanged: {
                var cleaned = text.replace(" ", "").trim()
                if (cleaned !== text) {
                    var shorter = cleaned.length < text.length
                    text = cleaned
                    if (shorter)
                        cursorPosition = text.length
                }
            }
        }
        Row {
            visible: !panel.editMode
            spacing: 6
            Text { width: 280; text: panel.entry ? panel.entry.meetingUrl || "" : ""; elide: Text.ElideRight }
            ToolButton { icon.source: KorvelSingleton.imagePath("Other", "card-copy"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly; Accessible.name: ToolTip.text
                         ToolTip.text: "copy meeting url"; ToolTip.visible: hovered
                         onClicked: { copyHelper.text = panel.entry.meetingUrl; copyHelper.selectAll(); copyHelper.copy() } }
        }
        Button {
            objectName: "actionButton"
            anchors.horizontalCenter: parent.horizontalCenter
            width: panel.editMode ? 111 : 125
            text: panel.editMode ? qsTr("Save") : qsTr("Start meeting")
            enabled: panel.canAct
            onClicked: panel.act()
        }
    }
    TextEdit { id: copyHelper; visible: false }
}
