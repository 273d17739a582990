import QtQuick 2.15
import QtQuick.Controls 2.15 as Controls

// The recording and security marks of a tab's call: 10 by 10 images without a hover state.
Row {
    id: indicators
    // The tab's call, or null; its state (0: not in a call), recording state (1: recording) and
    // security.
    property var call: null
    readonly property bool inCall: call !== null && call !== undefined && call.state !== undefined
                                   && Number(call.state) !== 0
    spacing: 3

    Image {
        objectName: "CallRecordingIndicator"
        visible: indicators.inCall && indicators.call.recordingState === 1
        width: 10
        height: 10
        source: visible ? "../../../png_input_images/windows/ActiveCommunications/recording_call.png" : ""
        Accessible.name: "Call recording is ON"
        HoverHandler { id: recordingHover }
        Controls.ToolTip.visible: recordingHover.hovered
        Controls.ToolTip.text: "This call is being recorded."
    }
    Image {
        objectName: "CallSecurityIndicator"
        visible: indicators.inCall && indicators.call.isSecure === true
        width: 10
        height: 10
        source: visible ? "../../../png_input_images/windows/ActiveCommunications/secure_call.png" : ""
        Accessible.name: "The call is secure."
        HoverHandler { id: secureHover }
        Controls.ToolTip.visible: secureHover.hovered
        Controls.ToolTip.text: "This lock shows that your call is secure."
    }
}
