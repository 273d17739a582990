import QtQuick 2.15
import QtQuick.Controls 2.15

// The conflicts of a CSV import: one row per imported contact that clashes with local ones;
// choosing a row opens the action selector. "Done" once every conflict is decided.
Popup {
    id: popup
    objectName: "conflictPopup"
    width: Math.max(280, implicitContentWidth)
    height: Math.max(160, contentColumn.implicitHeight + 24)
    modal: true
    closePolicy: Popup.CloseOnEscape

    property var conflictModel: null
    // Called when the popup closes (the main window forgets the conflicts).
    property var onDone: null
    property var formatNumber: function(number) { return number }
    property int revision: 0
    readonly property int conflictCount: conflictModel ? conflictModelCount() : 0

    function conflictModelCount() {
        revision
        return conflictModel.rowCount()
    }
    function allDecided() {
        revision
        return !!conflictModel && conflictModel.isAllConflictsMerged()
    }
    function roleOf(row, name) {
        if (!conflictModel)
            return undefined
        // A QML list model (the tests') has a count and its rows by name; the core's model has roles.
        if (conflictModel.count !== undefined)
            return conflictModel.get(row)[name]
        var roles = { displayName: 272, currentConflictList: 332, isMerged: 366 }
        return conflictModel.data(conflictModel.index(row, 0), roles[name])
    }
    function choose(row) {
        selector.contactName = String(roleOf(row, "displayName"))
        selector.localEntries = roleOf(row, "currentConflictList")
        selector.checkedIndex = -1
        selector.createNew = false
        selector.visible = true
    }
    function finish() {
        close()
        if (onDone)
            onDone()
    }

    Connections {
        target: popup.conflictModel
        ignoreUnknownSignals: true
        function onMergeStatusChanged() { popup.revision += 1 }
        function onModelReset() { popup.revision += 1 }
        function onAllConflictsMerged() { popup.revision += 1 }
    }

    Column {
        id: contentColumn
        width: parent.width
        spacing: 6
        visible: !selector.visible
        Text {
            objectName: "conflictCountText"
            width: parent.width
            wrapMode: Text.WordWrap
            font.bold: true
            text: qsTr("%1 conflicts found in CSV contact list").arg(popup.conflictCount)
        }
        ListView {
            objectName: "conflictRows"
            width: parent.width
            height: Math.min(contentHeight, 200)
            clip: true
            model: popup.conflictModel
            delegate: Rectangle {
                width: ListView.view.width
                height: 28
                color: rowMouse.containsMouse ? "#f2f2f2" : "transparent"
                Text {
                    x: 6
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    text: (model.isMerged ? "\u2713 " : "") + model.displayName
                }
                MouseArea {
                    id: rowMouse
                    anchors.fill: parent
                    hoverEnabled: true
                    onClicked: popup.choose(index)
                }
            }
        }
        Row {
            spacing: 8
            Button {
                objectName: "conflictsDone"
                text: qsTr("Done")
                enabled: popup.allDecided()
                onClicked: popup.finish()
            }
            Button {
                objectName: "conflictsCancel"
                text: qsTr("Cancel")
                onClicked: popup.finish()
            }
        }
    }
    ConflictActionSelector {
        id: selector
        visible: false
        width: parent.width
        conflictModel: popup.conflictModel
        formatNumber: popup.formatNumber
        onFinished: {
            visible = false
            popup.revision += 1
        }
    }
}
