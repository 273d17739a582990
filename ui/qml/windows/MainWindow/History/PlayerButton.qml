import QtQuick 2.15
import QtQuick.Controls 2.15

// A button of the voicemail player, small enough for the list's width.
Button {
    font.pixelSize: 12
    topPadding: 4
    bottomPadding: 4
    leftPadding: 10
    rightPadding: 10
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: 26
}
