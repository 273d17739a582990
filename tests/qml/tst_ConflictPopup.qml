import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/MainWindow/SectionB/"

Item {
    id: scene
    width: 500
    height: 500

    // A conflict list as the model shows it, recording what the pop-up asks of it.
    component FakeConflicts: ListModel {
        id: conflicts
        property var calls: []
        property bool applyAll: false
        property var merged: ({})
        signal mergeStatusChanged()
        function setCurrentContactName(name) { calls.push("name " + name) }
        function setCheckValue(value) { calls.push("check " + value) }
        function mergeContact() {
            calls.push("merge all=" + applyAll)
            for (var i = 0; i < count; ++i)
                if (calls.indexOf("name " + get(i).displayName) >= 0)
                    setProperty(i, "isMerged", true)
            mergeStatusChanged()
        }
        function isAllConflictsMerged() {
            for (var i = 0; i < count; ++i)
                if (!get(i).isMerged)
                    return false
            return true
        }
    }
    Component { id: conflictsComponent; FakeConflicts { } }
    Component { id: entriesComponent; ListModel { } }
    Component { id: popupComponent; KorvelConflictPopup { } }

    TestCase {
        name: "ConflictPopup"
        when: windowShown

        function test_updateAndDone() {
            var entries = createTemporaryObject(entriesComponent, scene)
            entries.append({ displayName: "<b>Ann</b>", displayNumber: "+1 555 0100", numberType: "Mobile" })
            entries.append({ displayName: "Ann", displayNumber: "+1 555 0101", numberType: "Work" })
            var conflicts = createTemporaryObject(conflictsComponent, scene)
            conflicts.append({ displayName: "Ann Bell", currentConflictList: entries, isMerged: false })
            var done = 0
            var popup = createTemporaryObject(popupComponent, scene, { conflictModel: conflicts,
                                                                     onDone: function() { done += 1 } })
            popup.open()
            tryCompare(popup, "opened", true)
            compare(findChild(popup.contentItem, "conflictCountText").text, "1 conflicts found in CSV contact list")
            verify(!findChild(popup.contentItem, "conflictsDone").enabled)

            popup.choose(0)
            var selector = findChild(popup.contentItem, "conflictActionSelector")
            verify(selector.visible)
            compare(findChild(selector, "conflictTitle").text, "Ann Bell exists in your local contacts")
            // The local entry's name is shown as text inside the markup of the line.
            compare(selector.entryText("<b>Ann</b>", "+1 555 0100", "Mobile"),
                    "<html><b>&lt;b&gt;Ann&lt;/b&gt;</b> : +1 555 0100 (Mobile)</html>")
            verify(!selector.update(), "nothing chosen")
            selector.chooseCreateNew()
            selector.check(1)
            compare(selector.createNew, false, "checking an entry clears Create new contact")
            verify(selector.update())
            compare(conflicts.calls, ["name Ann Bell", "check 1", "merge all=false"])
            verify(!selector.visible)
            tryVerify(function() { return findChild(popup.contentItem, "conflictsDone").enabled })
            popup.finish()
            compare(done, 1)
            verify(!popup.visible)
        }

        function test_createNewForAll() {
            var conflicts = createTemporaryObject(conflictsComponent, scene)
            conflicts.append({ displayName: "Ann", isMerged: false })
            var popup = createTemporaryObject(popupComponent, scene, { conflictModel: conflicts })
            popup.open()
            popup.choose(0)
            var selector = findChild(popup.contentItem, "conflictActionSelector")
            selector.check(0)
            selector.chooseCreateNew()
            compare(selector.checkedIndex, -1, "Create new contact clears the entries")
            selector.applyAll = true
            verify(selector.update())
            compare(conflicts.calls, ["name Ann", "check -1", "merge all=true"])
        }
    }
}
