import QtQuick 2.15
import QtQuick.Controls 2.15

// The generic drop-down page selector: a button with the active page, opening a list of pages.
Item {
    id: nav
    property var settingsModel: null
    property string imagePrefix: ""
    readonly property bool opened: popup.opened
    readonly property var activePage: settingsModel ? settingsModel.activePage : null

    signal activated(int type)

    function close() { popup.close() }

    height: 56

    Button {
        id: button
        objectName: "navSelectorButton"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: 36
        text: nav.activePage ? nav.activePage.title : ""
        background: Rectangle { radius: 4; border.color: "#d9d9d9" }
        Image {
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            cache: false
            source: nav.imagePrefix === "" ? ""
                  : nav.imagePrefix + "windows/Settings/dropdown_arrow" + (popup.opened ? "_active" : "_normal") + ".png"
        }
        onClicked: popup.opened ? popup.close() : popup.open()
    }
    Popup {
        id: popup
        y: button.y + button.height
        width: nav.width
        height: Math.min(list.contentHeight + 8, 400)
        padding: 4
        ListView {
            id: list
            anchors.fill: parent
            clip: true
            model: nav.settingsModel
            delegate: PageSelectorDelegate {
                width: list.width
                title: model.title
                iconBase: model.iconBase
                active: model.active === true
                inDropDown: true
                imagePrefix: nav.imagePrefix
                onClicked: {
                    popup.close()
                    nav.activated(model.type)
                }
            }
        }
    }
}
