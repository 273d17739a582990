import QtQuick 2.15
import "../../KorvelControls/"

// The caption over one section of the composer's contact picker.
Text {
    x: 12
    height: 24
    verticalAlignment: Text.AlignVCenter
    font.bold: true
    font.pixelSize: 11
    color: KorvelSingleton.colorKorvelGray
}
