import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls

// The communication area's tabs: the bar on top and, for each tab, its communication page, shown
// full width only while that tab is the active one.
FocusScope {
    id: view
    objectName: "tabbedCommunicationView"

    readonly property var tabsModel: rootWindow ? rootWindow.tabbedCommunicationsModel : null
    property int currentIndex: 0

    function setCurrent(index) {
        currentIndex = index
        if (tabsModel)
            tabsModel.setCurrentIndex(index)
        else
            console.warn("TabbedCommunicationView: no tabs model for setCurrentIndex")
    }

    Connections {
        target: view.tabsModel
        ignoreUnknownSignals: true
        function onSelectNextTab() { tabBar.step(1) }
        function onSelectPreviousTab() { tabBar.step(-1) }
    }

    // The bar keeps the new-tab button its room at the end, however many tabs there are.
    TabBar {
        id: tabBar
        anchors.left: parent.left
        anchors.right: parent.right
        endReserve: newTabButton.visible ? newTabButton.width : 0
        visible: !(rootWindow && rootWindow.isFullscreen)
        height: visible ? 32 : 0
        model: view.tabsModel
        currentIndex: view.currentIndex
        onCurrentRequested: view.setCurrent(index)
        onMoveRequested: if (view.tabsModel) view.tabsModel.moveTab(from, to)
    }

    // A new creation tab: the window's menu of the kinds of tab, under the button at the bar's end.
    Controls.ToolButton {
        id: newTabButton
        objectName: "newTabButton"
        anchors.right: parent.right
        z: 1
        visible: tabBar.visible && !!rootWindow
        width: 32
        height: tabBar.height
        text: "+"
        Controls.ToolTip.text: qsTr("New Tab")
        Controls.ToolTip.visible: hovered
        onClicked: {
            var below = mapToGlobal(0, height)
            rootWindow.showNewTabButtonPopup(Qt.point(below.x, below.y))
        }
    }

    Item {
        anchors.top: tabBar.bottom
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        Repeater {
            model: view.tabsModel
            delegate: Loader {
                readonly property var tabData: model.tabData !== undefined ? model.tabData : null
                readonly property bool activeTab: tabData ? tabData.isActiveTab === true : index === view.currentIndex
                anchors.fill: parent
                visible: activeTab
                active: true
                onActiveTabChanged: if (activeTab && view.activeFocus && item) item.forceActiveFocus()
                // Each kind of tab shows its own page: the settings, a creation page by its mode, a
                // web page, or a session's communication.
                Component.onCompleted: {
                    if (model.settingsTabData) {
                        setSource("qrc:/modules/Quillon/Controls/Settings/KorvelSettingsContainer.qml",
                                  { "model": rootWindow ? rootWindow.settingsModel : null,
                                    "bannerModel": typeof errorInfoModel !== "undefined" ? errorInfoModel : null })
                    } else if (model.creationUiData) {
                        setSource(model.creationUiData.getSource())
                    } else if (model.webTabData) {
                        setSource("WebTabPage.qml")
                    } else {
                        setSource("qrc:/windows/CommunicationsWindow/KorvelCommunicationUi.qml")
                    }
                }
            }
        }
    }
}
