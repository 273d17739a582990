import QtQuick 2.15
import QtQuick.Controls 1.4 as C1

C1.MenuSeparator {
    property QtObject source: null
    property var windowContext: undefined
    property var __source: null
    property var __typeHandler: null

    visible: source ? (windowContext === undefined ? source.visible
                                                   : source.visible && (source.visibilityContext & windowContext) !== 0)
                    : true
}
