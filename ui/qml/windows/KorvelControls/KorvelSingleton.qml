pragma Singleton
import QtQuick 2.15

// The carrier's shared helpers: its colours, the confirmation dialog and the telephone-number
// formatting of the entry boxes.
QtObject {
    id: korvel

    readonly property string titleApplication: Qt.application.name
    readonly property color colorKorvelWhite: "#ffffff"
    readonly property color colorKorvelBlack: "#000000"
    readonly property color colorKorvelGray: "#6b6b6b"
    readonly property color colorKorvelLightGray: "#d9d9d9"
    readonly property color colorKorvelBlue: "#0067b8"
    readonly property color colorKorvelRed: "#c62828"
    // The background of the utility screens (About) and the border of a highlighted row.
    readonly property color colorUtilityBackground: "#f5f5f5"
    readonly property color colorHighlightedRow: "#d9d9d9"

    // The dialogs are made from their files on first use: the troubleshooting dialog's field is a
    // Quick Controls one, and a window that never opens a dialog never reads them.
    property Component dialogComponent: null
    property Component troubleshootDialogComponent: null
    function readyComponent(component, file) {
        var made = component ? component : Qt.createComponent(file)
        if (made.status !== Component.Ready) {
            console.warn("The dialog cannot be made: " + made.errorString())
            return null
        }
        return made
    }

    // Shows the carrier's confirmation dialog over ownerWindow.
    function showBackendConfirmation(tag, caller, ownerWindow, title, text, confirmButtonText, cancelButtonText,
                                     iconSourcePath, iconWidth, iconHeight) {
        dialogComponent = readyComponent(dialogComponent, "TesselDialog.qml")
        if (!dialogComponent)
            return null
        var properties = {
            "tag": tag, "caller": caller, "title": title, "text": text,
            "confirmButtonText": confirmButtonText, "cancelButtonText": cancelButtonText,
            "callbackOnCancel": true
        }
        if (iconSourcePath !== undefined && iconSourcePath !== "") {
            properties["iconSource"] = iconSourcePath
            properties["iconWidth"] = iconWidth
            properties["iconHeight"] = iconHeight
        }
        return dialogComponent.createObject(ownerWindow, properties)
    }

    // The same dialog raised from QML; the cancel callback only when callbackOnCancel is true. The
    // dialog is as wide as the box allows; leftAligned and width are taken for the callers' sake.
    function showConfirmation(tag, caller, ownerWindow, title, text, confirmButtonText, cancelButtonText,
                              iconSourcePath, iconWidth, iconHeight, leftAligned, width, callbackOnCancel) {
        var dialog = showBackendConfirmation(tag, caller, ownerWindow, title, text, confirmButtonText,
                                             cancelButtonText, iconSourcePath, iconWidth, iconHeight)
        if (dialog)
            dialog.callbackOnCancel = callbackOnCancel === true
        return dialog
    }

    // The carrier context menu in ownerWindow at control (at its centre, or at its bottom edge when
    // pointToCentre is false), one row per text; the chosen row's index comes back to the caller's
    // contextMenuCallback(tag, index). Returns the menu, or null when it cannot be made.
    function showContextMenu2(caller, ownerWindow, tag, control, rowTexts, pointToCentre) {
        var rows = []
        for (var i = 0; rowTexts && i < rowTexts.length; ++i)
            rows.push({ "index": i, "text": String(rowTexts[i]) })
        return openContextMenu(caller, ownerWindow, tag, control, rows, pointToCentre !== false)
    }

    // The same at the control's centre; the entries are pairs of the index handed back and the text
    // ([index, text] or { index, text }), or plain texts numbered from 0.
    function showContextMenu(caller, ownerWindow, tag, control, pickerData) {
        var rows = []
        for (var i = 0; pickerData && i < pickerData.length; ++i) {
            var entry = pickerData[i]
            if (Array.isArray(entry))
                rows.push({ "index": entry[0], "text": String(entry[1]) })
            else if (entry !== null && typeof entry === "object")
                rows.push({ "index": entry.index, "text": String(entry.text) })
            else
                rows.push({ "index": i, "text": String(entry) })
        }
        return openContextMenu(caller, ownerWindow, tag, control, rows, true)
    }

    // Made on first use: a window that never opens a context menu never reads Quick Controls 1.
    property Component contextMenuComponent: null
    function openContextMenu(caller, ownerWindow, tag, control, rows, pointToCentre) {
        if (rows.length === 0)
            return null
        if (!contextMenuComponent)
            contextMenuComponent = Qt.createComponent("KorvelContextMenu.qml")
        if (contextMenuComponent.status !== Component.Ready) {
            console.warn("The context menu cannot be made: " + contextMenuComponent.errorString())
            return null
        }
        var menu = contextMenuComponent.createObject(ownerWindow ? ownerWindow : control,
                                                     { "caller": caller, "tag": tag, "rows": rows })
        if (menu)
            menu.openAt(control, pointToCentre)
        return menu
    }

    // The troubleshooting disclaimer with its duration field (1 to 60 minutes, defaultMinutes when
    // left empty) and, with termsOption, the terms-and-conditions link.
    function showTroubleshootDisclaimer(tag, caller, ownerWindow, title, text, description, confirmButtonText,
                                        cancelButtonText, iconSourcePath, iconWidth, iconHeight, termsOption,
                                        defaultMinutes) {
        troubleshootDialogComponent = readyComponent(troubleshootDialogComponent, "TesselTroubleshootDialog.qml")
        if (!troubleshootDialogComponent)
            return null
        var properties = {
            "tag": tag, "caller": caller, "title": title, "text": text, "description": description,
            "confirmButtonText": confirmButtonText, "cancelButtonText": cancelButtonText,
            "callbackOnCancel": false, "termsOption": termsOption === true,
            "defaultMinutes": defaultMinutes === undefined ? 10 : defaultMinutes
        }
        if (iconSourcePath !== undefined && iconSourcePath !== "") {
            properties["iconSource"] = iconSourcePath
            properties["iconWidth"] = iconWidth
            properties["iconHeight"] = iconHeight
        }
        return troubleshootDialogComponent.createObject(ownerWindow, properties)
    }

    function digits(text) {
        return String(text === undefined || text === null ? "" : text).replace(/[^0-9]/g, "")
    }

    // A number as it is dialled: without a leading "+1", digits, "*", "+" and "#" only.
    function normalNumber(text) {
        var t = String(text === undefined || text === null ? "" : text)
        if (t.substring(0, 2) === "+1")
            t = t.substring(2)
        return t.replace(/[^0-9*+#]/g, "")
    }

    // Digits without a leading country code 1.
    function normalNumberWithoutCountryCode(text) {
        var d = digits(text)
        if (d.length === 11 && d.charAt(0) === "1")
            d = d.substring(1)
        return d
    }

    // A telephone number in the carrier's display format, as the core formats it: ten digits
    // (after a country code 1, written with spaces, dashes, dots or brackets or not) become
    // "214.555.7878"; anything else (an extension such as "4104", "*86", a name) stays as it is.
    function formatTelephoneNumber(text) {
        var t = String(text === undefined || text === null ? "" : text)
        if (!/^[0-9 \-.\/()+]*$/.test(t))
            return t
        var d = digits(t)
        if (d.length === 11 && d.charAt(0) === "1")
            d = d.substring(1)
        if (d.length !== 10)
            return t
        return d.substring(0, 3) + "." + d.substring(3, 6) + "." + d.substring(6)
    }

    // A list of names and numbers joined by ", " (a conversation's people) with each number in the
    // display format.
    function formatTelephoneNumbers(text) {
        var t = String(text === undefined || text === null ? "" : text)
        return t === "" ? t : t.split(", ").map(formatTelephoneNumber).join(", ")
    }

    // Text escaped for rich text: a name or a message from others never becomes markup.
    function escapedText(text) {
        return String(text === undefined || text === null ? "" : text)
               .replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;")
               .replace(/"/g, "&quot;").replace(/'/g, "&#39;")
    }

    // The text, escaped, with the first part that matches the search text marked in bold. A search
    // of a number ("5550144", "555-0144") also finds a number shown as "212.555.0144" by its
    // digits, and marks the shown digits with the dots between them.
    function markedSearchHit(text, search) {
        var t = String(text === undefined || text === null ? "" : text)
        var s = String(search === undefined || search === null ? "" : search)
        var at = s ? t.toLowerCase().indexOf(s.toLowerCase()) : -1
        var length = s.length
        if (at < 0 && s && /^[0-9 \-.\/()+]*$/.test(s) && digits(s) !== "") {
            var wanted = digits(s)
            var shown = ""
            var positions = []
            for (var i = 0; i < t.length; ++i) {
                var c = t.charAt(i)
                if (c >= "0" && c <= "9") {
                    shown += c
                    positions.push(i)
                }
            }
            var found = shown.indexOf(wanted)
            if (found >= 0) {
                at = positions[found]
                length = positions[found + wanted.length - 1] + 1 - at
            }
        }
        if (at < 0)
            return escapedText(t)
        return escapedText(t.substring(0, at)) + "<b>" + escapedText(t.substr(at, length)) + "</b>"
               + escapedText(t.substring(at + length))
    }

    // A number being typed: dotted groups once it is a complete ten-digit number (after "1" or
    // "+1"), else the dialable characters without dots.
    function reformatTypedNumber(text) {
        var t = String(text === undefined || text === null ? "" : text).replace(/[^0-9*+#,]/g, "")
        var groups = function(ten) {
            return ten.substring(0, 3) + "." + ten.substring(3, 6) + "." + ten.substring(6)
        }
        if (t.length === 12 && t.substring(0, 2) === "+1")
            return "+1." + groups(t.substring(2))
        if (t.length === 11 && t.charAt(0) === "1")
            return "1." + groups(t.substring(1))
        if (t.length === 10)
            return groups(t)
        return t
    }

    // Whether a text is a telephone number as the user types one: digits, "(", ")", "-", "." and
    // "+", and a space only directly after ")".
    function isEnteredTelephoneNumber(text) {
        var t = String(text === undefined || text === null ? "" : text)
        if (t.length === 0 || t === "(")
            return false
        for (var i = 0; i < t.length; ++i) {
            var c = t.charAt(i)
            if ((c >= "0" && c <= "9") || "()-.+".indexOf(c) >= 0)
                continue
            if (c === " " && i > 0 && t.charAt(i - 1) === ")")
                continue
            return false
        }
        return true
    }

    // Where the cursor goes after reformatting: behind the same number of digits as before.
    function getCursorPosition(oldText, newText, oldCursor) {
        var digitsBefore = digits(String(oldText).substring(0, oldCursor)).length
        if (String(newText).length > String(oldText).length && oldCursor >= String(oldText).length)
            return String(newText).length
        var seen = 0
        for (var i = 0; i < newText.length; ++i) {
            if (seen >= digitsBefore)
                return i
            if (newText.charAt(i) >= "0" && newText.charAt(i) <= "9")
                ++seen
        }
        return newText.length
    }

    function imagePath(folder, name) {
        return "qrc:/korvel/images/" + folder + "/" + name + ".png"
    }

    // The initials of a display name: the first letters of its first and last words that begin
    // with a letter; empty for a name without such a word (a telephone number), for which the
    // avatar shows the default person picture.
    function initials(name) {
        var words = String(name === undefined || name === null ? "" : name).trim().split(/\s+/)
        var letters = []
        for (var i = 0; i < words.length; ++i) {
            var c = words[i].charAt(0)
            if (c !== "" && c.toUpperCase() !== c.toLowerCase())
                letters.push(c.toUpperCase())
        }
        if (letters.length === 0)
            return ""
        return letters.length === 1 ? letters[0] : letters[0] + letters[letters.length - 1]
    }

    // The presence picture of a published presence state (unknown 0, available 1, away 2,
    // busy 3, do not disturb 4, on the phone 5, offline 6); none for an unknown state.
    function presenceImage(state) {
        var names = ["", "presence_present", "presence_away", "presence_busy", "presence_dnd",
                     "presence_incall", "presence_inactive"]
        var name = state >= 0 && state < names.length ? names[state] : ""
        return name !== "" ? imagePath("Presence", name) : ""
    }

    // The picture of a person without a picture or initials of its own.
    readonly property string defaultAvatar: "qrc:/korvel/images/Other/avatar-default.png"

    // A recoloured image of the style's colour groups (":/png_input_images/<path>" in the colour
    // of its state), through the branded image provider.
    function brandedImage(path) {
        return "image://branded_imgs/0/" + path
    }

    // Whether a typed text is a telephone number: digits with the usual punctuation, no letters.
    function isTelephoneNumber(text) {
        var t = String(text === undefined || text === null ? "" : text)
        return /^\+?[0-9().\- ]+$/.test(t) && /[0-9]/.test(t)
    }

    // The chat id that stands for "the first message of a new chat" when a contact card is picked
    // for a chat that does not exist yet.
    readonly property string firstMessageMarker: "\u001C\u001D\u001E\u001C\u001D\u001E\u001C\u001D\u001E"

    // The first message of a chat that shares the sender's location.
    readonly property string locationMarker: "[[location]]"

    // A tooltip for `item` (HoverToolTip.qml), made when the item is first hovered so that a window
    // whose items are not hovered reads no Quick Controls for them; `bindings` gives each of its
    // properties as the function of its value. Null when the file does not load.
    function hoverToolTip(item, bindings) {
        var component = Qt.createComponent("HoverToolTip.qml")
        if (component.status !== Component.Ready) {
            console.error(component.errorString())
            return null
        }
        var tip = component.createObject(item)
        if (tip) {
            for (var name in bindings)
                tip[name] = Qt.binding(bindings[name])
        }
        return tip
    }
}
