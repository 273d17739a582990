import QtQuick 2.15
import QtQuick.Window 2.15

// Makes a text field the context of its window's cut, copy and paste commands while it has the
// keyboard focus, and keeps the commands' selected text in step with the field's selection.
// Placed inside the field (the field is its parent unless told otherwise).
Item {
    id: context
    property Item field: parent
    // The window's handler; a window without one (a test scene) leaves the field on its own.
    readonly property var handler: Window.window && Window.window.textFieldActionsHandler
                                   ? Window.window.textFieldActionsHandler : null
    readonly property bool current: field !== null && field.activeFocus && field.visible
    width: 0
    height: 0
    visible: false

    // The focus left for a menu (one of the window's pop-ups, or a menu window of its own): the
    // field stays the context, so that the menu's commands act on it.
    function focusInMenu() {
        if (!Window.active)
            return true
        // Asked of the window: a field needs no Quick Controls for it.
        return Window.window.activeFocusInPopup()
    }
    function announce() {
        if (!handler || !field)
            return
        if (!current && field.visible && handler.checkContext(field) && focusInMenu())
            return
        handler.setEnabled(current, field)
        if (current)
            handler.selectedText = field.selectedText
    }
    onCurrentChanged: announce()
    onHandlerChanged: announce()
    Connections {
        target: context.field
        function onSelectedTextChanged() {
            if (context.handler && context.handler.checkContext(context.field))
                context.handler.selectedText = context.field.selectedText
        }
    }
    Component.onDestruction: {
        if (handler && field && handler.checkContext(field))
            handler.setEnabled(false, field)
    }
}
