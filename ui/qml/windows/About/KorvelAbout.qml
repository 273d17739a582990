import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls
import "../KorvelControls/"

// The carrier's About screen: the logo, the product with the carrier, the version, the rights
// line, and below a scrolling text with the legal links and the notices of the components.
Rectangle {
    id: root
    objectName: "aboutRoot"
    width: 372
    height: 366
    color: KorvelSingleton.colorUtilityBackground

    // The notices as loaded from the resources; empty until the request is done.
    property string noticesText: ""

    Image {
        id: logo
        objectName: "aboutLogo"
        x: 10
        y: 15
        width: 70
        height: 70
        fillMode: Image.PreserveAspectFit
        source: KorvelSingleton.imagePath("Information", "aboutScreenLogo")
    }

    Column {
        anchors { left: logo.right; leftMargin: 6; right: parent.right; rightMargin: 6; top: logo.top }

        KorvelLabel {
            objectName: "aboutProductName"
            width: parent.width
            font.bold: true
            text: rootWindow.productName + qsTr(" from Korvel") + rootWindow.languageChangeProperty
        }
        KorvelLabel {
            objectName: "aboutVersion"
            width: parent.width
            text: rootWindow.versionInfo
        }
        Item { width: 1; height: 15 }
        KorvelLabel {
            objectName: "aboutRights"
            width: parent.width
            font.pixelSize: 11
            //: The rights line: %1 the copyright sign, %2 the year of the build, %3 the organisation.
            text: qsTr("%1 %2 %3. All rights reserved.").arg("\u00a9").arg(rootWindow.buildYear)
                  .arg(rootWindow.organizationName) + rootWindow.languageChangeProperty
        }
    }

    Rectangle {
        id: frame
        objectName: "aboutNoticesFrame"
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: parent.bottom
                  leftMargin: 6; rightMargin: 6; topMargin: 90; bottomMargin: 10 }
        color: "transparent"
        border.width: 1
        border.color: KorvelSingleton.colorHighlightedRow

        Controls.ScrollView {
            id: scroll
            anchors { fill: parent; margins: 1 }
            clip: true
            contentWidth: availableWidth
            contentHeight: notices.y + notices.height + 10

            KorvelLabel {
                id: notices
                objectName: "aboutNotices"
                x: 10
                y: 10
                width: frame.width - 28
                font.pixelSize: 11
                textFormat: Text.RichText
                wrapMode: Text.WordWrap
                // Links keep the label's colour (rich text takes it from a style sheet).
                text: root.noticesText === "" ? ""
                      : "<style>a { color: " + color + "; }</style>" + root.noticesText
                onLinkActivated: Qt.openUrlExternally(link)

                Component.onCompleted: {
                    var request = new XMLHttpRequest()
                    request.onreadystatechange = function() {
                        // The answer may come after the window was closed.
                        if (request.readyState === XMLHttpRequest.DONE && root)
                            root.noticesText = request.responseText
                    }
                    request.open("GET", "qrc:/korvel/files/KorvelAboutHTML.html")
                    request.send()
                }
            }
        }
    }
}
