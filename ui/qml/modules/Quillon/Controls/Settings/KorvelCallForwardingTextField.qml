import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"

// The number of one forwarding choice: read-only until its edit button is pressed; while editing
// it takes digits and "+" only, shows the number formatted as typed and reports it unformatted.
FocusScope {
    id: field
    // The number without formatting.
    property string number: ""
    property bool editing: false
    // Longer input is cut; no dial plan has numbers this long.
    property int maximumLength: 30
    readonly property alias input: input

    function formatted(raw) {
        // Only plain national numbers are grouped; anything else is shown as typed.
        return /^[0-9]{1,10}$/.test(raw) ? KorvelSingleton.formatTelephoneNumber(raw) : raw
    }
    function clean(text) {
        return String(text).replace(/[^0-9+]/g, "").substring(0, maximumLength)
    }
    function setNumber(raw) {
        number = clean(raw)
        input.text = formatted(number)
    }
    function endEditing() { editing = false }
    function removeLast() {
        setNumber(number.substring(0, Math.max(number.length - 1, 0)))
    }

    implicitWidth: 260
    implicitHeight: 32
    onNumberChanged: if (input.text !== formatted(number)) input.text = formatted(number)
    Component.onCompleted: input.text = formatted(number)

    TextField {
        id: input
        objectName: "forwardingNumberField"
        TextFieldContext {}
        anchors.left: parent.left
        anchors.right: buttons.left
        anchors.rightMargin: 4
        height: parent.height
        readOnly: !field.editing
        focus: true
        placeholderText: "Set Mobile Number"
        inputMethodHints: Qt.ImhDialableCharactersOnly
        onTextEdited: {
            var cursor = cursorPosition
            var before = text
            var raw = field.clean(text)
            var shown = field.formatted(raw)
            field.number = raw
            if (shown !== text) {
                text = shown
                cursorPosition = Math.min(KorvelSingleton.getCursorPosition(before, shown, cursor), shown.length)
            }
        }
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Button {
            objectName: "forwardingBackspace"
            width: 28
            height: 28
            visible: field.editing
            icon.source: KorvelSingleton.imagePath("Settings", "backspace"); icon.width: 16; icon.height: 16; icon.color: "transparent"; display: AbstractButton.IconOnly
            Accessible.name: qsTr("Delete the last digit")
            onClicked: field.removeLast()
        }
        Button {
            objectName: "forwardingEdit"
            width: 28
            height: 28
            // Beside this file, so that it is found in the resources and in the source folder alike.
            icon.cache: false
            icon.source: Qt.resolvedUrl("../../../../korvel/images/Settings/" + (field.editing ? "check" : "edit") + ".png")
            onClicked: {
                field.editing = !field.editing
                if (field.editing)
                    input.forceActiveFocus()
            }
        }
    }
}
