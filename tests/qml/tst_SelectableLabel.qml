import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/modules/Quillon/Controls/Settings/"

// The selectable label of the settings: its text is the item's description, and its context menu
// copies the selection and selects all of it.
Item {
    id: scene
    width: 400
    height: 300

    QtObject {
        id: deviceItem
        property string description: "DEV-1234-5678"
        property int textId: 16
    }
    SettingsSelectableLabel { id: label; width: 300; settingsItem: deviceItem }

    TestCase {
        name: "SelectableLabel"
        when: windowShown

        function test_contextMenuSelectsAndCopies() {
            compare(label.edit.text, "DEV-1234-5678")
            mouseClick(label.edit, 10, 5, Qt.RightButton)
            tryCompare(label.contextMenu, "opened", true)
            var copy = findChild(label.contextMenu, "selectableLabelCopy")
            verify(copy)
            verify(!copy.enabled, "nothing selected yet")
            findChild(label.contextMenu, "selectableLabelSelectAll").triggered()
            compare(label.edit.selectedText, "DEV-1234-5678")
            verify(copy.enabled)
            label.contextMenu.close()
        }
    }
}
