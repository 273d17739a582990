import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/KorvelControls/"

// The carrier dialog's background: a tap presses the only button of a one-button dialog (the
// new-network confirmation without an address offers "Change" only) and does nothing with two.
Item {
    id: scene
    width: 600
    height: 400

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

        // A caller without the callback is named in the log with the member it lacks.
        function test_callerWithoutCallbackIsLogged() {
            var dialog = createTemporaryObject(silentDialogComponent, scene)
            verify(dialog)
            ignoreWarning(new RegExp("TesselDialog: the caller .*silentCaller.* has no confirmCallback; the answer to \"26\" goes nowhere"))
            dialog.confirm()
        }
    }
}
