import QtQuick 2.15
import "../Delegates/"
import "../../KorvelControls/"

// The main search's result pages, shown in place of the lists while the search is on: a tab per
// page (Messages, Contacts, Calls), the current page's groups and rows, and before the first
// search the recent searches.
Item {
    id: results
    objectName: "searchResults"

    // The main window's search manager: active, showingResults, pageIndex, pagesModel, model,
    // selectionHandler, clearRecentSearches().
    property var manager: null
    property var backend: null
    property string searchText: ""
    readonly property var currentPage: pageAt(manager ? manager.pageIndex : -1)
    readonly property bool searching: !!currentPage && currentPage.searching === true

    // A recent search was picked: its text goes into the search field.
    signal searchChosen(string text)
    // The user closed the results.
    signal closeRequested()

    // Enter in the search field: the chosen found message opens (else the first); false when
    // the page lists no message.
    function openChosenMessage() { return list.openMessageRow() }
    // Down in the search field: the keys go to the results, on their first row.
    function enterResults() {
        list.forceActiveFocus()
        if (list.currentIndex < 0)
            list.move(1)
    }

    function pageAt(row) {
        var pages = manager ? manager.pagesModel : null
        if (!pages || row < 0 || row >= pages.rowCount())
            return null
        var page = pages.data(pages.index(row, 0), 0)
        return page ? page : null
    }

    Rectangle {
        id: tabs
        objectName: "searchPageTabs"
        width: parent.width
        height: 30
        color: KorvelSingleton.colorKorvelLightGray
        Row {
            x: 8
            height: parent.height
            spacing: 4
            Repeater {
                model: results.manager ? results.manager.pagesModel : null
                delegate: Rectangle {
                    readonly property bool current: results.manager && results.manager.pageIndex === index
                    objectName: "searchPageTab"
                    property string text: model.page ? model.page.tooltip : ""
                    anchors.verticalCenter: parent.verticalCenter
                    width: tabText.implicitWidth + 20
                    height: 24
                    radius: 4
                    color: current ? KorvelSingleton.colorKorvelWhite
                                   : (tabMouse.containsMouse ? "#e8e8e8" : "transparent")
                    Accessible.role: Accessible.PageTab
                    Accessible.name: text
                    Text {
                        id: tabText
                        anchors.centerIn: parent
                        text: parent.text
                        font.pixelSize: 12
                        font.bold: parent.current
                    }
                    MouseArea {
                        id: tabMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: results.manager.pageIndex = index
                    }
                }
            }
        }
        Text {
            objectName: "searchClose"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "\u2715"
            font.pixelSize: 13
            color: closeMouse.containsMouse ? KorvelSingleton.colorKorvelBlack : KorvelSingleton.colorKorvelGray
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Close Search")
            MouseArea {
                id: closeMouse
                anchors.fill: parent
                anchors.margins: -4
                hoverEnabled: true
                onClicked: results.closeRequested()
            }
        }
    }

    // Before the first search: the link that forgets the recent searches, on their group's header.
    KorvelHyperlinkLabel {
        objectName: "clearRecentSearches"
        z: 2
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: tabs.height + (24 - height) / 2
        visible: !!results.manager && results.manager.showingResults !== true && list.count > 0
        text: qsTr("Clear")
        onButtonClicked: results.manager.clearRecentSearches()
    }

    ContactListContainer {
        id: list
        objectName: "searchResultList"
        anchors.top: tabs.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        backend: results.backend
        model: results.manager ? results.manager.model : null
        selectionHandler: results.manager ? results.manager.selectionHandler : null
        searchText: results.searchText
        showsHoverCard: false
        onRecentSearchChosen: results.searchChosen(text)
        // The groups of a page ("My Contacts", "Directory", "Recents", ...) head their rows.
        view.section.property: "groupname"
        view.section.delegate: Rectangle {
            width: list.width
            height: 24
            color: "#f4f4f4"
            Text {
                objectName: "searchGroupTitle"
                x: 8
                anchors.verticalCenter: parent.verticalCenter
                text: section
                font.bold: true
                font.pixelSize: 12
            }
        }
    }

    Text {
        objectName: "searchNoResults"
        anchors.top: tabs.bottom
        anchors.topMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        visible: !!results.manager && results.manager.showingResults === true && list.count === 0
        text: results.searching ? qsTr("Searching...") : qsTr("No matches found")
        color: KorvelSingleton.colorKorvelGray
        font.pixelSize: 12
    }
}
