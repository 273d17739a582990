import QtQuick 2.15
import QtQuick.Controls 2.15
import Quillon 2.0
import "../../../../windows/KorvelControls/"
import "SettingsScrolling.js" as Scrolling

// The main window's settings view: the page list on the left, the active page's sections on the
// right. It activates the model's page (or General) when it is created and no page when it goes.
FocusScope {
    id: container
    objectName: "korvelSettingsContainer"

    property var model: null
    // The main window's information banners, shown above the page list.
    property var bannerModel: null
    property var mainWindow: typeof rootWindow !== "undefined" ? rootWindow : null
    readonly property var activePage: model ? model.activePage : null
    readonly property alias pageSelector: selector
    readonly property alias contentFlickable: flickable
    readonly property alias sectionRepeater: sections
    property real spacing: 20

    signal leftSideWidthChanged(real width)

    function activatePage(type) {
        flickable.contentY = 0
        if (model)
            model.activatePage(type)
    }
    // The carrier's main pages in the order keys Up and Down walk them.
    readonly property var pageChain: [SettingsPageType.General, SettingsPageType.Media,
                                      SettingsPageType.IncomingCalls, SettingsPageType.AddContacts,
                                      SettingsPageType.Advanced]
    // The page types the model lists, in its order.
    function listedPageTypes() {
        var types = []
        if (!model)
            return types
        for (var row = 0; row < model.rowCount(); ++row)
            types.push(model.data(model.index(row, 0), 2))
        return types
    }
    // The page keys Up and Down move to: the nearest listed page of the chain in that direction;
    // none at either end or from a page outside the chain.
    function neighbourPage(type, down) {
        var at = pageChain.indexOf(type)
        if (at < 0)
            return SettingsPageType.Invalid
        var listed = listedPageTypes()
        var step = down ? 1 : -1
        for (var i = at + step; i >= 0 && i < pageChain.length; i += step) {
            if (listed.indexOf(pageChain[i]) >= 0)
                return pageChain[i]
        }
        return SettingsPageType.Invalid
    }
    function closeSelector() { }

    // The model this view activated a page in; a binding may already be gone when the view is.
    property var activatedModel: null
    readonly property int invalidPage: SettingsPageType.Invalid

    Component.onCompleted: {
        if (!model)
            return
        var type = model.activePage ? model.activePage.type : SettingsPageType.General
        selector.currentType = type
        activatedModel = model
        model.activatePage(type)
    }
    // A page activated from elsewhere (a banner's link, the Preferences entry while the view shows)
    // is the one highlighted.
    onActivePageChanged: {
        if (activePage)
            selector.currentType = activePage.type
    }
    Component.onDestruction: {
        if (activatedModel)
            activatedModel.activatePage(invalidPage)
    }

    // The page list and the page side by side; the handle between them resizes the list within
    // its limits. (Qt Quick Controls' SplitView keeps its handles and their contexts alive past the
    // view, so the split is our own.)
    Item {
        id: split
        anchors.fill: parent
        readonly property real minimumListWidth: 190
        readonly property real maximumListWidth: 340
        property real listWidth: 240

        KorvelPageSelector {
            id: selector
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            width: Math.max(split.minimumListWidth, Math.min(split.maximumListWidth, split.listWidth))
            model: container.model
            bannerModel: container.bannerModel
            mainWindow: container.mainWindow
            onWidthChanged: container.leftSideWidthChanged(width)
            // The chosen page's content takes the keys, so that Up and Down walk on from it.
            onActivated: {
                container.activatePage(type)
                flickable.forceActiveFocus()
            }
        }

        MouseArea {
            id: splitHandle
            objectName: "settingsSplitHandle"
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            x: selector.width
            width: 6
            cursorShape: Qt.SplitHCursor
            property real pressX: 0
            property real pressWidth: 0
            onPressed: {
                pressX = mapToItem(split, mouse.x, 0).x
                pressWidth = selector.width
            }
            onPositionChanged: {
                if (!pressed)
                    return
                var next = pressWidth + mapToItem(split, mouse.x, 0).x - pressX
                split.listWidth = Math.max(split.minimumListWidth, Math.min(split.maximumListWidth, next))
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 1
                height: parent.height
                color: KorvelSingleton.colorKorvelGray
                opacity: 0.3
            }
        }

        ScrollView {
            id: scrollView
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.left: splitHandle.right
            anchors.right: parent.right
            visible: !!container.activePage
            clip: true
            // The view's focus goes on to the content, whose keys walk the pages.
            focus: true

            Flickable {
                id: flickable
                objectName: "settingsContent"
                focus: true
                contentWidth: width
                contentHeight: pageColumn.implicitHeight
                boundsBehavior: Flickable.StopAtBounds

                Keys.onPressed: {
                    if (event.modifiers & Qt.AltModifier)
                        return
                    if (event.key !== Qt.Key_Up && event.key !== Qt.Key_Down)
                        return
                    if (!container.activePage)
                        return
                    var next = container.neighbourPage(container.activePage.type, event.key === Qt.Key_Down)
                    if (next === SettingsPageType.Invalid)
                        return
                    selector.currentType = next
                    container.activatePage(next)
                    event.accepted = true
                }

                Column {
                    id: pageColumn
                    width: flickable.width - 20
                    x: 10
                    spacing: container.spacing
                    Repeater {
                        id: sections
                        model: container.activePage ? container.activePage.sections : []
                        delegate: KorvelSectionDelegate {
                            id: sectionDelegate
                            width: pageColumn.width
                            section: modelData
                            shownByPage: !(container.activePage
                                           && container.activePage.type === SettingsPageType.General
                                           && modelData && modelData.type !== SettingsSectionType.UserProfile
                                           && container.mainWindow
                                           && container.mainWindow.generalSettingSectionsVisible === false)
                            onActivated: {
                                flickable.forceActiveFocus()
                                var target = Scrolling.sectionTarget(sectionDelegate.y, sectionDelegate.height,
                                                                     container.spacing, flickable.contentHeight,
                                                                     flickable.height)
                                if (target >= 0)
                                    flickable.contentY = target
                            }
                            onControlFocused: {
                                var target = Scrolling.controlTarget(sectionDelegate.y + y,
                                                                     sectionDelegate.y + y + height,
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
    }

    Text {
        objectName: "settingsVersionLine"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 10
        z: 10
        visible: !!container.activePage && container.activePage.type === SettingsPageType.General
        text: "Tessel" + qsTr(" version ") + (container.mainWindow && container.mainWindow.versionInfo
                                               ? container.mainWindow.versionInfo : "")
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: KorvelSingleton.colorKorvelGray
    }
}
