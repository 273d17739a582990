import QtQuick 2.15
import QtQuick.Controls 1.4 as C1
import "MenuEntries.js" as Entries

// One entry of a menu, mirroring a menu item of the program.
C1.MenuItem {
    property QtObject source: null
    // Context bits of the window; undefined in a context menu (no context test, no shortcut).
    property var windowContext: undefined
    property bool logTrigger: false
    property var __source: null
    property var __typeHandler: null

    text: source ? source.text : "no item"
    enabled: source ? source.enabled : false
    checkable: source ? source.checkable : false
    checked: source ? source.checked : false
    iconSource: source ? source.iconSource : ""
    visible: source ? Entries.contextVisible(source, windowContext) : false
    shortcut: source && windowContext !== undefined && (source.windowContext & windowContext) !== 0 ? source.shortcutText : ""
    onTriggered: {
        if (logTrigger)
            console.log("item: " + source)
        if (source)
            source.deferredTrigger()
    }
}
