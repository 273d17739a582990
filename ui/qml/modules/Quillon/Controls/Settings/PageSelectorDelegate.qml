import QtQuick 2.15
import Quillon 2.0

// One page row of the generic selector: a 12 by 12 icon from the page's icon base, the title and,
// inside the drop-down, a check mark on the active row.
Item {
    id: row
    property string title: ""
    property string iconBase: ""
    property bool active: false
    property bool inDropDown: false
    property bool hovered: false
    property string imagePrefix: ""
    // A page without an icon file of its own (its icon base is the prefix alone) shows none.
    readonly property bool hasIcon: iconBase !== "" && iconBase.charAt(iconBase.length - 1) !== "/"

    signal clicked()

    height: 28
    implicitWidth: 200

    Image {
        id: icon
        x: 8
        width: 12
        height: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: row.hasIcon
        cache: false
        source: !row.hasIcon ? ""
              : row.iconBase + (row.inDropDown ? (row.active ? "_active.png" : "_normal.png")
                                               : (row.active ? "_active_hover.png" : "_hover.png"))
    }
    Text {
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: check.left
        anchors.verticalCenter: parent.verticalCenter
        text: row.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
    }
    Image {
        id: check
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        visible: row.inDropDown && row.active
        cache: false
        source: visible ? row.imagePrefix + "windows/Settings/settings_checkmark_active.png" : ""
    }
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onContainsMouseChanged: row.hovered = containsMouse
        onClicked: row.clicked()
    }
}
