import QtQuick 2.15
import "../../modules/Quillon/Controls/Menu"

// The carrier's context menu (KorvelSingleton.showContextMenu2): one row per text, in a pop-up
// window of its own at a control of the owner window. The chosen row's index goes back to the
// caller's contextMenuCallback with the menu's tag; the menu goes once it has closed.
ControlsMenu {
    id: menu
    objectName: "korvelContextMenu"

    // The item that opened the menu; null once it is gone (its answer then goes nowhere).
    property QtObject caller: null
    property var tag
    // The rows: { index: the index handed back, text: the shown text }.
    property var rows: []

    // Every caller has contextMenuCallback; a caller that went before the choice gets nothing.
    function answer(index) {
        if (caller)
            caller.contextMenuCallback(tag, index)
    }

    function addRow(row) {
        var entry = menu.addItem(row.text)
        entry.triggered.connect(function() { menu.answer(row.index) })
    }

    // Opens the menu at the control: at its centre, or at the middle of its bottom edge.
    function openAt(control, pointToCentre) {
        for (var i = 0; i < rows.length; ++i)
            addRow(rows[i])
        if (control) {
            __visualItem = control
            __popup(Qt.rect(control.width / 2, pointToCentre ? control.height / 2 : control.height, 0, 0), -1)
        } else {
            popup()
        }
    }

    // A chosen row is triggered right after the menu hides; destroy() lets the menu go only once
    // the event loop runs again.
    onPopupVisibleChanged: {
        if (!__popupVisible)
            menu.destroy()
    }
}
