import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import "../../../../windows/KorvelControls/"

// The test-call row: a button that opens the recording test dialog over the main window.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    // Where the dialog goes; by default the window's root item.
    property Item dialogParent: null
    property var dialog: null
    property url recordIcon: KorvelSingleton.imagePath("Settings", "icon-record-green")

    implicitWidth: 300
    implicitHeight: 40
    enabled: !!settingsItem && settingsItem.enabled

    function openDialog() {
        var host = dialogParent ? dialogParent : (control.Window.window ? control.Window.window.contentItem : control)
        var component = Qt.createComponent("KorvelSettingsMediaAudioTest.qml")
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return null
        }
        dialog = component.createObject(host, {"mainWindow": control.mainWindow, "recordIcon": control.recordIcon,
                                                 "width": 280, "height": 180})
        return dialog
    }

    Rectangle {
        id: button
        objectName: "testCallButton"
        anchors.right: parent.right
        anchors.rightMargin: 13
        anchors.verticalCenter: parent.verticalCenter
        width: 110
        height: 23
        radius: 11
        color: KorvelSingleton.colorKorvelBlack
        Text {
            anchors.centerIn: parent
            text: control.settingsItem ? control.settingsItem.description : ""
            textFormat: Text.PlainText
            font.bold: true
            color: KorvelSingleton.colorKorvelWhite
        }
        MouseArea {
            anchors.fill: parent
            onClicked: control.openDialog()
        }
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: KorvelSingleton.colorKorvelLightGray
    }
}
