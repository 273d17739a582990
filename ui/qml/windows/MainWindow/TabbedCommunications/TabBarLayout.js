.pragma library

// How the tabs of the communication area share the bar: as many as fit at the minimum width are
// shown, the rest go to the overflow ("More") menu.

var minimumTabWidth = 136

// barWidth: the whole bar; overflowButtonWidth: the width the "More" button takes when it shows;
// count: the number of tabs. Returns the visible count, each visible tab's width and whether the
// overflow button shows.
function layout(barWidth, overflowButtonWidth, count) {
    var result = { "visibleCount": 0, "widths": [], "showOverflow": false }
    if (count <= 0 || barWidth <= 0)
        return result
    var fitting = Math.floor(Math.max(0, barWidth - overflowButtonWidth) / minimumTabWidth)
    var visible = Math.min(fitting, count)
    result.visibleCount = visible
    result.showOverflow = visible < count
    if (visible === 0)
        return result
    if (count === 1) {
        result.widths = [barWidth / 2]
        return result
    }
    var available = barWidth - (result.showOverflow ? overflowButtonWidth : 0)
    var each = Math.max(minimumTabWidth, Math.floor(available / visible))
    for (var i = 0; i < visible - 1; ++i)
        result.widths.push(each)
    result.widths.push(Math.max(minimumTabWidth, available - each * (visible - 1)))
    return result
}

// The same with a button of endWidth (no wider than the overflow button) kept at the bar's end:
// while every tab fits, the tabs count as before (the end button takes part of the room the
// overflow button would need) and fill the bar up to the end button; with tabs under "More" the
// end button sits beyond it.
function layoutWithEnd(barWidth, overflowButtonWidth, endWidth, count) {
    var end = Math.max(0, Math.min(endWidth, overflowButtonWidth))
    var result = layout(barWidth, overflowButtonWidth, count)
    if (end === 0 || result.visibleCount === 0)
        return result
    if (result.showOverflow)
        return layout(barWidth - end, overflowButtonWidth, count)
    if (count === 1)
        return result
    var available = barWidth - end
    var visible = result.visibleCount
    var each = Math.max(minimumTabWidth, Math.floor(available / visible))
    result.widths = []
    for (var i = 0; i < visible - 1; ++i)
        result.widths.push(each)
    result.widths.push(Math.max(minimumTabWidth, available - each * (visible - 1)))
    return result
}

// Where the current tab has to be moved so that it shows: -1 when it shows already, else the
// last visible position.
function placeForCurrent(currentIndex, visibleCount) {
    if (currentIndex < 0 || visibleCount <= 0 || currentIndex < visibleCount)
        return -1
    return visibleCount - 1
}

// The tab a next (step 1) or previous (step -1) request lands on, wrapping round; a hidden target
// opens the overflow menu instead.
function stepTarget(currentIndex, step, count, visibleCount) {
    if (count <= 0)
        return { "index": -1, "openOverflow": false }
    var target = ((currentIndex + step) % count + count) % count
    return { "index": target, "openOverflow": target >= visibleCount }
}

// The "More" button is highlighted while a hidden tab has unread chat messages.
function overflowHighlighted(unreadCounts, visibleCount) {
    for (var i = visibleCount; i < unreadCounts.length; ++i) {
        if (unreadCounts[i] > 0)
            return true
    }
    return false
}
