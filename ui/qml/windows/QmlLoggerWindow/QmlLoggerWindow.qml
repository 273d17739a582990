import QtQuick 2.15
import QtQuick.Controls 2.15
import Quillon 2.0

// The QML engine's warnings, each followed by an empty line, as they arrive.
Rectangle {
    id: root
    width: 600
    height: 800
    color: newQeltStyle ? newQeltStyle.getColor("ContentBackground") : "#ffffff"

    ScrollView {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: alwaysShow.top
        anchors.margins: 12

        TextArea {
            id: warnings
            objectName: "warningsText"
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
        }
    }

    Connections {
        target: Logger
        function onQmlWarningMessageAdded(message) {
            warnings.insert(warnings.length, message + "\n\n")
        }
    }

    CheckBox {
        id: alwaysShow
        objectName: "alwaysShowOnStartup"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 12
        text: qsTr("Always show on startup") + languageChangeProperty
        checked: rootWindow.alwaysShowOnStartup
        onClicked: rootWindow.alwaysShowOnStartup = checked
    }

    Connections {
        target: rootWindow
        function onAlwaysShowOnStartupChanged(show) {
            alwaysShow.checked = show
        }
    }
}
