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

    // The name of the current view is its state.
    Item {
        id: activeView
        objectName: "activeView"
        anchors.fill: parent
        state: "contactsView"
        states: [
            State { name: "contactsView" },
            State { name: "callHistoryView" },
            State { name: "chatHistoryView" },
            State { name: "dialpadView" },
            State { name: "hubView" },
            State { name: "settingsView" },
            State { name: "oldSettingsView" }
        ]
    }

    TextLabel {
        anchors.centerIn: parent
        text: Qt.application.name
        font.pixelSize: 16
    }
}
