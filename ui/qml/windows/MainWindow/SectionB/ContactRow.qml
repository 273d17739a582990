import QtQuick 2.15
import "../../KorvelControls/"

// One contact of the contact list: source badge, name and the favourite star.
Rectangle {
    id: row
    // The list the row belongs to (its presence icons, names and back end) and its tool tip.
    property var owner: null
    property var toolTipItem: null
    property var contact: null
    property bool current: false
    signal clicked()
    signal menuRequested()
    signal starClicked()
    width: parent ? parent.width : 0
    color: current ? "#dbe9f7" : (rowMouse.containsMouse ? "#f2f2f2" : "transparent")
    readonly property string badge: contact && contact.contactType === "googleContact" ? "icon-indicator-google"
                                    : contact && contact.contactType === "outlookContact" ? "icon-indicator-office"
                                    : ""
    readonly property bool favourite: !!contact && contact.favourite === true
    readonly property string starImage: favourite ? "fav-star"
                                        : current ? "fav-star-contact-inactive" : "fav-star-inactive"
    MouseArea {
        id: rowMouse
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: {
            if (mouse.button === Qt.RightButton)
                row.menuRequested()
            else
                row.clicked()
        }
        // The contact card shows over the row while the pointer rests on it.
        onEntered: if (row.contact && owner && owner.hasBackend("showContactMouseOver")) owner.backend.showContactMouseOver(row.contact)
        onExited: if (owner && owner.hasBackend("hideContactMouseOver")) owner.backend.hideContactMouseOver()
    }
    Image {
        objectName: "presenceIcon"
        x: 6
        width: 14; height: 14
        anchors.verticalCenter: parent.verticalCenter
        source: owner ? owner.presenceIcon(row.contact) : ""
        visible: source != ""
    }
    Image {
        objectName: "sourceBadge"
        anchors { left: parent.left; leftMargin: 24; verticalCenter: parent.verticalCenter }
        width: 12; height: 12
        visible: row.badge !== ""
        source: row.badge === "icon-indicator-google" ? KorvelSingleton.imagePath("Other", "icon-indicator-google")
              : row.badge === "icon-indicator-office" ? KorvelSingleton.imagePath("Other", "icon-indicator-office") : ""
    }
    Text {
        objectName: "contactName"
        x: row.badge !== "" ? 42 : 26
        width: parent.width - x - 36
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: owner ? owner.displayName(row.contact) : ""
        font.pixelSize: 13
    }
    Item {
        objectName: "favoriteStar"
        width: 13
        height: 13
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        readonly property string image: row.starImage
        readonly property string toolTip: row.favourite ? qsTr("Remove from favorites") : qsTr("Add to favorites")
        Image {
            anchors.fill: parent
            source: row.favourite ? KorvelSingleton.imagePath("Other", "fav-star")
                  : row.current ? KorvelSingleton.imagePath("Other", "fav-star-contact-inactive")
                  : KorvelSingleton.imagePath("Other", "fav-star-inactive")
        }
        MouseArea {
            anchors.fill: parent
            hoverEnabled: true
            onContainsMouseChanged: {
                if (containsMouse) {
                    // Under the star, its right edge at the star's.
                    toolTipItem.text = parent.toolTip
                    var at = parent.mapToItem(toolTipItem.parent, 0, 0)
                    toolTipItem.x = Math.max(0, at.x + parent.width - toolTipItem.implicitWidth)
                    toolTipItem.y = at.y + parent.height + 4
                    toolTipItem.show(parent.toolTip, 3000)
                } else {
                    toolTipItem.hide()
                }
            }
            onClicked: row.starClicked()
        }
    }
}
