.pragma library

// Where a settings view scrolls when a section is activated: its top at the view's top (less
// half the spacing) while the section ends above the content's end, else to the end when the rest
// of the content from the section on is shorter than the view. -1: stay.
function sectionTarget(sectionY, sectionHeight, spacing, contentHeight, viewHeight) {
    if (contentHeight <= viewHeight)
        return -1
    if (contentHeight - sectionY < viewHeight)
        return contentHeight - viewHeight
    if (sectionY + sectionHeight < contentHeight)
        return Math.max(sectionY - spacing / 2, 0)
    return -1
}

// Where it scrolls when a control takes focus (y0, y1: the control's top and bottom in the
// content): up so that 20 above the control shows, or down by the overhang past 50 above the
// bottom, never past the end. -1: stay.
function controlTarget(y0, y1, contentY, viewHeight, contentHeight) {
    if (y0 - 20 < contentY)
        return Math.max(y0 - 20, 0)
    var bottom = contentY + viewHeight - 50
    if (y1 > bottom)
        return Math.min(contentY + (y1 - bottom), Math.max(contentHeight - viewHeight, 0))
    return -1
}
