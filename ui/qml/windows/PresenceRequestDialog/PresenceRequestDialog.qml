import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls
import Quillon.Controls 2.0

// The pending availability requests, one row each with Accept and Decline.
Item {
    id: root
    objectName: "presenceRequestRoot"

    Accessible.name: header.text

    Component.onCompleted: {
        rootWindow.itemHeight = 50
        // The label's top margin and height, the list's top and bottom margins.
        rootWindow.heightExtraSpacing = 3 + 26 + 4 + 3
    }

    TextLabel {
        id: header
        objectName: "presenceRequestHeader"
        anchors { left: parent.left; right: parent.right; top: parent.top; topMargin: 3; leftMargin: 8; rightMargin: 8 }
        height: 26
        wrapMode: Text.WordWrap
        elide: Text.ElideNone
        font.pixelSize: 12
        font.family: newQeltStyle ? newQeltStyle.fontFamily : ""
        text: (list.count > 1
               ? qsTr("The following users want to share availability information with you:")
               : qsTr("The following user wants to share availability information with you:"))
              + rootWindow.languageChangeProperty
    }

    ListView {
        id: list
        objectName: "presenceRequestList"
        anchors { left: parent.left; right: parent.right; top: header.bottom; bottom: parent.bottom
                  topMargin: 4; bottomMargin: 3; leftMargin: 8; rightMargin: 8 }
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: rootWindow.model
        Controls.ScrollBar.vertical: Controls.ScrollBar { }
        delegate: PresenceRequestItem {
            width: list.width
            requestContact: model.contact
        }
    }
}
