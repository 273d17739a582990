.pragma library

// What a session tab shows and allows, as plain functions of the values the views bind to.

// Sub-state bits of a core session.
var SessionNone = 0
var SessionChat = 1
var SessionCall = 2
var SessionShare = 4
var SessionGroupChat = 8
var SessionVoicemail = 16
var SessionBLF = 32
var SessionMeetings = 64

// History entry types.
var EntryVoiceMail = 2
var EntryBLF = 3
var EntryMeetings = 4

// Busy-lamp state of a monitored user with an incoming call.
var BlfIncomingCall = 2

// Call states in which a session takes part in a call.
var CallInACall = 3
var CallUpdatingVideo = 6

// Chat rows.
var TypeChatMessage = 0
var TypeInfoMessage = 1
var TypeFileTransfer = 2
// The message-id role of the chat's rows.
var MessageIdRole = 301
// A message row's direction: 0 sent by the user; a file-transfer row's: 1 sent by the user.
var DirectionOutgoing = 0
var TransferDirectionOutgoing = 1

// The first message of a new chat that shares the location: 0x1D 0x1E 0x1F three times.
var locationMarker = "\u001D\u001E\u001F\u001D\u001E\u001F\u001D\u001E\u001F"
var attachmentFilter = "*.png *.jpg *.gif *.jpeg *.bmp *.wav *.mp3 *.ogg *.amr *.mp4 *.mov *.mpeg"
var firstSendDelay = 1000
var typingResetDelay = 10000

function has(state, bit) {
    return (Number(state) & bit) === bit
}

// The sub-states that the page of a tab shows a panel for; a call (and its sharing) is carried by
// the calling window, so a session with only a call shows the card of the person called.
var SessionPanelStates = SessionChat | SessionGroupChat | SessionVoicemail | SessionBLF | SessionMeetings

// Whether the page shows the contact card: the session has no sub-state that a panel shows.
function showsCard(state) {
    return (Number(state) & SessionPanelStates) === 0
}

// Which view a session tab shows: "card" while the session has no sub-state but a call, else the
// first panel whose condition holds (chat, voicemail, busy lamp, meetings), else nothing.
function chooseView(state, chatActive, entryType) {
    if (showsCard(state))
        return "card"
    if (has(state, SessionChat) && chatActive)
        return "chat"
    if (entryType === EntryVoiceMail && has(state, SessionVoicemail))
        return "voicemail"
    if (entryType === EntryBLF && has(state, SessionBLF))
        return "blf"
    if (entryType === EntryMeetings && has(state, SessionMeetings))
        return "meetings"
    return ""
}

// A text that is more than spaces and line breaks.
function isValidChatText(text) {
    return String(text === undefined || text === null ? "" : text).replace(/[ \n\r\u2029]/g, "").length > 0
}

// The text as the input keeps it: cut to the model's limit when one is set.
function cutToLength(text, maxLength) {
    var t = String(text)
    return maxLength > 0 && t.length > maxLength ? t.substring(0, maxLength) : t
}

// The avatars of a group header: how many show and how many the "+N" circle counts.
function groupHeaderLayout(count, infoButtonX) {
    if (10 + 50 * count <= infoButtonX)
        return { visible: count, hidden: 0 }
    var visible = Math.max(0, Math.floor((infoButtonX - 10) / 50) - 1)
    return { visible: Math.min(visible, count), hidden: count - Math.min(visible, count) }
}

// The message a meeting picker entry posts.
function meetingMessage(greeting, url) {
    return (greeting && greeting.length > 0 ? greeting : "Please join in Vorra") + "\n" + (url ? url : "")
}

// A meeting entry of type 3 without URL and greeting takes no row in the picker.
function meetingTakesRow(type, url, greeting) {
    return !(type === 3 && !url && !greeting)
}

// The URL rule of a meeting account. Each check makes its own patterns, so no pattern carries a
// search position from one check to the next.
function meetingUrlAccepted(type, url) {
    var text = String(url === undefined || url === null ? "" : url)
    var lower = text.toLowerCase()
    switch (type) {
    case 0:
        return lower.indexOf("confero.") >= 0
    case 2:
        return lower.indexOf("zoom.") >= 0
    case 3:
        var anywhere = new RegExp("(https?:\\/\\/(?:[a-z0-9](?:[a-z0-9-]{0,61}[a-z0-9])?\\.)+[a-z0-9][a-z0-9-]{0,61}[a-z0-9])(:?\\d*)\\/?([a-z_\\/0-9\\-#.]*)\\??([a-z_\\/0-9\\-#=&]*)", "g")
        var line = new RegExp("^((ftp|http|https):\\/\\/)?(www.)?(?!.*(ftp|http|https|www.))[a-zA-Z0-9_-]+(\\.[a-zA-Z]+)+((\\/)[\\w#]+)*(\\/\\w+\\?[a-zA-Z0-9_]+=\\w+(&[a-zA-Z0-9_]+=\\w+)*)?$", "gm")
        return anywhere.test(text) || line.test(text)
    default:
        return true
    }
}

function isBlank(text) {
    return String(text).length > 0 && String(text).trim().length === 0
}

// The alert a meeting account's Save gives, or "" when it may be saved.
function meetingSaveError(type, providerName, greeting, url, shownName) {
    if (isBlank(greeting))
        return "Please enter proper greetings."
    if (type === 3 && isBlank(providerName))
        return "Please enter proper provider name."
    if (!meetingUrlAccepted(type, url))
        return "Please enter proper " + shownName + " meeting url."
    return ""
}

// The busy-lamp buttons. activeNumbers are the normalised calling numbers of the sessions in a
// call; a transfer is offered only when none of them is the monitored number itself.
function blfButtons(dialogCount, hasCallInProgress, activeNumbers, blfNumber, blfState, extension, phone) {
    var transfer = dialogCount < 3 && hasCallInProgress && String(blfNumber).length > 0
    for (var i = 0; transfer && i < activeNumbers.length; ++i) {
        var n = String(activeNumbers[i])
        if (n.length > 0 && n === String(blfNumber))
            transfer = false
    }
    var pullTarget = extension ? String(extension) : (phone ? String(phone) : "")
    return {
        speedDial: dialogCount < 3,
        transfer: transfer,
        pull: blfState === BlfIncomingCall && pullTarget.length > 0,
        pullNumber: "**97" + pullTarget
    }
}

// The contact card's voicemail entry.
function isVoicemailContact(displayName, callUri) {
    return displayName === "*86" || callUri === "*86"
}

// A map link of a shared location: ".../@lat,lon..." gives the coordinate and the text before
// "<a href" the address (a trailing "<br>" dropped up to twice). Null for other links.
function locationOfLink(link, messageHtml) {
    var at = String(link).indexOf("@")
    if (at < 0 || String(link).indexOf("maps") < 0)
        return null
    var parts = String(link).substring(at + 1).split(",")
    var lat = parseFloat(parts[0]), lon = parseFloat(parts[1])
    if (isNaN(lat) || isNaN(lon))
        return null
    var address = String(messageHtml)
    var a = address.indexOf("<a href")
    if (a >= 0)
        address = address.substring(0, a)
    for (var k = 0; k < 2 && address.length >= 4 && address.substring(address.length - 4) === "<br>"; ++k)
        address = address.substring(0, address.length - 4)
    return { latitude: lat, longitude: lon, address: address }
}

// States of a file transfer of the core, and the phase the chat view shows for each.
var FtPending = 0
var FtInProgress = 1
var FtCompleted = 2
var FtFailed = 3
var FtCancelled = 4
var FtRejected = 5
var FtOffered = 6
var FtAccepted = 7
var FtStarting = 8
var FtRemoteFailure = 9
var FtEncryptionRequired = 10
var FtReceived = 12
var FtSending = 14

function transferPhase(state) {
    switch (state) {
    case FtPending: return "beginning"
    case FtOffered: return "asking"
    case FtAccepted: return "preparing"
    case FtStarting: return "starting"
    case FtInProgress:
    case FtSending: return "transferring"
    case FtReceived: return "success"
    case FtCompleted: return "done"
    case FtCancelled:
    case FtRejected: return "cancelled"
    case FtFailed: return "failed"
    case FtRemoteFailure: return "remoteFailure"
    case FtEncryptionRequired: return "encryptionRequired"
    }
    return ""
}
