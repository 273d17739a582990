import QtQuick 2.15
import QtQuick.Controls 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import Tundra 1.0
import Quillon 2.0

// The media device test screen: the devices with their formats, the camera preview and the
// camera's picture after an H.264 encode and decode.
ApplicationWindow {
    id: window
    objectName: "mediaTestWindow"
    width: 640
    height: 480
    visible: true
    title: qsTr("Hello World")

    GridLayout {
        anchors.fill: parent
        anchors.margins: 6
        columns: 3

        ColumnLayout {
            Layout.fillHeight: true
            Layout.preferredWidth: 200
            Text {
                objectName: "deviceCount"
                text: "Number of Device: " + deviceList.count
            }
            ListView {
                id: deviceList
                objectName: "deviceList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: devices
                onCurrentIndexChanged: devices.setActiveDevice(currentIndex)
                delegate: Text {
                    objectName: "deviceRow"
                    width: ListView.view ? ListView.view.width : 200
                    text: (model.info.isCapture ? "In " : "Out ") + (model.info.type === 0 ? "Audio" : "Video")
                          + ": " + model.info.friendlyName
                    font.bold: ListView.isCurrentItem
                    elide: Text.ElideRight
                    MouseArea {
                        anchors.fill: parent
                        onClicked: deviceList.currentIndex = index
                    }
                }
            }
        }
        ColumnLayout {
            Text { text: "VideoIn" }
            Video {
                id: previewVideo
                objectName: "previewVideo"
                Layout.preferredWidth: 320
                Layout.preferredHeight: 240
            }
            RowLayout {
                Button {
                    objectName: "startButton"
                    text: "Start"
                    onClicked: video.startVideo(previewVideo, feedbackVideo)
                }
                Button {
                    objectName: "stopButton"
                    text: "Stop"
                    onClicked: video.stopVideo()
                }
            }
        }
        ColumnLayout {
            Text { text: "Video feedback loop" }
            Video {
                id: feedbackVideo
                objectName: "feedbackVideo"
                Layout.preferredWidth: 320
                Layout.preferredHeight: 240
            }
        }
        ColumnLayout {
            Layout.columnSpan: 3
            Text {
                objectName: "selected"
                readonly property var current: devices.get(deviceList.currentIndex)
                text: "Selected: " + (current ? current.friendlyName : "")
            }
            Text { text: "Formats" }
            ListView {
                objectName: "formatList"
                Layout.fillWidth: true
                Layout.preferredHeight: 60
                clip: true
                model: deviceList.currentItem && devices.get(deviceList.currentIndex)
                       ? devices.get(deviceList.currentIndex).formats : []
                delegate: Text { text: modelData }
            }
            Button {
                objectName: "updateButton"
                text: "Update devices"
                onClicked: devices.update()
            }
        }
    }
}
