import QtQuick 2.15

// What every chat row knows of itself: sender, message id, time stamp and its place in the list.
Item {
    id: base
    property string rowSender: ""
    property string rowMessageId: ""
    property var rowTimestamp
    property bool rowIsFirst: false
    property bool rowIsLast: false
    property bool isGroupChat: false
    property bool showMessageAvatar: false
    // The message list attaches no text-selection helper, so these stay idle.
    property var textSelectionHelper: null
    function selectionStarted() {}
    function selectionEnded() {}
}
