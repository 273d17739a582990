import QtQuick 2.15
import Quillon 2.0
import "../../../../windows/KorvelControls/"
import "../../../../windows/MainWindow/SectionB/" as SectionB

// The carrier's page list: the main window's information banners at the top, then one row per page
// of the model, the current one highlighted.
Rectangle {
    id: selector
    objectName: "korvelPageSelector"

    property var model: null
    property var bannerModel: null
    property var mainWindow: null
    property int currentType: SettingsPageType.General
    readonly property alias list: pageList

    signal activated(int type)

    // Each page's icon by its type; every other page shows the advanced icon.
    function iconFor(type) {
        switch (type) {
        case SettingsPageType.General: return "icon-basic-settings"
        case SettingsPageType.Media: return "icon-media"
        case SettingsPageType.IncomingCalls: return "icon-incoming-call"
        case SettingsPageType.AddContacts: return "icon-bubble-add-contact"
        }
        return "icon-advanced-settings"
    }

    color: KorvelSingleton.colorUtilityBackground

    SectionB.KorvelErrorInfo {
        id: banners
        objectName: "settingsBanners"
        anchors.top: parent.top
        width: parent.width
        model: selector.bannerModel
    }

    ListView {
        id: pageList
        anchors.top: banners.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: selector.model
        delegate: Rectangle {
            id: row
            objectName: "pageRow"
            width: pageList.width
            height: 64
            readonly property bool current: model.type === selector.currentType
            readonly property string title: model.title
            color: current ? KorvelSingleton.colorHighlightedRow
                           : (hover.containsMouse ? KorvelSingleton.colorKorvelLightGray : "transparent")
            Image {
                id: icon
                objectName: "pageIcon"
                x: 10
                width: 40
                height: 40
                anchors.verticalCenter: parent.verticalCenter
                // Not kept in Qt Quick's process-wide image cache, which outlives the view.
                cache: false
                source: KorvelSingleton.imagePath("Settings", selector.iconFor(model.type))
            }
            Text {
                anchors.left: icon.right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: model.title
                textFormat: Text.PlainText
                font.bold: true
                elide: Text.ElideRight
            }
            MouseArea {
                id: hover
                anchors.fill: parent
                hoverEnabled: true
                onClicked: {
                    selector.currentType = model.type
                    selector.activated(model.type)
                }
            }
        }
    }

    Connections {
        target: selector.mainWindow
        ignoreUnknownSignals: true
        function onShouldEditE911AdressChanged() {
            selector.currentType = SettingsPageType.General
            selector.activated(SettingsPageType.General)
        }
    }
}
