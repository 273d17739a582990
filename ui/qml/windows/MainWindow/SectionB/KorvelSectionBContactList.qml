import QtQuick 2.15
import QtQuick.Controls 2.15
import "../../KorvelControls/"
import "../Delegates/"

// The contact list of the contacts and directory views: the favourites above the contacts, two
// sections that collapse, the keys that move through both, and the bar that synchronises the
// carrier's contact store.
FocusScope {
    id: list
    objectName: "sectionBContactList"

    // The back end (the main window): krwShowContactCard, triggerDefaultAction, importTesselContacts,
    // tesselContactGroupFilter, altPressed.
    property var backend: null
    property var favoritesModel: null
    property var contactsModel: null
    // The contacts section's selection handler: select(index, modifiers), clear(), currentIndex.
    property var contactsSelectionHandler: null
    // The favourites section's selection handler, of the same kind.
    property var favoritesHandler: null
    // The window's popup menus (showPopupMenu, popupGroupMenu): a right click on a row opens the
    // menu of what is selected.
    property var popupMenus: null
    // Role of a group header's group in the contacts model's rows.
    property int groupRole: 856
    property int contactTypeFilter: 0
    property int tesselSyncStatus: 0
    property var tesselGroupsModel: null
    // Role of the contact object in the contacts model's rows.
    property int contactRole: 332
    property int rowHeight: 40
    // Group headers show their number of members.
    property bool showCounts: true

    property bool favoritesCollapsed: false
    property bool contactsCollapsed: false
    property var currentContact: null
    property bool currentInFavorites: false
    // Where the keyboard is: the favourites row, or the contacts row.
    property int favoritesIndex: -1
    property alias contactsIndex: contactsView.currentIndex
    property bool keyboardInFavorites: false
    // Row counts of the two models, kept as they change.
    property int favoritesCount: 0
    property int contactsTotal: 0
    readonly property bool syncLocked: syncLock.running

    // The root's favourite toggle.
    signal favoriteToggled(var contact)

    function recount() {
        var favorites = modelCount(favoritesModel)
        if (favorites > favoritesCount)
            scrollTop.restart()
        favoritesCount = favorites
        contactsTotal = modelCount(contactsModel)
    }
    onFavoritesModelChanged: recount()
    onContactsModelChanged: recount()
    Component.onCompleted: recount()
    Connections {
        target: list.favoritesModel
        ignoreUnknownSignals: true
        function onModelReset() { list.recount() }
        function onRowsInserted() { list.recount() }
        function onRowsRemoved() { list.recount() }
        function onCountChanged() { list.recount() }
    }
    Connections {
        target: list.contactsModel
        ignoreUnknownSignals: true
        function onModelReset() { list.recount() }
        function onRowsInserted() { list.recount() }
        function onRowsRemoved() { list.recount() }
        function onCountChanged() { list.recount() }
    }
    // More favourites, or the end of a search: back to the top a moment later.
    property var searchManager: null
    function searchEnded() { scrollTop.restart() }
    Connections {
        target: list.searchManager
        ignoreUnknownSignals: true
        function onActiveChanged() {
            if (list.searchManager.active === false)
                list.searchEnded()
        }
    }
    Timer {
        id: scrollTop
        interval: 100
        onTriggered: contactsView.positionViewAtBeginning()
    }

    // A QML list model (count, get) or an item model of the core, which has no count (rowCount, data).
    function isListModel(model) {
        return model.count !== undefined
    }
    function modelCount(model) {
        if (!model)
            return 0
        return isListModel(model) ? model.count : model.rowCount()
    }
    function contactAt(model, row) {
        if (!model || row < 0 || row >= modelCount(model))
            return null
        if (isListModel(model)) {
            var item = model.get(row)
            return item && item.contact ? item.contact : null
        }
        var value = model.data(model.index(row, 0), contactRole)
        return value ? value : null
    }
    // True when the back end is there for the member; else says which member went uncalled.
    function hasBackend(member) {
        if (backend)
            return true
        console.warn("KorvelSectionBContactList: no back end for " + member)
        return false
    }
    // The presence picture of a contact: its advanced presence by the QML helper's presence
    // table when it has one, else its published state.
    function presenceIcon(contact) {
        var presence = contact ? contact.presence : null
        if (!presence)
            return ""
        var helper = backend ? backend.qmlHelper : null
        var name = helper && presence.internalPresence > 0 ? helper.getPresenceIcon(presence.internalPresence) : ""
        return name ? KorvelSingleton.imagePath("Presence", name) : KorvelSingleton.presenceImage(presence.state)
    }
    // A contact named by its number shows it in the one telephone-number format.
    function displayName(contact) {
        var name = contact ? contact.name : ""
        return name ? KorvelSingleton.formatTelephoneNumber(name) : qsTr("Unknown")
    }

    // A row chosen (by the mouse, or by the keyboard once its short timer ended): the card opens
    // when the current contact changed.
    function makeCurrent(contact, inFavorites) {
        var changed = contact !== currentContact || inFavorites !== currentInFavorites
        currentInFavorites = inFavorites
        if (!changed || !contact)
            return
        currentContact = contact
        if (hasBackend("krwShowContactCard"))
            backend.krwShowContactCard(contact, false)
    }
    function clickFavorite(row) {
        favoritesIndex = row
        keyboardInFavorites = true
        selectRow(favoritesHandler, contactsSelectionHandler, row, contactAt(favoritesModel, row))
        makeCurrent(contactAt(favoritesModel, row), true)
        list.forceActiveFocus()
    }
    // Selects a row of one section (unless it is already part of that section's selection), and
    // leaves the other section's selection: the window's actions act on one list at a time.
    function selectRow(handler, otherHandler, row, contact) {
        if (otherHandler && otherHandler !== handler
                && otherHandler.selection && otherHandler.selection.length > 0)
            otherHandler.clearSelection()
        if (!handler)
            return
        var selected = handler.selection
        if (!selected || !contact || selected.indexOf(contact) < 0)
            handler.select(row, 0)
    }
    // Once the click has ended: a pop-up opened inside the release would keep the row as the
    // window's mouse grabber, and the next click would go to it.
    function openMenu() {
        if (popupMenus)
            Qt.callLater(function() { if (list.popupMenus) list.popupMenus.showPopupMenu() })
    }
    // A right click: the row becomes the selection (or stays part of it) and its menu opens.
    function contextMenuFavorite(row) {
        var contact = contactAt(favoritesModel, row)
        if (!contact)
            return
        favoritesIndex = row
        keyboardInFavorites = true
        list.forceActiveFocus()
        selectRow(favoritesHandler, contactsSelectionHandler, row, contact)
        openMenu()
    }
    function contextMenuContact(row) {
        var contact = contactAt(contactsModel, row)
        if (!contact)
            return
        keyboardInFavorites = false
        list.forceActiveFocus()
        selectRow(contactsSelectionHandler, favoritesHandler, row, contact)
        contactsView.currentIndex = row
        openMenu()
    }
    // A right click on a group header opens the group's menu.
    function contextMenuGroup(row, rowGroup) {
        if (!contactsModel || !popupMenus)
            return
        var group = rowGroup ? rowGroup : contactsModel.data(contactsModel.index(row, 0), groupRole)
        if (group)
            Qt.callLater(function() { if (list.popupMenus) list.popupMenus.popupGroupMenu(group) })
    }
    function clickContact(row) {
        keyboardInFavorites = false
        if (favoritesHandler)
            favoritesHandler.clearSelection()
        contactsView.currentIndex = row
        makeCurrent(contactAt(contactsModel, row), false)
        list.forceActiveFocus()
    }

    // The next contact row from a row in a direction, passing over group headers; -1 when none.
    function nextContactRow(from, step) {
        var count = contactsCollapsed ? 0 : contactsTotal
        for (var row = from + step; row >= 0 && row < count; row += step) {
            if (contactAt(contactsModel, row))
                return row
        }
        return -1
    }
    function hasFavoriteRows() {
        return !favoritesCollapsed && favoritesCount > 0
    }
    function moveDown() {
        if (keyboardInFavorites && hasFavoriteRows()) {
            if (favoritesIndex < favoritesCount - 1) {
                favoritesIndex += 1
                return startMove()
            }
            var first = nextContactRow(-1, 1)
            if (first < 0)
                return false
            keyboardInFavorites = false
            return selectContactRow(first, 1)
        }
        if (!keyboardInFavorites && contactsView.currentIndex < 0 && !hasFavoriteRows()) {
            var top = nextContactRow(-1, 1)
            return top >= 0 && selectContactRow(top, 1)
        }
        if (!keyboardInFavorites && contactsView.currentIndex < 0 && hasFavoriteRows()) {
            keyboardInFavorites = true
            favoritesIndex = 0
            return startMove()
        }
        var next = nextContactRow(contactsView.currentIndex, 1)
        return next >= 0 && selectContactRow(next, 1)
    }
    function moveUp() {
        if (keyboardInFavorites && hasFavoriteRows()) {
            if (favoritesIndex <= 0)
                return false
            favoritesIndex -= 1
            return startMove()
        }
        var previous = nextContactRow(contactsView.currentIndex, -1)
        if (previous >= 0)
            return selectContactRow(previous, -1)
        if (!hasFavoriteRows())
            return false
        keyboardInFavorites = true
        favoritesIndex = favoritesCount - 1
        return startMove()
    }
    // A contact row reached by the keyboard: selected through the handler; the view scrolls by two
    // rows when a skipped group header would leave it.
    function selectContactRow(row, step) {
        var skipped = Math.abs(row - contactsView.currentIndex) > 1 && contactsView.currentIndex >= 0
        contactsView.currentIndex = row
        if (contactsSelectionHandler)
            contactsSelectionHandler.select(row, null)
        else
            console.warn("KorvelSectionBContactList: no contacts selection handler for select")
        if (skipped)
            contactsView.positionViewAtIndex(row, step > 0 ? ListView.Contain : ListView.Contain)
        return startMove()
    }
    function startMove() {
        moveTimer.restart()
        return true
    }

    Timer {
        id: moveTimer
        objectName: "moveTimer"
        interval: 1
        onTriggered: {
            if (list.keyboardInFavorites)
                list.makeCurrent(list.contactAt(list.favoritesModel, list.favoritesIndex), true)
            else
                list.makeCurrent(list.contactAt(list.contactsModel, contactsView.currentIndex), false)
        }
    }

    Keys.onPressed: {
        if (event.modifiers & Qt.AltModifier)
            return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            if (hasBackend("triggerDefaultAction"))
                backend.triggerDefaultAction()
            event.accepted = true
        } else if (event.key === Qt.Key_Down) {
            moveDown()
            event.accepted = true
        } else if (event.key === Qt.Key_Up) {
            moveUp()
            event.accepted = true
        }
    }
    // Leaving the list clears the contacts' selection.
    onActiveFocusChanged: {
        if (activeFocus)
            return
        if (contactsSelectionHandler)
            contactsSelectionHandler.clearSelection()
        if (favoritesHandler)
            favoritesHandler.clearSelection()
    }
    // The handler's current row follows the view's and the other way round.
    Connections {
        target: list.contactsSelectionHandler
        ignoreUnknownSignals: true
        function onCurrentIndexChanged() {
            var index = list.contactsSelectionHandler.currentIndex
            if (index !== undefined && index !== contactsView.currentIndex)
                contactsView.currentIndex = index
        }
    }

    // The favourite star's tool tip, one for all rows.
    ToolTip {
        id: starTip
        delay: 500
    }

    // The carrier contact store's bar.
    Rectangle {
        id: syncBar
        objectName: "tesselSyncBar"
        width: parent.width
        height: list.contactTypeFilter === 3 ? 30 : 0
        visible: height > 0
        color: "#f4f4f4"
        readonly property string text: list.tesselSyncStatus === 5 ? qsTr("Synchronizing Tessel contacts...")
                                       : syncLock.running ? qsTr("Please wait at least a minute between each sync")
                                       : qsTr("Synchronize Tessel contacts")
        readonly property bool enabled: list.tesselSyncStatus !== 5 && !syncLock.running

        function press() {
            if (!enabled)
                return false
            syncLock.start()
            if (list.hasBackend("importTesselContacts"))
                list.backend.importTesselContacts()
            return true
        }

        Timer {
            id: syncLock
            objectName: "syncLock"
            interval: 60000
        }
        Text {
            id: syncButton
            objectName: "tesselSyncButton"
            anchors.verticalCenter: parent.verticalCenter
            x: 8
            width: parent.width / 2
            elide: Text.ElideRight
            text: syncBar.text
            color: syncBar.enabled ? "#0a64c8" : "#8a8a8a"
            font.pixelSize: 12
            MouseArea {
                anchors.fill: parent
                enabled: syncBar.enabled
                onClicked: syncBar.press()
            }
        }
        ComboBox {
            objectName: "tesselGroupChooser"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width / 2 - 16
            height: 26
            visible: syncBar.visible && list.tesselGroupsModel !== null
            model: visible ? list.tesselGroupsModel : null
            textRole: "display"
            onActivated: if (list.backend) list.backend.tesselContactGroupFilter = currentText
        }
    }

    Text {
        objectName: "noContactsText"
        anchors.centerIn: parent
        visible: list.contactsTotal === 0 && list.favoritesCount === 0
        text: qsTr("No contacts are available")
        color: "#8a8a8a"
        font.pixelSize: 12
    }

    ListView {
        id: contactsView
        objectName: "contactsView"
        anchors.top: syncBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        currentIndex: -1
        visible: list.contactsTotal > 0 || list.favoritesCount > 0
        model: list.contactsCollapsed ? null : list.contactsModel
        boundsBehavior: Flickable.StopAtBounds
        // A thin bar that shows where the view is.
        Rectangle {
            objectName: "scrollIndicator"
            anchors.right: parent.right
            width: 4
            radius: 2
            color: "#b0b0b0"
            visible: parent.visibleArea.heightRatio < 1
            y: parent.visibleArea.yPosition * parent.height
            height: parent.visibleArea.heightRatio * parent.height
        }
        onCurrentIndexChanged: {
            var handler = list.contactsSelectionHandler
            if (handler && handler.currentIndex !== undefined && handler.currentIndex !== currentIndex)
                handler.currentIndex = currentIndex
        }

        header: Column {
            width: contactsView.width
            SectionHeader {
                objectName: "favoritesHeader"
                visible: list.favoritesCount > 0
                title: qsTr("Favorites")
                collapsed: list.favoritesCollapsed
                onToggled: list.favoritesCollapsed = !list.favoritesCollapsed
            }
            ListView {
                id: favoritesView
                objectName: "favoritesView"
                width: parent.width
                interactive: false
                height: list.favoritesCollapsed ? 0 : count * list.rowHeight
                visible: !list.favoritesCollapsed
                model: list.favoritesModel
                delegate: ContactRow {
                    owner: list
                    toolTipItem: starTip
                    width: favoritesView.width
                    height: list.rowHeight
                    contact: list.contactAt(list.favoritesModel, index)
                    current: list.keyboardInFavorites && index === list.favoritesIndex
                    onClicked: list.clickFavorite(index)
                    onMenuRequested: list.contextMenuFavorite(index)
                    onStarClicked: list.favoriteToggled(contact)
                }
            }
            SectionHeader {
                objectName: "contactsHeader"
                visible: list.contactsTotal > 0
                title: qsTr("Contacts")
                collapsed: list.contactsCollapsed
                onToggled: list.contactsCollapsed = !list.contactsCollapsed
            }
        }
        delegate: Loader {
            width: contactsView.width
            readonly property var rowContact: list.contactAt(list.contactsModel, index)
            readonly property int rowIndex: index
            readonly property var rowModel: model
            // A row being removed (index -1) shows nothing, rather than turning into the header of
            // no group until it is gone.
            sourceComponent: index < 0 ? null : (rowContact ? contactRowComponent : groupRowComponent)
        }
    }

    Component {
        id: contactRowComponent
        ContactRow {
            owner: list
            toolTipItem: starTip
            height: list.rowHeight
            contact: parent ? parent.rowContact : null
            current: !list.keyboardInFavorites && parent && parent.rowIndex === contactsView.currentIndex
            onClicked: list.clickContact(parent.rowIndex)
            onMenuRequested: list.contextMenuContact(parent.rowIndex)
            onStarClicked: list.favoriteToggled(contact)
        }
    }
    // A group's header: its name and count and the arrow; a click (or Return, Enter, Space) folds
    // or unfolds it, a right click opens the group's menu.
    Component {
        id: groupRowComponent
        GroupDelegate {
            objectName: "groupHeader"
            container: list
            rowIndex: parent ? parent.rowIndex : -1
            rowModel: parent ? parent.rowModel : null
            onMenuRequested: list.contextMenuGroup(rowIndex, rowModel ? rowModel.group : null)
        }
    }
}
