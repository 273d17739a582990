import QtQuick 2.15

// One section of the generic set: the header (when there is one), the item column and a spacer.
FocusScope {
    id: delegate
    property var section: null
    readonly property alias sectionColumn: itemColumn

    signal activated()
    signal controlFocused(real y, real height)

    visible: !!section && section.visible
    height: visible ? implicitHeight : 0
    implicitHeight: header.height + itemColumn.implicitHeight + 28

    Text {
        id: header
        width: parent.width
        height: text !== "" ? 28 : 0
        text: delegate.section ? delegate.section.header : ""
        textFormat: Text.PlainText
        font.pixelSize: 14
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    SettingsColumn {
        id: itemColumn
        y: header.height
        width: parent.width
        owner: delegate.section
        onControlFocused: delegate.controlFocused(itemColumn.y + y, height)
    }

    Connections {
        target: delegate.section
        function onActivated() {
            var next = delegate.nextItemInFocusChain(true)
            if (next)
                next.forceActiveFocus()
            delegate.activated()
        }
    }
}
