import QtQuick 2.15
import QtQuick.Controls 2.15
import "HistoryRules.js" as Rules
import "../SectionC/ComposerRules.js" as NumberRules
import "../../KorvelControls/"

// One row of the history list: avatar, name, status line and time; a context menu of the row's
// kind; a check box in editing mode; the voicemail player under an opened voicemail.
Item {
    id: row
    property var historyContainer: null
    property bool collapsed: false
    readonly property var entry: model.timeline_entry !== undefined ? model.timeline_entry : null
    readonly property var contact: model.contact !== undefined ? model.contact : null
    readonly property int kind: entry ? entry.type : -1
    readonly property bool editing: historyContainer && historyContainer.isEditing
    readonly property bool ticked: historyContainer && historyContainer.selectedItems.indexOf(index) >= 0
    readonly property bool deleting: entry && entry.deleteStatus === 1 && (kind === Rules.Chat || kind === Rules.VoiceMail)
    readonly property bool expanded: kind === Rules.VoiceMail && ListView.isCurrentItem && !editing
    readonly property string firstNumber: entry && entry.phoneNumbers.length > 0 ? entry.phoneNumbers[0] : ""
    readonly property bool onCall: historyContainer && historyContainer.window && firstNumber !== ""
                                   ? historyContainer.window.isActiveOnCallForPhoneNumber(firstNumber) : false
    readonly property bool marked: kind === Rules.Chat && historyContainer && historyContainer.window
                                   && historyContainer.window.markHistorySelectionIndex !== -1
                                   && historyContainer.window.markHistorySelectionIndex === index

    // Every name but a group chat's is shown in the one telephone-number format (a number
    // becomes "212.555.0144", an extension or a name stays as it is).
    readonly property string name: {
        if (!entry)
            return ""
        var shown = Rules.rowName({
            type: kind, subType: entry.subType,
            contactName: contact && contact.name !== undefined ? contact.name : "",
            userName: entry.userName, threadTitle: entry.threadTitle, adHocRoom: model.isAdHocRoom === true,
            participants: "", calledName: "", redirectedToHuntGroup: false,
            meetingType: kind === Rules.Meetings ? entry.meetingType : -1,
            meetingName: kind === Rules.Meetings ? entry.meetingName : "" })
        return kind === Rules.Chat && entry.subType === Rules.GroupChat ? shown
                                                                         : KorvelSingleton.formatTelephoneNumber(shown)
    }
    readonly property string statusText: !entry ? ""
        : kind === Rules.Chat ? (onCall ? "Talking" : Rules.oneLine(entry.latestMessage))
        : kind === Rules.VoiceMail ? voicemailKind() + (entry.duration > 0 ? " | " + Math.floor(entry.duration / 60) + ":" + ("0" + entry.duration % 60).slice(-2) : "")
        : kind === Rules.BLF ? KorvelSingleton.formatTelephoneNumber(firstNumber)
        : kind === Rules.Call ? callType() : ""

    // The direction picture of the row: the active call's while a call with its number is on,
    // else the one the QML helper names for the entry.
    readonly property string statusImage: {
        var window = historyContainer ? historyContainer.window : null
        var name = ""
        if (onCall && window)
            name = window.getActiveOnCallIconForPhoneNumber(firstNumber)
        else if (window && window.qmlHelper && entry)
            name = window.qmlHelper.getTimelineStatusImageSourceKorvel(entry)
        return name ? KorvelSingleton.imagePath("History", name) : ""
    }

    // The kind of a call ("Received", "Missed", ...) by the QML helper.
    function callType() {
        var window = historyContainer ? historyContainer.window : null
        var helper = window ? window.qmlHelper : null
        return helper && entry ? helper.getTimelineTypeKorvel(entry) : ""
    }

    // The number kind of a voicemail's caller ("Mobile", "Work", ...), which its duration follows.
    function voicemailKind() {
        var window = historyContainer ? historyContainer.window : null
        var helper = window ? window.qmlHelper : null
        return helper && entry ? helper.getSecondaryTextForVVMLog(entry) : ""
    }

    height: collapsed ? 0 : (expanded ? 64 + player.height : 64)
    Behavior on height { NumberAnimation { duration: 50; easing.type: Easing.Linear } }
    clip: true

    // The context menu of the row, from the window's popup menus: a busy-lamp contact's menu, or
    // the menu of the selected history entries (none for meeting rows).
    function openMenu() {
        var menus = historyContainer ? historyContainer.popupMenus : null
        if (!menus || !entry)
            return
        if (kind === Rules.BLF) {
            var blfContact = contact
            Qt.callLater(function() { menus.showBlfContactMenu(blfContact) })
        } else if (kind !== Rules.Meetings) {
            var selection = historyContainer.selection
            var newComms = selection ? selection.selectionHasAnyMissedEntries() : entry.hasNewComms
            Qt.callLater(function() { menus.showPopupMenu(true, newComms) })
        }
    }

    function keyPressed(event) {
        if (!entry)
            return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            if (kind === Rules.VoiceMail) {
                if (entry.subType === 2)
                    entry.openFaxMessage()
                else
                    entry.playMedia()
            } else if (kind === Rules.Call) {
                entry.resetMissedCalls()
            }
            event.accepted = true
        } else if ((event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace) && kind === Rules.VoiceMail) {
            historyContainer.window.handleVoicemailDeleteKeyAction(event.key)
            event.accepted = true
        } else if (event.key === Qt.Key_Space && expanded && entry.subType === 1) {
            if (entry.mediaState === 10)
                entry.pauseMedia()
            else
                entry.playMedia()
            event.accepted = true
        }
    }

    Rectangle {
        id: background
        width: parent.width
        height: 64
        color: row.editing ? "white"
             : (row.ListView.isCurrentItem || row.marked) ? "#dce8f7"
             : hover.containsMouse ? "#f0f0f0" : "white"

        Rectangle {
            objectName: "tickBox"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 18; height: 18
            opacity: row.editing ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 100 } }
            border.color: "#888888"
            color: row.ticked ? "#c62828" : "white"
            Text { anchors.centerIn: parent; text: row.ticked ? "\u2713" : ""; color: "white" }
            MouseArea {
                anchors.fill: parent
                enabled: row.editing
                onClicked: row.historyContainer.toggleTick(index, row.entry)
            }
        }

        Item {
            id: content
            x: row.editing ? 34 : 0
            Behavior on x { NumberAnimation { duration: 100 } }
            width: parent.width - x
            height: parent.height

            Rectangle {
                id: avatar
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 40; height: 40; radius: 20
                // A group chat: two small avatars for two members, else the member count.
                readonly property int members: row.kind === Rules.Chat && row.entry && row.entry.phoneNumbers
                                               ? row.entry.phoneNumbers.length : 0
                // A meeting room: its service's logo.
                readonly property string meetingLogo: row.kind !== Rules.Meetings || !row.entry ? ""
                    : row.entry.meetingType === 0 ? KorvelSingleton.imagePath("Settings", "orvane-confero-logo")
                    : row.entry.meetingType === 2 ? KorvelSingleton.imagePath("Settings", "zoom-logo")
                    : KorvelSingleton.imagePath("Settings", "icon-bubble-add-conferencing")
                color: members === 2 || meetingLogo !== "" ? "transparent" : "#cfd8dc"
                Text {
                    id: avatarInitials
                    objectName: "avatarText"
                    anchors.centerIn: parent
                    visible: avatar.members !== 2
                    textFormat: Text.PlainText
                    text: avatar.members > 2 ? String(avatar.members)
                          : row.name === "Voicemail" || avatar.meetingLogo !== "" ? "" : KorvelSingleton.initials(row.name)
                }
                Image {
                    objectName: "avatarImage"
                    anchors.centerIn: parent
                    width: avatar.meetingLogo !== "" ? 32 : 24; height: width
                    visible: avatarInitials.text === "" && avatar.members !== 2
                    source: avatar.meetingLogo !== "" ? avatar.meetingLogo
                          : row.name === "Voicemail" ? KorvelSingleton.imagePath("Other", "avatar-voicemail")
                                                     : KorvelSingleton.defaultAvatar
                }
                Repeater {
                    model: avatar.members === 2 ? 2 : 0
                    Rectangle {
                        objectName: "memberAvatar"
                        x: index === 0 ? 0 : 16
                        y: index === 0 ? 0 : 16
                        width: 24; height: 24; radius: 12
                        color: "#cfd8dc"
                        border.color: "white"
                        border.width: 1
                        Image { anchors.centerIn: parent; width: 16; height: 16; source: KorvelSingleton.defaultAvatar }
                    }
                }
                Rectangle {
                    objectName: "unreadBadge"
                    visible: row.kind === Rules.Chat && badgeCount.text !== "0"
                    anchors { right: parent.right; top: parent.top }
                    width: 16; height: 16; radius: 8
                    color: "#c62828"
                    Text {
                        id: badgeCount
                        anchors.centerIn: parent
                        color: "white"
                        font.pixelSize: 10
                        // Read again whenever the entry's unread state changes (a conversation
                        // opened and read, a new message in it).
                        text: row.historyContainer && row.historyContainer.timeline && row.entry && row.entry.hasNewComms
                              ? row.historyContainer.timeline.getUnreadMsgCount(row.entry) : 0
                    }
                }
            }
            Text {
                id: nameText
                objectName: "rowName"
                readonly property real room: timeText.x - x - (row.statusImage !== "" ? 26 : 8)
                                             - (numberKind.visible ? numberKind.implicitWidth + 6 : 0)
                anchors { left: avatar.right; leftMargin: 12; top: parent.top; topMargin: 12 }
                width: Math.max(0, Math.min(implicitWidth, room))
                elide: Text.ElideRight
                textFormat: Text.PlainText
                text: row.name
            }
            // Which of the contact's numbers a conversation is for.
            Text {
                id: numberKind
                objectName: "rowNumberKind"
                anchors { left: nameText.right; leftMargin: 6; baseline: nameText.baseline }
                visible: text !== ""
                color: KorvelSingleton.colorKorvelGray
                font.pixelSize: nameText.font.pixelSize - 1
                textFormat: Text.PlainText
                text: row.kind === Rules.Chat && row.entry && row.entry.phoneNumbers.length === 1
                      ? NumberRules.conversationNumberKind(row.contact, row.firstNumber,
                                                                         function(n) { return KorvelSingleton.normalNumberWithoutCountryCode(n) }) : ""
            }
            Text {
                objectName: "rowStatus"
                anchors { left: nameText.left; right: timeText.left; rightMargin: row.statusImage !== "" ? 26 : 8
                          top: nameText.bottom; topMargin: 4 }
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
                font.bold: (row.kind === Rules.Chat || row.kind === Rules.VoiceMail) && row.entry && row.entry.hasNewComms
                text: row.statusText
            }
            Image {
                objectName: "rowStatusIcon"
                anchors { right: timeText.left; rightMargin: 4; verticalCenter: timeText.verticalCenter }
                width: 16; height: 16
                visible: source != "" && row.kind !== Rules.BLF
                source: row.statusImage
            }
            Text {
                id: timeText
                objectName: "rowTime"
                visible: row.kind !== Rules.BLF
                anchors { right: parent.right; rightMargin: 12; top: parent.top; topMargin: 12 }
                textFormat: Text.PlainText
                text: row.entry && row.entry.timestamp ? Qt.formatTime(row.entry.timestamp, "h:mm AP") : ""
            }
        }

        // Made only while the row's entry is being deleted.
        Loader {
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            width: 24; height: 24
            active: row.deleting
            sourceComponent: Component {
                BusyIndicator { running: true }
            }
        }

        MouseArea {
            id: hover
            objectName: "historyRowArea"
            anchors.fill: parent
            hoverEnabled: true
            // The list keeps its rows still while the pointer is on one of them.
            onContainsMouseChanged: if (row.historyContainer) row.historyContainer.rowHovered(containsMouse)
            Component.onDestruction: if (containsMouse && row.historyContainer) row.historyContainer.rowHovered(false)
            enabled: !row.editing && !row.deleting
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onClicked: {
                // The keys (Up, Down, Return) go to the list of the row clicked.
                row.historyContainer.takeFocus()
                var window = row.historyContainer.window
                if (window)
                    window.markHistorySelectionIndex = -1
                // A right click selects a conference call too: its menu is the selection's.
                if (row.historyContainer.selection
                    && (mouse.button === Qt.RightButton || !(row.entry && row.entry.isConference)))
                    row.historyContainer.selection.select(index, mouse.modifiers)
                if (mouse.button === Qt.RightButton) {
                    row.openMenu()
                    return
                }
                if (row.kind !== Rules.Call)
                    row.historyContainer.openEntry(row.entry, row.contact)
            }
            // A call row's default action calls the party back.
            onDoubleClicked: {
                if (mouse.button === Qt.LeftButton && row.kind === Rules.Call && row.entry && !row.entry.isConference)
                    row.historyContainer.callBack(row.entry, row.contact)
            }
        }
    }

    // The voicemail player: made when the row first opens, then kept.
    Loader {
        id: player
        anchors.top: background.bottom
        width: parent.width
        active: false
        sourceComponent: Component {
            VoiceMailMediaPlayer {
                visible: row.expanded
                entry: row.expanded ? row.entry : null
                onDeleteRequested: if (row.historyContainer.window) row.historyContainer.window.deleteVoiceMails()
            }
        }
    }
    onExpandedChanged: if (expanded) player.active = true
    Component.onCompleted: if (expanded) player.active = true
}
