import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/modules/Quillon/Controls/Settings/SettingsScrolling.js" as Scrolling

// Where the settings views scroll when a section is activated or a control takes focus.
TestCase {
    name: "SettingsScrolling"

    function test_section_data() {
        return [
            { tag: "content fits: stays", y: 300, h: 100, content: 500, view: 600, target: -1 },
            { tag: "section inside: its top, less half the spacing", y: 300, h: 100, content: 2000, view: 600,
              target: 290 },
            { tag: "first section: never above the top", y: 5, h: 100, content: 2000, view: 600, target: 0 },
            { tag: "rest shorter than the view: to the end", y: 1700, h: 100, content: 2000, view: 600,
              target: 1400 },
        ]
    }
    function test_section(data) {
        compare(Scrolling.sectionTarget(data.y, data.h, 20, data.content, data.view), data.target)
    }

    function test_control_data() {
        return [
            { tag: "visible: stays", y0: 300, y1: 340, contentY: 200, target: -1 },
            { tag: "above the view: 20 above it shows", y0: 150, y1: 190, contentY: 200, target: 130 },
            { tag: "near the top of the content: to the top", y0: 10, y1: 50, contentY: 200, target: 0 },
            { tag: "below: down by the overhang past 50 above the bottom", y0: 760, y1: 800, contentY: 200,
              target: 250 },
            { tag: "never past the end", y0: 1950, y1: 2000, contentY: 1300, target: 1400 },
        ]
    }
    function test_control(data) {
        compare(Scrolling.controlTarget(data.y0, data.y1, data.contentY, 600, 2000), data.target)
    }
}
