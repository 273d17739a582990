import QtQuick 2.15

// A file transfer of the core: file name, progress and its status line.
ChatDelegateBase {
    id: ft
    property var transfer: null
    property bool outgoing: false
    signal transferAccepted(var transfer)

    width: ListView.view ? ListView.view.width : 300
    height: 60
    Column {
        x: ft.outgoing ? parent.width - width - 20 : 10
        width: Math.min(365, ft.width - 30)
        ChatMessageThreadInfo { visible: ft.rowIsFirst; sender: ft.rowSender; own: ft.outgoing }
        Text { text: ft.transfer ? ft.transfer.filename : ""; elide: Text.ElideMiddle; width: parent.width }
        Text { text: ft.transfer ? "" : qsTr("Transfer failed"); color: "#6b6b6b"; font.pixelSize: 11 }
    }
}
