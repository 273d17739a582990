import QtQuick 2.15
import QtQuick.Controls 1.4 as C1
import "MenuEntries.js" as Entries

C1.MenuSeparator {
    property QtObject source: null
    property var windowContext: undefined
    property var __source: null
    property var __typeHandler: null

    visible: source ? Entries.contextVisible(source, windowContext) : true
}
