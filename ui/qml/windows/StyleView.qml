import QtQuick 2.15
import QtQuick.Controls 2.15
import Qt.labs.platform 1.1 as Platform

// The colours of the style by level: type a value (Tab, Enter or an arrow key applies it and moves
// on), invert, randomise or reset a level, change the font family, export and import colour files.
Rectangle {
    id: root
    width: 560
    height: 600
    color: newQeltStyle ? newQeltStyle.getColor("ContentBackground") : "#ffffff"

    // Set by the window when the font family changes from elsewhere (an imported file).
    property bool fontSelectorVisible: false
    readonly property bool fontRowVisible: fontSelectorVisible || rootWindow.fontSelectorVisible
    readonly property int level: levelBox.currentIndex

    function shortColor(value) {
        var text = String(value)
        return text.length > 7 ? "#" + text.substring(3) : text
    }

    function proposedExportName() {
        return fontRowVisible ? "style.csv" : "colors.csv"
    }

    function exportTo(fileUrl) {
        newQeltStyle.exportCsv(fileUrl, fontRowVisible, level)
    }

    function importFrom(fileUrl) {
        newQeltStyle.importCsv(fileUrl, level)
    }

    // The field of a row, for moving between rows.
    function focusRow(index) {
        var count = colors.count
        if (count === 0)
            return
        var next = ((index % count) + count) % count
        colors.positionViewAtIndex(next, ListView.Contain)
        colors.currentIndex = next
        var item = colors.itemAtIndex(next)
        if (item)
            item.focusField()
    }

    ComboBox {
        id: levelBox
        objectName: "levelBox"
        x: 15
        y: 10
        width: 100
        height: 30
        model: ["Basic", "Standard", "Advanced"]
    }

    ListView {
        id: colors
        objectName: "colorList"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: levelBox.bottom
        anchors.bottom: fontRow.visible ? fontRow.top : buttons.top
        anchors.margins: 10
        clip: true
        model: newQeltStyle ? newQeltStyle.colorNames(root.level) : []

        delegate: Item {
            id: row
            objectName: "colorRow_" + modelData
            width: colors.width
            height: 22
            property string colorId: modelData
            property color current: newQeltStyle ? newQeltStyle.getColor(modelData) : "black"

            function focusField() {
                field.forceActiveFocus()
                field.selectAll()
            }
            function commit() {
                if (field.text !== root.shortColor(row.current))
                    newQeltStyle.changeColor(row.colorId, field.text)
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: 200
                elide: Text.ElideRight
                text: row.colorId
                font.bold: /^group[0-9]_/.test(row.colorId)
            }
            Rectangle {
                x: 210
                anchors.verticalCenter: parent.verticalCenter
                width: 50
                height: 16
                color: row.current
                border.color: newQeltStyle ? newQeltStyle.getColor("Separators") : "gray"
            }
            TextField {
                id: field
                objectName: "colorField_" + row.colorId
                x: 270
                width: 64
                height: 20
                padding: 2
                font.pixelSize: 11
                anchors.verticalCenter: parent.verticalCenter
                text: root.shortColor(row.current)
                selectByMouse: true

                function moveBy(step) {
                    row.commit()
                    root.focusRow(index + step)
                }
                Keys.onTabPressed: { moveBy(1); event.accepted = true }
                Keys.onBacktabPressed: { moveBy(-1); event.accepted = true }
                Keys.onReturnPressed: { moveBy(1); event.accepted = true }
                Keys.onEnterPressed: { moveBy(1); event.accepted = true }
                Keys.onDownPressed: { moveBy(1); event.accepted = true }
                Keys.onUpPressed: { moveBy(-1); event.accepted = true }
            }
        }
    }

    Item {
        id: fontRow
        objectName: "fontRow"
        visible: root.fontRowVisible
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: buttons.top
        anchors.margins: 10
        height: 22

        function apply() {
            newQeltStyle.fontFamily = fontField.text
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Font name"
        }
        TextField {
            id: fontField
            objectName: "fontField"
            x: 100
            width: 200
            height: 20
            padding: 2
            anchors.verticalCenter: parent.verticalCenter
            text: newQeltStyle ? newQeltStyle.fontFamily : ""
            Keys.onTabPressed: { fontRow.apply(); event.accepted = true }
            Keys.onBacktabPressed: { fontRow.apply(); event.accepted = true }
            Keys.onReturnPressed: { fontRow.apply(); event.accepted = true }
            Keys.onEnterPressed: { fontRow.apply(); event.accepted = true }
            Keys.onUpPressed: { fontRow.apply(); event.accepted = true }
            Keys.onDownPressed: { fontRow.apply(); event.accepted = true }
        }
    }

    Row {
        id: buttons
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: 10
        spacing: 6

        Button { text: "Randomize all"; onClicked: newQeltStyle.randomizeAll(root.level) }
        Button { text: "Invert all"; onClicked: newQeltStyle.invertAll(root.level) }
        Button { text: "Defaults"; onClicked: newQeltStyle.setDefaults(root.level) }
        Button { text: "Import"; onClicked: importDialog.open() }
        Button {
            text: "Export"
            onClicked: {
                exportDialog.currentFile = exportDialog.folder + "/" + root.proposedExportName()
                exportDialog.open()
            }
        }
    }

    Platform.FileDialog {
        id: importDialog
        fileMode: Platform.FileDialog.OpenFile
        nameFilters: ["*.csv"]
        onAccepted: root.importFrom(file)
    }

    Platform.FileDialog {
        id: exportDialog
        fileMode: Platform.FileDialog.SaveFile
        nameFilters: ["*.csv"]
        onAccepted: root.exportTo(file)
    }
}
