import QtQuick 2.15
import "../"
import "../../KorvelControls/"

// The dial pad of the main window: the number typed or keyed in, and under the keys one button per
// call action the core offers for it (the rows of the window's dial-pad buttons model: video,
// audio, other device), the default one marked. A button carries out its action on the number.
FocusScope {
    id: dialpad
    objectName: "dialpadView"

    property var backend: null
    readonly property var buttonsModel: backend ? backend.dialpadButtonsModel : null
    readonly property alias number: field.text

    // Each edit feeds the window's dial-pad contact, the source of the buttons' actions.
    function numberEdited() {
        if (backend)
            backend.setDialpadLastDialedNumber(field.text)
    }
    function insertKey(key) {
        field.insert(field.cursorPosition, key)
        field.forceActiveFocus()
    }
    // Button texts by the core's action ids.
    function actionText(id) {
        switch (id) {
        case 4: return qsTr("Call")
        case 5: return qsTr("Video Call")
        case 6: return qsTr("Call from Other Device")
        }
        return ""
    }
    function run(action) {
        if (!action || field.text.trim().length === 0)
            return
        // The typed number is the action's source as it stands now.
        numberEdited()
        action.trigger()
        field.text = ""
    }
    function runDefault() {
        if (!buttonsModel)
            return
        for (var i = 0; i < buttons.count; ++i) {
            var button = buttons.itemAt(i)
            if (button && button.isDefault) {
                run(button.action)
                return
            }
        }
    }

    // A number the window hands to the dial pad (an empty one clears it).
    Connections {
        target: dialpad.backend
        ignoreUnknownSignals: true
        function onDialpadText(text) { field.text = text }
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        y: 12
        width: Math.min(parent.width - 16, 220)
        spacing: 10

        Rectangle {
            width: parent.width
            height: 30
            radius: 3
            border.color: "#d9d9d9"
            TextInput {
                id: field
                objectName: "dialpadField"
                TextFieldContext {}
                anchors.fill: parent
                anchors.margins: 6
                font.pixelSize: 14
                clip: true
                focus: true
                selectByMouse: true
                onTextChanged: dialpad.numberEdited()
                Keys.onReturnPressed: dialpad.runDefault()
                Keys.onEnterPressed: dialpad.runDefault()
            }
        }
        KorvelCallModalKeypad {
            objectName: "dialpadKeypad"
            anchors.horizontalCenter: parent.horizontalCenter
            suppressVoicemail: true
            onKeyPressed: dialpad.insertKey(key)
        }
        Column {
            id: buttonColumn
            width: parent.width
            spacing: 6
            Repeater {
                id: buttons
                model: dialpad.buttonsModel
                delegate: KorvelCallModalButton {
                    objectName: "dialpadButton" + (action ? action.getId() : "")
                    readonly property var action: model.action !== undefined ? model.action : null
                    readonly property bool isDefault: model.isDefaultAction === true
                    text: action ? dialpad.actionText(action.getId()) : ""
                    tooltip: text
                    width: buttonColumn.width
                    faceColor: isDefault ? "#2e7d32" : "#607d8b"
                    enabled: action !== null && field.text.trim().length > 0
                    onClicked: dialpad.run(action)
                }
            }
        }
    }
}
