import QtQuick 2.15

// A group of radio buttons: the description, then the child items in a column.
FocusScope {
    id: control
    property var settingsItem: null
    readonly property int settingsTextId: settingsItem ? settingsItem.textId : -1

    enabled: !!settingsItem && settingsItem.enabled
    implicitWidth: 300
    implicitHeight: title.height + children_.implicitHeight

    Text {
        id: title
        width: parent.width
        height: text !== "" ? implicitHeight + 4 : 0
        text: control.settingsItem ? control.settingsItem.description : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
    ItemColumn {
        id: children_
        y: title.height
        width: parent.width
        owner: control.settingsItem
        focus: true
    }
}
