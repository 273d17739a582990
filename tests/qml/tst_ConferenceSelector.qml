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
    }
}
