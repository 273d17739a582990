import QtQuick 2.15
import "../../KorvelControls/"

// The set-up of the soft phone and profile after the first activation. Hosted in the main window
// or, before it exists, in the sign-in window, where it works against the login handler.
Item {
    id: setup
    objectName: "setupDeviceAndProfile"

    property bool isHostedInMainWindow: true
    property int sideMargin: 0
    property bool processing: false
    property var addresses: []

    function disableLogingbar() {
        processing = false
    }
    function showAddressPicker(list) {
        addresses = list
    }

    Column {
        anchors.fill: parent
        anchors.leftMargin: setup.sideMargin
        anchors.rightMargin: setup.sideMargin
        anchors.topMargin: 60
        spacing: 16

        KorvelLabel {
            width: parent.width
            font.pixelSize: 18
            font.bold: true
            text: qsTr("Set up your device and profile") + rootWindow.languageChangeProperty
        }
        Repeater {
            model: setup.addresses
            KorvelLabel {
                width: parent.width
                text: [modelData.houseNumber, modelData.road, modelData.city, modelData.state, modelData.zip]
                      .filter(function (part) { return part !== undefined && part !== "" }).join(" ")
            }
        }
        TesselSpinner {
            visible: setup.processing
            color: "black"
            size: 24
        }
    }
}
