import QtQuick 2.15

Rectangle {
    width: 480
    height: 240
    color: "#f4f5f7"

    Text {
        anchors.centerIn: parent
        horizontalAlignment: Text.AlignHCenter
        text: "Tessel\nThe sign-in window is not built yet."
        font.pixelSize: 18
        color: "#202124"
    }
}
