.pragma library

// What the history list shows and offers, by the kind of list and of row. The views bind to
// these; they hold no texts of their own.

// Timeline filter values (the entry types of the core).
var Call = 0
var Chat = 1
var VoiceMail = 2
var BLF = 3
var Meetings = 4

// Chat sub-types.
var GroupChat = 6
var SingleChat = 7
var GroupAlertChat = 8
var GroupAliasChat = 9

// The title and the line below of an empty list.
function emptyTexts(filter, retrievalFailed) {
    switch (filter) {
    case VoiceMail:
        var vm = retrievalFailed ? "Voicemail list failed to load" : "You have no voicemails"
        return { title: vm, line: vm }
    case Call:
        return { title: retrievalFailed ? "Call Logs list failed to load" : "No call history to display",
                 line: "Recent calls will eventually show up here once you start using the app." }
    case Chat:
        return { title: "No conversation history to display",
                 line: "Recent messages will eventually show up here once you start using the app." }
    case BLF:
        return { title: "No contacts are available", line: "" }
    case Meetings:
        return { title: "No meeting", line: "" }
    }
    return { title: "", line: "" }
}

// The confirmation of deleting the rows ticked in editing mode.
function editingDeletion(filter, ticked, total) {
    if (ticked === 0)
        return { title: "", text: "No conversation selected.", confirm: "OK", cancel: "" }
    var title = filter === Chat ? "Delete selected chat(s)?"
              : filter === VoiceMail ? "Delete selected voicemail(s)" : "Delete selected call(s)?"
    var text
    if (ticked === total) {
        text = filter === Chat ? "Are you sure you want to delete all conversations?"
             : filter === VoiceMail ? "Are you sure you want to delete all voicemails?"
             : "Are you sure you want to delete all call logs?"
    } else {
        var many = ticked > 1
        var noun = filter === Chat ? (many ? "</b> conversations" : "</b> conversation")
                 : filter === VoiceMail ? (many ? "</b> voicemails " : "</b> voicemail")
                 : (many ? "</b> call logs " : "</b> call log")
        text = "<b>" + ticked + noun + " will be deleted."
    }
    return { title: title, text: text, confirm: "Delete", cancel: "Cancel" }
}

// The new-voicemail row of the call history.
function newVoicemailText(count) {
    return count === 1 ? "1 New voice message" : count + " New voice messages"
}

// The name a row shows, before telephone-number formatting (which all but group chats get).
// row: { type, subType, contactName, userName, threadTitle, adHocRoom, participants,
//        calledName, redirectedToHuntGroup, meetingType, meetingName }
function rowName(row) {
    if (row.type === Meetings)
        return row.meetingType === 0 ? "Orvane Confero" : row.meetingType === 2 ? "Zoom"
             : (row.meetingName ? row.meetingName : "Add other")
    if (row.adHocRoom)
        return "Group Chat"
    if (row.type === Chat && row.subType === GroupChat)
        return row.threadTitle
    if (row.type === Chat && row.subType === GroupAlertChat)
        return row.contactName ? "Broadcast (" + row.contactName + ")"
             : row.participants ? "Broadcast (" + row.participants + ")" : "Broadcast"
    if (row.type === Chat && row.subType === GroupAliasChat)
        return row.participants
    var name = row.contactName ? row.contactName : row.userName
    if (row.type === Call && row.userName === "*86")
        return "Voicemail"
    if (row.type === Call && row.calledName && !row.redirectedToHuntGroup)
        return name + " \u21E2 " + row.calledName
    return name
}

// A chat's latest message on one line.
function oneLine(text) {
    return String(text === undefined || text === null ? "" : text).replace(/\s+/g, " ")
}
