import QtQuick 2.15
import "../KorvelControls/"
import "CallModalRules.js" as Rules

// The calling window's content: the title bar, the three phone lines with the selected line's
// controls, the incoming and outgoing call panels, the video request overlay, the
// search-and-dial panel, the parked call, the park-type panel and the transfer panel.
Rectangle {
    id: modal
    objectName: "callModal"
    color: "white"
    width: Rules.windowWidth
    height: contentHeight

    // The main window's back end and what it offers.
    property var backend: null
    property var commsModel: backend && backend.activeCommsModel ? backend.activeCommsModel : null
    property var commsFilter: backend && backend.activeCommsFilter ? backend.activeCommsFilter : null
    property var menuHandlerObject: null
    property var uiHelper: backend && backend.commsSessionUiHelper ? backend.commsSessionUiHelper : null

    // The sessions of the model, in model order, and how they are sorted.
    property var sessions: []
    property var incomingCall: null
    property var outgoingCall: null
    property var videoRequestSession: null
    property bool videoRequestIncoming: false
    property var listedSessions: []
    property int listedCount: -1
    // Bumped whenever a call or the model's status changes.
    property int revision: 0

    // The lines.
    readonly property int lineCount: Rules.lineCount
    property var lines: [null, null, null]
    property int lineCursor: 0
    property int selectedLine: 0
    property bool lineKeypadShown: false
    property bool lineTransferring: false

    // Modes.
    property bool isMinimized: false
    property bool isFullScreen: false
    property bool panelSearchAndEnter: false
    property bool shouldShowCallTransfer: false
    property int transferMode: 1
    property bool transferCompleted: false
    property bool shouldShowCallParkTypeSelection: false
    property bool isRespondWithMessageShown: false
    property bool attachContactCardMode: false
    property string contactCardChatId: ""
    property bool voicemailInitiateMode: false
    // "" while closed, else "voice" or "video": the answer waiting for the user's choice.
    property string answerChooser: ""
    property bool transferSearch: false
    property var transferTarget: null
    property var transferredSession: null
    // The transferred party's name, kept for the completed view: a direct transfer's call has left
    // this client (its session gone) by the time the user reads it.
    property string transferredName: ""
    // The completed transfer view is up: it stays until the user closes it.
    readonly property bool transferCompleteShown: shouldShowCallTransfer && transferMode === 3

    // Where the window sits.
    property int screenHeight: 1080
    readonly property var selectedSession: selectedLine > 0 ? lines[selectedLine - 1] : null
    readonly property var selectedCall: revision >= 0 && selectedSession && selectedSession.call ? selectedSession.call : null
    readonly property int selectedState: selectedCall && selectedCall.state !== undefined ? Number(selectedCall.state)
                                                                                          : Rules.NotInACall
    readonly property bool incomingOrOutgoing: incomingCall !== null || outgoingCall !== null
    readonly property bool parkedCallOffered: backend !== null && backend.isCallParkAvailable === true
    readonly property bool anyVideoLine: {
        revision
        for (var i = 0; i < lines.length; ++i)
            if (lines[i] && Rules.isVideoCall(lines[i].call))
                return true
        return false
    }
    readonly property bool videoPanelShown: selectedCall !== null && Rules.isVideoCall(selectedCall)
                                            && Rules.isInCallState(selectedState)
    readonly property bool searchShown: panelSearchAndEnter && !incomingOrOutgoing
    readonly property bool incomingPanelShown: incomingOrOutgoing || (voicemailInitiateMode && !searchShown)

    readonly property int transferHeight: Rules.transferPanelHeight(transferMode, transferPanel.keypadShown)
    readonly property int contentHeight: Rules.windowHeight({
        "fullScreen": isFullScreen, "screenHeight": screenHeight, "minimized": isMinimized,
        "transferShown": shouldShowCallTransfer, "transferHeight": transferHeight,
        "parkPanel": shouldShowCallParkTypeSelection, "videoRequest": videoRequestSession !== null,
        "incomingPanel": incomingPanelShown, "incomingHeight": incomingPanel.contentHeight,
        "videoPanel": videoPanelShown && !searchShown,
        "linesShown": !searchShown, "linesHeight": linesPanel.height, "parkedCall": parkedCallOffered,
        "searchPanel": searchShown })

    readonly property string titleText: Rules.titleText({
        "minimized": isMinimized, "selectedLine": selectedLine, "selectedState": selectedState,
        "selectedName": displayNameOf(selectedSession), "selectedCallType": Rules.callType(selectedCall),
        "videoRequestLine": videoRequestSession ? lineOf(videoRequestSession) : 0,
        "videoRequestIncoming": videoRequestIncoming,
        "incomingOrOutgoing": incomingCall ? "incoming" : outgoingCall ? "outgoing" : "",
        "panelCallType": Rules.callType((incomingCall || outgoingCall) ? (incomingCall || outgoingCall).call : null),
        "firstFreeLine": Rules.firstFreeLine(lines), "voicemailMode": voicemailInitiateMode,
        "transferPhase": !lineTransferring ? "" : transferSearch ? "search"
                         : (shouldShowCallTransfer && transferMode === 1) ? "method"
                         : (shouldShowCallTransfer && transferMode === 2) ? "consultative" : "",
        "transferTargetName": transferTarget ? transferTarget.name : "",
        "parkPanel": shouldShowCallParkTypeSelection, "transferComplete": shouldShowCallTransfer && transferMode === 3,
        "searchPanel": searchShown, "communicationCount": sessions.length })

    signal minimizeRequested()
    signal restoreRequested()
    signal hideRequested()
    signal fullScreenRequested(bool on)

    // True when the main window's back end is there for the member; else says which member went
    // uncalled (a calling window made without its back end).
    function hasBackend(member) {
        if (backend)
            return true
        console.warn("KorvelCallModal: no back end for " + member)
        return false
    }
    function displayNameOf(session) {
        if (!session)
            return ""
        var name = ""
        if (uiHelper)
            name = uiHelper.getCommKorvelDisplayName(session)
        if (!name && session.contact && session.contact.name)
            name = session.contact.name
        if (!name)
            name = Rules.numberOf(session)
        return KorvelSingleton.isTelephoneNumber(name) ? KorvelSingleton.formatTelephoneNumber(name) : name
    }
    function lineOf(session) {
        var at = lines.indexOf(session)
        return at >= 0 ? at + 1 : 0
    }
    // The session's mute (3) or hold (4) action of the menu handler.
    function commsAction(session, actionId) {
        if (!session)
            return null
        if (!menuHandlerObject) {
            console.warn("KorvelCallModal: no menu handler for getCommsWindowAction")
            return null
        }
        return menuHandlerObject.getCommsWindowAction(session, actionId)
    }
    // Whether the call controls show their own transfer (6), conference (8) and park (9) buttons;
    // without them those are in the "More" menu.
    function ownButton(actionId) {
        return menuHandlerObject && menuHandlerObject.getButtonEnabled
                ? menuHandlerObject.getButtonEnabled(actionId) === true : true
    }
    // The "More" menu of the selected call: the window's popup of the active communication.
    function showMoreMenu() {
        if (!selectedSession || !menuHandlerObject)
            return
        if (typeof activeSelectionHandler !== "undefined" && activeSelectionHandler)
            activeSelectionHandler.selectSession(selectedSession)
        var menus = menuHandlerObject
        Qt.callLater(function() { menus.showActiveCommsPopupMenu(true) })
    }
    // The transfer button: an executive call is transferred through its own menu of targets.
    function transferSelected() {
        if (selectedCall && selectedCall.executiveCall === true && menuHandlerObject) {
            var menus = menuHandlerObject
            var session = selectedSession
            Qt.callLater(function() { menus.showExecutiveCallTransferMenu(session) })
            return
        }
        startTransfer()
    }
    function triggerAction(session, actionId) {
        var action = commsAction(session, actionId)
        if (action && action.enabled !== false)
            action.trigger()
    }

    // -- The sessions.
    Instantiator {
        id: sessionWatch
        model: modal.commsModel
        delegate: QtObject {
            property var session: model.commsSession !== undefined ? model.commsSession : null
            property var watchCall: Connections {
                target: session && session.call ? session.call : null
                ignoreUnknownSignals: true
                function onStateChanged() { modal.callsChanged() }
                function onVideoStateChanged() { modal.callsChanged() }
                function onTypeChanged() { modal.callsChanged() }
            }
            property var watchSession: Connections {
                target: session
                ignoreUnknownSignals: true
                function onCallChanged() { modal.callsChanged() }
            }
        }
        onObjectAdded: modal.modelChanged()
        onObjectRemoved: modal.modelChanged()
    }
    Connections {
        target: modal.commsModel
        ignoreUnknownSignals: true
        function onStatusChanged() { modal.statusChanged() }
    }

    function collectSessions() {
        var list = []
        for (var i = 0; i < sessionWatch.count; ++i) {
            var holder = sessionWatch.objectAt(i)
            if (holder && holder.session)
                list.push(holder.session)
        }
        return list
    }
    function modelChanged() {
        var before = sessions.length
        sessions = collectSessions()
        if (sessions.length !== before) {
            panelSearchAndEnter = false
            if (isFullScreen && !anyVideoLine)
                fullScreenRequested(false)
        }
        classifySessions()
        checkTransferSession()
    }
    function callsChanged() {
        ++revision
        classifySessions()
        if (isFullScreen && !anyVideoLine)
            fullScreenRequested(false)
    }
    function statusChanged() {
        ++revision
        checkTransferSession()
        classifySessions()
    }

    function classifySessions() {
        var sorted = Rules.classify(sessions)
        var hadPanel = incomingOrOutgoing
        incomingCall = sorted.incoming
        outgoingCall = sorted.outgoing
        videoRequestSession = sorted.videoRequest
        videoRequestIncoming = sorted.videoRequestIncoming
        listedSessions = sorted.listed
        if (incomingOrOutgoing && !hadPanel) {
            if (isMinimized)
                restoreRequested()
            if (shouldShowCallTransfer && transferMode === 3)
                closeTransfer()
            voicemailInitiateMode = false
        }
        if (!incomingCall) {
            answerChooser = ""
            isRespondWithMessageShown = false
        }
        var present = listedSessions.slice()
        if (outgoingCall)
            present.push(outgoingCall)
        var freed = false
        for (var i = 0; i < lines.length; ++i)
            if (lines[i] && present.indexOf(lines[i]) < 0)
                freed = true
        if (listedSessions.length !== listedCount || freed)
            reassignListedCallsToControls()
    }

    function reassignListedCallsToControls() {
        var present = listedSessions.slice()
        if (outgoingCall)
            present.push(outgoingCall)
        var previous = selectedSession
        var result = Rules.reassignLines(lines, listedSessions, present, lineCursor)
        lines = result.lines
        lineCursor = result.cursor
        listedCount = listedSessions.length
        selectedLine = result.selected + 1
        if (previous !== selectedSession) {
            lineTransferring = false
            transferSearch = false
        }
        lineKeypadShown = result.openKeypad
    }

    // -- Asked by the window and the root view.
    function openSearch(purpose) {
        searchPanel.reset()
        searchPanel.purpose = purpose || "dial"
        searchPanel.keypadShown = purpose !== "contactCard"
        panelSearchAndEnter = true
        voicemailInitiateMode = false
    }
    // The keyboard goes to the search's number field while the search is shown.
    function focusSearchField() {
        if (searchShown)
            searchPanel.focusField()
    }
    function closeSearch() {
        panelSearchAndEnter = false
        attachContactCardMode = false
        if (transferSearch) {
            transferSearch = false
            lineTransferring = false
        }
    }
    function showInitiateVoicemailMode() {
        panelSearchAndEnter = false
        voicemailInitiateMode = true
    }
    function showForContactCard(chatId) {
        attachContactCardMode = true
        contactCardChatId = chatId
        openSearch("contactCard")
    }
    function contactChosenForCard(contact) {
        var chatId = contactCardChatId
        attachContactCardMode = false
        contactCardChatId = ""
        panelSearchAndEnter = false
        if (chatId === KorvelSingleton.firstMessageMarker) {
            if (typeof mainwindow !== "undefined" && mainwindow)
                mainwindow.contactSelectedForSendingVCard(contact)
            else
                console.warn("KorvelCallModal: no main window for contactSelectedForSendingVCard")
        } else {
            var isGroup = typeof mainwindow !== "undefined" && mainwindow ? mainwindow.isGroupChat === true : false
            if (hasBackend("krwshareContact"))
                backend.krwshareContact(chatId, isGroup, contact)
        }
    }
    // The close button.
    function closeClicked() {
        var action = Rules.closeAction(shouldShowCallTransfer, shouldShowCallParkTypeSelection, selectedLine > 0)
        // The dial pad of a new call, opened from an empty line while calls are up, closes back to
        // those calls: hidden with no line chosen, the window would leave them without controls.
        var line = Rules.lineToSelect(lines)
        if (action === "hide" && searchShown && line >= 0) {
            closeSearch()
            selectLine(line + 1)
            return
        }
        if (action === "minimize")
            minimizeRequested()
        else if (action === "hide")
            hideRequested()
    }
    function selectLine(number) {
        if (number === selectedLine)
            return
        selectedLine = number
        lineKeypadShown = false
        lineTransferring = false
        transferSearch = false
    }
    function lineClicked(number) {
        var session = lines[number - 1]
        if (!session) {
            selectLine(0)
            openSearch("dial")
            return
        }
        selectLine(number)
    }
    // A click on a line of the docked window.
    function dockedLineClicked(number) {
        var session = lines[number - 1]
        var action = Rules.dockedLineAction(session)
        if (action === "mute") {
            triggerAction(session, 3)
            return
        }
        if (action === "dial") {
            restoreRequested()
            openSearch("dial")
            return
        }
        selectLine(number)
        restoreRequested()
    }

    // -- Incoming and outgoing calls.
    function answer(video) {
        if (!incomingCall)
            return
        if (Rules.answerNeedsChoice(listedSessions)) {
            answerChooser = video ? "video" : "voice"
            return
        }
        acceptIncoming(video)
    }
    function acceptIncoming(video) {
        var session = incomingCall
        answerChooser = ""
        if (!session || !session.call)
            return
        if (video)
            session.call.accept()
        else
            session.call.acceptAudioOnly()
        notifyCallNotification(session, true)
    }
    function answerWithCurrentOnHold() { acceptIncoming(answerChooser === "video") }
    function answerEndingCurrent() {
        var video = answerChooser === "video"
        var current = Rules.currentCallToEnd(listedSessions)
        if (current && current.call)
            current.call.close()
        acceptIncoming(video)
    }
    function ignoreIncoming() {
        var session = incomingCall
        if (!session || !session.call)
            return
        notifyCallNotification(session, false)
        session.call.close()
    }
    // The call's toast and ringer follow what the user chose here.
    function notifyCallNotification(session, accepted) {
        if (!uiHelper) {
            console.warn("KorvelCallModal: no session UI helper for getSessionUiData")
            return
        }
        // A session without a window of its own has no UI data, and so no toast or ringer.
        var uiData = uiHelper.getSessionUiData(session)
        if (!uiData)
            return
        if (accepted)
            uiData.callNotificationAccepted()
        else
            uiData.callNotificationIgnored()
    }
    function respondWithMessage(text) {
        var session = incomingCall
        if (!session || !Rules.canSendQuickResponse(text))
            return
        if (hasBackend("sendQuickResponseMessage"))
            backend.sendQuickResponseMessage(Rules.numberOf(session), Rules.cleanQuickResponse(text))
        isRespondWithMessageShown = false
        notifyCallNotification(session, false)
        if (session.call)
            session.call.close()
    }
    function cancelOutgoing() {
        if (outgoingCall && outgoingCall.call)
            outgoingCall.call.close()
    }
    function callVoicemail() {
        voicemailInitiateMode = false
        if (hasBackend("krwCallEnteredNumber"))
            backend.krwCallEnteredNumber(Rules.voicemailNumber)
    }
    function cancelVoicemail() {
        voicemailInitiateMode = false
        if (selectedLine === 0)
            openSearch("dial")
    }

    // -- Line controls.
    function endSelectedCall() {
        if (selectedCall)
            selectedCall.close()
    }
    function toggleHold() {
        var wasHeld = Rules.isOnHoldState(selectedState)
        if (wasHeld && hasBackend("saveOnHoldInfoShown"))
            backend.saveOnHoldInfoShown()
        triggerAction(selectedSession, 4)
    }
    function messageSelected() {
        var call = selectedCall
        if (!call)
            return
        var numbers = Rules.isConference(call) && call.participantNumbers ? call.participantNumbers
                                                                          : [Rules.numberOf(selectedSession)]
        if (hasBackend("krwInitiateChatWithNumbers"))
            backend.krwInitiateChatWithNumbers(numbers)
    }
    function upgradeSelectedToVideo() {
        if (selectedCall)
            selectedCall.upgradeToVideo()
    }
    function retrieveOrBarge() {
        if (!commsModel || !selectedSession)
            return
        if (Rules.isOnHoldState(selectedState))
            commsModel.retrieveCall(selectedSession)
        else
            commsModel.bargeCall(selectedSession)
    }
    function mergeCalls() {
        var action = commsAction(selectedSession, 8)
        if (action)
            action.trigger()
    }
    function openParkTypes() { shouldShowCallParkTypeSelection = true }
    function park(group) {
        shouldShowCallParkTypeSelection = false
        if (!hasBackend(group ? "krwInitiateGroupCallPark" : "krwInitiateCallPark"))
            return
        if (group)
            backend.krwInitiateGroupCallPark()
        else
            backend.krwInitiateCallPark()
    }
    function pickUpParkedCall() {
        if (sessions.length >= 3) {
            if (hasBackend("showRetrieveParkedCallMaxLineReached"))
                backend.showRetrieveParkedCallMaxLineReached()
        } else if (hasBackend("krwInitiateParkedCall")) {
            backend.krwInitiateParkedCall()
        }
    }

    // -- Transfer.
    function startTransfer() {
        if (!selectedSession)
            return
        lineTransferring = true
        transferSearch = true
        transferredSession = selectedSession
        openSearch("transfer")
    }
    function transferTargetChosen(contact, key, index, number) {
        transferTarget = { "contact": contact, "key": key, "index": index, "number": number,
                           "name": contact && contact.name ? contact.name : KorvelSingleton.formatTelephoneNumber(number) }
        transferSearch = false
        panelSearchAndEnter = false
        if (sessions.length >= 3) {
            transfer(false)
            return
        }
        transferMode = 1
        shouldShowCallTransfer = true
    }
    // Direct (consultative false) or consultative transfer of the transferred line's call.
    function transfer(consultative) {
        var target = transferTarget
        if (!target || !target.contact) {
            shouldShowCallTransfer = true
            return
        }
        if (hasBackend("isLoggedInUserPhoneNumber")
                && backend.isLoggedInUserPhoneNumber(target.contact, target.key, target.index) === true) {
            backend.handleCallTransferToSelf()
            transferMode = 3
            shouldShowCallTransfer = true
            return
        }
        var session = transferredSession || selectedSession
        if (!commsModel || !session)
            return
        if (consultative) {
            commsModel.handleConsultativeCallTransferWithNumber(session.call, target.contact, target.key, target.index,
                                                                target.number)
            transferMode = 3
            shouldShowCallTransfer = false
        } else {
            transferredName = displayNameOf(session)
            transferMode = 3
            shouldShowCallTransfer = true
            commsModel.transferCallWithNumber(session.call, target.contact, target.key, target.index, target.number)
        }
    }
    function completeConsultativeTransfer() {
        var consultation = commsModel ? commsModel.getCallTransferSession() : null
        var target = transferTarget
        if (transferredSession)
            transferredName = displayNameOf(transferredSession)
        if (consultation && target)
            commsModel.handleConsultativeCallTransfer(consultation, target.contact, target.key, target.index)
        transferMode = 3
    }
    function cancelConsultation() {
        var consultation = commsModel ? commsModel.getCallTransferSession() : null
        if (consultation && consultation.call)
            consultation.call.close()
        closeTransfer()
    }
    function closeTransfer() {
        lineTransferring = false
        transferSearch = false
        shouldShowCallTransfer = false
        transferMode = 1
        transferTarget = null
        transferredSession = null
        transferredName = ""
    }
    // "Close" of the completed view: with no call left the window goes with it.
    function closeCompletedTransfer() {
        closeTransfer()
        if (sessions.length === 0 && !searchShown)
            hideRequested()
    }
    function initiateBLFCallTransfer(number) {
        for (var i = 0; i < lines.length; ++i)
            if (lines[i] && Rules.stateOf(lines[i]) === Rules.InACall) {
                selectLine(i + 1)
                lineTransferring = true
                transferredSession = lines[i]
                var normalised = KorvelSingleton.normalNumber(number)
                var contact = hasBackend("getContactForNumber") ? backend.getContactForNumber(normalised) : null
                transferTargetChosen(contact || null, 90, 0, normalised)
                return
            }
    }
    // The model's status: the consultation call decides what the transfer panel shows.
    function checkTransferSession() {
        var consultation = commsModel ? commsModel.getCallTransferSession() : null
        if (consultation) {
            if (Rules.stateOf(consultation) === Rules.InACall) {
                transferMode = 2
                shouldShowCallTransfer = true
            } else {
                if (transferMode !== 3) {
                    transferMode = 1
                    shouldShowCallTransfer = false
                }
            }
        } else {
            if (selectedSession && Rules.stateOf(selectedSession) !== Rules.InACall && lineTransferring
                    && !transferSearch && !shouldShowCallTransfer)
                lineTransferring = false
            if (transferMode === 2) {
                closeTransfer()
            }
        }
        if (transferredSession && sessions.indexOf(transferredSession) < 0 && transferMode !== 3) {
            // The first call of the transfer is gone: nothing left to transfer.
            closeTransfer()
            closeSearch()
        }
    }

    // ---------------------------------------------------------------- the view
    // Title bar.
    Rectangle {
        id: titleBar
        objectName: "callModalTitleBar"
        width: parent.width
        height: Rules.titleBarHeight
        color: "#f2f2f2"
        visible: !modal.isFullScreen
        Text {
            objectName: "callModalTitle"
            x: 6
            width: parent.width - 40
            anchors.verticalCenter: parent.verticalCenter
            text: modal.titleText
            elide: Text.ElideRight
            font.pixelSize: 11
        }
        Text {
            objectName: "callModalCloseButton"
            anchors.right: parent.right
            anchors.rightMargin: 6
            anchors.verticalCenter: parent.verticalCenter
            text: "\u2715"
            visible: !modal.isMinimized && !modal.incomingOrOutgoing && modal.videoRequestSession === null
            MouseArea { anchors.fill: parent; anchors.margins: -4; onClicked: modal.closeClicked() }
        }
    }

    Item {
        id: body
        objectName: "callModalBody"
        y: titleBar.visible ? Rules.titleBarHeight + 1 : 0
        width: parent.width
        height: parent.height - y
        visible: !modal.isMinimized

        // Lines and the selected line's controls.
        Column {
            id: linesPanel
            objectName: "callModalLines"
            width: parent.width
            visible: !modal.searchShown && !modal.incomingPanelShown && modal.videoRequestSession === null
                     && !modal.videoPanelShown && !modal.isFullScreen
            Repeater {
                model: modal.lineCount
                delegate: KorvelCallModalRowControl {
                    width: linesPanel.width
                    lineNumber: index + 1
                    activeCall: modal.lines[index]
                    selected: modal.selectedLine === index + 1
                    transferring: selected && modal.lineTransferring
                    keypadShown: selected && modal.lineKeypadShown
                    displayName: modal.displayNameOf(modal.lines[index])
                    revision: modal.revision
                    onClicked: modal.lineClicked(lineNumber)
                }
            }
            KorvelCallModalLineControls {
                id: lineControls
                width: linesPanel.width
                modal: modal
                visible: modal.selectedSession !== null && !Rules.isRemoteState(modal.selectedState)
            }
            KorvelCallModalButton {
                objectName: "retrieveOrBargeButton"
                width: linesPanel.width - 20
                x: 10
                height: 36
                visible: modal.selectedSession !== null && Rules.isRemoteState(modal.selectedState)
                text: Rules.isOnHoldState(modal.selectedState) ? "Retrieve call onto<br>this device"
                                                               : "Barge into call from<br>this device"
                onClicked: modal.retrieveOrBarge()
            }
            Text {
                objectName: "onHoldHint"
                width: linesPanel.width - 20
                x: 10
                wrapMode: Text.WordWrap
                font.pixelSize: 10
                visible: modal.selectedSession !== null && Rules.isOnHoldState(modal.selectedState)
                         && modal.backend !== null && modal.backend.canShowOnHoldInfo === true
                text: "Move a call: resume it on the device where you want to continue it."
            }
            KorvelCallModalParked {
                width: linesPanel.width
                modal: modal
                visible: modal.parkedCallOffered
            }
        }

        // The selected line's video, with full screen; in full screen a line without video shows
        // the centre panel.
        Rectangle {
            id: videoPanel
            objectName: "callModalVideoPanel"
            anchors.fill: parent
            color: "black"
            visible: (modal.videoPanelShown || modal.isFullScreen) && !modal.searchShown && !modal.incomingPanelShown
                     && modal.videoRequestSession === null
            Text {
                x: 8
                y: 6
                color: "white"
                text: modal.displayNameOf(modal.selectedSession)
            }
            // No picture comes from either side (the engine has no camera and shows no far-end
            // video): the far end's avatar and "No video" say so instead of a black screen.
            Column {
                objectName: "videoPlaceholder"
                readonly property string peerName: modal.displayNameOf(modal.selectedSession)
                readonly property string peerInitials: KorvelSingleton.initials(peerName)
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -20
                spacing: 8
                visible: modal.videoPanelShown && !fullScreenCentrePanel.visible
                Rectangle {
                    objectName: "videoPeerAvatar"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 64
                    height: 64
                    radius: 32
                    color: "#5c6bc0"
                    Text {
                        objectName: "videoPeerInitials"
                        anchors.centerIn: parent
                        color: "white"
                        font.pixelSize: 24
                        font.bold: true
                        text: parent.parent.peerInitials
                        visible: text !== ""
                    }
                    Image {
                        anchors.fill: parent
                        anchors.margins: 8
                        source: KorvelSingleton.defaultAvatar
                        visible: parent.parent.peerInitials === ""
                        fillMode: Image.PreserveAspectFit
                    }
                }
                Text {
                    objectName: "videoNoVideoText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    color: "white"
                    text: qsTr("No video")
                }
            }
            KorvelCallModalButton {
                objectName: "fullScreenButton"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 6
                text: modal.isFullScreen ? "Exit" : "Full"
                tooltip: modal.isFullScreen ? "Exit full screen" : "Full screen"
                onClicked: modal.fullScreenRequested(!modal.isFullScreen)
            }
            KorvelCallModalLineControls {
                anchors.bottom: parent.bottom
                width: parent.width
                namePrefix: "video"
                modal: modal
                visible: modal.videoPanelShown
            }
            Rectangle {
                id: fullScreenCentrePanel
                objectName: "fullScreenCentrePanel"
                anchors.centerIn: parent
                width: 340
                height: 216
                radius: 6
                color: "#2b2b2b"
                visible: modal.isFullScreen && !modal.videoPanelShown && modal.selectedSession !== null
                Column {
                    anchors.fill: parent
                    anchors.margins: 10
                    spacing: 6
                    Text { color: "white"; font.bold: true; text: modal.displayNameOf(modal.selectedSession) }
                    KorvelCallModalLineControls {
                        width: parent.width
                        namePrefix: "centre"
                        modal: modal
                        leaveFullScreenFirst: true
                    }
                }
            }
        }

        KorvelCallModalIncoming {
            id: incomingPanel
            objectName: "callModalIncomingPanel"
            anchors.fill: parent
            modal: modal
            visible: modal.incomingPanelShown && modal.videoRequestSession === null
        }

        // The video request overlay.
        Rectangle {
            objectName: "videoRequestOverlay"
            anchors.fill: parent
            visible: modal.videoRequestSession !== null
            color: "#202020"
            Column {
                anchors.centerIn: parent
                spacing: 10
                Text {
                    color: "white"
                    text: (modal.videoRequestIncoming ? "Incoming video request on Line " : "Outgoing video request on Line ")
                          + modal.lineOf(modal.videoRequestSession)
                }
                Row {
                    spacing: 10
                    anchors.horizontalCenter: parent.horizontalCenter
                    KorvelCallModalButton {
                        objectName: "videoRequestAccept"
                        visible: modal.videoRequestIncoming
                        text: "Accept"
                        faceColor: "#2e7d32"
                        onClicked: if (modal.videoRequestSession && modal.videoRequestSession.call) modal.videoRequestSession.call.accept()
                    }
                    KorvelCallModalButton {
                        objectName: "videoRequestIgnore"
                        visible: modal.videoRequestIncoming
                        text: "Ignore"
                        onClicked: if (modal.videoRequestSession && modal.videoRequestSession.call) modal.videoRequestSession.call.acceptAudioOnly()
                    }
                    KorvelCallModalButton {
                        objectName: "videoRequestEnd"
                        visible: !modal.videoRequestIncoming
                        text: "End"
                        tooltip: "End call"
                        faceColor: "#c62828"
                        onClicked: modal.endSelectedCall()
                    }
                }
            }
        }

        KorvelCallModalSearch {
            id: searchPanel
            width: parent.width
            height: Rules.searchPanelHeight
            visible: modal.searchShown
            backend: modal.backend
            activeCallSession: modal.commsFilter ? modal.commsFilter.activeCallCommsSession : null
            contactModel: typeof dialerContactModel !== "undefined" ? dialerContactModel : null
            contactSelectionHandler: typeof dialerSelectionHandler !== "undefined" ? dialerSelectionHandler : null
            favoritesModel: typeof favoriteModel !== "undefined" ? favoriteModel : null
            onTransferTargetChosen: modal.transferTargetChosen(contact, key, index, number)
            onContactCardChosen: modal.contactChosenForCard(contact)
        }

        // The park-type panel.
        Rectangle {
            objectName: "parkTypePanel"
            anchors.fill: parent
            visible: modal.shouldShowCallParkTypeSelection
            Column {
                anchors.fill: parent
                anchors.margins: 10
                spacing: 8
                Text { text: "Select call park method"; font.bold: true }
                KorvelCallModalButton {
                    objectName: "parkToExtension"
                    width: parent.width
                    height: 34
                    text: "Call park<br>Park the call to an extension"
                    onClicked: modal.park(false)
                }
                KorvelCallModalButton {
                    objectName: "parkToGroup"
                    width: parent.width
                    height: 34
                    text: "Group call park<br>Park the call to your group"
                    onClicked: modal.park(true)
                }
                KorvelCallModalButton {
                    objectName: "parkCancel"
                    height: 30
                    text: "Cancel"
                    onClicked: modal.shouldShowCallParkTypeSelection = false
                }
            }
        }
    }

    KorvelCallTransfer {
        id: transferPanel
        objectName: "callTransferPanel"
        width: parent.width
        height: parent.height
        visible: modal.shouldShowCallTransfer
        modal: modal
    }

    // The docked tab.
    Rectangle {
        objectName: "dockedTab"
        visible: modal.isMinimized
        x: 0
        y: Rules.titleBarHeight
        width: 17
        height: 60
        color: "#3c3c3c"
        Text { anchors.centerIn: parent; text: "\u25C0"; color: "white" }
    }
    MouseArea {
        objectName: "dockedArea"
        anchors.fill: parent
        visible: modal.isMinimized
        enabled: modal.isMinimized
        onClicked: {
            var target = Rules.dockedClickTarget(mouse.x, mouse.y)
            if (target === "drag")
                return
            if (target === "restore")
                modal.restoreRequested()
            else
                modal.dockedLineClicked(target)
        }
    }
}
