import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"

// The carrier's call forwarding: do not forward, all calls, when busy or after no answer, each
// forwarding with its number. The panel edits copies of the main window's values and sends them
// on Save.
FocusScope {
    id: panel
    objectName: "korvelCallForwarding"

    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null

    // 0 do not forward, 1 all calls, 2 when busy, 3 after no answer.
    property int chosen: 0
    readonly property var fields: [null, allField, busyField, afterField]
    readonly property bool saveEnabled: {
        if (chosen === 0)
            return true
        var number = fields[chosen].number
        if (number.length < 3)
            return false
        return !(windowOn(chosen) && windowNumber(chosen) === number)
    }
    readonly property alias saveButton: saveButton
    // Any change of the main window's values is copied in at once.
    readonly property var windowValues: mainWindow ? [mainWindow.isForwardAllCalls, mainWindow.forwardAllCallsNumber,
                                                      mainWindow.isforwardWhenBusy, mainWindow.forwardWhenBusyNumber,
                                                      mainWindow.isForwardCallsAfter, mainWindow.forwardCallsAfterNumber]
                                                   : []

    function windowOn(row) {
        if (!mainWindow)
            return false
        return row === 1 ? mainWindow.isForwardAllCalls === true
             : row === 2 ? mainWindow.isforwardWhenBusy === true
             : row === 3 ? mainWindow.isForwardCallsAfter === true : false
    }
    function windowNumber(row) {
        if (!mainWindow)
            return ""
        var n = row === 1 ? mainWindow.forwardAllCallsNumber
              : row === 2 ? mainWindow.forwardWhenBusyNumber
              : row === 3 ? mainWindow.forwardCallsAfterNumber : ""
        return n === undefined || n === null ? "" : String(n)
    }
    function loadFromWindow() {
        chosen = windowOn(1) ? 1 : windowOn(2) ? 2 : windowOn(3) ? 3 : 0
        for (var row = 1; row <= 3; ++row) {
            fields[row].setNumber(windowNumber(row))
            fields[row].endEditing()
        }
    }
    function choose(row) {
        chosen = row
        for (var other = 1; other <= 3; ++other) {
            if (other !== row && fields[other].number.length < 3)
                fields[other].setNumber("")
        }
    }
    function save() {
        for (var row = 1; row <= 3; ++row)
            fields[row].endEditing()
        mainWindow.saveCallForwarding(chosen === 1, chosen === 1 ? allField.number : windowNumber(1),
                                      chosen === 2, chosen === 2 ? busyField.number : windowNumber(2),
                                      chosen === 3, chosen === 3 ? afterField.number : windowNumber(3),
                                      5)
    }

    onWindowValuesChanged: loadFromWindow()
    Component.onCompleted: loadFromWindow()

    enabled: !!mainWindow && mainWindow.isSipSessionConnected === true
    implicitWidth: 400
    implicitHeight: chosen !== 0 ? 203 : 171

    // Check boxes used as radio buttons: clicking an on row keeps it on. The number field of the
    // chosen forwarding sits under its row.
    component Choice: CheckBox {
        property int row: 0
        objectName: "forwardingChoice" + row
        height: 32
        checked: panel.chosen === row
        onClicked: {
            panel.choose(row)
            checked = Qt.binding(function() { return panel.chosen === row })
        }
    }
    Column {
        id: rows
        width: parent.width
        Choice { row: 0; text: "Do not forward" }
        Choice { row: 1; text: "Forward all calls" }
        KorvelCallForwardingTextField {
            id: allField; objectName: "allCallsNumber"; width: Math.min(parent.width, 300); visible: panel.chosen === 1
        }
        Choice { row: 2; text: "Forward calls when busy" }
        KorvelCallForwardingTextField {
            id: busyField; objectName: "whenBusyNumber"; width: Math.min(parent.width, 300); visible: panel.chosen === 2
        }
        Choice { row: 3; text: "Forward calls after no answer" }
        KorvelCallForwardingTextField {
            id: afterField; objectName: "afterNoAnswerNumber"; width: Math.min(parent.width, 300); visible: panel.chosen === 3
        }
    }
    Button {
        id: saveButton
        objectName: "forwardingSave"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: qsTr("Save")
        enabled: panel.saveEnabled
        onClicked: panel.save()
    }

    BusyIndicator {
        anchors.centerIn: parent
        running: !!panel.mainWindow && panel.mainWindow.callForwarding === true
        visible: running
    }
    MouseArea {
        anchors.fill: parent
        visible: !!panel.mainWindow && panel.mainWindow.callForwarding === true
        acceptedButtons: Qt.AllButtons
    }
}
