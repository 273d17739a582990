import QtQuick 2.15
import "../../KorvelControls/"
import "ComposerRules.js" as Rules

// The recipients of a new chat: who is in, and the rules for who may join.
QtObject {
    id: recipients

    // The signed-in user's number as the back end gives it.
    property string ownNumber: ""
    // Each entry: { number: as given, normal: digits only, label: block text, contact: or null }.
    property var entries: []
    readonly property int count: entries.length
    // Set while the self-number notice is on screen; a second one waits until it is dismissed.
    property bool selfNumberNoticeShown: false

    // Raised when the user's own number would make a group chat with the user in it.
    signal selfNumberRefused()

    function clear() {
        entries = []
    }

    function numbers() {
        var list = []
        for (var i = 0; i < entries.length; ++i)
            list.push(entries[i].number)
        return list
    }

    function contains(number) {
        var normal = KorvelSingleton.normalNumber(number)
        for (var i = 0; i < entries.length; ++i) {
            if (entries[i].normal === normal)
                return true
        }
        return false
    }

    // A typed number joins only when it has at least ten digits.
    function addTyped(text) {
        if (!KorvelSingleton.isTelephoneNumber(text))
            return false
        if (KorvelSingleton.normalNumber(text).length < 10)
            return false
        return add(text, null)
    }

    // Adds a number (typed, or a contact's) unless it is empty, already in, or would put the user's
    // own number into a group. Returns whether it was added.
    function add(number, contact) {
        var normal = KorvelSingleton.normalNumber(number)
        if (normal === "")
            return false
        if (contains(number))
            return false
        var own = KorvelSingleton.normalNumberWithoutCountryCode(ownNumber)
        if (entries.length > 0 && own !== "") {
            var involvesOwn = KorvelSingleton.normalNumberWithoutCountryCode(number) === own
            for (var i = 0; !involvesOwn && i < entries.length; ++i)
                involvesOwn = KorvelSingleton.normalNumberWithoutCountryCode(entries[i].number) === own
            if (involvesOwn) {
                if (!selfNumberNoticeShown) {
                    selfNumberNoticeShown = true
                    selfNumberRefused()
                }
                return false
            }
        }
        var list = entries.slice()
        list.push({ "number": String(number), "normal": normal,
                    "label": Rules.recipientLabel(contact ? "" : number, contact), "contact": contact })
        entries = list
        return true
    }

    function removeAt(index) {
        if (index < 0 || index >= entries.length)
            return
        var list = entries.slice()
        list.splice(index, 1)
        entries = list
    }

    function selfNumberNoticeDismissed() {
        selfNumberNoticeShown = false
    }
}
