import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/MainWindow/TabbedCommunications/TabBarLayout.js" as Layout

TestCase {
    name: "TabBarLayout"

    // Bar width, overflow button width, tab count -> visible tabs, overflow button, widths.
    function test_layout_data() {
        return [
            { tag: "one tab is half the bar", bar: 600, more: 40, count: 1, visible: 1, overflow: false, widths: [300] },
            { tag: "two fit, a third is hidden (272)", bar: 312, more: 40, count: 3, visible: 2, overflow: true, widths: [136, 136] },
            { tag: "two fit, a third is hidden (407)", bar: 447, more: 40, count: 3, visible: 2, overflow: true, widths: [203, 204] },
            { tag: "three fit at 408", bar: 448, more: 40, count: 3, visible: 3, overflow: false, widths: [149, 149, 150] },
            { tag: "last tab takes the rest", bar: 500, more: 40, count: 2, visible: 2, overflow: false, widths: [250, 250] },
            { tag: "nothing fits", bar: 150, more: 40, count: 2, visible: 0, overflow: true, widths: [] },
            { tag: "no tabs", bar: 500, more: 40, count: 0, visible: 0, overflow: false, widths: [] },
        ]
    }
    function test_layout(data) {
        var l = Layout.layout(data.bar, data.more, data.count)
        compare(l.visibleCount, data.visible)
        compare(l.showOverflow, data.overflow)
        compare(l.widths, data.widths)
        for (var i = 0; i < l.widths.length; ++i)
            verify(l.widths[i] >= Layout.minimumTabWidth || data.count === 1)
    }

    // A 32 px button kept at the end: the tabs that fit stay as many, and fill up to the button;
    // with tabs under "More" the button's room comes off the bar first.
    function test_layoutWithEnd_data() {
        return [
            { tag: "two tabs fill up to the button", bar: 330, count: 2, visible: 2, overflow: false, widths: [149, 149] },
            { tag: "one tab is half the bar", bar: 600, count: 1, visible: 1, overflow: false, widths: [300] },
            { tag: "with More the button comes off first", bar: 448, count: 4, visible: 2, overflow: true, widths: [184, 184] },
            { tag: "no button", bar: 456, count: 3, end: 0, visible: 3, overflow: false, widths: [152, 152, 152] },
        ]
    }
    function test_layoutWithEnd(data) {
        var l = Layout.layoutWithEnd(data.bar, 48, data.end === undefined ? 32 : data.end, data.count)
        compare(l.visibleCount, data.visible)
        compare(l.showOverflow, data.overflow)
        compare(l.widths, data.widths)
    }

    function test_currentTabMovesToTheLastVisiblePlace() {
        compare(Layout.placeForCurrent(2, 2), 1)
        compare(Layout.placeForCurrent(5, 3), 2)
        compare(Layout.placeForCurrent(1, 2), -1)
        compare(Layout.placeForCurrent(-1, 2), -1)
    }

    function test_nextAndPreviousWrapAndOpenTheMenuForHiddenTabs() {
        compare(Layout.stepTarget(2, 1, 3, 3), { "index": 0, "openOverflow": false })
        compare(Layout.stepTarget(0, -1, 3, 3), { "index": 2, "openOverflow": false })
        compare(Layout.stepTarget(1, 1, 3, 2), { "index": 2, "openOverflow": true })
        compare(Layout.stepTarget(0, -1, 3, 2), { "index": 2, "openOverflow": true })
    }

    function test_overflowHighlightsOnlyForHiddenUnread() {
        verify(!Layout.overflowHighlighted([4, 0, 0], 2))
        verify(Layout.overflowHighlighted([0, 0, 1], 2))
        verify(!Layout.overflowHighlighted([0, 0, 1], 3))
    }
}
