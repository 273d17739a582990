import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import "../../../../windows/KorvelControls/"

// One cloud account of the contact settings (Google or Office 365): its logo and name, the time
// of the last synchronisation or what the synchronisation does now, and the buttons that link,
// synchronise and remove the account. The other account's synchronisation blocks all three.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    property Item dialogParent: null
    property url noticeIcon: "qrc:/korvel/images/Other/alert-icon.png"

    // What differs between the two accounts.
    property string accountName: ""          // "Google", "Office 365"
    property string accountKey: ""           // "google", "office 365" (tooltips and questions)
    property url logo
    property bool synced: false
    property int syncStatus: 0
    property var lastSyncTime
    property bool otherSyncing: false
    property string otherBusyTitle: ""
    property string otherBusyText: ""
    signal importRequested()
    signal removeRequested()

    // Synchronisation states (the core's numbers): 1, 2, 3 and 5 are running.
    readonly property bool syncing: isSyncing(syncStatus)
    property var progressPanel: null
    property var notice: null

    function isSyncing(state) {
        return state === 1 || state === 2 || state === 3 || state === 5
    }
    function statusText(state) {
        switch (state) {
        case 1: return qsTr("Authenticating ...")
        case 2: return qsTr("Refreshing Token...")
        case 3: return qsTr("Deleting account...")
        case 5: return qsTr("Syncing...")
        default:
            return qsTr("last synced on ") + (typeof QmlHelper !== "undefined" && lastSyncTime
                                              ? QmlHelper.formatHistoryEntryTime(lastSyncTime) : "")
        }
    }
    function host() {
        return dialogParent ? dialogParent : (control.Window.window ? control.Window.window.contentItem : control)
    }
    function showNotice(title, text) {
        var component = Qt.createComponent("../../../../windows/KorvelControls/TesselDialog.qml")
        if (component.status !== Component.Ready)
            return null
        notice = component.createObject(host(), {"title": title, "text": text, "cancelButtonText": qsTr("OK"),
                                                  "iconSource": noticeIcon.toString()})
        return notice
    }
    function showProgress(text) {
        closeProgress()
        progressPanel = progressComponent.createObject(host(), {"text": text})
    }
    function closeProgress() {
        if (progressPanel)
            progressPanel.destroy()
        progressPanel = null
    }
    // Add, sync and remove wait while the other account synchronises.
    function otherBusy() {
        if (!otherSyncing)
            return false
        showNotice(otherBusyTitle, otherBusyText)
        return true
    }
    function addOrSync() {
        if (!otherBusy())
            importRequested()
    }
    function askRemove() {
        if (otherBusy())
            return
        var component = Qt.createComponent("../../../../windows/KorvelControls/TesselDialog.qml")
        if (component.status !== Component.Ready)
            return
        component.createObject(host(), {"caller": control, "tag": "remove",
                                        "title": qsTr("Remove %1 account").arg(accountKey),
                                        "text": qsTr("Are you sure you want to remove %1 account?").arg(accountKey),
                                        "confirmButtonText": qsTr("Confirm"), "cancelButtonText": qsTr("Cancel"),
                                        "callbackOnCancel": false})
    }
    function confirmCallback(tag) {
        if (tag !== "remove")
            return
        deleting = true
        showProgress(qsTr("Deleting %1 account...").arg(accountKey))
        removeTimer.start()
    }

    // While the account is removed, its own panel stays until the state is back at 0.
    property bool deleting: false

    onSyncStatusChanged: {
        // A modal panel shows what runs; it closes when nothing runs.
        if (deleting) {
            if (syncStatus === 0) {
                deleting = false
                closeProgress()
            }
        } else if (isSyncing(syncStatus) && syncStatus !== 3) {
            showProgress(statusText(syncStatus))
        } else if (!isSyncing(syncStatus)) {
            closeProgress()
        }
    }
    Component.onDestruction: closeProgress()

    Timer {
        id: removeTimer
        interval: 100
        onTriggered: control.removeRequested()
    }

    implicitWidth: 300
    implicitHeight: Math.max(48, status.implicitHeight + 24)
    enabled: !!settingsItem && settingsItem.enabled

    Image {
        id: logoImage
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        source: control.logo
    }
    Text {
        id: name
        anchors.left: logoImage.right
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: control.accountName
        textFormat: Text.PlainText
        font.bold: true
    }
    Text {
        id: status
        objectName: "syncStatusText"
        anchors.left: name.right
        anchors.leftMargin: 10
        anchors.right: buttons.left
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: control.synced || control.syncing ? control.statusText(control.syncStatus) : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: KorvelSingleton.colorKorvelGray
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 13
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        ToolButton {
            objectName: "addButton"
            visible: !control.synced && !control.syncing
            text: "+"
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Add %1 account").arg(control.accountKey)
            onClicked: control.addOrSync()
        }
        ToolButton {
            objectName: "deleteButton"
            visible: control.synced
            enabled: !control.syncing
            icon.source: KorvelSingleton.imagePath("Settings", "remove"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
            Accessible.name: ToolTip.text
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Remove %1 account").arg(control.accountKey)
            onClicked: control.askRemove()
        }
        ToolButton {
            objectName: "syncButton"
            visible: control.synced && !control.syncing
            icon.source: KorvelSingleton.imagePath("Settings", "sync"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
            Accessible.name: ToolTip.text
            ToolTip.visible: hovered
            ToolTip.text: qsTr("Sync %1 account").arg(control.accountKey)
            onClicked: control.addOrSync()
        }
        TesselSpinner {
            objectName: "syncSpinner"
            visible: control.synced && control.syncing
            running: visible
            size: 20
        }
    }

    Component {
        id: progressComponent
        Rectangle {
            property alias text: progressLoading.loadingDesc
            objectName: "syncProgressPanel"
            anchors.fill: parent
            color: "#80000000"
            z: 900
            MouseArea { anchors.fill: parent; acceptedButtons: Qt.AllButtons; onWheel: wheel.accepted = true }
            Rectangle {
                anchors.centerIn: parent
                width: 240
                height: 165
                radius: 6
                color: "white"
                TesselLoading {
                    id: progressLoading
                    anchors.fill: parent
                    anchors.bottomMargin: 40
                }
            }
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
