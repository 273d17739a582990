.pragma library

// Rules of the advanced presence dialog, kept apart from its items so they can be checked alone.

// Advanced states (the own presence's numbering).
var Unavailable = 1, OutOfOffice = 2, Vacation = 3, BusinessTrip = 4, GoneForDay = 5, Training = 6, Lunch = 7,
    Meeting = 8, TemporarilyOut = 9

// The duration choices in the order the list shows them; minutes from now, or a rule.
var durations = [
    { text: "Forever", minutes: -1 },
    { text: "30 Minutes", minutes: 30 },
    { text: "45 Minutes", minutes: 45 },
    { text: "1 Hour", minutes: 60 },
    { text: "2 Hours", minutes: 120 },
    { text: "3 Hours", minutes: 180 },
    { text: "4 Hours", minutes: 240 },
    { text: "24 Hours", minutes: 1440 },
    { text: "End of Today", minutes: -2 },
    { text: "Custom...", minutes: -3 }
]
var Forever = 0, EndOfToday = 8, Custom = 9

// The duration a state starts with: Custom for the user's current state, else by the state.
function defaultDuration(state, currentState) {
    if (state === currentState)
        return Custom
    switch (state) {
    case Unavailable: case OutOfOffice: case Vacation: return Forever
    case BusinessTrip: case GoneForDay: case Training: return EndOfToday
    case Lunch: case Meeting: case TemporarilyOut: return 3
    }
    return Forever
}

// The end time of a duration choice, counted from now. Forever leaves the time as it was (given
// as current); Custom starts an unset time at now; End of Today is tomorrow at 8:00.
function endTime(choice, now, current) {
    var d = durations[choice]
    if (!d)
        return current
    if (d.minutes > 0)
        return new Date(now.getTime() + d.minutes * 60000)
    if (choice === EndOfToday)
        return new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1, 8, 0, 0, 0)
    if (choice === Custom)
        return current && !isNaN(current.getTime()) ? current : new Date(now.getTime())
    return current
}

// "Vacation until forever." and the like: the state's text with only its first letter upper case.
function untilLine(stateText, forever, formattedTime) {
    var text = String(stateText || "")
    var shown = text.length > 0 ? text.charAt(0).toUpperCase() + text.substring(1).toLowerCase() : ""
    return "%1 until %2.".replace("%1", shown).replace("%2", forever ? "forever" : formattedTime)
}

// The number-of-rings choices: the range without 1. A range with its minimum above its maximum,
// or of numbers that are no whole numbers, offers none; a very large range is cut at 20 choices.
function ringChoices(min, max) {
    var lo = Math.floor(Number(min)), hi = Math.floor(Number(max))
    var list = []
    if (!isFinite(lo) || !isFinite(hi) || lo > hi)
        return list
    for (var n = Math.max(lo, 1); n <= hi && list.length < 20; ++n)
        if (n !== 1)
            list.push(n)
    return list
}

// A typed custom number as the field keeps it: digits and "+", "*", "#", ","; blanks dropped;
// at most 30 characters.
function customNumber(text) {
    return String(text || "").replace(/[^0-9+*#,]/g, "").substring(0, 30)
}

// Whether "Add Number" can be pressed.
function canAddNumber(customText, searchText, listShown) {
    return String(customText || "").length > 1 || (String(searchText || "").length > 0 && !listShown)
}

// "%1, %2: %3" for a chosen user's number.
function chosenNumberText(name, kindText, number) {
    return "%1, %2: %3".replace("%1", name).replace("%2", kindText).replace("%3", number)
}
