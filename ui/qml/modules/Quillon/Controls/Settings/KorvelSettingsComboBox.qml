import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../../../windows/KorvelControls/"

// The carrier's drop-down: the value with a down arrow opening a pick list of the values; a
// change of the index made by the page also sets the value to the entry at that index.
SettingsComboBox {
    id: control
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        visible: !!control.settingsItem && control.settingsItem.showSeperator
        color: KorvelSingleton.colorKorvelLightGray
    }
    Connections {
        target: control.settingsItem
        function onCurrentIndexChanged(index) {
            // The user's pick sets the value itself, once.
            if (control.picking)
                return
            if (index >= 0 && index < control.entries.length && control.settingsItem.value !== control.entries[index])
                control.settingsItem.value = control.entries[index]
        }
    }
}
