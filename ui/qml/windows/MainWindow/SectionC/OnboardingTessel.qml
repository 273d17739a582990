import QtQuick 2.15
import "../../KorvelControls/"

// The five-page tour of the main window; Next on the last page ends it. Each page dims the window
// and marks what its entries name where it is on the screen: the letter or number of an entry
// stands on its part of the window (the main window's parts are given as `parts`); the calling
// window, which is a window of its own, is drawn small in the tour's card with its marks.
Rectangle {
    id: onboarding
    objectName: "onboarding"
    color: Qt.rgba(0, 0, 0, 0.45)

    property int page: 1
    readonly property int pageCount: 5

    // The main window's parts the tour points at: tabStrip, tabButtons (name -> item), sectionB,
    // sectionC, newButtons, searchBox, overflowButton and list.
    property var parts: ({})

    signal done()
    // The user left the tour before its end (the close button, Escape).
    signal skipped()

    readonly property var pages: [
        { "header": "The Tessel dashboard", "entries": [
            ["A - Main menu", "Switch between messages, calls, contacts, voicemail and more.", "A", "tabStrip"],
            ["B - Informational view", "The list of the view you chose.", "B", "sectionB"],
            ["C - Active communications", "Your conversations and calls.", "C", "sectionC"],
            ["D - Call Manager", "Place and control your calls.", "D", "tab:Dialer"]] },
        { "header": "Main Menu", "entries": [
            ["Messages", "Your conversations.", "", "tab:Messages"], ["Calls", "Your call history.", "", "tab:Calls"],
            ["Contacts", "Everyone you can reach.", "", "tab:Contacts"],
            ["Voicemail", "Your voicemail messages.", "", "tab:Voicemail"],
            ["Call Manager", "Open the dialer.", "", "tab:Dialer"], ["Meetings", "Your meeting rooms.", "", "tab:Meetings"],
            ["Settings", "Your preferences.", "", "tab:Settings"]] },
        { "header": "Information view", "entries": [
            ["1. Compose", "Start a new message or call.", "1", "newButtons"],
            ["2. Search", "Find what you need.", "2", "searchBox"],
            ["3. Overflow menu", "More actions.", "3", "overflowButton"],
            ["4. Call and message log", "What happened lately.", "4", "list"]] },
        { "header": "Active communications", "entries": [
            ["1. Top banner", "Who you are talking to.", "1", "sectionC:top"],
            ["2. Conversation view", "The messages.", "2", "sectionC:middle"],
            ["3. Message input", "Type and send.", "3", "sectionC:bottom"]] },
        { "header": "Call manager", "entries": [
            ["1. Top bar", "Your calling window.", "1", "sketch:top"], ["2. Active caller", "Who is on the line.", "2", "sketch:caller"],
            ["3. Call functions", "Hold, transfer, conference.", "3", "sketch:functions"],
            ["4. Dialpad", "Type a number.", "4", "sketch:dialpad"],
            ["5. Start new call", "Call someone else.", "5", "sketch:newCall"]] }
    ]
    readonly property var tabIcons: ({ "Messages": "history_chat", "Calls": "history_call", "Contacts": "contacts",
                                       "Voicemail": "voicemail", "Dialer": "dialpad", "Meetings": "meetings",
                                       "Settings": "settings" })
    readonly property var current: pages[page - 1]
    // The sketch of the calling window is drawn on the last page.
    readonly property bool sketchShown: page === 5

    // Bumped when the window changes size, so that the marks are placed again.
    property int layoutRevision: 0
    onWidthChanged: ++layoutRevision
    onHeightChanged: ++layoutRevision
    onVisibleChanged: ++layoutRevision
    // A new page lays out its card (and the sketch) first.
    onPageChanged: Qt.callLater(function() { ++onboarding.layoutRevision })

    function next() {
        if (page >= pageCount) {
            page = 1
            done()
        } else {
            ++page
        }
    }
    function back() {
        if (page > 1)
            --page
    }

    // The rectangle (in this item) of a part of the window that an entry names; null for none.
    function rectOf(target) {
        if (target.indexOf("sketch:") === 0) {
            var piece = sketch.pieces[target.substring(7)]
            return piece ? piece.mapToItem(onboarding, 0, 0, piece.width, piece.height) : null
        }
        var item = null
        var part = target
        var slice = ""
        if (target.indexOf("tab:") === 0) {
            item = parts.tabButtons ? parts.tabButtons[target.substring(4)] : null
        } else {
            var colon = target.indexOf(":")
            if (colon > 0) {
                part = target.substring(0, colon)
                slice = target.substring(colon + 1)
            }
            item = parts[part]
        }
        if (!item || !item.visible || item.width <= 0 || item.height <= 0)
            return null
        var r = item.mapToItem(onboarding, 0, 0, item.width, item.height)
        // The communication area's parts: its top banner, conversation and input.
        if (slice === "top")
            return Qt.rect(r.x, r.y, r.width, Math.min(48, r.height / 4))
        if (slice === "bottom")
            return Qt.rect(r.x, r.y + r.height - Math.min(64, r.height / 4), r.width, Math.min(64, r.height / 4))
        if (slice === "middle")
            return Qt.rect(r.x, r.y + Math.min(48, r.height / 4), r.width,
                           r.height - Math.min(48, r.height / 4) - Math.min(64, r.height / 4))
        return r
    }
    // The marks of the page: the entry's mark (letter, number, or the tab's icon) and where it
    // stands.
    function marksOf(pageEntries, revision) {
        var marks = []
        for (var i = 0; i < pageEntries.length; ++i) {
            var r = rectOf(pageEntries[i][3])
            if (r)
                marks.push({ "mark": pageEntries[i][2], "rect": r, "target": pageEntries[i][3] })
        }
        return marks
    }
    readonly property var marks: visible && layoutRevision >= 0 ? marksOf(current.entries, layoutRevision) : []

    MouseArea { anchors.fill: parent }

    // Escape leaves the tour wherever it is.
    focus: true
    Component.onCompleted: forceActiveFocus()
    Keys.onEscapePressed: skipped()

    // The outlines of the parts, each with its mark at its top left corner (inside the window).
    Repeater {
        model: onboarding.marks
        delegate: Item {
            objectName: "onboardingMarkArea"
            readonly property string target: modelData.target
            x: modelData.rect.x
            y: modelData.rect.y
            width: modelData.rect.width
            height: modelData.rect.height
            z: 2
            Rectangle {
                anchors.fill: parent
                color: "transparent"
                border.color: KorvelSingleton.colorKorvelBlue
                border.width: 2
                radius: 3
            }
            Rectangle {
                objectName: "onboardingMark"
                readonly property string text: modelData.mark
                visible: modelData.mark !== ""
                x: Math.min(Math.max(2, parent.width - width - 2), 4)
                y: Math.min(Math.max(2, parent.height - height - 2), 4)
                width: 22; height: 22; radius: 11
                color: KorvelSingleton.colorKorvelBlue
                border.color: "white"
                border.width: 2
                Text {
                    anchors.centerIn: parent
                    text: parent.text
                    color: "white"
                    font.bold: true
                    font.pixelSize: 12
                }
            }
        }
    }

    // The card with the page's texts, in the half of the window that the page's marks leave free.
    Rectangle {
        id: card
        objectName: "onboardingCard"
        z: 1
        readonly property bool onLeft: onboarding.page === 4
        width: Math.min(onboarding.width / 2 - 24, 360)
        height: Math.min(onboarding.height - 24, column.implicitHeight + 24)
        x: onLeft ? 12 : onboarding.width - width - 12
        anchors.verticalCenter: parent.verticalCenter
        radius: 6
        color: "white"
        clip: true
        Column {
            id: column
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
            Text {
                objectName: "onboardingHeader"
                width: parent.width
                wrapMode: Text.WordWrap
                text: onboarding.current.header
                font.pixelSize: 18
                font.bold: true
            }
            Repeater {
                model: onboarding.current.entries
                delegate: Row {
                    width: column.width
                    spacing: 8
                    // The entry's icon: its mark, or the tab's picture on the main-menu page.
                    Item {
                        width: 22; height: 22
                        Rectangle {
                            anchors.fill: parent
                            visible: modelData[2] !== ""
                            radius: 11
                            color: KorvelSingleton.colorKorvelBlue
                            Text { anchors.centerIn: parent; text: modelData[2]; color: "white"; font.bold: true; font.pixelSize: 12 }
                        }
                        Image {
                            anchors.centerIn: parent
                            width: 20; height: 20
                            visible: modelData[2] === ""
                            readonly property string tab: modelData[3].indexOf("tab:") === 0 ? modelData[3].substring(4) : ""
                            source: visible && onboarding.tabIcons[tab] !== undefined
                                    ? KorvelSingleton.brandedImage("windows/AppNav/" + onboarding.tabIcons[tab] + "_normal.png") : ""
                        }
                    }
                    Column {
                        width: parent.width - 30
                        Text { width: parent.width; text: modelData[0]; font.bold: true; font.pixelSize: 13; wrapMode: Text.WordWrap }
                        KorvelLabel { width: parent.width; text: modelData[1]; font.pixelSize: 12 }
                    }
                }
            }
            // The calling window, drawn small, for the call manager's marks.
            Item {
                id: sketchHolder
                width: parent.width
                height: onboarding.sketchShown ? sketch.height + 8 : 0
                visible: onboarding.sketchShown
                Rectangle {
                    id: sketch
                    objectName: "onboardingCallingWindowSketch"
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 4
                    width: 160
                    height: 196
                    border.color: "#b0b0b0"
                    color: "white"
                    readonly property var pieces: ({ "top": sketchTop, "caller": sketchCaller, "functions": sketchFunctions,
                                                     "dialpad": sketchDialpad, "newCall": sketchNewCall })
                    Rectangle { id: sketchTop; x: 1; y: 1; width: parent.width - 2; height: 18; color: "#e8e8e8" }
                    Rectangle { id: sketchCaller; x: 4; y: 24; width: parent.width - 8; height: 24; color: "#e3f0fb" }
                    Rectangle { id: sketchNewCall; x: 4; y: 52; width: parent.width - 8; height: 20; color: "#f4f4f4" }
                    Grid {
                        id: sketchFunctions
                        x: 10; y: 80
                        columns: 3; spacing: 4
                        Repeater { model: 6; Rectangle { width: 44; height: 14; radius: 2; color: "#d0d0d0" } }
                    }
                    Grid {
                        id: sketchDialpad
                        x: 32; y: 120
                        columns: 3; spacing: 4
                        Repeater { model: 12; Rectangle { width: 30; height: 14; radius: 7; color: "#e6e6e6" } }
                    }
                }
            }
            Row {
                spacing: 10
                KorvelButton {
                    objectName: "onboardingBack"
                    buttonText: "Back"
                    width: 80
                    enabled: onboarding.page > 1
                    onClicked: onboarding.back()
                }
                KorvelButton {
                    objectName: "onboardingNext"
                    buttonText: "Next"
                    width: 80
                    onClicked: onboarding.next()
                }
            }
        }
        Text {
            objectName: "onboardingClose"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 8
            text: "\u2715"
            font.pixelSize: 14
            color: closeMouse.containsMouse ? KorvelSingleton.colorKorvelBlack : KorvelSingleton.colorKorvelGray
            Accessible.role: Accessible.Button
            Accessible.name: "Close"
            MouseArea {
                id: closeMouse
                anchors.fill: parent
                anchors.margins: -4
                hoverEnabled: true
                onClicked: onboarding.skipped()
            }
        }
        // The sketch moves with the card: its marks follow.
        onXChanged: ++onboarding.layoutRevision
        onYChanged: ++onboarding.layoutRevision
        onHeightChanged: ++onboarding.layoutRevision
    }
}
