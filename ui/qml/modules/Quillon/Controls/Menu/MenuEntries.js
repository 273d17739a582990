.pragma library

// Fills a Quick Controls 1 menu from a menu model of the program (Utils::Menu::MenuModel) and keeps
// it in step. Shared by the menus of the menu bar and the context menu.
//
// options: {
//   windowContext: context bits of the window, or undefined for no context test (context menu),
//   submenu: component of a submenu (Window/Menu.qml), null for none,
//   entry: component of an entry (MenuEntry.qml), separator: component of a separator,
//   logTrigger: log each triggered item
// }

var ESeparator = 2
var EMenu = 3

function bounded(model, start, end) {
    var count = model ? model.count : 0
    if (start === undefined || start < 0)
        start = 0
    if (end === undefined || end >= count)
        end = count - 1
    return { start: start, end: end }
}

function indexOf(menu, entry) {
    for (var i = 0; i < menu.items.length; ++i) {
        if (menu.items[i] === entry)
            return i
    }
    return -1
}

// Whether a menu item shows: it is visible and, where a window context is given, its visibility
// context shares a bit with it.
function contextVisible(item, windowContext) {
    return item.visible && (windowContext === undefined || (item.visibilityContext & windowContext) !== 0)
}

function removeEntry(menu, entry) {
    if (entry.__typeHandler && entry.__source)
        entry.__source.itemTypeChanged.disconnect(entry.__typeHandler)
    menu.removeItem(entry)
    entry.destroy()
}

function removeAll(menu) {
    // One by one, so that every entry is disconnected and destroyed.
    while (menu.items.length > 0)
        removeEntry(menu, menu.items[menu.items.length - 1])
}

function insertAt(menu, index, entry) {
    if (index === undefined || index < 0 || index > menu.items.length)
        index = menu.items.length
    menu.insertItem(index, entry)
}

function addItem(menu, item, index, options) {
    var entry
    if (item.itemType === ESeparator) {
        entry = options.separator.createObject(menu, { source: item, windowContext: options.windowContext })
    } else if (item.itemType === EMenu && options.submenu) {
        entry = options.submenu.createObject(menu, { parentMenu: menu })
        entry.populate(options, item)
    } else {
        entry = options.entry.createObject(menu, { source: item, windowContext: options.windowContext,
                                                   logTrigger: options.logTrigger === true })
    }
    entry.__source = item
    entry.__typeHandler = function() {
        // The entry becomes what the item now is, at the same place.
        var at = indexOf(menu, entry)
        removeEntry(menu, entry)
        addItem(menu, item, at, options)
    }
    item.itemTypeChanged.connect(entry.__typeHandler)
    insertAt(menu, index, entry)
}

function addItems(menu, model, start, end, options) {
    if (!model)
        return
    var range = bounded(model, start, end)
    for (var i = range.start; i <= range.end; ++i) {
        var item = model.getItemAt(i)
        if (!item || !menu) {
            console.error("Can't add menu item, i: " + i + ", subItem: " + item + ", menu: " + menu)
            continue
        }
        addItem(menu, item, i, options)
    }
}

function removeRows(menu, model, start, end) {
    var range = { start: start < 0 ? 0 : start, end: end >= menu.items.length ? menu.items.length - 1 : end }
    for (var i = range.end; i >= range.start; --i)
        removeEntry(menu, menu.items[i])
}

function moveRows(menu, start, end, row) {
    var moved = []
    for (var i = start; i <= end && start < menu.items.length; ++i) {
        var entry = menu.items[start]
        menu.removeItem(entry)
        moved.push(entry)
        if (end < row)
            row -= 1
    }
    for (var j = 0; j < moved.length; ++j)
        insertAt(menu, row + j, moved[j])
}
