import QtQuick 2.15
import "../Menu"
import "../Menu/MenuEntries.js" as Entries

// One menu of the menu bar, or a submenu: it mirrors a menu item and follows its sub-model.
ControlsMenu {
    id: menu
    property QtObject item: null
    property var window: null
    property var parentMenu: null
    property var __options: null
    property var __source: null
    property var __typeHandler: null

    title: item ? item.text : ""
    enabled: item ? item.enabled : false
    visible: item ? Entries.contextVisible(item, window ? window.windowContext : undefined) : false

    // Fills the menu from the item's sub-model. options as in MenuEntries.js; a menu of the bar is
    // given its window instead.
    function populate(optionsOrWindow, newItem) {
        __options = optionsOrWindow && optionsOrWindow.entry !== undefined ? optionsOrWindow : null
        if (!__options) {
            window = optionsOrWindow
            __options = { windowContext: window ? window.windowContext : undefined, submenu: submenuComponent,
                          entry: entryComponent, separator: separatorComponent }
        }
        item = newItem
        Entries.removeAll(menu)
        Entries.addItems(menu, item ? item.menuModel : null, undefined, undefined, __options)
    }

    property Component submenuComponent: Qt.createComponent("Menu.qml")
    property Component entryComponent: Component { MenuEntry { } }
    property Component separatorComponent: Component { MenuEntrySeparator { } }

    Connections {
        target: menu.item
        ignoreUnknownSignals: true
        function onMenuModelChanged() {
            Entries.removeAll(menu)
            Entries.addItems(menu, menu.item.menuModel, undefined, undefined, menu.__options)
        }
    }
    Connections {
        target: menu.item ? menu.item.menuModel : null
        ignoreUnknownSignals: true
        function onRowsInserted(parent, first, last) { Entries.addItems(menu, target, first, last, menu.__options) }
        function onRowsRemoved(parent, first, last) { Entries.removeRows(menu, target, first, last) }
        function onRowsMoved(parent, start, end, destination, row) { Entries.moveRows(menu, start, end, row) }
        function onModelReset() { Entries.removeAll(menu) }
    }
}
