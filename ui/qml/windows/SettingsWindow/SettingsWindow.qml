import QtQuick 2.15
import Quillon 2.0
import "../../modules/Quillon/Controls/Settings/"

// A settings window of its own with the generic settings view: a title line (where the platform
// shows none) and the view filling the rest.
FocusScope {
    id: settingsWindow
    property var settingsModel: typeof rootWindow !== "undefined" && rootWindow ? rootWindow.settingsModel : null
    property bool showTitle: Qt.platform.os !== "windows"

    function nonClientAreaClicked() { container.closeSelector() }

    Text {
        id: title
        width: parent.width
        height: settingsWindow.showTitle ? 22 : 0
        visible: settingsWindow.showTitle
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: "%1 - %2".arg(Qt.application.name).arg(qsTr("Preferences"))
        textFormat: Text.PlainText
    }
    SettingsContainer {
        id: container
        anchors.fill: parent
        anchors.topMargin: title.height
        model: settingsWindow.settingsModel
        focus: true
    }
}
