import QtQuick 2.15
import "../../KorvelControls/"

// The five-page tour of the main window; Next on the last page ends it.
Rectangle {
    id: onboarding
    objectName: "onboarding"
    color: Qt.rgba(1, 1, 1, 0.97)

    property int page: 1
    readonly property int pageCount: 5

    signal done()

    readonly property var pages: [
        { "header": "The Tessel dashboard", "entries": [
            ["A - Main menu", "Switch between messages, calls, contacts, voicemail and more."],
            ["B - Informational view", "The list of the view you chose."],
            ["C - Active communications", "Your conversations and calls."],
            ["D - Call Manager", "Place and control your calls."]] },
        { "header": "Main Menu", "entries": [
            ["Messages", "Your conversations."], ["Calls", "Your call history."],
            ["Contacts", "Everyone you can reach."], ["Voicemail", "Your voicemail messages."],
            ["Call Manager", "Open the dialer."], ["Meetings", "Your meeting rooms."],
            ["Settings", "Your preferences."]] },
        { "header": "Information view", "entries": [
            ["1. Compose", "Start a new message or call."], ["2. Search", "Find what you need."],
            ["3. Overflow menu", "More actions."], ["4. Call and message log", "What happened lately."]] },
        { "header": "Active communications", "entries": [
            ["1. Top banner", "Who you are talking to."], ["2. Conversation view", "The messages."],
            ["3. Message input", "Type and send."]] },
        { "header": "Call manager", "entries": [
            ["1. Top bar", "Your calling window."], ["2. Active caller", "Who is on the line."],
            ["3. Call functions", "Hold, transfer, conference."], ["4. Dialpad", "Type a number."],
            ["5. Start new call", "Call someone else."]] }
    ]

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

    MouseArea { anchors.fill: parent }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 460)
        spacing: 10
        Text {
            objectName: "onboardingHeader"
            text: onboarding.pages[onboarding.page - 1].header
            font.pixelSize: 20
            font.bold: true
        }
        Repeater {
            model: onboarding.pages[onboarding.page - 1].entries
            delegate: Column {
                width: parent.width
                Text { text: modelData[0]; font.bold: true; font.pixelSize: 13 }
                KorvelLabel { width: parent.width; text: modelData[1]; font.pixelSize: 12 }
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
}
