import QtQuick 2.15
import Quillon.Controls 2.0

// The signed-in user's window; its lists and views come with their own code.
Item {
    id: root
    objectName: "mainWindowRoot"
    width: 360
    height: 600

    // The dial-pad entry is emptied by its own view.
    function clearSearchField() {}

    TextLabel {
        anchors.centerIn: parent
        text: Qt.application.name
        font.pixelSize: 16
    }
}
