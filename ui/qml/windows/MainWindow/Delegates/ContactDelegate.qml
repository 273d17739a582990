import QtQuick 2.15
import "../../KorvelControls/"

// A contact of the grouped contact list: the name with the search hit marked, a second line, drags
// of the selection, the click rules of the lists and the contact card on hover.
FocusScope {
    id: row
    objectName: "contactDelegate"
    width: parent ? parent.width : 0
    implicitHeight: 48

    property var container: null
    property int rowIndex: -1
    property var rowModel: null
    property var contact: null
    readonly property var backend: container ? container.backend : null
    readonly property bool showsHoverCard: !!container && container.showsHoverCard
    readonly property var presence: contact && contact.presence ? contact.presence : null
    readonly property bool isSearchResult: !!rowModel && rowModel.isSearchResult === true
    readonly property bool selected: !!container && container.currentIndex === rowIndex
    // The contact's name, or for a contact known only by its number that number; a number is
    // shown in the one telephone-number format.
    readonly property string name: {
        var shown = contact && contact.name ? String(contact.name) : ""
        var numbers = contact && contact.allTelephoneNumbers ? contact.allTelephoneNumbers : []
        if (shown === "" && numbers.length > 0)
            shown = String(numbers[0].callablePhoneNumber)
        return shown !== "" ? KorvelSingleton.formatTelephoneNumber(shown) : qsTr("Unknown")
    }
    // The contacts a drag carries.
    property var dragContacts: []

    // The name with the part that matches the search text marked (escaped: a name from others
    // never becomes markup).
    function nameText() {
        return KorvelSingleton.markedSearchHit(name, container ? container.searchText : "")
    }
    function secondLine() {
        if (!contact)
            return ""
        var location = presence && presence.location ? String(presence.location) : ""
        if (!isSearchResult && location !== "")
            return location + (presence.date ? "  " + String(presence.date) : "")
        var address = contact.callUri ? String(contact.callUri) : ""
        if (contact.isAnonymous !== true && address !== "" && address !== contact.name)
            return (rowModel && rowModel.callNumberPrefix ? rowModel.callNumberPrefix : "")
                   + KorvelSingleton.formatTelephoneNumber(address)
        return ""
    }
    function description() {
        var parts = []
        if (presence) {
            // The window's presence helper is a property of its QML context.
            if (typeof presenceHelper !== "undefined" && presenceHelper)
                parts.push(presenceHelper.availabilityText(presence))
            if (presence.location)
                parts.push(presence.location)
            if (presence.date)
                parts.push(String(presence.date))
            if (presence.statusText)
                parts.push(presence.statusText)
        }
        var numbers = contact && contact.allTelephoneNumbers ? contact.allTelephoneNumbers : []
        for (var i = 0; i < numbers.length; ++i)
            parts.push(KorvelSingleton.formatTelephoneNumber(numbers[i].callablePhoneNumber))
        return parts.filter(function(p) { return p !== undefined && p !== "" }).join(", ")
    }
    function hasBackend(member) { return container ? container.hasBackend(member) : false }

    function pressed() {
        // The row pressed, then the active communications' contacts.
        var contacts = contact ? [contact] : []
        var active = container ? container.activeSelectionHandler : null
        if (active)
            contacts = contacts.concat(active.selectionAsContacts())
        dragContacts = contacts
    }
    function dragText() {
        var handler = container ? container.selectionHandler : null
        var active = container ? container.activeSelectionHandler : null
        // The window's drag-and-drop handler is a property of its QML context.
        var dnd = typeof commsDragDropHandler !== "undefined" ? commsDragDropHandler : null
        var actives = active ? active.selectionAsString() : ""
        var selection = handler ? handler.selectionAsString() : ""
        return dnd ? dnd.mergeSelections(actives, selection) : selection
    }
    function leftClicked(modifiers) {
        if (container && container.picksContacts) {
            container.pick(rowIndex)
            return
        }
        // The row the actions and the double click act on.
        if (container)
            container.selectRow(rowIndex, modifiers)
        if (!backend || backend.singleClickMode !== true)
            return
        if (container)
            container.activeCommunicationChanging()
        container.triggerAction(container.vCardContactActionId)
    }
    function rightClicked() {
        if (container && container.picksContacts) {
            container.contactMenuRequested(contact, rowIndex)
            return
        }
        var menu = backend ? backend.menuHandler : null
        if (menu)
            menu.showPopupMenu()
        else
            console.warn("ContactDelegate: no menu handler for showPopupMenu")
    }
    function doubleClicked() {
        // A picker has chosen with the first click.
        if (container && container.picksContacts)
            return
        if (backend && backend.singleClickMode === true)
            return
        activate()
    }
    function activate() {
        if (container && container.picksContacts) {
            container.pick(rowIndex)
            return
        }
        if (rowModel && rowModel.opensContactUrl === true)
            container.triggerAction(container.showContactUrlActionId)
        else if (hasBackend("handleDefaultAction"))
            backend.handleDefaultAction()
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.description: description()

    Keys.onPressed: {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            activate()
            event.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        color: row.selected ? "#dbe9f7" : (mouse.containsMouse ? "#f2f2f2" : "transparent")
    }
    Text {
        objectName: "contactName"
        x: 12
        y: 7
        width: parent.width - 24
        elide: Text.ElideRight
        textFormat: Text.StyledText
        text: row.nameText()
        font.pixelSize: 13
    }
    Text {
        objectName: "contactSecondLine"
        x: 12
        y: 26
        width: parent.width - 24
        elide: Text.ElideRight
        textFormat: Text.PlainText
        text: row.secondLine()
        color: "#6b6b6b"
        font.pixelSize: 11
    }

    Item {
        id: dragItem
        Drag.active: mouse.drag.active
        Drag.dragType: Drag.Automatic
        Drag.supportedActions: Qt.CopyAction
        Drag.mimeData: { "application/qelt.contact": "" }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        drag.target: dragItem
        drag.threshold: 10
        onPressed: {
            if (row.showsHoverCard && row.hasBackend("hideContactMouseOver"))
                row.backend.hideContactMouseOver()
            if (mouse.button === Qt.LeftButton) {
                row.pressed()
                dragItem.Drag.mimeData = { "application/qelt.contact": row.dragText() }
            }
        }
        drag.onActiveChanged: {
            if (drag.active)
                dragItem.Drag.mimeData = { "application/qelt.contact": row.dragText() }
        }
        onClicked: {
            if (mouse.button === Qt.RightButton)
                row.rightClicked()
            else
                row.leftClicked(mouse.modifiers)
        }
        onDoubleClicked: if (mouse.button === Qt.LeftButton) row.doubleClicked()
        onEntered: if (row.contact && row.showsHoverCard && row.hasBackend("showContactMouseOver"))
                       row.backend.showContactMouseOver(row.contact)
        onExited: if (row.showsHoverCard && row.hasBackend("hideContactMouseOver")) row.backend.hideContactMouseOver()
    }
}
