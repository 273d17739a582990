import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Window 2.15
import "../../KorvelControls/"
import "HistoryRules.js" as Rules

// The history list of section B: calls, conversations, voicemails, busy-lamp contacts or meeting
// rooms of the core's timeline, one kind at a time, grouped by day.
FocusScope {
    id: container
    objectName: "historyContainer"

    // The view the container shows, as the root names it; it sets the kind flags below.
    property string historyView: ""
    property bool isCallHistory: historyView === "callHistoryView"
    property bool isChatHistory: historyView === "chatHistoryView"
    property bool isVoicemailHistory: historyView === "voicemailHistoryView"
    property bool isBLFView: historyView === "blfView"
    property bool isMeetingRoomView: historyView === "conferenceView"
    property int previousCallFilter: Rules.Call
    // Editing (multi-delete) mode.
    property bool editing: false
    readonly property bool isEditing: editing
    property var selectedItems: []
    property var selectedItemIds: []
    property string lastSelectedItem: ""
    readonly property bool allEntriesSelected: list.count > 0 && selectedItems.length === list.count
    property var collapsedHeaders: []

    // The back end's objects; by default the main window's context properties.
    property var window: typeof rootWindow !== "undefined" && rootWindow ? rootWindow
                        : typeof mainWindow !== "undefined" ? mainWindow : null
    property var timeline: typeof timelineModel !== "undefined" ? timelineModel : null
    property var historyModel: typeof proxyTimelineModel !== "undefined" ? proxyTimelineModel : null
    property var selection: typeof timelineSelectionHandler !== "undefined" ? timelineSelectionHandler : null
    // The window's popup menus (the rows' context menus).
    property var popupMenus: typeof menuHandler !== "undefined" ? menuHandler : null
    property var activeCalls: window && window.activeCommsModel ? window.activeCommsModel : null
    property int newVoicemails: typeof badgeHandler !== "undefined" && badgeHandler && badgeHandler.voicemailCount
                                ? badgeHandler.voicemailCount : 0

    readonly property int currentFilter: window ? window.timelinefilterflag : Rules.Call
    readonly property bool retrievalFailed: !timeline ? false
        : currentFilter === Rules.VoiceMail ? timeline.voicemailRetrievalFailed
        : currentFilter === Rules.Call ? timeline.calllogsRetrievalFailed : false
    // The text of the list's search field: an empty list then means that nothing matched.
    property string searchText: ""
    readonly property var emptyTexts: searchText !== "" && !retrievalFailed
                                      ? { title: qsTr("No results found"), line: "" }
                                      : Rules.emptyTexts(currentFilter, retrievalFailed)
    readonly property int activeCallCount: activeCalls && activeCalls.count !== undefined ? activeCalls.count : 0
    readonly property bool showEmpty: (list.count === 0 || retrievalFailed)
                                      && !(isCallHistory && (activeCallCount > 0 || newVoicemails > 0))

    signal showCallModalInVoicemailMode()
    signal sectionHeadersCollapsed()

    // A kind switched on sets its filter; the filter from before comes back once no kind is on
    // (one view's flag may go off before or after the next one's goes on) while the list still
    // shows. A list that the root hides for another view leaves the filter as it is.
    function setKind(on, filter) {
        if (!window)
            return
        if (on) {
            previousCallFilter = currentFilter
            if (currentFilter !== filter)
                window.setTimelineFilter(filter)
        } else if (visible && !isCallHistory && !isChatHistory && !isVoicemailHistory && !isBLFView
                   && !isMeetingRoomView && currentFilter !== previousCallFilter) {
            window.setTimelineFilter(previousCallFilter)
        }
    }
    onIsCallHistoryChanged: setKind(isCallHistory, Rules.Call)
    onIsChatHistoryChanged: {
        setKind(isChatHistory, Rules.Chat)
        // Only the conversations hold their order under the pointer.
        if (!isChatHistory && window)
            window.holdHistoryOrder(false)
    }
    onIsBLFViewChanged: setKind(isBLFView, Rules.BLF)
    onIsMeetingRoomViewChanged: setKind(isMeetingRoomView, Rules.Meetings)
    onCurrentFilterChanged: clearCollapsedHeaders()
    onEditingChanged: {
        selectedItems = []
        selectedItemIds = []
        clearCollapsedHeaders()
    }

    // The rules of the rows, for the rows and for whoever checks them.
    function nameFor(row) { return Rules.rowName(row) }
    function editingQuestion(filter, ticked, total) { return Rules.editingDeletion(filter, ticked, total) }

    // The conversations stay in place under the pointer (a click opens the row aimed at): the
    // moves of rows whose conversations changed follow once the pointer has left the rows a moment.
    property int hoveredRows: 0
    function rowHovered(on) {
        hoveredRows = Math.max(0, hoveredRows + (on ? 1 : -1))
        if (hoveredRows > 0 && isChatHistory) {
            releaseOrderTimer.stop()
            if (window)
                window.holdHistoryOrder(true)
        } else {
            releaseOrderTimer.restart()
        }
    }
    Timer {
        id: releaseOrderTimer
        interval: 300
        onTriggered: if (container.hoveredRows === 0 && container.window) container.window.holdHistoryOrder(false)
    }
    Component.onDestruction: if (window && hoveredRows > 0) window.holdHistoryOrder(false)

    function clearCollapsedHeaders() { collapsedHeaders = [] }
    // The root's names: a filter or search change shows every group again; the bar's delete
    // starts the editing mode; the back end moves the focus here.
    function collapseSectionHeaders() {
        clearCollapsedHeaders()
        sectionHeadersCollapsed()
    }
    function startEditing() { editing = true }
    function setFocus(reason) { list.forceActiveFocus(reason) }
    function toggleHeader(text) {
        var headers = collapsedHeaders.slice()
        var at = headers.indexOf(text)
        if (at < 0)
            headers.push(text)
        else
            headers.splice(at, 1)
        collapsedHeaders = headers
    }
    function refresh() { if (window) window.krwRefreshTimeline() }
    function cancelEditing() {
        selectedItems = []
        selectedItemIds = []
        editing = false
        refresh()
    }
    // The id a row is deleted by: the chat id of conversations, the message id otherwise.
    function idOf(entry) {
        return !entry ? "" : currentFilter === Rules.Chat ? entry.chatId : entry.messageId
    }
    function toggleTick(row, entry) {
        var rows = selectedItems.slice()
        var ids = selectedItemIds.slice()
        var at = rows.indexOf(row)
        if (at < 0) {
            rows.push(row)
            ids.push(idOf(entry))
            lastSelectedItem = "rowadded" + row
        } else {
            rows.splice(at, 1)
            ids.splice(at, 1)
            lastSelectedItem = "rowdeleted" + row
        }
        selectedItems = rows
        selectedItemIds = ids
    }
    function selectAllTimelineEntries() {
        var rows = []
        var ids = []
        // The rows of the list, in order: the timeline's entries of the kind shown.
        var shown = historyModel
        var count = shown ? shown.rowCount() : 0
        for (var i = 0; i < count; ++i) {
            rows.push(i)
            ids.push(idOf(shown.data(shown.index(i, 0), 350)))
        }
        selectedItems = rows
        selectedItemIds = ids
        lastSelectedItem = "all"
        refresh()
    }
    function unselectAllTimelineEntries() {
        selectedItems = []
        selectedItemIds = []
        lastSelectedItem = ""
        refresh()
    }
    function deleteTicked() {
        var question = Rules.editingDeletion(currentFilter, selectedItems.length, list.count)
        KorvelSingleton.showBackendConfirmation(question.confirm === "OK" ? "noSelection" : "deleteTicked",
                                                container, container, question.title, question.text,
                                                question.confirm, question.cancel,
                                                question.confirm === "OK" ? "" : KorvelSingleton.imagePath("Other", "alert-icon"),
                                                22, 22)
    }
    // The answer of the editing mode's confirmation.
    function confirmCallback(tag) {
        if (tag !== "deleteTicked" || !timeline)
            return
        var ids = selectedItemIds.slice()
        if (currentFilter === Rules.Chat) {
            timeline.deleteSelectedTimelineChatIds(ids)
        } else if (currentFilter === Rules.VoiceMail) {
            if (window)
                window.removeSelectedItemFromPanelC(ids)
            timeline.deleteSelectedTimelineVVMs(ids)
        } else {
            timeline.deleteSelectedTimelineCallIds(ids)
        }
        cancelEditing()
    }
    function cancelCallback(tag) {}
    function takeFocus() { list.forceActiveFocus() }

    // Text typed while a conversation row holds the keyboard goes to the open chat's input, which
    // takes the keyboard from then on; false when it is no text or no chat input shows.
    function typeIntoChat(event) {
        // Printable text only: no control characters (Return, Backspace, Delete, Escape, Tab).
        var code = event.text.length > 0 ? event.text.charCodeAt(0) : 0
        if (code < 32 || code === 127 || (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier)))
            return false
        var items = [list.Window.contentItem]
        while (items.length > 0) {
            var item = items.pop()
            if (!item || !item.visible)
                continue
            if (item.objectName === "chatTextArea") {
                item.forceActiveFocus()
                item.insert(item.cursorPosition, event.text)
                return true
            }
            for (var i = 0; i < item.children.length; ++i)
                items.push(item.children[i])
        }
        return false
    }
    function selectFirstItem() {
        if (list.count > 0 && selection)
            selection.currentIndex = 0
    }
    function scrollToTop() { list.positionViewAtBeginning() }

    // Opens the entry of a row in the right-hand panel, a moment after the row shows selected.
    function openEntry(entry, contact) {
        if (!entry || !window)
            return
        Qt.callLater(function() {
            switch (entry.type) {
            case Rules.VoiceMail: window.krwShowVVMPanel(contact, entry); break
            case Rules.BLF: window.krwShowBLFPanel(contact, entry); break
            case Rules.Meetings: window.krwShowMeetingRoomPanel(entry); break
            case Rules.Chat:
                window.krwSetActiveChatEntry(entry)
                window.krwInitiateChatWithNumbers(contact, entry.phoneNumbers)
                console.info("**** MARK MSG READ API: invoke timeline_entry's markAsRead")
                entry.markAsRead()
                break
            }
        })
    }

    // A call row's default action: the party is called back.
    function callBack(entry, contact) {
        if (window && entry)
            window.krwInitiateCall(contact, entry.phoneNumbers)
    }

    KorvelHistoryEditingHeader {
        id: editingHeader
        objectName: "historyEditingHeader"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        visible: container.isEditing
        height: visible ? 40 : 0
        allSelected: container.allEntriesSelected
        onSelectAll: container.selectAllTimelineEntries()
        onUnselectAll: container.unselectAllTimelineEntries()
        onCancel: container.cancelEditing()
        onDeleteTicked: container.deleteTicked()
    }

    Column {
        id: callHeader
        objectName: "historyCallHeader"
        anchors { left: parent.left; right: parent.right; top: editingHeader.bottom }
        visible: container.isCallHistory
        // Out of the call history the header takes no room: the list starts right below the bar.
        height: visible ? implicitHeight : 0
        Repeater {
            model: container.isCallHistory ? container.activeCalls : null
            delegate: KorvelActiveCallDisplay {
                width: callHeader.width
                window: container.window
                session: model.commsSession !== undefined ? model.commsSession : null
            }
            onCountChanged: list.positionViewAtBeginning()
        }
        Rectangle {
            objectName: "newVoicemailRow"
            width: callHeader.width
            height: 64
            visible: container.isCallHistory && container.newVoicemails > 0
            color: "white"
            Text {
                id: newVoicemailTitle
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                text: "Voicemail"
                font.bold: true
            }
            // The count takes the room right of the title and is cut short in a narrow pane.
            Text {
                objectName: "newVoicemailText"
                anchors {
                    left: newVoicemailTitle.right; leftMargin: 12
                    right: parent.right; rightMargin: 16
                    verticalCenter: parent.verticalCenter
                }
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
                text: Rules.newVoicemailText(container.newVoicemails)
            }
            MouseArea { anchors.fill: parent; onClicked: container.showCallModalInVoicemailMode() }
        }
    }

    ListView {
        id: list
        objectName: "historyList"
        anchors { left: parent.left; right: parent.right; top: callHeader.bottom; bottom: parent.bottom }
        clip: true
        model: container.historyModel
        visible: !container.showEmpty
        // The list and the selection handler keep one current row. They follow each other by
        // assignment: with a binding, a row the list adjusts (while its rows change) would write
        // back into the binding that is being applied.
        function followSelection() {
            var row = container.selection ? container.selection.currentIndex : -1
            if (currentIndex !== row)
                currentIndex = row
        }
        Component.onCompleted: followSelection()
        onCurrentIndexChanged: if (container.selection && container.selection.currentIndex !== currentIndex)
                                   container.selection.currentIndex = currentIndex
        Connections {
            target: container
            function onSelectionChanged() { list.followSelection() }
        }
        Connections {
            target: container.selection
            ignoreUnknownSignals: true
            function onCurrentIndexChanged() { list.followSelection() }
        }
        // Rows are made anew for each list: a pooled row of the list left would still read as shown.
        reuseItems: false
        cacheBuffer: 640
        section.property: "dateGroupingHeader"
        section.delegate: KorvelHistoryHeader {
            width: list.width
            height: container.isMeetingRoomView ? 0 : 24
            text: section
            collapsed: container.collapsedHeaders.indexOf(section) >= 0
            onToggle: container.toggleHeader(section)
        }
        delegate: KorvelHistoryDelegate {
            width: list.width
            historyContainer: container
            collapsed: container.collapsedHeaders.indexOf(model.dateGroupingHeader) >= 0
        }
        onFlickEnded: if (container.isChatHistory && atYEnd && container.timeline)
                          container.timeline.fetchMoreChatThreads()
        Keys.onPressed: {
            if (event.modifiers & Qt.AltModifier)
                return
            if ((event.key === Qt.Key_Up && currentIndex > 0) || (event.key === Qt.Key_Down && currentIndex < count - 1)) {
                if (container.window)
                    container.window.moveSelection(event.key === Qt.Key_Up, false, true)
                event.accepted = true
                if (currentItem && !container.isCallHistory)
                    container.openEntry(currentItem.entry, currentItem.contact)
            } else if (currentItem && currentItem.kind === Rules.Chat && container.typeIntoChat(event)) {
                event.accepted = true
            } else if (currentItem) {
                currentItem.keyPressed(event)
            }
        }
    }

    Item {
        id: emptyView
        objectName: "historyEmpty"
        anchors { left: parent.left; right: parent.right; top: callHeader.bottom; bottom: parent.bottom }
        visible: container.showEmpty
        Column {
            anchors.centerIn: parent
            width: parent.width - 40
            spacing: 8
            Text {
                objectName: "emptyTitle"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                font.bold: true
                textFormat: Text.PlainText
                text: container.emptyTexts.title
            }
            Text {
                objectName: "emptyLine"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                textFormat: Text.PlainText
                // A line that only repeats the title is not shown twice.
                visible: text !== "" && text !== container.emptyTexts.title
                text: container.emptyTexts.line
            }
        }
        Image {
            anchors { left: parent.left; bottom: parent.bottom; margins: 12 }
            source: KorvelSingleton.imagePath("Other", "logoKorvel")
        }
    }
}
