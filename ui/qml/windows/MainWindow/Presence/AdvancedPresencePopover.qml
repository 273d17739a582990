import QtQuick 2.15
import QtQuick.Controls 2.15
import "PresenceRules.js" as Rules

// The advanced presence dialog: how long the chosen state lasts, where unanswered calls go
// meanwhile and how the user is alerted; "Update" publishes it through the presence helper.
Rectangle {
    id: popover
    objectName: "advancedPresencePopover"

    property var backend: null          // the main window (recentNumbersModel, showNordicPresenceDialog)
    property var presenceHelper: null
    property var ownPresence: null      // the own contact's presence data
    property var recentNumbersModel: backend ? backend.recentNumbersModel : null
    // Where "now" comes from; tests set a fixed time.
    property var now: function() { return new Date() }

    readonly property int state: presenceHelper ? presenceHelper.advancedPresenceState : 0
    property int durationChoice: Rules.Forever
    property var endTime: new Date(NaN)
    property bool addingTransferNumber: false
    property string pendingTransferText: ""

    signal closed()

    width: 252
    height: content.implicitHeight + 24
    radius: 6
    border.color: "#c8c8c8"
    color: "white"
    focus: true
    Keys.onEscapePressed: close()

    function close() {
        addingTransferNumber = false
        if (backend)
            backend.showNordicPresenceDialog = false
        closed()
    }
    // On opening and whenever the own presence changes while shown.
    function refresh() {
        var current = ownPresence ? ownPresence.internalPresence : 0
        if (ownPresence && state === current && !ownPresence.fetching)
            endTime = ownPresence.expirationTime
        if (ownPresence)
            ownPresence.fetchAdvancedPresence()
        chooseDuration(Rules.defaultDuration(state, current))
        if (recentNumbersModel && ownPresence)
            transferBox.currentIndex = recentNumbersModel.getIndexOfNumber(ownPresence.transferNumber)
        alertBox.currentIndex = ownPresence && ownPresence.alertMeFirst ? 2 : ownPresence && ownPresence.silentAlert ? 1 : 0
    }
    function chooseDuration(choice) {
        durationChoice = choice
        endTime = Rules.endTime(choice, now(), endTime)
        durationBox.currentIndex = choice
    }
    function update() {
        var until = durationChoice === Rules.Forever ? new Date(NaN) : endTime
        var number = recentNumbersModel ? recentNumbersModel.getNumberFromIndex(transferBox.currentIndex) : ""
        var rings = ringsBox.currentIndex >= 0 ? ringChoices[ringsBox.currentIndex] : 0
        if (presenceHelper)
            presenceHelper.publishAdvancedPresence(until, number, alertBox.currentIndex === 1,
                                                   alertBox.currentIndex === 2, rings || 0)
        close()
    }
    readonly property var ringChoices: ownPresence ? Rules.ringChoices(ownPresence.numberOfRingsForAlertingRangeMin,
                                                                         ownPresence.numberOfRingsForAlertingRangeMax)
                                                   : []
    readonly property bool alertingShown: (presenceHelper && presenceHelper.showPersonalAssistantSilentAlert)
                                          || (ownPresence && ownPresence.alertMeFirstEnabled)

    Component.onCompleted: refresh()
    Connections {
        target: popover.ownPresence
        ignoreUnknownSignals: true
        function onAdvancedChanged() { if (!popover.addingTransferNumber) popover.refresh() }
    }

    Column {
        id: content
        x: 12; y: 12
        width: parent.width - 24
        spacing: 8
        visible: !popover.addingTransferNumber

        Item {
            width: parent.width
            height: 28
            Text {
                objectName: "stateTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: popover.presenceHelper ? popover.presenceHelper.customStateToText(popover.state) : ""
                font.bold: true
                font.pixelSize: 14
            }
            Rectangle {
                objectName: "closeButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 22; height: 22; radius: 11
                color: "#eeeeee"
                Accessible.name: "Close"
                Text { anchors.centerIn: parent; text: "\u00d7" }
                MouseArea { anchors.fill: parent; onClicked: popover.close() }
            }
        }
        Text { text: "Availability Settings"; font.bold: true }
        Text { text: "Duration"; font.pixelSize: 11 }
        ComboBox {
            id: durationBox
            objectName: "durationBox"
            width: parent.width
            model: Rules.durations.map(function(d) { return d.text })
            onActivated: popover.chooseDuration(index)
        }
        Row {
            visible: popover.durationChoice === Rules.Custom
            spacing: 4
            Text { text: "Until"; anchors.verticalCenter: parent.verticalCenter }
            Button {
                objectName: "untilDate"
                text: isNaN(popover.endTime.getTime()) ? "" : Qt.formatDate(popover.endTime, Locale.ShortFormat)
                onClicked: calendar.visible = !calendar.visible
            }
            SpinBox {
                id: hourBox
                from: 1; to: 12
                value: isNaN(popover.endTime.getTime()) ? 12 : ((popover.endTime.getHours() + 11) % 12) + 1
                onValueModified: popover.setTime(value, minuteBox.value, ampmBox.currentIndex === 1)
            }
            SpinBox {
                id: minuteBox
                from: 0; to: 59
                value: isNaN(popover.endTime.getTime()) ? 0 : popover.endTime.getMinutes()
                onValueModified: popover.setTime(hourBox.value, value, ampmBox.currentIndex === 1)
            }
            ComboBox {
                id: ampmBox
                model: [Qt.locale().amText, Qt.locale().pmText]
                currentIndex: !isNaN(popover.endTime.getTime()) && popover.endTime.getHours() >= 12 ? 1 : 0
                onActivated: popover.setTime(hourBox.value, minuteBox.value, index === 1)
            }
        }
        // A plain month view of the chosen day's month: a click picks that day.
        Grid {
            id: calendar
            visible: false
            columns: 7
            Repeater {
                model: 31
                delegate: Text {
                    width: 32; height: 20
                    horizontalAlignment: Text.AlignHCenter
                    text: index + 1
                    MouseArea { anchors.fill: parent; onClicked: { popover.setDay(index + 1); calendar.visible = false } }
                }
            }
        }
        Text {
            objectName: "untilLine"
            width: parent.width
            wrapMode: Text.Wrap
            text: Rules.untilLine(popover.presenceHelper ? popover.presenceHelper.customStateToText(popover.state) : "",
                                  popover.durationChoice === Rules.Forever || isNaN(popover.endTime.getTime()),
                                  isNaN(popover.endTime.getTime()) ? ""
                                                                   : Qt.formatDateTime(popover.endTime, Locale.ShortFormat))
        }
        Text { text: "Transfer Calls to:"; font.pixelSize: 11 }
        ComboBox {
            id: transferBox
            objectName: "transferBox"
            width: parent.width
            model: popover.recentNumbersModel
            textRole: "display"
            onActivated: {
                if (popover.recentNumbersModel && index === popover.recentNumbersModel.indexOfAddANumber)
                    popover.addingTransferNumber = true
            }
        }
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            font.pixelSize: 11
            text: "If \"Do Not Transfer\" is selected, unanswered calls will be sent to your voicemail."
        }
        Column {
            width: parent.width
            spacing: 4
            visible: popover.alertingShown
            Text { text: "Alerting"; font.pixelSize: 11 }
            ComboBox {
                id: alertBox
                objectName: "alertBox"
                width: parent.width
                model: popover.ownPresence && popover.ownPresence.alertMeFirstEnabled
                       ? ["No Alert", "Ring Reminder", "Alert Me First"] : ["No Alert", "Ring Reminder"]
            }
            Text { text: "Number of Rings"; font.pixelSize: 11; visible: alertBox.currentIndex === 2 }
            ComboBox {
                id: ringsBox
                objectName: "ringsBox"
                visible: alertBox.currentIndex === 2
                model: popover.ringChoices
                currentIndex: popover.ownPresence ? popover.ringChoices.indexOf(popover.ownPresence.numberOfRingsForAlerting)
                                                  : -1
            }
        }
        Row {
            spacing: 8
            Button { objectName: "cancelButton"; text: "Cancel"; onClicked: popover.close() }
            Button { objectName: "updateButton"; text: "Update"; onClicked: popover.update() }
        }
    }

    BusyIndicator {
        anchors.centerIn: content
        running: popover.ownPresence ? popover.ownPresence.fetching === true : false
        visible: running
    }

    TransferCallsScreen {
        id: transferScreen
        x: 12; y: 12
        width: parent.width - 24
        visible: popover.addingTransferNumber
        recentNumbersModel: popover.recentNumbersModel
        searchManager: popover.backend ? popover.backend.advPresenceSearchManager : null
        contactModel: popover.backend ? popover.backend.advPresenceContactModel : null
        presenceHelper: popover.presenceHelper
        onCancel: transferBox.currentIndex = popover.recentNumbersModel && popover.ownPresence
                  ? popover.recentNumbersModel.getIndexOfNumber(popover.ownPresence.transferNumber) : 0
        onClose: popover.addingTransferNumber = false
        onNumberSelected: {
            popover.pendingTransferText = number
            Qt.callLater(popover.selectPendingTransfer)
        }
    }
    // One event-loop turn after a number was added: select the entry showing that text.
    function selectPendingTransfer() {
        var model = recentNumbersModel
        if (!model)
            return
        for (var row = 0; row < model.rowCount; ++row) {
            if (transferBox.textAt(row) === pendingTransferText) {
                transferBox.currentIndex = row
                return
            }
        }
    }
    function setTime(hour12, minute, pm) {
        var base = isNaN(endTime.getTime()) ? now() : endTime
        var hours = (hour12 % 12) + (pm ? 12 : 0)
        endTime = new Date(base.getFullYear(), base.getMonth(), base.getDate(), hours, minute, 0, 0)
    }
    function setDay(day) {
        var base = isNaN(endTime.getTime()) ? now() : endTime
        var last = new Date(base.getFullYear(), base.getMonth() + 1, 0).getDate()
        endTime = new Date(base.getFullYear(), base.getMonth(), Math.min(day, last), base.getHours(),
                           base.getMinutes(), 0, 0)
    }
}
