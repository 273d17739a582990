import QtQuick 2.15

// The history lists of the main window (calls, chats, voicemails, busy lamps, meetings). This
// placeholder keeps the members the main window uses until the lists land.
Item {
    id: container
    objectName: "historyContainer"

    // The view the container shows: "callHistoryView", "chatHistoryView", "voicemailHistoryView",
    // "blfView" or "conferenceView".
    property string historyView: ""
    // The list's editing (multi-delete) mode.
    property bool editing: false

    signal sectionHeadersCollapsed()

    function collapseSectionHeaders() {
        sectionHeadersCollapsed()
    }
    function startEditing() {
        editing = true
    }
    function cancelEditing() {
        editing = false
    }
    function setFocus(reason) {
        container.forceActiveFocus(reason)
    }

    Text {
        anchors.centerIn: parent
        text: container.historyView
        color: "#9e9e9e"
        font.pixelSize: 12
    }
}
