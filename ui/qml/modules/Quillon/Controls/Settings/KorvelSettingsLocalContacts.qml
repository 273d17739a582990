import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3
import QtQuick.Window 2.15
import "../../../../windows/KorvelControls/"

// Importing contacts from a CSV file: "Choose" opens a file dialog, the chosen file goes to the
// main window's import, a panel shows the import running, and a failed import shows the main
// window's message. Conflicts with stored contacts are shown by the main window's own conflict
// popup, which opens on the same signal of the main window.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    property Item dialogParent: null
    property url noticeIcon: "qrc:/korvel/images/Other/alert-icon.png"
    property var progressPanel: null
    property var notice: null
    // The last message of the import.
    property string csvMessage: ""
    property url pendingFile

    implicitWidth: 300
    implicitHeight: column.implicitHeight + 20
    enabled: !!settingsItem && settingsItem.enabled

    function isSyncing(state) {
        return state === 1 || state === 2 || state === 3 || state === 5
    }
    function host() {
        return dialogParent ? dialogParent : (control.Window.window ? control.Window.window.contentItem : control)
    }
    function showNotice(title, text) {
        var component = Qt.createComponent("../../../../windows/KorvelControls/TesselDialog.qml")
        if (component.status !== Component.Ready)
            return null
        notice = component.createObject(host(), {"title": title, "text": text, "cancelButtonText": qsTr("OK"),
                                                  "iconSource": noticeIcon.toString(),
                                                  "iconWidth": 22, "iconHeight": 22})
        return notice
    }
    function closeProgress() {
        if (progressPanel)
            progressPanel.destroy()
        progressPanel = null
    }
    // Choose: refused while a cloud account synchronises, else the file dialog.
    function choose() {
        if (mainWindow && isSyncing(mainWindow.googleSyncStatus)) {
            showNotice(qsTr("Google sync in progress"),
                       qsTr("Google sync is already in progress. Please try once it is done."))
            return
        }
        if (mainWindow && isSyncing(mainWindow.outlookSyncStatus)) {
            showNotice(qsTr("Outlook sync in progress"),
                       qsTr("Outlook sync is already in progress. Please try once it is done."))
            return
        }
        fileDialogLoader.active = true
        fileDialogLoader.item.open()
    }
    // A file was accepted: the panel first, the import 100 ms later.
    function fileChosen(fileUrl) {
        pendingFile = fileUrl
        closeProgress()
        progressPanel = progressComponent.createObject(host(), {})
        importTimer.start()
    }

    Timer {
        id: importTimer
        interval: 100
        onTriggered: {
            // An import that does not start (no local file, a file that cannot be read) sends no
            // state: the panel closes and says so, instead of waiting for ever.
            if (control.mainWindow && control.mainWindow.importCSVContacts(control.pendingFile))
                return
            control.closeProgress()
            control.showNotice(qsTr("CSV import error"), qsTr("The file could not be read."))
        }
    }
    Connections {
        target: control.mainWindow
        ignoreUnknownSignals: true
        function onCsvSyncStatusChanged(errMsg) {
            control.csvMessage = errMsg
            var state = control.mainWindow.csvSyncStatus
            if (state === 6) {
                control.closeProgress()
            } else if (state === 7 || state === 8) {
                control.closeProgress()
                control.showNotice(qsTr("CSV import error"), control.csvMessage)
            }
        }
    }
    Component.onDestruction: closeProgress()

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 10
        anchors.rightMargin: 13
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Item {
            width: parent.width
            height: Math.max(chooseText.implicitHeight, chooseButton.implicitHeight)
            Text {
                id: chooseText
                anchors.left: parent.left
                anchors.right: chooseButton.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Select the contact file in CSV format from your device")
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }
            Button {
                id: chooseButton
                objectName: "chooseButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Choose")
                onClicked: control.choose()
            }
        }
        Text {
            width: parent.width
            text: qsTr("Maximum 500 number of contacts are supported per file upload.")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: KorvelSingleton.colorKorvelGray
        }
    }

    // Made when first needed.
    Loader {
        id: fileDialogLoader
        active: false
        sourceComponent: Component {
            FileDialog {
                selectExisting: true
                selectMultiple: false
                nameFilters: ["*.csv"]
                onAccepted: control.fileChosen(fileUrl)
            }
        }
    }

    Component {
        id: progressComponent
        Rectangle {
            objectName: "csvProgressPanel"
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
                    anchors.fill: parent
                    anchors.bottomMargin: 40
                    loadingDesc: qsTr("Syncing...")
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
