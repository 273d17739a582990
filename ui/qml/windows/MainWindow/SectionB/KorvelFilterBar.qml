import QtQuick 2.15
import "../../KorvelControls/"

// One list's filter entries in a row; the current one is bold. "Delete" is not a filter: it sets
// the filter back to the first entry and asks for the list's editing mode.
Rectangle {
    id: bar
    implicitHeight: entryFlow.implicitHeight + 10
    color: "#f4f4f4"

    // [label, value] pairs; a value below 0 marks "Delete".
    property var entries: []
    property int current: 0
    // While the list is being edited the entries take no clicks.
    property bool editing: false

    signal filterChosen(int value)
    signal deleteChosen()
    // Any accepted click (the history collapses its section headers).
    signal entryClicked()

    function choose(index) {
        if (editing || index < 0 || index >= entries.length)
            return false
        entryClicked()
        var value = entries[index][1]
        if (value < 0) {
            filterChosen(0)
            deleteChosen()
        } else {
            filterChosen(value)
        }
        return true
    }

    function indexOf(label) {
        for (var i = 0; i < entries.length; ++i) {
            if (entries[i][0] === label)
                return i
        }
        return -1
    }

    Flow {
        id: entryFlow
        x: 8
        y: 5
        width: parent.width - 16
        spacing: 12
        Repeater {
            model: bar.entries
            delegate: Text {
                objectName: "filterEntry" + modelData[0]
                text: modelData[0]
                font.pixelSize: 12
                font.bold: modelData[1] >= 0 && modelData[1] === bar.current
                color: bar.editing ? KorvelSingleton.colorKorvelGray : KorvelSingleton.colorKorvelBlack
                MouseArea {
                    anchors.fill: parent
                    onClicked: bar.choose(index)
                }
            }
        }
    }
}
