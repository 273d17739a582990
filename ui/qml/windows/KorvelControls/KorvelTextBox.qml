import QtQuick 2.15

// The carrier's entry box: a bordered line with a placeholder. Blanks are refused unless
// allowSpaces is set; a validator limits what may be typed.
FocusScope {
    id: box
    property alias text: input.text
    property alias cursorPosition: input.cursorPosition
    property alias validator: input.validator
    property alias acceptableInput: input.acceptableInput
    property string placeholderText: ""
    property bool allowSpaces: true
    signal textEdited()

    width: 310
    height: 32
    opacity: enabled ? 1.0 : 0.6

    Rectangle {
        anchors.fill: parent
        radius: 4
        color: "white"
        border.width: input.activeFocus ? 2 : 1
        border.color: input.activeFocus ? "#0067b8" : "#b0b0b0"
    }
    TextInput {
        id: input
        objectName: box.objectName + "Input"
        TextFieldContext {}
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        verticalAlignment: TextInput.AlignVCenter
        font.pixelSize: 14
        clip: true
        focus: true
        selectByMouse: true
        onTextEdited: {
            if (!box.allowSpaces && /\s/.test(text)) {
                var position = cursorPosition
                var stripped = text.replace(/\s/g, "")
                text = stripped
                cursorPosition = Math.min(position, stripped.length)
            }
            box.textEdited()
        }
    }
    Text {
        anchors.fill: input
        verticalAlignment: Text.AlignVCenter
        text: box.placeholderText
        color: "#8a8a8a"
        font.pixelSize: 14
        visible: input.text.length === 0
        elide: Text.ElideRight
    }
}
