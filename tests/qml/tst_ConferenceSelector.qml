import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/windows/CommunicationsWindow/Chat/"

// The meeting picker of the chat composer: it grows by a row for each room the user named.
Item {
    id: scene
    width: 200
    height: 400

    // The main window's three custom rooms (its constant properties).
    property QtObject rootWindow: QtObject {
        property string customConferencing1Name: ""
        property string customConferencing2Name: ""
        property string customConferencing3Name: ""
    }
    Component { id: selectorComponent; KorvelConferenceSelector { } }
    // The meetings list: Confero and Zoom with URLs, a custom room.
    property var meetingsTimelineModel: [
        { timeline_entry: { meetingType: 0, meetingUrl: "https://confero.example.com/r", meetingGreeting: "", meetingName: "" } },
        { timeline_entry: { meetingType: 2, meetingUrl: "https://zoom.us/j/1", meetingGreeting: "", meetingName: "" } },
        { timeline_entry: { meetingType: 3, meetingUrl: "https://meet.example.com/b", meetingGreeting: "", meetingName: "Board" } }
    ]
    Component { id: pictureComponent; Image { } }

    TestCase {
        name: "ConferenceSelector"
        when: windowShown

        function test_namedRoomsMakeItTaller_data() {
            return [
                { tag: "no room named", names: ["", "", ""], height: 85 },
                { tag: "one room", names: ["Team", "", ""], height: 113 },
                { tag: "the third only", names: ["", "", "Board"], height: 113 },
                { tag: "all three", names: ["A", "B", "C"], height: 169 },
            ]
        }
        function test_namedRoomsMakeItTaller(data) {
            rootWindow.customConferencing1Name = data.names[0]
            rootWindow.customConferencing2Name = data.names[1]
            rootWindow.customConferencing3Name = data.names[2]
            var selector = createTemporaryObject(selectorComponent, scene)
            compare(selector.height, data.height)
        }

        // Each row shows its service's picture, and the picture is there to show.
        function test_rowsShowTheirServicesPictures() {
            var selector = createTemporaryObject(selectorComponent, scene)
            var expected = ["orvane-confero", "zoom-sml", "icon-bubble-add-conferencing"]
            for (var i = 0; i < expected.length; ++i) {
                var row = findChild(selector, "meetingRow" + i)
                verify(row, "row " + i)
                verify(String(row.icon.source).indexOf("/Chat/" + expected[i] + ".png") >= 0, String(row.icon.source))
                var picture = createTemporaryObject(pictureComponent, scene, { source: row.icon.source })
                tryCompare(picture, "status", Image.Ready)
            }
        }
    }
}
