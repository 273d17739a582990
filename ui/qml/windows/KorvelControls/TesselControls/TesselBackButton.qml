import QtQuick 2.15
import ".."

// The Back button of the PIN panel: a left arrow and the text.
KorvelButton {
    width: 80
    height: 23
    buttonText: qsTr("Back")
    // Through the resource pictures' provider: the sign-in window then loads no image plugin.
    iconSource: "image://resource_imgs/korvel/images/Other/arrow-left.png"
}
