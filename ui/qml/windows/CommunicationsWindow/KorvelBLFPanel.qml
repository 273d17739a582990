import QtQuick 2.15
import QtQuick.Controls 2.15
import "SessionRules.js" as Rules
import "../KorvelControls/"

// A monitored user from the busy-lamp list: who, their calls, and speed dial, transfer and pull.
Item {
    id: panel
    objectName: "blfPanel"
    readonly property var uiData: typeof commsSessionUiData !== "undefined" ? commsSessionUiData : null
    readonly property var entry: uiData && uiData.session ? uiData.session.timeline : null
    readonly property var contact: uiData && uiData.contactCardData ? uiData.contactCardData.contact : null
    readonly property var dialogs: entry && entry.blfDialogs ? entry.blfDialogs : []
    readonly property string blfNumber: entry ? KorvelSingleton.normalNumber(entry.phone) : ""

    // Normalised calling numbers of the sessions in a call, and whether there is one.
    function activeCallNumbers() {
        var result = { inCall: false, numbers: [] }
        if (typeof rootWindow === "undefined" || !rootWindow || !rootWindow.activeCommsModel)
            return result
        var model = rootWindow.activeCommsModel
        var count = model.rowCount ? model.rowCount() : (model.count || 0)
        for (var i = 0; i < count; ++i) {
            var session = model.get ? model.get(i) : null
            if (!session)
                continue
            var state = session.call ? session.call.state : -1
            if (state === Rules.CallInACall || state === Rules.CallUpdatingVideo)
                result.inCall = true
            result.numbers.push(KorvelSingleton.normalNumber(rootWindow.commsSessionUiHelper.getCommCallingNumber(session)))
        }
        return result
    }
    // Evaluated again whenever the active sessions change.
    property int activeRevision: 0
    readonly property var activeModel: typeof rootWindow !== "undefined" && rootWindow ? rootWindow.activeCommsModel : null
    Connections {
        target: panel.activeModel
        ignoreUnknownSignals: true
        function onRowsInserted() { panel.activeRevision++ }
        function onRowsRemoved() { panel.activeRevision++ }
        function onDataChanged() { panel.activeRevision++ }
        function onModelReset() { panel.activeRevision++ }
        function onCountChanged() { panel.activeRevision++ }
    }
    property var active: { panel.activeRevision; return activeCallNumbers() }
    readonly property var buttons: Rules.blfButtons(dialogs.length, active.inCall, active.numbers, blfNumber,
                                                    entry ? entry.blfState : 0,
                                                    entry ? entry.blfExtensionNumber : "", blfNumber)

    function speedDial() { if (buttons.speedDial) rootWindow.krwCallEnteredNumber(blfNumber) }
    function transfer() { if (buttons.transfer) mainwindow.initiateBLFCallTransfer(blfNumber) }
    function pull() { if (buttons.pull) rootWindow.krwCallEnteredNumber(buttons.pullNumber) }

    Rectangle {
        id: header
        width: parent.width
        height: 189
        color: "#f2f2f2"
        Column {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 10
            Text { objectName: "blfName"; font.bold: true; font.pixelSize: 20; textFormat: Text.PlainText
                   text: panel.contact && !panel.contact.isTemporary ? panel.contact.krBlfName || ""
                                                                      : (panel.entry ? panel.entry.blfUserName || "" : "") }
            Text { font.pixelSize: 10; text: panel.entry ? KorvelSingleton.formatTelephoneNumber(panel.entry.phone) : "" }
        }
    }
    Column {
        anchors.top: header.bottom
        anchors.topMargin: 10
        x: 10
        Repeater {
            model: panel.dialogs
            delegate: Text {
                textFormat: Text.PlainText
                text: (modelData.blfState === Rules.BlfIncomingCall ? qsTr("Incoming call from ") : qsTr("On a call with "))
                      + (modelData.displayName && modelData.displayName !== modelData.callee
                         ? "\"" + modelData.displayName + "\" : " : "")
                      + KorvelSingleton.formatTelephoneNumber(modelData.callee)
            }
        }
    }
    Row {
        anchors.bottom: footer.top
        anchors.bottomMargin: 100
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 45
        Button { objectName: "speedDialButton"; text: "Speed dial"; enabled: panel.buttons.speedDial
                 opacity: enabled ? 1 : 0.35; onClicked: panel.speedDial() }
        Button { objectName: "transferButton"; text: "Call transfer"; enabled: panel.buttons.transfer
                 opacity: enabled ? 1 : 0.35; onClicked: panel.transfer() }
        Button { objectName: "pullButton"; text: "Call pull"; enabled: panel.buttons.pull
                 opacity: enabled ? 1 : 0.35; onClicked: panel.pull() }
    }
    Rectangle { id: footer; anchors.bottom: parent.bottom; width: parent.width; height: 40; color: "#f2f2f2" }
}
