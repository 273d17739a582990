import QtQuick 2.15

// The emoticon picker: a grid of the main window's smileys; a click or Enter inserts one.
FocusScope {
    id: selector
    objectName: "smileySelector"
    width: 230
    height: 152

    readonly property var smileyModel: typeof rootWindow !== "undefined" && rootWindow && rootWindow.smileys
                                       ? rootWindow.smileys : []

    signal smileyChosen(string text)
    signal dismissed()

    function textOf(smileyText) {
        var code = String(smileyText).split(" ")[0]
        return typeof rootWindow !== "undefined" && rootWindow ? rootWindow.getUnicodeStringForCode(code) : code
    }

    onVisibleChanged: if (visible) grid.forceActiveFocus()
    onActiveFocusChanged: if (!activeFocus && visible) dismissed()
    Keys.onEscapePressed: dismissed()

    Rectangle {
        anchors.fill: parent
        anchors.margins: 10
        color: "white"
        border.color: "#d9d9d9"
        GridView {
            id: grid
            anchors.fill: parent
            anchors.margins: 2
            cellWidth: 28
            cellHeight: 24
            clip: true
            model: selector.smileyModel
            delegate: KorvelSmileyDelegate {
                width: 28
                height: 24
                text: selector.textOf(modelData !== undefined && modelData.smileyText !== undefined
                                      ? modelData.smileyText : (model.smileyText !== undefined ? model.smileyText : ""))
                onChosen: selector.smileyChosen(text)
            }
            Keys.onReturnPressed: if (currentItem) selector.smileyChosen(currentItem.text)
            Keys.onEnterPressed: if (currentItem) selector.smileyChosen(currentItem.text)
        }
    }
}
