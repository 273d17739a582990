import QtQuick 2.15
import "../../KorvelControls/"

// The welcome page of the communication area, shown while no communication is open.
Rectangle {
    id: welcome
    objectName: "welcomePage"
    color: KorvelSingleton.colorKorvelWhite

    // True until the first-run question has been answered.
    property bool canShowOnboardingScreen: false
    // The carrier's support page.
    property string supportUrl: "https://www.example.com/support"

    signal showOnboarding()
    signal skipOnboarding()
    signal openUrl(string url)

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 420)
        spacing: 14

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            Text {
                text: "SM"
                font.pixelSize: 10
                font.bold: true
                color: KorvelSingleton.colorKorvelGray
            }
            Image {
                objectName: "welcomeLogo"
                // Through the resource provider: a picture read from its file would first have
                // Qt Quick load every image plugin there is.
                source: "image://resource_imgs/korvel/images/Other/logoTessel.png"
                width: 154
                height: 40
                fillMode: Image.PreserveAspectFit
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.StyledText
            text: "Welcome to Tessel<br>from Korvel"
            font.pixelSize: 22
            font.bold: true
        }
        KorvelLabel {
            objectName: "welcomeIntroduction"
            width: parent.width
            visible: welcome.canShowOnboardingScreen
            horizontalAlignment: Text.AlignHCenter
            text: "Take a short tour of your calls, messages, contacts and voicemail."
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 10
            visible: welcome.canShowOnboardingScreen
            KorvelButton {
                objectName: "getStartedButton"
                buttonText: "Get started"
                width: 120
                onClicked: welcome.showOnboarding()
            }
            KorvelButton {
                objectName: "skipButton"
                buttonText: "Skip"
                width: 80
                onClicked: welcome.skipOnboarding()
            }
        }
        KorvelButton {
            objectName: "quickStartButton"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !welcome.canShowOnboardingScreen
            buttonText: "Quick start guide"
            onClicked: welcome.showOnboarding()
        }
    }

    Row {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4
        KorvelLabel {
            text: "We’re here to help. If you have questions,"
            font.pixelSize: 11
        }
        KorvelHyperlinkLabel {
            text: "visit support."
            onButtonClicked: welcome.openUrl(welcome.supportUrl)
        }
    }
}
