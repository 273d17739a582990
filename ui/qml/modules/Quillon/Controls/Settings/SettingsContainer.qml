import QtQuick 2.15
import QtQuick.Controls 2.15
import Quillon 2.0
import "SettingsScrolling.js" as Scrolling

// The generic settings view: a drop-down page selector above the active page's sections. It
// activates the model's page (or General) when it is created and no page when it goes.
FocusScope {
    id: container
    objectName: "settingsContainer"

    property var model: null
    property bool secondPanelMode: false
    readonly property var activePage: model ? model.activePage : null
    // The branded images' prefix, as the pages' icons carry it.
    property string imagePrefix: {
        var base = activePage && activePage.iconBase ? String(activePage.iconBase) : ""
        var at = base.indexOf("windows/")
        return at > 0 ? base.substring(0, at) : ""
    }
    property real spacing: 0

    function activatePage(type) {
        flickable.contentY = 0
        if (model)
            model.activatePage(type)
    }
    function closeSelector() { nav.close() }

    // The model this view activated a page in; a binding may already be gone when the view is.
    property var activatedModel: null
    readonly property int invalidPage: SettingsPageType.Invalid

    Component.onCompleted: {
        if (!model)
            return
        activatedModel = model
        model.activatePage(model.activePage ? model.activePage.type : SettingsPageType.General)
    }
    Component.onDestruction: {
        if (activatedModel)
            activatedModel.activatePage(invalidPage)
    }

    NavSelector {
        id: nav
        x: 10
        width: parent.width - 20
        visible: !container.secondPanelMode
        settingsModel: container.model
        imagePrefix: container.imagePrefix
        onActivated: container.activatePage(type)
    }
    Text {
        x: 10
        height: 56
        verticalAlignment: Text.AlignVCenter
        visible: container.secondPanelMode
        text: container.activePage ? container.activePage.title : ""
        textFormat: Text.PlainText
        font.pixelSize: 16
    }

    ScrollView {
        anchors.fill: parent
        anchors.topMargin: 56
        visible: !!container.activePage
        clip: true
        Flickable {
            id: flickable
            focus: true
            contentWidth: width
            contentHeight: pageColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            Column {
                id: pageColumn
                x: 10
                width: flickable.width - 20
                spacing: container.spacing
                Repeater {
                    model: container.activePage ? container.activePage.sections : []
                    delegate: SectionDelegate {
                        id: sectionDelegate
                        width: pageColumn.width
                        section: modelData
                        onActivated: {
                            flickable.forceActiveFocus()
                            var target = Scrolling.sectionTarget(sectionDelegate.y, sectionDelegate.height,
                                                                 container.spacing, flickable.contentHeight,
                                                                 flickable.height)
                            if (target >= 0)
                                flickable.contentY = target
                        }
                        onControlFocused: {
                            var target = Scrolling.controlTarget(sectionDelegate.y + y, sectionDelegate.y + y + height,
                                                                 flickable.contentY, flickable.height,
                                                                 flickable.contentHeight)
                            if (target >= 0)
                                flickable.contentY = target
                        }
                    }
                }
            }
        }
    }

    // A shade over the content while the page list is open.
    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 56
        color: "#000000"
        opacity: nav.opened ? 0.3 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
}
