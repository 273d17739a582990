import QtQuick 2.15
import QtQuick.Window 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"

// The user's registered devices, each with a button that removes it after a confirmation, and an
// entry that removes them all. Device names come from the server: they are shown as plain text
// and escaped where they go into the confirmation's rich text.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    readonly property var devices: mainWindow ? mainWindow.registeredDevicesList : []
    readonly property bool fetching: !!mainWindow && mainWindow.isFetchingRegisteredDevices
    readonly property alias list: list
    property var confirmation: null

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 400
    implicitHeight: Math.min(list.contentHeight, 240) + 12

    function escaped(text) {
        return String(text).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
                           .replace(/"/g, "&quot;").replace(/'/g, "&#39;")
    }
    function removalText(index) {
        var entry = devices[index]
        if (entry.deactivateAll)
            return qsTr("Are you sure you want to remove <b>All</b> the devices?")
        var name = String(entry.DevName)
        if (name.indexOf("this device") >= 0)
            return qsTr("Are you sure you want to remove <b> this device </b>?")
        return qsTr("Are you sure you want to remove <b>") + escaped(name) + qsTr("</b> from your devices?")
    }
    function askRemoval(index) {
        var owner = control.Window.window ? control.Window.window.contentItem : control
        var all = !!devices[index].deactivateAll
        confirmation = KorvelSingleton.showConfirmation(
                    index, control, owner, all ? qsTr("Remove Devices") : qsTr("Remove Device"), removalText(index),
                    qsTr("Confirm"), qsTr("Cancel"), KorvelSingleton.imagePath("Other", "alert-icon"), 22, 22)
        return confirmation
    }
    function confirmCallback(tag) {
        control.mainWindow.deactivateDevices(tag)
    }

    ListView {
        id: list
        objectName: "deviceList"
        anchors.fill: parent
        anchors.bottomMargin: 12
        clip: true
        model: control.devices
        ScrollBar.vertical: ScrollBar { }
        delegate: Item {
            width: list.width
            height: 28
            enabled: !control.fetching
            readonly property bool allDevices: !!modelData.deactivateAll
            Text {
                objectName: "deviceName"
                visible: !parent.allDevices
                anchors.left: parent.left
                anchors.right: deleteButton.left
                anchors.verticalCenter: parent.verticalCenter
                text: String(modelData.DevName)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
            }
            Image {
                id: deleteButton
                objectName: "deleteDevice"
                visible: !parent.allDevices
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 13
                height: 17
                source: KorvelSingleton.imagePath("Settings", "delete")
                MouseArea { anchors.fill: parent; onClicked: control.askRemoval(index) }
            }
            KorvelHyperlinkLabel {
                objectName: "removeAllDevices"
                visible: parent.allDevices
                anchors.verticalCenter: parent.verticalCenter
                text: String(modelData.DevName)
                textFormat: Text.PlainText
                onButtonClicked: control.askRemoval(index)
            }
        }
    }
    BusyIndicator {
        objectName: "deviceListBusy"
        anchors.centerIn: parent
        running: control.fetching
        visible: running
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: KorvelSingleton.colorKorvelLightGray
    }
}
