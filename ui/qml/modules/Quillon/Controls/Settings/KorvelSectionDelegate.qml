import QtQuick 2.15
import "../../../../windows/KorvelControls/"

// One section of the carrier set: a black header band and the section's item column.
FocusScope {
    id: delegate
    property var section: null
    // False while the page hides the section (the General page's profile being edited).
    property bool shownByPage: true
    readonly property alias sectionColumn: itemColumn

    signal activated()
    signal controlFocused(real y, real height)

    visible: !!section && section.visible && shownByPage
    height: visible ? implicitHeight : 0
    implicitHeight: header.height + 10 + itemColumn.implicitHeight

    Rectangle {
        id: header
        width: parent.width
        height: headerText.text !== "" ? 32 : 0
        visible: height > 0
        color: KorvelSingleton.colorKorvelBlack
        Text {
            id: headerText
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.topMargin: 8
            text: delegate.section ? delegate.section.header : ""
            textFormat: Text.PlainText
            color: KorvelSingleton.colorKorvelWhite
            font.bold: true
            elide: Text.ElideRight
        }
    }

    KorvelSettingsColumn {
        id: itemColumn
        y: header.height + 10
        width: parent.width
        owner: delegate.section
        spacing: 0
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
