import QtQuick 2.15
import QtQuick.Controls 2.15

// Why the tab could not carry out what the user composed; the input stays.
Label {
    objectName: "creationError"
    property var uiData: null
    text: uiData ? uiData.errorText : ""
    visible: text.length > 0
    color: "#c62828"
    wrapMode: Text.Wrap
}
