import QtQuick 2.15
import "../../KorvelControls/"

// The error banners: one row per row of the error model, with its links. A banner whose text sends
// the user to the settings (the directory's refused credentials) links to that settings page.
Column {
    id: banners
    objectName: "errorInfo"
    property var model: null
    clip: true
    height: implicitHeight
    Behavior on height { NumberAnimation { duration: 150 } }

    Repeater {
        model: banners.model
        delegate: Rectangle {
            width: banners.width
            height: 24
            color: "#fff4e5"
            // The links keep their place at the banner's end; the line gives way (elided).
            Row {
                id: bannerRow
                anchors.fill: parent
                anchors.leftMargin: 6
                anchors.rightMargin: 6
                spacing: 6
                Image {
                    id: alertIcon
                    anchors.verticalCenter: parent.verticalCenter
                    source: "qrc:/korvel/images/Other/alert-icon.png"
                    width: 14
                    height: 14
                }
                Text {
                    objectName: "bannerText"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, Math.min(implicitWidth, bannerRow.width - alertIcon.width - links.width
                                                               - 2 * bannerRow.spacing))
                    text: model.display !== undefined ? model.display : ""
                    font.pixelSize: 11
                    elide: Text.ElideRight
                }
                Row {
                    id: links
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    KorvelHyperlinkLabel {
                        visible: model.statusTip !== undefined && model.statusTip !== ""
                        text: "Learn more"
                        onButtonClicked: banners.model.showExtendedInfo(index)
                    }
                    KorvelHyperlinkLabel {
                        objectName: "bannerSettingsLink"
                        visible: model.settingsLink === true
                        text: qsTr("Options")
                        onButtonClicked: banners.model.openPreferencesLDAP()
                    }
                    KorvelHyperlinkLabel {
                        visible: model.allowIgnore === true
                        text: "[X]"
                        onButtonClicked: banners.model.infoIgnored(index)
                    }
                }
            }
        }
    }
}
