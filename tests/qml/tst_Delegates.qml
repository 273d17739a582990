import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/MainWindow/Delegates/"
import "../../ui/qml/windows/MainWindow/TabbedCommunications/"

Item {
    id: scene
    width: 400
    height: 300

    // A selection handler that records its calls and drives the row's selected flag.
    Component {
        id: rowComponent
        BaseDelegate {
            id: delegateRow
            width: 300
            rowIndex: 4
            firstText: "Ann Bell"
            property var calls: []
            selectionHandler: QtObject {
                function select(index, modifiers) { delegateRow.calls.push("select " + index); delegateRow.selected = true }
                function clearSelection() { delegateRow.calls.push("clear"); delegateRow.selected = false }
            }
        }
    }
    Component {
        id: arrowComponent
        DelegateArrowText { }
    }
    Component {
        id: indicatorsComponent
        CallIndicators { }
    }

    TestCase {
        name: "Delegates"
        when: windowShown

        function test_selectionRules() {
            var row = createTemporaryObject(rowComponent, scene)
            // A press selects an unselected row; its click does not select again.
            mouseClick(row)
            compare(row.calls, ["select 4"])
            // A click on a selected row selects again (the press did not).
            mouseClick(row)
            compare(row.calls, ["select 4", "select 4"])
            // A right click leaves a selected row alone.
            mouseClick(row, 10, 10, Qt.RightButton)
            compare(row.calls.length, 2)
            row.selected = false
            mouseClick(row, 10, 10, Qt.RightButton)
            compare(row.calls.length, 3)
            // A plain double click clears the selection and selects the row.
            row.calls = []
            row.doubleClicked(Qt.NoModifier)
            compare(row.calls, ["clear", "select 4"])
            row.calls = []
            row.doubleClicked(Qt.ControlModifier)
            compare(row.calls, [])
        }

        function test_mouseOverShowsAfterTheRowRests() {
            var row = createTemporaryObject(rowComponent, scene, { "mouseOverDelay": 50 })
            var shown = createTemporaryObject(spyComponent, scene, { "target": row, "signalName": "showMouseOver" })
            mouseMove(row, 20, 20)
            shown.wait(30000)
            compare(shown.count, 1)
        }
        Component { id: spyComponent; SignalSpy { } }

        function test_arrowText_data() {
            return [
                { tag: "diverted", text: "Ann->Bob", before: "Ann", after: "Bob", arrow: true, size: 12, arrowSize: 14 },
                { tag: "plain", text: "Ann", before: "Ann", after: "", arrow: false, size: 12, arrowSize: 14 },
                { tag: "large text", text: "A->B", before: "A", after: "B", arrow: true, size: 13, arrowSize: 16 },
            ]
        }
        function test_arrowText(data) {
            var t = createTemporaryObject(arrowComponent, scene, { "text": data.text, "pixelSize": data.size })
            compare(findChild(t, "arrowTextBefore").text, data.before)
            compare(findChild(t, "arrowTextAfter").text, data.after)
            compare(findChild(t, "arrowTextArrow").visible, data.arrow)
            compare(t.arrowSize, data.arrowSize)
        }

        function test_indicators_data() {
            return [
                { tag: "no call", call: null, recording: false, secure: false },
                { tag: "not in a call", call: { "state": 0, "recordingState": 1, "isSecure": true }, recording: false, secure: false },
                { tag: "recorded", call: { "state": 3, "recordingState": 1, "isSecure": false }, recording: true, secure: false },
                { tag: "recording paused", call: { "state": 3, "recordingState": 2, "isSecure": false }, recording: false, secure: false },
                { tag: "secure, on hold", call: { "state": 7, "recordingState": 0, "isSecure": true }, recording: false, secure: true },
            ]
        }
        function test_indicators(data) {
            var i = createTemporaryObject(indicatorsComponent, scene, { "call": data.call })
            compare(findChild(i, "CallRecordingIndicator").visible, data.recording)
            compare(findChild(i, "CallSecurityIndicator").visible, data.secure)
        }
    }
}
