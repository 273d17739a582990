import QtQuick 2.15

// The card of a new-contact creation tab: the communications windows' contact card, reading the
// tab's card data where a session's card reads the session's.
Item {
    id: page
    objectName: "creationContactCard"

    // The card looks for the data object by this name.
    readonly property var commsSessionUiData: typeof creationUiData !== "undefined" ? creationUiData : null

    KorvelContactCard {
        anchors.fill: parent
    }
}
