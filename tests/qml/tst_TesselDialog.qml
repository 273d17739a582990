import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/KorvelControls/"

// The carrier dialog's background: a tap presses the only button of a one-button dialog (the
// new-network confirmation without an address offers "Change" only) and does nothing with two.
Item {
    id: scene
    width: 600
    height: 400

    // What the window under a dialog gets.
    MouseArea {
        id: under
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        property int presses: 0
        property int wheels: 0
        onPressed: presses++
        onWheel: wheels++
    }

    QtObject {
        id: recorder
        property var answers: []
        function confirmCallback(tag) { answers.push("confirm " + tag) }
        function cancelCallback(tag) { answers.push("cancel " + tag) }
    }

    Component {
        id: dialogComponent
        TesselDialog { caller: recorder; tag: 25 }
    }
    QtObject {
        id: silentCaller
        objectName: "silentCaller"
    }
    Component {
        id: silentDialogComponent
        TesselDialog { caller: silentCaller; tag: 26; confirmButtonText: "OK" }
    }

    TestCase {
        name: "TesselDialog"
        when: windowShown

        function init() {
            recorder.answers = []
            under.presses = 0
            under.wheels = 0
        }

        function test_backgroundTap_data() {
            return [
                { tag: "cancel only", confirm: "", cancel: "Change", answers: ["cancel 25"] },
                { tag: "confirm only", confirm: "OK", cancel: "", answers: ["confirm 25"] },
                { tag: "two buttons", confirm: "Accept", cancel: "Change", answers: [] },
            ]
        }

        function test_backgroundTap(data) {
            var dialog = createTemporaryObject(dialogComponent, scene,
                                               { "confirmButtonText": data.confirm, "cancelButtonText": data.cancel })
            verify(dialog)
            wait(0)
            // A tap on the dialog's own box is no tap on the background.
            mouseClick(scene, scene.width / 2, scene.height / 2)
            compare(recorder.answers, [])
            mouseClick(scene, 10, 10)
            compare(recorder.answers, data.answers)
        }

        // While a dialog is up, no button and no wheel reaches the window under it, on the background
        // or on the box; only a left tap on the background answers.
        function test_nothingReachesTheWindowUnderIt() {
            var dialog = createTemporaryObject(dialogComponent, scene, { "confirmButtonText": "OK" })
            verify(dialog)
            wait(0)
            var points = [[10, 10], [scene.width / 2, scene.height / 2]]
            for (var i = 0; i < points.length; ++i) {
                mouseClick(scene, points[i][0], points[i][1], Qt.RightButton)
                mouseClick(scene, points[i][0], points[i][1], Qt.MiddleButton)
                mouseWheel(scene, points[i][0], points[i][1], 0, -120)
            }
            compare(under.presses, 0)
            compare(under.wheels, 0)
            compare(recorder.answers, [])
        }

        // A caller without the callback is named in the log with the member it lacks.
        function test_callerWithoutCallbackIsLogged() {
            var dialog = createTemporaryObject(silentDialogComponent, scene)
            verify(dialog)
            ignoreWarning(new RegExp("TesselDialog: the caller .*silentCaller.* has no confirmCallback; the answer to \"26\" goes nowhere"))
            dialog.confirm()
        }
    }
}
