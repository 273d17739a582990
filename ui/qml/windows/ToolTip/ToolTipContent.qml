import QtQuick 2.15

// The one line of the shared tooltip window.
Item {
    id: root
    width: label.implicitWidth + 10
    height: label.implicitHeight + 4

    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: -1
        color: newQeltStyle ? newQeltStyle.getColor("TooltipBackground") : "#323232"
        opacity: 0.8
    }
    Text {
        id: label
        objectName: "toolTipText"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        text: rootView.text
        font.family: newQeltStyle ? newQeltStyle.fontFamily : ""
        font.pixelSize: 11
        color: newQeltStyle ? newQeltStyle.getColor("TooltipText") : "#ffffff"
    }
}
