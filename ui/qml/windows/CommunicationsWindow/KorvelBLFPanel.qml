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

    // The monitored user's picture (the contact card's avatar file), else a round initial.
    readonly property string avatarPath: uiData && uiData.contactCardData && uiData.contactCardData.avatarPath
                                         ? String(uiData.contactCardData.avatarPath) : ""
    readonly property bool hasPicture: avatarPath !== "" && avatarPath !== "REMOVED"
    readonly property string shownName: contact && !contact.isTemporary ? String(contact.krBlfName || "")
                                        : (entry ? String(entry.blfUserName || "") : "")
    readonly property string position: contact && contact.namePosition ? String(contact.namePosition) : ""

    // The stored contact of a callee, when it is no temporary one and has a name.
    function calleeContact(callee) {
        if (typeof rootWindow === "undefined" || !rootWindow || typeof rootWindow.getContactForNumber !== "function")
            return null
        var found = rootWindow.getContactForNumber(KorvelSingleton.normalNumberWithoutCountryCode(callee))
        return found && !found.isTemporary && found.displayName ? found : null
    }
    function showCalleeCard(found) {
        if (found && typeof rootWindow !== "undefined" && rootWindow)
            rootWindow.krwShowContactCard(found, found.isTemporary === true)
    }

    Rectangle {
        id: header
        width: parent.width
        height: 189
        color: "#f2f2f2"
        Image {
            objectName: "blfPicture"
            anchors.fill: parent
            visible: panel.hasPicture
            fillMode: Image.PreserveAspectCrop
            source: panel.hasPicture ? (panel.avatarPath.charAt(0) === "/" ? "file://" : "file:///") + panel.avatarPath : ""
            Rectangle {
                anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
                height: 107
                gradient: Gradient { GradientStop { position: 0; color: "transparent" }
                                     GradientStop { position: 1; color: "#99000000" } }
            }
        }
        Rectangle {
            objectName: "blfAvatar"
            visible: !panel.hasPicture
            x: 10; y: 10; width: 80; height: 80; radius: 40; color: "#d9d9d9"
            Text { anchors.centerIn: parent; font.pixelSize: 34; font.bold: true
                   text: KorvelSingleton.initials(panel.shownName) }
        }
        Column {
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            anchors.margins: 10
            Text { objectName: "blfName"; font.bold: true; font.pixelSize: 20; textFormat: Text.PlainText
                   visible: text !== ""; color: panel.hasPicture ? "white" : "black"
                   text: panel.shownName }
            Text { objectName: "blfPosition"; font.pixelSize: 10; textFormat: Text.PlainText
                   visible: text !== ""; color: panel.hasPicture ? "white" : "black"; text: panel.position }
            Text { objectName: "blfPhone"; font.pixelSize: panel.shownName !== "" ? 10 : 20
                   color: panel.hasPicture ? "white" : "black"
                   text: panel.entry ? KorvelSingleton.formatTelephoneNumber(panel.entry.phone) : "" }
        }
    }
    Column {
        anchors.top: header.bottom
        anchors.topMargin: 10
        x: 10
        Repeater {
            model: panel.dialogs
            delegate: Row {
                id: dialogRow
                objectName: "blfDialog"
                spacing: 4
                readonly property var found: panel.calleeContact(modelData.callee)
                readonly property bool incoming: modelData.blfState === Rules.BlfIncomingCall
                opacity: 0
                Component.onCompleted: opacity = 1
                Behavior on opacity { NumberAnimation { duration: 200 } }
                Image {
                    width: 16; height: 16
                    source: KorvelSingleton.imagePath("BLF", "icon-blf-blf-busy")
                    SequentialAnimation on opacity {
                        running: dialogRow.incoming
                        loops: Animation.Infinite
                        NumberAnimation { to: 0.25; duration: 500 }
                        NumberAnimation { to: 1; duration: 500 }
                    }
                }
                Text {
                    objectName: "blfDialogText"
                    textFormat: Text.PlainText
                    text: (dialogRow.incoming ? qsTr("Incoming call from ") : qsTr("On a call with "))
                          + (dialogRow.found ? ""
                             : (modelData.displayName && modelData.displayName !== modelData.callee
                                ? "\"" + modelData.displayName + "\" : " : "")
                               + KorvelSingleton.formatTelephoneNumber(modelData.callee))
                }
                Text {
                    objectName: "blfCalleeLink"
                    visible: dialogRow.found !== null
                    textFormat: Text.PlainText
                    font.underline: true
                    color: "#0067b8"
                    text: dialogRow.found ? String(dialogRow.found.displayName) : ""
                    MouseArea { anchors.fill: parent; cursorShape: Qt.PointingHandCursor
                                onClicked: panel.showCalleeCard(dialogRow.found) }
                }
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
