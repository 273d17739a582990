import QtQuick 2.15
import Quillon.Controls 2.0

// The signed-in user's window; its lists and views come with their own code. The back end calls
// the functions below by name.
Item {
    id: root
    objectName: "mainWindowRoot"
    width: 360
    height: 600

    property int voiceMailMessagesCount: 0

    function clearSearchField() {}
    function setSearchFieldFocused() {}
    function moveFocusToHistoryContainerItem() {}
    function activateHubView() { activeView.state = "hubView" }
    function windowResized() {}
    function conversationFinishedLoading() {}
    function chatMessageReceived(message, senderAddress, senderContact, receiverAddresses) {}
    function showSettingsAndScrollE911Section() { activeView.state = "oldSettingsView" }
    function showBackendConfirmation(tag, title, text, confirmButtonText, cancelButtonText, iconSourcePath,
                                     iconWidth, iconHeight) {}

    // The name of the current view is its state; it starts empty and shows the messages once the
    // page is complete.
    Item {
        id: activeView
        objectName: "activeView"
        anchors.fill: parent
        property int buttonIndex: 0
        state: ""
        // Each list opens with its type filter cleared.
        onStateChanged: {
            console.info("State changed: " + state)
            switch (state) {
            case "chatHistoryView":
                if (mainWindow.messageTypeFilter !== 0)
                    mainWindow.setMessageTypeFilter(0)
                break
            case "callHistoryView":
                if (mainWindow.callLogFilter !== 0)
                    mainWindow.setCallLogFilter(0)
                break
            case "voicemailHistoryView":
                if (mainWindow.voicemailTypeFilter !== 0)
                    mainWindow.setVoicemailTypeFilter(0)
                break
            case "blfView":
                if (mainWindow.blfContactTypeFilter !== 0)
                    mainWindow.setBlfContactTypeFilter(0)
                break
            case "contactsView":
                mainWindow.setContactTypeFilter(0)
                break
            }
        }
        states: [
            State { name: "contactsView" },
            State { name: "directoryView" },
            State { name: "roomsView" },
            State { name: "callHistoryView" },
            State { name: "chatHistoryView" },
            State { name: "voicemailHistoryView" },
            State { name: "blfView" },
            State { name: "conferenceView" },
            State { name: "dialpadView" },
            State { name: "hubView" },
            State { name: "settingsView" },
            State { name: "oldSettingsView" },
            State { name: "conferoHome" }
        ]
    }

    Timer {
        interval: 0
        running: true
        onTriggered: activeView.state = "chatHistoryView"
    }

    TextLabel {
        anchors.centerIn: parent
        text: Qt.application.name
        font.pixelSize: 16
    }
}
