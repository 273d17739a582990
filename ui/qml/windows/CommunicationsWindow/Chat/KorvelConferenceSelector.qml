import QtQuick 2.15
import QtQuick.Controls 2.15
import "../SessionRules.js" as Rules
import "../../KorvelControls/"

// The meeting picker: one row per meeting account of the main window's meetings list; a click
// posts the account's greeting and URL. Each named room of the main window makes it a row taller.
Item {
    id: selector
    objectName: "conferenceSelector"
    width: 30
    height: 85 + 28 * customNameCount

    readonly property var entries: typeof meetingsTimelineModel !== "undefined" && meetingsTimelineModel
                                   ? meetingsTimelineModel : []
    readonly property int customNameCount: {
        if (typeof rootWindow === "undefined" || !rootWindow)
            return 0
        var n = 0
        var names = [rootWindow.customConferencing1Name, rootWindow.customConferencing2Name,
                     rootWindow.customConferencing3Name]
        for (var i = 0; i < names.length; ++i)
            if (names[i])
                ++n
        return n
    }

    signal meetingChosen(string message)

    Column {
        anchors.fill: parent
        Repeater {
            model: selector.entries
            delegate: ToolButton {
                readonly property var entry: model.timeline_entry !== undefined ? model.timeline_entry : modelData.timeline_entry
                readonly property bool takesRow: entry ? Rules.meetingTakesRow(entry.meetingType, entry.meetingUrl,
                                                                              entry.meetingGreeting) : false
                objectName: "meetingRow" + index
                width: 30
                height: takesRow ? 28 : 0
                visible: takesRow
                enabled: entry && (!!entry.meetingUrl || !!entry.meetingGreeting)
                // The service's picture; the text is the tooltip's, for the screen reader.
                text: ToolTip.text
                display: AbstractButton.IconOnly
                icon.source: KorvelSingleton.imagePath("Chat", !entry ? "icon-bubble-add-conferencing"
                                                       : entry.meetingType === 0 ? "orvane-confero"
                                                       : entry.meetingType === 2 ? "zoom-sml" : "icon-bubble-add-conferencing")
                icon.width: 20
                icon.height: 20
                icon.color: "transparent"
                opacity: enabled ? 1 : 0.35
                ToolTip.text: !entry ? "" : entry.meetingType === 0 ? qsTr("Orvane Confero")
                                        : entry.meetingType === 2 ? qsTr("Zoom") : entry.meetingName
                ToolTip.visible: hovered
                onClicked: selector.meetingChosen(Rules.meetingMessage(entry.meetingGreeting, entry.meetingUrl))
            }
        }
    }
}
