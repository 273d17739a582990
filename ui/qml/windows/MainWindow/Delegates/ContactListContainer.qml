import QtQuick 2.15
import QtQuick.Controls 2.15

// The generic grouped contact list of the search pages, the contact pickers and the transfer-number
// screen: group headers and contacts drawn by delegates loaded by file name, keys that move through
// the selectable rows, and the list's selection handler kept in step with the view.
FocusScope {
    id: container
    objectName: "contactListContainer"

    // The back end (the main window): singleClickMode, altPressed, openSelection, handleDefaultAction,
    // showContactMouseOver, hideContactMouseOver, menuHandler, actionsProvider, commsDragDropHandler.
    property var backend: null
    property var model: null
    // The list's handler: select(index, modifiers), currentIndex, selectionAsString().
    property var selectionHandler: null
    // The active communications' handler (drags carry its selection too): also selectionAsContacts().
    property var activeSelectionHandler: null
    property bool hideGroupHeaders: false
    property bool showCounts: true
    property string searchText: ""
    property int contactRole: 332
    property string groupDelegateSource: "GroupDelegate.qml"
    property string contactDelegateSource: "ContactDelegate.qml"
    property string conversationDelegateSource: "ConferoXmppConversationsDelegate.qml"
    // Rows of the search pages that are no contacts: a chat message found (item type 7) and a
    // recent search (item type 8).
    property string messageDelegateSource: "MessageResultDelegate.qml"
    property string recentSearchDelegateSource: "RecentSearchDelegate.qml"
    property alias currentIndex: view.currentIndex
    property alias view: view
    // The core's action ids of the rows' clicks.
    property int vCardContactActionId: 18
    property int showContactUrlActionId: 23
    // A picker (the contact pickers, the calling window's search, the transfer-number screen): a
    // click on a contact row, or Enter or Return, chooses the contact (contactPicked) and a right
    // click asks the picker for its own menu (contactMenuRequested), instead of the main window's
    // rules for its lists.
    property bool picksContacts: false
    // The item that uses the list: a delegate of its own reads its settings from it.
    property var owner: null
    // Whether resting the pointer on a row shows the contact's hover card.
    property bool showsHoverCard: true
    // What the list shows above its first row and under its last.
    property alias header: view.header
    property alias footer: view.footer
    readonly property alias count: view.count

    // A left click in single-click mode: the active communication session is about to change.
    signal activeCommunicationChanging()
    signal contactPicked(var contact, int row)
    signal contactMenuRequested(var contact, int row)
    // A recent search row was chosen: its text.
    signal recentSearchChosen(string text)

    // A QML list model (count, get) or an item model of the core, which has no count (rowCount, data).
    function isListModel() {
        return model.count !== undefined
    }
    function rowCount() {
        if (!model)
            return 0
        return isListModel() ? model.count : model.rowCount()
    }
    function contactAt(row) {
        if (!model || row < 0 || row >= rowCount())
            return null
        if (isListModel()) {
            var item = model.get(row)
            return item && item.contact ? item.contact : null
        }
        var value = model.data(model.index(row, 0), contactRole)
        return value ? value : null
    }
    // The listing name of a row (its display text).
    function displayAt(row) {
        if (!model || row < 0 || row >= rowCount())
            return ""
        var value = isListModel() ? model.get(row).display : model.data(model.index(row, 0), Qt.DisplayRole)
        return value === undefined || value === null ? "" : String(value)
    }
    // Group headers are selectable only while shown.
    function selectable(row) {
        return contactAt(row) !== null || !hideGroupHeaders
    }
    function move(step) {
        for (var row = view.currentIndex + step; row >= 0 && row < rowCount(); row += step) {
            if (!selectable(row))
                continue
            view.currentIndex = row
            // A list without a handler of its own (a picker) keeps its current row alone.
            if (selectionHandler)
                selectionHandler.select(row, 0)
            view.positionViewAtIndex(row, ListView.Contain)
            return true
        }
        return false
    }
    // A click on a row: it becomes current and the handler selects it (Ctrl adds to the selection).
    function selectRow(row, modifiers) {
        if (row < 0 || row >= rowCount())
            return
        view.currentIndex = row
        if (selectionHandler)
            selectionHandler.select(row, modifiers)
    }
    // Opens the found message of the current row, or of the first message row when none is
    // current; false when there is none.
    function openMessageRow() {
        var at = view.currentIndex
        if (at < 0 && model) {
            for (var i = 0; i < rowCount() && at < 0; ++i) {
                if (model.data(model.index(i, 0), 322) === 7)
                    at = i
            }
        }
        if (at < 0)
            return false
        view.currentIndex = at
        view.positionViewAtIndex(at, ListView.Contain)
        var row = view.currentItem
        if (!row || row.itemType !== 7 || !row.item)
            return false
        row.item.open()
        return true
    }
    // A picker's choice of the contact of a row; false for a group header or no row.
    function pick(row) {
        var contact = contactAt(row)
        if (!contact)
            return false
        view.currentIndex = row
        if (selectionHandler)
            selectionHandler.select(row, 0)
        contactPicked(contact, row)
        return true
    }
    function triggerAction(id) {
        var provider = backend ? backend.actionsProvider : null
        if (!provider) {
            console.warn("ContactListContainer: no actions provider for getActionById")
            return false
        }
        var action = provider.getActionById(id)
        if (action)
            action.trigger()
        return action !== null
    }
    // True when the back end is there for the member; else says which member went uncalled.
    function hasBackend(member) {
        if (backend)
            return true
        console.warn("ContactListContainer: no back end for " + member)
        return false
    }

    // The view gets the model here: a view makes its first row current whenever it gets a model,
    // and no row is current until the user or the handler makes one so.
    property bool attaching: false
    function attachModel() {
        if (view.model === model)
            return
        attaching = true
        view.model = model
        var index = selectionHandler && selectionHandler.currentIndex !== undefined ? selectionHandler.currentIndex : -1
        view.currentIndex = index >= 0 && index < rowCount() ? index : -1
        attaching = false
    }
    onModelChanged: attachModel()
    Component.onCompleted: attachModel()

    Keys.onPressed: {
        if (event.modifiers & Qt.AltModifier)
            return
        if (event.key === Qt.Key_Up) {
            move(-1)
            event.accepted = true
        } else if (event.key === Qt.Key_Down) {
            move(1)
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            if (openMessageRow())
                event.accepted = true
            else if (picksContacts)
                pick(view.currentIndex)
            else if (hasBackend("openSelection"))
                backend.openSelection()
            event.accepted = true
        }
    }

    // A header that grows or shrinks (a section above the rows that fills or empties) would leave
    // the view where its first row was; the list shows from its top again instead.
    Connections {
        target: view.headerItem
        ignoreUnknownSignals: true
        function onHeightChanged() {
            if (!view.moving)
                view.positionViewAtBeginning()
        }
    }

    Connections {
        target: container.selectionHandler
        ignoreUnknownSignals: true
        function onCurrentIndexChanged() {
            var index = container.selectionHandler.currentIndex
            if (index !== undefined && index !== view.currentIndex)
                view.currentIndex = index
        }
    }

    ListView {
        id: view
        objectName: "contactListView"
        anchors.fill: parent
        clip: true
        currentIndex: -1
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
            if (container.attaching)
                return
            var handler = container.selectionHandler
            if (handler && handler.currentIndex !== undefined && handler.currentIndex !== currentIndex)
                handler.currentIndex = currentIndex
            // A valid row in single-click mode takes over from the active communications.
            if (currentIndex >= 0 && container.backend && container.backend.singleClickMode === true
                    && container.activeSelectionHandler)
                container.activeSelectionHandler.clearSelection()
        }
        delegate: Loader {
            id: rowLoader
            width: view.width
            readonly property var rowContact: container.contactAt(index)
            readonly property int rowIndex: index
            readonly property var rowModel: model
            readonly property bool isConversation: model.isConversation === true
            readonly property int itemType: model.itemtype !== undefined && model.itemtype !== null ? model.itemtype : -1
            readonly property bool isOtherRow: itemType === 7 || itemType === 8
            visible: rowContact !== null || isConversation || isOtherRow || !container.hideGroupHeaders
            // The row's own height (its implicit one: the loader sizes the row to itself).
            height: visible && item ? item.implicitHeight : 0
            source: isConversation ? container.conversationDelegateSource
                    : itemType === 7 ? container.messageDelegateSource
                    : itemType === 8 ? container.recentSearchDelegateSource
                    : rowContact ? container.contactDelegateSource : container.groupDelegateSource
            onLoaded: {
                item.container = container
                item.rowIndex = Qt.binding(function() { return rowLoader.rowIndex })
                item.rowModel = Qt.binding(function() { return rowLoader.rowModel })
                if (rowContact)
                    item.contact = Qt.binding(function() { return rowLoader.rowContact })
            }
        }
    }
}
