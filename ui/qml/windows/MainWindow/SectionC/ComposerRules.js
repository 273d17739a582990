.pragma library

// Texts and layout of the new-chat composer's recipients.

var blockStartX = 39
var blockStartY = 17
var blockSpacing = 10
var rowHeight = 40
var wrappedRowX = 10
var headerExtra = 47

// A block's text: the number as typed, else the contact's first name with the initial of the last
// name, else the last name, else the name, else "Unknown".
function recipientLabel(typedNumber, contact) {
    if (typedNumber !== undefined && typedNumber !== null && String(typedNumber) !== "")
        return String(typedNumber)
    if (!contact)
        return "Unknown"
    var first = contact.firstName ? String(contact.firstName) : ""
    var last = contact.lastName ? String(contact.lastName) : ""
    if (first !== "" && last !== "")
        return first + " " + last.charAt(0) + "."
    if (first !== "")
        return first
    if (last !== "")
        return last
    if (contact.name)
        return String(contact.name)
    return "Unknown"
}

// Places the blocks and then the text field in rows; returns each block's {x, y}, the text field's
// {x, y} and the header height.
function layoutBlocks(blockWidths, textFieldWidth, containerWidth) {
    var x = blockStartX
    var y = blockStartY
    var rowStart = true
    var blocks = []
    function place(width) {
        if (!rowStart && x + width > containerWidth) {
            y += rowHeight
            x = wrappedRowX
        }
        var at = { "x": x, "y": y }
        x += width + blockSpacing
        rowStart = false
        return at
    }
    for (var i = 0; i < blockWidths.length; ++i)
        blocks.push(place(blockWidths[i]))
    var field = place(textFieldWidth)
    return { "blocks": blocks, "textField": field, "headerHeight": y + headerExtra }
}

// True when the typed text holds only letters, parentheses and spaces: then it cannot go into an
// existing contact as a number.
function lettersOnly(text) {
    return /^[A-Za-z() ]*$/.test(String(text))
}

// The kind of a contact's number by its property key ("Work", "Mobile", ...), empty for others.
function numberKindLabel(key) {
    switch (Number(key)) {
    case 27: return "Work"
    case 28: return "Mobile"
    case 29: return "Home"
    case 30: return "Extension"
    case 31: return "Pager"
    default: return ""
    }
}

// A number of a contact as a chooser offers it: its kind, then the number.
function numberChoiceText(entry, formatted) {
    var kind = numberKindLabel(entry.key)
    return kind !== "" ? kind + " " + formatted : formatted
}

// The kind of the contact's number that a conversation is for, when the contact has more than
// one number (with one, the name says enough); empty otherwise.
function conversationNumberKind(contact, number, normal) {
    if (!contact || !contact.phoneNumbers || number === "")
        return ""
    var numbers = contact.phoneNumbers()
    if (numbers.length < 2)
        return ""
    var wanted = normal(number)
    for (var i = 0; i < numbers.length; ++i)
        if (normal(numbers[i].number) === wanted)
            return numberKindLabel(numbers[i].key)
    return ""
}
