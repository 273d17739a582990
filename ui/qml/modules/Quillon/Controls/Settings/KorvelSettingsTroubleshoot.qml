import QtQuick 2.15
import QtQuick.Window 2.15
import "../../../../windows/KorvelControls/"

// Troubleshooting logging: started for a number of minutes after the carrier's disclaimer,
// stopped at once while it runs.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    property var logHandler: typeof krwTroubleshootLogHandler !== "undefined" ? krwTroubleshootLogHandler : null
    // The carrier's legal terms, given by the deployment; no link opens without one.
    property string termsUrl: ""
    readonly property int defaultMinutes: 10
    readonly property bool running: !!logHandler && logHandler.troubleshootLogStatus === 1
    readonly property alias button: button
    property var disclaimer: null

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 400
    implicitHeight: column.implicitHeight + 12

    function buttonClicked() {
        if (control.running) {
            control.mainWindow.stopTroubleshooting()
            return
        }
        var owner = control.Window.window ? control.Window.window.contentItem : control
        disclaimer = KorvelSingleton.showTroubleshootDisclaimer(
                    0, control, owner, qsTr("Start Troubleshooting"),
                    qsTr("Are you sure you want to start the troubleshooting ?"),
                    qsTr("Are you sure you want to start the troubleshooting ?"), qsTr("Start"), qsTr("Cancel"),
                    KorvelSingleton.imagePath("Other", "alert-icon"), 22, 22, true, control.defaultMinutes)
    }
    // The disclaimer's answer: the duration as typed; empty means the default.
    function troubleshootConfirmCallback(tag, durationText) {
        var text = String(durationText === undefined || durationText === null ? "" : durationText).trim()
        var minutes = text === "" ? control.defaultMinutes : Number(text)
        if (!/^[0-9]*$/.test(text) || !(minutes >= 1 && minutes <= 60)) {
            console.warn("Troubleshooting: not a duration of 1 to 60 minutes")
            return
        }
        if (!control.running)
            control.mainWindow.startTroubleshooting(minutes)
    }
    function showTermsAndConditions() {
        if (control.termsUrl !== "")
            control.mainWindow.krwOpenURL(control.termsUrl)
    }

    Column {
        id: column
        width: parent.width
        spacing: 6
        Item {
            width: parent.width
            height: 28
            Text {
                objectName: "troubleshootHeader"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: control.running ? qsTr("Stop Logging") : qsTr("Start Logging")
                textFormat: Text.PlainText
                font.pixelSize: 12
            }
            KorvelButton {
                id: button
                objectName: "troubleshootButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                buttonText: control.running ? qsTr("Stop Logging") : qsTr("Start Logging")
                onClicked: control.buttonClicked()
            }
        }
        Text {
            width: parent.width
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: KorvelSingleton.colorKorvelGray
            text: qsTr("Troubleshooting description")
        }
        Rectangle { width: parent.width; height: 1; color: KorvelSingleton.colorKorvelLightGray }
    }
}
