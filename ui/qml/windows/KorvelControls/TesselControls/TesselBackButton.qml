import QtQuick 2.15
import ".."

// The Back button of the PIN panel: a left arrow and the text.
KorvelButton {
    width: 80
    height: 23
    buttonText: qsTr("Back")
    iconSource: "qrc:/korvel/images/Other/arrow-left.png"
}
