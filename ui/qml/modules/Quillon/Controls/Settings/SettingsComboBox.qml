import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Dialogs 1.3

// A drop-down row: the entries are the item's values (reloaded 100 ms after they change), the
// shown entry its current index, or the entry equal to its value while the index is -1. Choosing
// an entry sets the index, then the value. The item may ask for a file dialog.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1
    readonly property alias comboBox: combo
    property var entries: []
    // True while the user's pick sets the index (the value follows it at once).
    property bool picking: false

    function shownIndex() {
        if (!settingsItem)
            return -1
        if (settingsItem.currentIndex !== -1)
            return settingsItem.currentIndex < entries.length ? settingsItem.currentIndex : -1
        return entries.indexOf(settingsItem.value)
    }
    function reload() {
        entries = settingsItem ? settingsItem.values : []
        combo.currentIndex = shownIndex()
    }

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 300
    implicitHeight: label.height + combo.implicitHeight

    Component.onCompleted: reload()

    Text {
        id: label
        width: parent.width
        height: text !== "" ? implicitHeight + 4 : 0
        text: control.settingsItem ? control.settingsItem.description : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
    ComboBox {
        id: combo
        objectName: "settingsComboBox"
        y: label.height
        width: parent.width
        focus: true
        model: control.entries
        onActivated: {
            control.picking = true
            control.settingsItem.currentIndex = index
            control.picking = false
            control.settingsItem.value = control.entries[index]
        }
    }
    Timer { id: reloadTimer; interval: 100; onTriggered: control.reload() }
    Connections {
        target: control.settingsItem
        function onValuesChanged() { reloadTimer.restart() }
        function onCurrentIndexChanged() { combo.currentIndex = control.shownIndex() }
        function onValueChanged() { combo.currentIndex = control.shownIndex() }
        function onActivated() { combo.forceActiveFocus() }
        function onOpenFileDialog(title, path, nameFilters) {
            fileDialog.title = title
            fileDialog.folder = path
            fileDialog.nameFilters = nameFilters
            fileDialog.open()
        }
    }
    FileDialog {
        id: fileDialog
        selectExisting: true
        selectMultiple: false
        onAccepted: control.settingsItem.fileSelected(fileUrl)
    }
}
