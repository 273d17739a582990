.pragma library

// The calling window's rules as plain functions of the values its views bind to: which
// communication shows where, which line each call takes, the title bar, the window's height and
// what the buttons are allowed to do.

// Call states of the core's calls.
var NotInACall = 0
var Calling = 1
var WaitingForUs = 2
var InACall = 3
var WaitingForThem = 4
var HangingUp = 5
var UpdatingVideo = 6
var OnHold = 7
var HeldByPeer = 8
var HeldByBoth = 9
var HoldPending = 10
var CallingAgain = 11
var WaitingForUsAgain = 12
var InactiveSharedCall = 13
var RemoteCall = 14
var OngoingCall = 15
var RemoteCallOnHold = 16

// Video requests of a call (its videoRequestState).
var VideoRequestIncoming = 2
var VideoRequestOutgoing = 4

var lineCount = 3
var dash = " \u2013 "

// Sizes.
var windowWidth = 240
var titleBarHeight = 24
var audioHeight = 256
var videoHeight = 450
var minimizedHeight = 205
var searchPanelHeight = 449
var parkedCallHeight = 120
var dockedWidth = 73
var dockedContentWidth = 60
var transferModeHeights = [0, 223, 197, 134]
var transferKeypadHeight = 186
var parkTypePanelHeight = 200
var quickResponseLimit = 140

// Feature codes.
var voicemailNumber = "*86"
var parkCodes = ["**25", "**58"]

function callOf(session) {
    return session && session.call ? session.call : null
}
function stateOf(session) {
    var call = callOf(session)
    return call && call.state !== undefined ? Number(call.state) : NotInACall
}
function numberOf(session) {
    var call = callOf(session)
    return call && call.phoneNumber !== undefined && call.phoneNumber !== null ? String(call.phoneNumber) : ""
}

function isIncomingState(state) { return state === WaitingForUs || state === WaitingForUsAgain }
function isOutgoingState(state) { return state === WaitingForThem || state === Calling || state === CallingAgain }
function isInCallState(state) { return state === InACall }
function isOnHoldState(state) {
    return (state >= OnHold && state <= HoldPending) || state === RemoteCallOnHold
}
function isHeldByPeerState(state) { return state === HeldByPeer || state === HeldByBoth }
function isRemoteState(state) {
    return state === InactiveSharedCall || state === RemoteCall || state === RemoteCallOnHold
}
function isVideoCall(call) {
    return call !== null && call !== undefined && (Number(call.type) === 1 || Number(call.type) === 4)
}
function isConference(call) {
    return call !== null && call !== undefined
            && (call.conference === true || Number(call.callType) === 3 || Number(call.callType) === 4)
}
function isBridge(call) {
    return call !== null && call !== undefined && call.bridgeCall === true
}
function isParkRequest(session) {
    return parkCodes.indexOf(numberOf(session)) >= 0
}
function videoRequestOf(session) {
    var call = callOf(session)
    if (!call)
        return 0
    var request = Number(call.videoRequestState)
    return request === VideoRequestIncoming || request === VideoRequestOutgoing ? request : 0
}

// Sorts the sessions of the model (in model order) into the incoming call, the outgoing call, the
// first video request and the listed sessions (all others, video requests included). A park
// request stays listed while the park completes.
function classify(sessions) {
    var result = { "incoming": null, "outgoing": null, "videoRequest": null, "videoRequestIncoming": false,
                   "listed": [] }
    for (var i = 0; i < sessions.length; ++i) {
        var session = sessions[i]
        if (!session)
            continue
        var state = stateOf(session)
        if (!isParkRequest(session)) {
            if (result.incoming === null && isIncomingState(state)) {
                result.incoming = session
                continue
            }
            if (result.outgoing === null && isOutgoingState(state)) {
                result.outgoing = session
                continue
            }
        }
        var request = videoRequestOf(session)
        if (result.videoRequest === null && request !== 0) {
            result.videoRequest = session
            result.videoRequestIncoming = request === VideoRequestIncoming
        }
        result.listed.push(session)
    }
    return result
}

// Gives the listed sessions their lines. lines: the session of each line (null when free);
// present: the sessions still in the model (listed and the outgoing call); cursor: the line
// after the last one given. Answers the new lines and cursor, the selected line (index, -1 for
// none) and whether that line's keypad opens (a park request).
function reassignLines(lines, listed, present, cursor) {
    var next = []
    for (var i = 0; i < lineCount; ++i) {
        var held = lines && i < lines.length ? lines[i] : null
        next.push(held && present.indexOf(held) >= 0 ? held : null)
    }
    var at = Number(cursor) >= 0 ? Number(cursor) % lineCount : 0
    for (var s = 0; s < listed.length; ++s) {
        if (next.indexOf(listed[s]) >= 0)
            continue
        for (var tries = 0; tries < lineCount; ++tries) {
            var line = (at + tries) % lineCount
            if (next[line] === null) {
                next[line] = listed[s]
                at = (line + 1) % lineCount
                break
            }
        }
    }
    var selected = firstLineInACall(next)
    var openKeypad = selected >= 0 && numberOf(next[selected]) === parkCodes[0]
    if (selected < 0)
        selected = lineToSelect(next)
    return { "lines": next, "cursor": at, "selected": selected, "openKeypad": openKeypad }
}

// The index of the first line whose call is neither on hold nor a remote call; -1 when none.
function firstLineInACall(lines) {
    for (var l = 0; l < lineCount; ++l) {
        if (!lines || !lines[l])
            continue
        var state = stateOf(lines[l])
        if (!isOnHoldState(state) && !isRemoteState(state))
            return l
    }
    return -1
}

// The index of the line to select among the lines: the first in a call, else the first with a
// call; -1 when no line has one.
function lineToSelect(lines) {
    var inACall = firstLineInACall(lines)
    if (inACall >= 0)
        return inACall
    for (var f = 0; f < lineCount; ++f)
        if (lines && lines[f])
            return f
    return -1
}

// The first free line number (1 to 3), or 1 when all are taken.
function firstFreeLine(lines) {
    for (var i = 0; i < lineCount; ++i)
        if (!lines || !lines[i])
            return i + 1
    return 1
}

// "call", "video call", or nothing for a conference.
function callType(call) {
    if (isConference(call))
        return ""
    return isVideoCall(call) ? "video call" : "call"
}
function capitalised(text) {
    return text.length > 0 ? text.charAt(0).toUpperCase() + text.substring(1) : text
}

// The title bar's text; the first rule that applies. c holds: minimized, selectedLine (1 to 3,
// 0 for none), selectedState, selectedName, selectedCallType, videoRequestLine (0 for none),
// videoRequestIncoming, incomingOrOutgoing ("incoming", "outgoing" or ""), panelCallType,
// firstFreeLine, voicemailMode, transferPhase ("search", "method", "consultative" or ""),
// transferTargetName, parkPanel, transferComplete, searchPanel, communicationCount.
function titleText(c) {
    var line = Number(c.selectedLine) || 0
    if (c.minimized)
        return line > 0 ? String(line) : ""
    if (c.videoRequestLine > 0)
        return c.videoRequestLine + dash + (c.videoRequestIncoming ? "Incoming video request"
                                                                   : "Outgoing video request")
    if (c.incomingOrOutgoing === "incoming" || c.incomingOrOutgoing === "outgoing")
        return c.firstFreeLine + dash + (c.incomingOrOutgoing === "incoming" ? "Incoming " : "Outgoing ")
                + (c.panelCallType || "")
    if (c.voicemailMode && line > 0)
        return c.firstFreeLine + dash + "Voicemail"
    if (line > 0) {
        var state = Number(c.selectedState)
        var name = c.selectedName || ""
        if (state === NotInACall)
            return ""
        if (c.transferPhase === "search")
            return line + dash + "Transferring " + name + " to..."
        if (c.transferPhase === "method")
            return "Transferring " + name + " to " + (c.transferTargetName || "")
        if (c.transferPhase === "consultative")
            return "Consultative transfer w/..."
        if (isRemoteState(state))
            return line + dash + name + " on shared device"
        if (isOnHoldState(state))
            return line + dash + name + " on hold"
        if (c.parkPanel)
            return line + dash + "Park " + name + " to..."
        var type = c.selectedCallType || ""
        return line + dash + (type.length > 0 ? capitalised(type) + " with " : "") + name
    }
    if (c.transferComplete)
        return "Transfer complete"
    if (c.searchPanel)
        return Number(c.communicationCount) > 0 ? "Voicemail" : "No calls"
    if (c.voicemailMode)
        return c.firstFreeLine + dash + "Voicemail"
    return "No calls"
}

// The window's height. c holds: fullScreen, screenHeight, minimized, transferShown,
// transferHeight, parkPanel, videoRequest, incomingPanel, incomingHeight (the incoming or outgoing
// panel's content), videoPanel, linesShown, parkedCall, searchPanel.
function windowHeight(c) {
    if (c.fullScreen)
        return Number(c.screenHeight)
    if (c.minimized)
        return minimizedHeight
    if (c.transferShown)
        return Number(c.transferHeight)
    if (c.parkPanel)
        return parkTypePanelHeight
    var body = titleBarHeight + 1
    // The incoming or outgoing call panel is as tall as what it shows.
    if (c.incomingPanel && !c.videoRequest && Number(c.incomingHeight || 0) > 0)
        return body + Number(c.incomingHeight)
    if (c.videoRequest || c.incomingPanel)
        return audioHeight
    if (c.videoPanel)
        return videoHeight
    if (c.linesShown) {
        // The lines and what shows under them (the controls, a hint, the parked call); never
        // shorter than the reference height.
        var reference = audioHeight + (c.parkedCall ? parkedCallHeight : 0)
        return Math.max(reference, body + Number(c.linesHeight || 0))
    }
    if (c.searchPanel)
        return body + searchPanelHeight
    return audioHeight + (c.parkedCall ? parkedCallHeight : 0)
}

function transferPanelHeight(mode, keypadShown) {
    if (mode === 2)
        return transferModeHeights[2] + titleBarHeight + (keypadShown ? transferKeypadHeight : 0)
    return transferModeHeights[mode] || transferModeHeights[1]
}

// Whether the window stays above other windows.
function staysOnTop(c) {
    if (c.fullScreen)
        return false
    return c.keepOnTop === true || c.minimized === true || c.incomingOrOutgoing === true
            || c.videoRequest === true || c.lineSelected === true
}

// What the close button does: "none", "minimize" or "hide".
function closeAction(transferShown, parkPanelShown, lineSelected) {
    if (transferShown || parkPanelShown)
        return "none"
    return lineSelected ? "minimize" : "hide"
}

// A click in the docked window: "drag" on the title bar, a line number, or "restore".
function dockedClickTarget(x, y) {
    if (y < titleBarHeight)
        return "drag"
    var below = y - titleBarHeight
    if (x > 13) {
        if (below > 144)
            return 3
        if (below > 84)
            return 2
        if (below > 24)
            return 1
    }
    return "restore"
}

// What acting on a line in the docked window does: "mute", "select" or "dial".
function dockedLineAction(session) {
    if (!session)
        return "dial"
    var state = stateOf(session)
    if (isOnHoldState(state) || isRemoteState(state))
        return "select"
    return isInCallState(state) ? "mute" : "select"
}

// Which line controls are enabled. c holds: inCall, heldByPeer, conference, premium, bridge,
// videoOffered, muteEnabled, holdEnabled, communicationCount, conferenceAllowed.
function lineControls(c) {
    return {
        "end": true,
        "mute": c.muteEnabled === true && !c.premium,
        "hold": c.holdEnabled === true,
        "message": !c.premium,
        "dialpad": !c.heldByPeer,
        "video": !c.conference && c.videoOffered === true && !c.premium && !c.bridge,
        "transfer": !c.heldByPeer && !c.conference && !c.premium && !c.bridge,
        "merge": c.inCall === true && !c.bridge && !c.premium && c.conferenceAllowed === true,
        "park": Number(c.communicationCount) === 1 && c.inCall === true && !c.conference && !c.premium && !c.bridge
    }
}

// Answering while another call goes on asks first: true while a listed call is in a call or
// updating its video.
function answerNeedsChoice(listed) {
    for (var i = 0; i < listed.length; ++i) {
        var state = stateOf(listed[i])
        if (state === InACall || state === UpdatingVideo)
            return true
    }
    return false
}
// The call that "End my current call" closes: the first listed call in a call, else the first
// one updating its video.
function currentCallToEnd(listed) {
    for (var i = 0; i < listed.length; ++i)
        if (stateOf(listed[i]) === InACall)
            return listed[i]
    for (var j = 0; j < listed.length; ++j)
        if (stateOf(listed[j]) === UpdatingVideo)
            return listed[j]
    return null
}

// A typed transfer target: at least 3 characters, accepted by the number check, never "911".
function isTransferableNumber(text, normalised, isValid) {
    var typed = String(text === undefined || text === null ? "" : text).trim()
    if (typed.length < 3)
        return false
    if (typed === "911" || String(normalised) === "911")
        return false
    return isValid === true
}

// The free-text quick response: double spaces collapsed, at most 140 characters.
function cleanQuickResponse(text) {
    var t = String(text === undefined || text === null ? "" : text).replace(/ {2,}/g, " ")
    return t.length > quickResponseLimit ? t.substring(0, quickResponseLimit) : t
}
function canSendQuickResponse(text) {
    return /[^ \n\r\u2029]/.test(String(text === undefined || text === null ? "" : text))
}
// A stored quick response as its button shows it.
function quickResponseLabel(text) {
    return String(text === undefined || text === null ? "" : text).replace(/[\r\n\u2029]+/g, " ")
}

// The keypad: key, sub-label.
var keys = [["1", "Voicemail"], ["2", "ABC"], ["3", "DEF"], ["4", "GHI"], ["5", "JKL"], ["6", "MNO"],
            ["7", "PQRS"], ["8", "TUV"], ["9", "WXYZ"], ["*", ""], ["0", "+"], ["#", ""]]
// Keys a line's keypad takes from the keyboard.
function isToneKey(text) {
    return /^[0-9*#]$/.test(String(text))
}
