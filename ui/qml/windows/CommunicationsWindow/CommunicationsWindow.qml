import QtQuick 2.15
import Quillon.Controls 2.0 as Controls

// The root of a communications window: the one tab the window shows, a session's view or a
// creation tab's page, below the session's menu bar. The window, its tab and the drop handler come
// as context properties.
FocusScope {
    id: root
    objectName: "communicationsWindowRoot"

    readonly property var shownTab: typeof tabData !== "undefined" ? tabData : null
    readonly property var sessionData: typeof commsSessionUiData !== "undefined" ? commsSessionUiData : null
    readonly property var creationData: typeof creationUiData !== "undefined" ? creationUiData : null
    readonly property var dropHandler: typeof commsDragDropHandler !== "undefined" ? commsDragDropHandler : null
    readonly property bool darkMode: rootWindow ? rootWindow.isDarkModeEnabled : false

    width: 756
    height: 598
    focus: true

    readonly property var menuBarHandler: sessionData ? sessionData.menuBarHandler : null

    Controls.Window {
        id: frame
        objectName: "communicationsWindowFrame"
        anchors.fill: parent
        color: root.darkMode ? "#1e1e1e" : "white"
        menuModel: root.menuBarHandler ? root.menuBarHandler.menuModel : null
        windowContext: root.menuBarHandler ? root.menuBarHandler.windowContext : 0

        Loader {
            id: content
            objectName: "communicationsWindowContent"
            anchors.fill: parent
            focus: true
            source: root.sessionData ? "qrc:/windows/CommunicationsWindow/KorvelCommunicationUi.qml"
                                     : (root.creationData ? root.creationData.getSource() : "")
        }

        // Contacts and active communications dragged from the main window onto the session.
        DropArea {
            id: drop
            objectName: "communicationsWindowDropArea"
            anchors.fill: parent
            enabled: root.sessionData !== null && root.dropHandler !== null
            keys: ["application/qelt.activecomm.contact", "application/qelt.contact"]

            function hasFormat(event, format) {
                return event.formats.indexOf(format) >= 0
            }
            // The active-communications text wins when a drag carries both.
            function draggedIds(event) {
                if (hasFormat(event, "application/qelt.activecomm.contact"))
                    return event.getDataAsString("application/qelt.activecomm.contact")
                return event.getDataAsString("application/qelt.contact")
            }
            function containsContacts(event) {
                return hasFormat(event, "application/qelt.contact")
            }

            onEntered: {
                drag.accepted = root.dropHandler.checkDropAllowed(root.sessionData.session, draggedIds(drag),
                                                                  containsContacts(drag))
            }
            onDropped: {
                root.dropHandler.handleDropOnCommunication(root.sessionData.session, draggedIds(drop),
                                                           containsContacts(drop))
                drop.accept()
            }
        }
    }
}
