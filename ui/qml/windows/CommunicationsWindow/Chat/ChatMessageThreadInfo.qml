import QtQuick 2.15

// The sender line above a run of file transfers: the sender (or "You") and the time.
Text {
    property string sender: ""
    property bool own: false
    property string timeText: ""
    textFormat: Text.StyledText
    font.pixelSize: 11
    text: (own ? "<font color=\"#0067b8\">" + qsTr("You") + "</font>"
               : String(sender).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;"))
          + "&nbsp;&nbsp;&nbsp;" + timeText
}
