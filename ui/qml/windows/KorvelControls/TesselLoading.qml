import QtQuick 2.15

// The carrier's loading view: a spinner and a line of text.
Item {
    id: loading
    property string loadingDesc: ""

    TesselSpinner {
        id: spinner
        anchors.centerIn: parent
        running: loading.visible
        size: 48
        color: "#0067b8"
    }
    Text {
        objectName: "loadingText"
        anchors.top: spinner.bottom
        anchors.topMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        text: loading.loadingDesc
        font.pixelSize: 16
        color: "#333333"
    }
}
