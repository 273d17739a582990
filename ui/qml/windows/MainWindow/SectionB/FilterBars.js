.pragma library

// The filter bar of each list view: its entries (label, filter value; -1 for "Delete", which is no
// filter), the back end's setter and value, and the word its toggle's tool tip uses.
var bars = {
    "callHistoryView": { "kind": "Call", "setter": "setCallLogFilter", "value": "callLogFilter",
                         "entries": [["All", 0], ["Missed", 1], ["Placed", 2], ["Received", 3], ["Delete", -1]] },
    "chatHistoryView": { "kind": "Chat", "setter": "setMessageTypeFilter", "value": "messageTypeFilter",
                         "entries": [["All", 0], ["Unread", 1], ["Delete", -1], ["Groups", 3]] },
    "voicemailHistoryView": { "kind": "Voicemail", "setter": "setVoicemailTypeFilter", "value": "voicemailTypeFilter",
                              "entries": [["All", 0], ["Heard", 1], ["Unread", 2], ["Delete", -1]] },
    "contactsView": { "kind": "Contact", "setter": "setContactTypeFilter", "value": "contactTypeFilter",
                      "entries": [["All", 0], ["Tessel", 3], ["Local", 1], ["Cloud", 2]] },
    "blfView": { "kind": "Blf Contact", "setter": "setBlfContactTypeFilter", "value": "blfContactTypeFilter",
                 "entries": [["Show all", 0], ["Show available", 1]] }
}

function barFor(view) {
    return bars.hasOwnProperty(view) ? bars[view] : null
}

function toggleToolTip(view, shown) {
    var bar = barFor(view)
    return bar ? (shown ? "Hide " : "Show ") + bar.kind + " Filters" : ""
}

// The views whose search text filters the history timeline, the one that filters contacts, and
// the directory's search.
function searchTarget(view) {
    switch (view) {
    case "directoryView":
        return "searchTextChanged"
    case "callHistoryView":
    case "chatHistoryView":
    case "voicemailHistoryView":
    case "blfView":
        return "timelineSearchTextChanged"
    case "contactsView":
        return "searchTextChangedSectionC"
    }
    return ""
}
