import QtQuick 2.15
import "../Menu"
import "../Menu/MenuEntries.js" as Entries

// The pop-up menu over a menu model, without window-context tests and shortcuts.
ControlsMenu {
    id: menu
    property QtObject menuModel: null

    property var __options: ({ windowContext: undefined, submenu: submenuComponent, entry: entryComponent,
                               separator: separatorComponent, logTrigger: true })
    property Component submenuComponent: Qt.createComponent("../Window/Menu.qml")
    property Component entryComponent: Component { MenuEntry { } }
    property Component separatorComponent: Component { MenuEntrySeparator { } }

    function rebuild() {
        Entries.removeAll(menu)
        Entries.addItems(menu, menuModel, undefined, undefined, __options)
    }

    onMenuModelChanged: rebuild()
    Component.onCompleted: rebuild()
    Component.onDestruction: __dismissMenu()

    Connections {
        target: menu.menuModel
        ignoreUnknownSignals: true
        function onCountChanged() { menu.rebuild() }
        function onDestroyed() { menu.__dismissMenu() }
    }
}
