import QtQuick 2.15
import Quillon 2.0 as Core
import Quillon.Controls 2.0
import "../KorvelControls/"
import "SectionA/"
import "SectionB/"
import "SectionC/"
import "History/"
import "Presence/"
import "SectionB/FilterBars.js" as FilterBars

// The signed-in user's window: the view buttons on the left (section A), the list of the current
// view (section B) and the communication area (section C). The back end calls the functions below
// by name; the current view is the state of the item named "activeView".
Window {
    id: mainwindow
    objectName: "mainWindowRoot"
    width: 960
    height: 640
    color: KorvelSingleton.colorKorvelWhite
    menuModel: typeof menuBarHandler !== "undefined" && menuBarHandler ? menuBarHandler.menuModel : null
    windowContext: typeof menuBarHandler !== "undefined" && menuBarHandler ? menuBarHandler.windowContext : 0

    // Tags of the shared pop-ups.
    readonly property string tag_change_defaultNumber: "changeDefaultNumber"
    readonly property string tag_remove_favorite: "removeFavorite"
    readonly property string tag_group_add_self: "groupAddSelfNumber"
    readonly property string tag_send_log_options: "SendLog"
    readonly property string tag_trouble_shoot_confirmation: "troubleshootConfirmation"

    property string currentChatId: ""
    property string initialChatMessage: ""
    property var initialContactCard: null
    property string messageForwardChatMessage: ""
    property int voiceMailMessagesCount: 0
    property bool addToExistingContact: false
    property string addToExistingContactPhoneNumber: ""
    property var addContactToExistingContact: null
    property bool isGroupChat: false
    property var selectedFavContact: null
    property bool dialerShownOnce: false
    property int troubleshootStatus: krwTroubleshootLogHandler
                                     && krwTroubleshootLogHandler.troubleshootLogStatus !== undefined
                                     ? krwTroubleshootLogHandler.troubleshootLogStatus : 0
    property bool sendTroubleshootOptionsShown: false
    // The session's presence helper (a context property of the page; null without a session).
    readonly property var sessionPresenceHelper: typeof presenceHelper !== "undefined" ? presenceHelper : null
    property bool confirmationVisibleForGroupSelfNumber: false
    property int markHistorySelectionIndex: -1
    // The main search: while it is on, its result pages show in place of the lists and the search
    // field's text goes to it.
    readonly property var mainSearch: typeof mainWindowSearchManager !== "undefined" ? mainWindowSearchManager : null
    readonly property bool searchPagesShown: mainSearch !== null && mainSearch.active === true
    // After the change has settled: the text set here reaches the back end, which may switch the
    // search again.
    onSearchPagesShownChanged: Qt.callLater(searchPagesToggled)
    function searchPagesToggled() {
        if (searchPagesShown) {
            rootWindow.searchTextChanged(searchField.text)
            return
        }
        // Closed: the field starts empty on the list it gives back.
        searchField.text = ""
        rootWindow.searchTextChanged("")
    }
    function closeSearchPages() {
        if (mainSearch)
            mainSearch.active = false
    }
    // Whether the configuration offers a left-pane button of that view type (298: its type role).
    function hasLeftPaneButton(type) {
        var buttons = rootWindow ? rootWindow.leftpaneButtonsSorted : null
        if (!buttons)
            return false
        for (var row = 0; row < buttons.rowCount(); ++row) {
            if (buttons.data(buttons.index(row, 0), 298) === type)
                return true
        }
        return false
    }

    readonly property bool isAppInFocus: rootWindow ? rootWindow.isAppInFocus : false
    readonly property bool onboardingVisible: rootWindow.isOnboardingVisible === true
    readonly property bool showChatProgressBar: rootWindow ? rootWindow.showChatProgressBar : false
    readonly property bool isCallParkAvailable: rootWindow.isCallParkAvailable === true
    readonly property bool isForwardAllCalls: rootWindow.isForwardAllCalls === true
    readonly property bool isforwardWhenBusy: rootWindow.isforwardWhenBusy === true
    readonly property bool isForwardCallsAfter: rootWindow.isForwardCallsAfter === true
    readonly property bool isNetworkAvailable: rootWindow.isNetworkAvailable !== false
    readonly property bool showContinueTroubleShooting: rootWindow.showContinueTroubleShooting === true
    readonly property var activeCommsModel: rootWindow.activeCommsModel
    readonly property int activeModelCount: activeCommsModel && activeCommsModel.count !== undefined
                                            ? activeCommsModel.count : 0
    readonly property bool isBLFSupported: rootWindow.isBLFSupported === true
    readonly property bool doNotDisturbActive: {
        var helper = rootWindow.callSettingsToolbarHelper
        return helper !== null && helper.krwDoNotDisturbActive === true
    }
    readonly property var configXml: rootWindow ? rootWindow.configXml : null
    readonly property int transferButtonWidth: buttonWidth("transfer", "transferButtonEnabled")
    readonly property int conferenceButtonWidth: buttonWidth("conference", "conferenceButtonEnabled")
    readonly property int parkButtonWidth: buttonWidth("park", "callParkButtonEnabled")

    // The calling window and its owner; the toast host (Windows only).
    property var dialerWindow: null
    property bool callingWindowMade: false
    property var callModalOwnerWindow: null
    property var hackWindow: null
    // The chat toasts that are open.
    property var openChatToasts: []
    readonly property int openChatToastCount: openChatToasts.length

    // A toolbar button's width: half its picture's, or 0 when the platform switches it off.
    function buttonWidth(name, enabledKey) {
        if (!configXml || configXml[enabledKey] !== true)
            return 0
        var width = rootWindow.getImageWidth(KorvelSingleton.imagePath("Toolbar", name))
        return width > 0 ? width / 2 : 0
    }

    // The troubleshooting period: the end-of-period timer follows the collection (also after a
    // restart), collected logs are offered for sending, and a period that ran out asks whether
    // to go on.
    onTroubleshootStatusChanged: {
        if (troubleshootStatus !== 1)
            rootWindow.stopContinueTroubleshootTimer()
        if (troubleshootStatus === 1) {
            rootWindow.startContinueTroubleshootTimer()
        } else if (troubleshootStatus === 2) {
            if (sendTroubleshootOptionsShown)
                sendTroubleshootOptionsShown = false
            else
                showTroubleshootQuestion(tag_send_log_options, "Support Logs",
                                         "Support logs were collected. Send them to support now?", "Send", "Delete")
        }
    }
    onShowContinueTroubleShootingChanged: {
        if (!showContinueTroubleShooting)
            return
        rootWindow.showAndActivate()
        var minutes = rootWindow.troubleshootingSessionTime()
        showTroubleshootQuestion(tag_trouble_shoot_confirmation, "Collecting Support Logs",
                                 "The support log period is over. Continue collecting support logs for "
                                 + minutes + " more minutes?", "Continue", "Stop")
    }
    // The two troubleshooting questions answer through troubleshootConfirmCallback and
    // cancelCallback.
    QtObject {
        id: troubleshootAnswers
        function confirmCallback(tag) { mainwindow.troubleshootConfirmCallback(tag, "") }
        function cancelCallback(tag) { mainwindow.cancelCallback(tag) }
    }
    function showTroubleshootQuestion(tag, title, text, confirmText, cancelText) {
        return KorvelSingleton.showBackendConfirmation(tag, troubleshootAnswers, mainwindow, title, text, confirmText,
                                                       cancelText, "", 0, 0)
    }

    // -- Called by the back end.
    function clearSearchField() { searchField.text = "" }
    function setSearchFieldFocused() { searchField.forceActiveFocus() }
    function moveFocusToHistoryContainerItem() { historyContainer.list().setFocus(Qt.OtherFocusReason) }
    function activateHubView() { activeView.state = "hubView" }
    function windowResized() {}
    function conversationFinishedLoading() { turnOffChatLoadingSpinner() }
    function showSettingsAndScrollE911Section() {
        activeView.state = "oldSettingsView"
        currentChatId = ""
        rootWindow.removeAllCommunications()
    }
    function showBackendConfirmation(tag, title, text, confirmButtonText, cancelButtonText, iconSourcePath,
                                     iconWidth, iconHeight) {
        return KorvelSingleton.showBackendConfirmation(tag, mainwindow, mainwindow, title, text, confirmButtonText,
                                                       cancelButtonText, iconSourcePath, iconWidth, iconHeight)
    }
    function getInitialChatMessage() {
        var message = initialChatMessage
        initialChatMessage = ""
        return message
    }
    function getInitialContactCard() {
        var card = initialContactCard
        initialContactCard = null
        return card
    }

    // A chat message arrived: a toast unless its chat is on screen in a window that shows.
    function chatMessageReceived(message, senderNumber, senderContact, receiverAddress) {
        var text = String(message)
        var bar = text.indexOf("|")
        var chatId = bar < 0 ? text : text.substring(0, bar)
        if (chatId === currentChatId && !rootWindow.windowHidden)
            return null
        var properties = {
            "number": senderNumber !== undefined && senderNumber !== null ? String(senderNumber) : "",
            "text": bar < 0 ? "" : text.substring(bar + 1),
            "contact": senderContact !== undefined ? senderContact : null,
            "recipients": receiverAddress !== undefined ? receiverAddress : [],
            "owner": mainwindow
        }
        var toastComponent = componentOf("KrwChatNotificationWindow.qml")
        var toast = hackWindow ? hackWindow.createToast(toastComponent, properties)
                               : toastComponent.createObject(mainwindow, properties)
        if (!toast)
            return null
        toast.preview = Qt.binding(function() { return rootWindow.enableMessagingPreview === true })
        var list = openChatToasts.slice()
        list.push(toast)
        openChatToasts = list
        toast.closing.connect(function() { chatToastClosed(toast) })
        restackChatToasts()
        toast.show()
        return toast
    }
    function chatToastClosed(toast) {
        var list = openChatToasts.slice()
        var at = list.indexOf(toast)
        if (at >= 0) {
            list.splice(at, 1)
            openChatToasts = list
            restackChatToasts()
        }
        toast.destroy()
    }
    // Toasts already up move aside when the calling window shows, moves or grows under them.
    Connections {
        target: dialerWindow
        function onVisibleChanged() { if (openChatToasts.length > 0) restackChatToasts() }
        function onXChanged() { if (openChatToasts.length > 0) restackChatToasts() }
        function onYChanged() { if (openChatToasts.length > 0) restackChatToasts() }
        function onHeightChanged() { if (openChatToasts.length > 0) restackChatToasts() }
    }
    // The toasts in a column, each overlapping the one above by 10, where the column covers none
    // of the program's windows (the screen's top right when that is clear).
    function restackChatToasts() {
        var height = 0
        var width = 0
        for (var i = 0; i < openChatToasts.length; ++i) {
            height += openChatToasts[i].height - (i > 0 ? 10 : 0)
            width = Math.max(width, openChatToasts[i].width)
        }
        var origin = openChatToasts.length > 0 ? rootWindow.chatToastOrigin(width, height) : Qt.point(0, 40)
        var y = origin.y
        for (var j = 0; j < openChatToasts.length; ++j) {
            openChatToasts[j].x = origin.x
            openChatToasts[j].y = y
            y += openChatToasts[j].height - 10
        }
    }
    // A toast clicked: every toast of that number goes, and the chat opens.
    function chatToastClicked(toast) {
        var number = toast.number
        var contact = toast.contact
        var recipients = toast.recipients ? toast.recipients : []
        var same = openChatToasts.filter(function(open) { return open.number === number })
        for (var i = 0; i < same.length; ++i)
            same[i].close()
        if (recipients.length > 1)
            rootWindow.krwInitiateChatWithNumbers(contact, recipients)
        else if (contact)
            rootWindow.krwInitiateChatWithNumber(contact, number)
        else
            rootWindow.krwInitiateChatWithNumber(number)
    }

    // -- Used by the tree.
    function showContactsTabIfOnSettings() {
        if (activeView.state === "oldSettingsView")
            activeView.state = "contactsView"
    }
    function cancelCallModalTransfer() {
        if (dialerWindow)
            dialerWindow.cancelTransfer()
    }
    function showCallModuleForContactShare(chatId) {
        if (!callingWindow())
            return
        dialerWindow.sendContactCardChatId = chatId
        dialerWindow.sendContactCardMode = true
        showDialerWindow()
    }
    function startChatThreadWithContact(contact) {
        if (!contact)
            return
        var numbers = contact.phoneNumbers()
        if (numbers.length > 0)
            rootWindow.krwInitiateChatWithNumbers([numbers[0].number])
    }
    function favoriteBtnToggled(ctrl, contact) {
        if (!contact)
            return
        selectedFavContact = contact
        if (contact.favourite === true) {
            showBackendConfirmation(tag_remove_favorite, "", "Remove " + contact.name + " from Favorites?", "Yes", "No")
            return
        }
        var numbers = contact.phoneNumbers()
        if (numbers.length > 1) {
            showDefaultNumberMenu(numbers)
        } else if (numbers.length === 1) {
            popoverCallback(tag_change_defaultNumber, numbers[0])
        }
    }
    function popoverCallback(tag, data) {
        if (tag === tag_change_defaultNumber) {
            if (selectedFavContact && data) {
                rootWindow.setDefaultNumber(selectedFavContact, data.key, data.index)
                rootWindow.setFavorite(selectedFavContact, true)
            }
        } else if (data && data.number !== undefined) {
            composer().addNumber(data.number, data.contact !== undefined ? data.contact : null)
        }
    }
    function showDialerWindow() {
        if (!callingWindow())
            return
        // Each time it opens it stands beside the main window, wherever that is now, unless the
        // user put it somewhere else.
        if (!dialerShownOnce) {
            dialerShownOnce = true
            dialerWindow.placeOnFirstShow()
        } else if (!dialerWindow.visible && !dialerWindow.movedByUser()) {
            dialerWindow.positionRightOfMain()
        }
        dialerWindow.show()
        dialerWindow.raise()
    }
    function hideDialerWindow() {
        if (!dialerWindow)
            return
        dialerWindow.sendContactCardMode = false
        dialerWindow.hide()
    }
    function toggleDialerWindow() {
        if (!callingWindow())
            return
        if (dialerWindow.visible) {
            if (activeModelCount === 0)
                hideDialerWindow()
        } else if (activeModelCount === 0) {
            showCallModalInSearchMode()
        } else {
            showDialerWindow()
            dialerWindow.takeKeyboard()
        }
    }
    function showCallModalInSearchMode() {
        if (callingWindow())
            dialerWindow.searchMode = true
        showDialerWindow()
        if (dialerWindow)
            dialerWindow.takeKeyboard()
    }
    function showCallModalInVoicemailMode() {
        if (callingWindow())
            dialerWindow.voicemailMode = true
        showDialerWindow()
    }
    function initiateBLFCallTransfer(number) {
        if (callingWindow())
            dialerWindow.initiateBLFCallTransfer(number)
    }
    // Loads `file` into `loader` the first time, with each property of `bindings` (a name and the
    // function of its value) given as it stands, or as `values` gives it, and bound from then on.
    // Answers the item.
    function loadBound(loader, file, bindings, values) {
        if (loader.item)
            return loader.item
        var initial = values || {}
        for (var name in bindings) {
            if (!(name in initial))
                initial[name] = bindings[name]()
        }
        loader.setSource(file, initial)
        if (loader.item) {
            for (var bound in bindings)
                loader.item[bound] = Qt.binding(bindings[bound])
        }
        return loader.item
    }
    // The composer of section C, made when it is first needed.
    function composer() { return newActivityLoader.panel() }
    function hideComposer() {
        if (newActivityLoader.item)
            newActivityLoader.item.visible = false
    }
    function setInitialFocus() { searchField.forceActiveFocus() }
    function moveFocusToHistoryContainer(focusReason) { historyContainer.list().setFocus(focusReason) }
    function ensureWelcomeVisible() {
        currentChatId = ""
        rootWindow.removeAllCommunications()
        hideComposer()
    }
    function resetSectionC() {
        currentChatId = ""
        rootWindow.removeAllCommunications()
        // A composer not made yet has nothing to reset.
        if (newActivityLoader.item)
            newActivityLoader.item.reset()
        searchField.text = ""
        rootWindow.timelineSearchTextChanged("")
        rootWindow.searchTextChangedSectionC("")
        rootWindow.sectionCContactSelectionHandler.clearSelection()
        hideComposer()
    }
    function contactSelectedForSendingVCard(contact) {
        initialContactCard = contact
        composer().send("")
    }
    function callModalStandardButtonClicked(btn) {
        if (callingWindow())
            dialerWindow.standardButtonClicked(btn)
    }
    function turnOffChatLoadingSpinner() { chatSpinner.visible = false }
    function showActiveOverlay() {
        if (activeModelCount > 0)
            showDialerWindow()
    }
    function confirmCallback(tag) {
        if (tag === tag_remove_favorite) {
            if (selectedFavContact) {
                rootWindow.setDefaultNumber(selectedFavContact, -1, -1)
                rootWindow.setFavorite(selectedFavContact, false)
            }
            return
        }
        if (tag === tag_group_add_self) {
            confirmationVisibleForGroupSelfNumber = false
            return
        }
        // The root's own tags are texts; the back end's dialogs have numbers.
        if (typeof tag === "number")
            rootWindow.confirmCallback(tag)
    }
    function cancelCallback(tag) {
        if (typeof tag === "number") {
            rootWindow.cancelCallback(tag)
        } else if (tag === tag_group_add_self) {
            confirmationVisibleForGroupSelfNumber = false
            if (newActivityLoader.item)
                newActivityLoader.item.recipients.selfNumberNoticeDismissed()
        } else if (tag === tag_send_log_options) {
            rootWindow.deleteTroubleshootingLogs()
        } else if (tag === tag_trouble_shoot_confirmation) {
            sendTroubleshootOptionsShown = true
            rootWindow.stopTroubleshooting()
        }
    }
    function troubleshootConfirmCallback(tag, duration) {
        if (tag === tag_send_log_options) {
            rootWindow.sendTroubleshootingLogs()
        } else if (tag === tag_trouble_shoot_confirmation) {
            var time = duration !== undefined && duration !== null && String(duration) !== ""
                       ? duration : rootWindow.troubleshootingSessionTime()
            rootWindow.continueTroubleshooting(time)
        }
    }

    // The new-chat composer.
    function showNewSearch() {
        rootWindow.setContactTypeFilter(0)
        currentChatId = ""
        rootWindow.removeAllCommunications()
        var panel = composer()
        panel.reset()
        rootWindow.searchTextChangedSectionC("")
        panel.chatText = messageForwardChatMessage
        messageForwardChatMessage = ""
        initialChatMessage = ""
        initialContactCard = null
        addToExistingContact = false
        panel.mode = "newChat"
        panel.visible = true
        panel.focusRecipients()
        clearChatThreadSelection()
    }
    function showAddToExistingContact(number, contact) {
        rootWindow.removeAllCommunications()
        var panel = composer()
        panel.reset()
        rootWindow.setContactTypeFilter(1)
        addToExistingContact = true
        addToExistingContactPhoneNumber = number
        addContactToExistingContact = contact
        panel.pendingNumber = number
        panel.pendingContact = contact
        panel.mode = "addToExisting"
        panel.visible = true
    }
    function clearChatThreadSelection() {
        markHistorySelectionIndex = -1
        timelineSelectionHandler.clearSelection()
    }
    function sendFromComposer(numbers, message) {
        isGroupChat = numbers.length > 1
        initialChatMessage = message
        rootWindow.krwInitiateChatWithNumbers(numbers)
        hideComposer()
    }

    function showFilterBar(view, shown) {
        var bar = FilterBars.barFor(view)
        if (!bar)
            return
        filterBar.shownFor = shown ? view : ""
        if (!shown && rootWindow[bar.value] !== 0)
            rootWindow[bar.setter](0)
        historyContainer.list().cancelEditing()
    }

    Component.onCompleted: {
        if (rootWindow) {
            if (rootWindow.msgForward)
                rootWindow.msgForward.connect(function(text) {
                    messageForwardChatMessage = text
                    showNewSearch()
                })
            if (rootWindow.addNumberToExistingContact)
                rootWindow.addNumberToExistingContact.connect(function(number) {
                    showAddToExistingContact(KorvelSingleton.formatTelephoneNumber(number), null)
                })
            if (rootWindow.addContactToExistingContact)
                rootWindow.addContactToExistingContact.connect(function(contact) {
                    showAddToExistingContact("", contact)
                })
            if (rootWindow.clearChatThreadSelection)
                rootWindow.clearChatThreadSelection.connect(clearChatThreadSelection)
        }
        startViewTimer.start()
        // The calling window is a window of its own, and a large one: it is made once the main
        // window is on the screen, or when something needs it sooner. Shown at start-up, it comes
        // with the main window.
        if (rootWindow && rootWindow.launchCallingWindowOnStartup === true)
            callingWindow()
        if (Qt.platform.os === "windows")
            hackWindow = componentOf("KorvelHackWindow.qml").createObject(null)
    }
    Component.onDestruction: {
        // One still being made (the C++ side did not finish it) is not adopted any more.
        callingWindowIncubator = null
        if (callModalOwnerWindow)
            callModalOwnerWindow.destroy()
        if (hackWindow)
            hackWindow.destroy()
    }

    onHeightChanged: if (rootWindow && rootWindow.mainWindowHeight !== undefined) rootWindow.mainWindowHeight = height
    // The calling window comes with the first call and goes with the last one (a dial pad the user
    // opened stays, and so does a completed transfer until the user closes it).
    onActiveModelCountChanged: {
        if (activeModelCount > 0) {
            if (callingWindow() && !dialerWindow.visible)
                showDialerWindow()
        } else if (dialerWindow && dialerWindow.visible && !dialerWindow.content.searchShown
                   && !dialerWindow.content.transferCompleteShown && !isCallParkAvailable) {
            hideDialerWindow()
        }
    }
    onIsCallParkAvailableChanged: {
        if (isCallParkAvailable && callingWindow()) {
            dialerWindow.searchMode = false
            showDialerWindow()
        }
    }
    onShowChatProgressBarChanged: if (activeView.state === "chatHistoryView") chatSpinner.visible = true

    // The conflicts of a CSV import, in a pop-up read from its file when they are first shown.
    property var conflictPopup: null
    function openConflictPopup() {
        if (!conflictPopup) {
            // The pop-up's place is the one of the window's other children.
            var host = activeView.parent
            var popup = componentOf("SectionB/KorvelConflictPopup.qml").createObject(host, {
                "parent": host,
                "conflictModel": typeof conflictListModel !== "undefined" ? conflictListModel : null,
                "formatNumber": function(number) { return KorvelSingleton.formatTelephoneNumber(number) },
                "onDone": function() { rootWindow.clearConflictList() }
            })
            if (!popup)
                return
            popup.x = Qt.binding(function() { return (host.width - popup.width) / 2 })
            popup.y = Qt.binding(function() { return (host.height - popup.height) / 2 })
            conflictPopup = popup
        }
        conflictPopup.open()
    }
    Connections {
        target: rootWindow
        ignoreUnknownSignals: true
        function onShowConflictPopupChanged() {
            if (rootWindow.showConflictPopup() === true)
                openConflictPopup()
        }
    }

    Connections {
        target: rootWindow
        ignoreUnknownSignals: true
        function onKeepCallingWindowOnTopChanged() {
            if (Qt.platform.os === "osx" || !dialerWindow || !dialerWindow.visible)
                return
            if (activeModelCount === 0) {
                hideDialerWindow()
                dialerWindow.show()
            } else {
                showDialerWindow()
            }
        }
    }

    Timer {
        id: startViewTimer
        interval: 0
        onTriggered: activeView.state = "chatHistoryView"
    }

    // The windows this one makes on demand (the chat toasts, the calling window, through its
    // invisible companion window except on macOS, the toast host) are read from their files at
    // their first use: the window's own load does not wait for them and all they use.
    property var windowComponents: ({})
    function componentOf(file) {
        var component = windowComponents[file]
        if (!component) {
            component = Qt.createComponent(file)
            if (component.status === Component.Error)
                console.error(component.errorString())
            windowComponents[file] = component
        }
        return component
    }
    Connections {
        target: rootWindow
        ignoreUnknownSignals: true
        function onFirstFrameShownChanged() {
            if (rootWindow.firstFrameShown)
                callingWindowLater.start()
        }
    }
    // The window's own start (its lists, their first rows from the libraries) comes first.
    Timer {
        id: callingWindowLater
        interval: 1000
        onTriggered: makeCallingWindowInTheBackground()
    }
    // The calling window being made in the background, until it is ready.
    property var callingWindowIncubator: null
    // The calling window, made now when it does not exist yet (or made to the end now, when it is
    // being made in the background).
    function callingWindow() {
        if (!dialerWindow && callingWindowIncubator)
            callingWindowIncubator.forceCompletion()
        if (!dialerWindow && !callingWindowMade) {
            callingWindowMade = true
            adoptCallingWindow(callingWindowComponent().createObject(callingWindowParent(), callingWindowProperties()))
        }
        return dialerWindow
    }
    // The calling window is large: made a second after the main window's first frame, in slices
    // between the main window's events and frames (the engine's incubation), it keeps the window
    // from waiting for it, the Messages list's first rows among them.
    function makeCallingWindowInTheBackground() {
        if (dialerWindow || callingWindowMade)
            return
        callingWindowMade = true
        var incubator = callingWindowComponent().incubateObject(callingWindowParent(), callingWindowProperties(),
                                                                Qt.Asynchronous)
        if (incubator.status !== Component.Loading) {
            adoptCallingWindow(incubator.object)
            return
        }
        callingWindowIncubator = incubator
        incubator.onStatusChanged = function(status) {
            if (callingWindowIncubator !== incubator) {
                // Made after this window went.
                if (status === Component.Ready && incubator.object)
                    incubator.object.destroy()
                return
            }
            callingWindowIncubator = null
            if (status === Component.Ready)
                adoptCallingWindow(incubator.object)
            else
                console.error("The calling window could not be made")
        }
    }
    // Called by the window's C++ side as the window goes, while it is still whole (what is being
    // made binds to its properties): a calling window still being made is made to the end, and
    // goes with its companion like one made before.
    function finishBackgroundWork() {
        callingWindowLater.stop()
        if (callingWindowIncubator)
            callingWindowIncubator.forceCompletion()
    }
    function callingWindowComponent() {
        return componentOf("KorvelCallModalWindow.qml")
    }
    function callingWindowParent() {
        return Qt.platform.os === "osx" ? mainwindow : null
    }
    function callingWindowProperties() {
        return { "backend": rootWindow,
                 "menuHandlerObject": typeof menuHandler !== "undefined" ? menuHandler : null }
    }
    function adoptCallingWindow(window) {
        if (!window)
            return
        if (Qt.platform.os === "osx") {
            dialerWindow = window
        } else {
            // A window of its own, no child of the main window: minimising the main window leaves
            // the calls on the screen. While a call needs it, it stays on top of every window. Its
            // invisible companion owns it from now on.
            callModalOwnerWindow = componentOf("KorvelCallModalWindowCreator.qml").createObject(
                        null, { "backend": rootWindow, "menuHandlerObject": callingWindowProperties().menuHandlerObject,
                                "callWindow": window })
            dialerWindow = callModalOwnerWindow ? callModalOwnerWindow.callWindow : null
            if (!callModalOwnerWindow)
                window.destroy()
        }
        if (dialerWindow && rootWindow.launchCallingWindowOnStartup === true)
            showDialerWindow()
    }

    // The dial pad view.
    Shortcut {
        sequence: "Ctrl+Shift+D"
        onActivated: rootWindow.showDialpad()
    }

    // The name of the current view is this item's state; the back end follows it.
    Item {
        id: activeView
        objectName: "activeView"
        anchors.fill: parent
        property int buttonIndex: 0
        state: ""
        onStateChanged: {
            console.info("State changed: " + state)
            if (state !== "chatHistoryView") {
                currentChatId = ""
                chatSpinner.visible = false
            }
            historyContainer.collapseSectionHeaders()
            var bar = FilterBars.barFor(state)
            if (bar && state !== "contactsView") {
                if (filterBar.shownFor === state)
                    filterBar.shownFor = ""
                if (rootWindow[bar.value] !== 0)
                    rootWindow[bar.setter](0)
            }
            if (state === "contactsView") {
                rootWindow.setContactTypeFilter(0)
                rootWindow.checkAndDownloadOutlookContactsAvatar()
            }
            resetSectionC()
            if (state === "callHistoryView" && rootWindow.timelinefilterflag === 0)
                rootWindow.fetchCallLogs()
            if (state === "roomsView" && chatRoomsFilter)
                chatRoomsFilter.clearAndFetchRooms()
            historyContainer.list().cancelEditing()
            if (state !== "oldSettingsView" && state !== "settingsView" && state !== "conferenceView")
                content.forceActiveFocus()
        }
        states: [
            State { name: "contactsView" },
            State { name: "directoryView" },
            State { name: "roomsView" },
            State { name: "callHistoryView" },
            State { name: "chatHistoryView" },
            State { name: "voicemailHistoryView" },
            State { name: "blfView" },
            State { name: "conferenceView" },
            State { name: "dialpadView" },
            State { name: "hubView" },
            State { name: "settingsView" },
            State { name: "oldSettingsView" },
            State { name: "conferoHome" }
        ]
    }

    // Header: the application title, only where the platform shows no title of its own.
    Rectangle {
        id: titleHeader
        anchors.top: parent.top
        width: parent.width
        height: visible ? 22 : 0
        visible: rootWindow.isMacOS === true
        // The window's title as it changes (the back end's appTitle reads it once).
        Text { anchors.centerIn: parent; text: rootWindow.title; font.pixelSize: 12 }
    }

    // Do-not-disturb and forwarding.
    Rectangle {
        id: callSettingsBar
        objectName: "callSettingsBar"
        anchors.top: titleHeader.bottom
        width: parent.width
        readonly property bool forwarding: isForwardAllCalls || isforwardWhenBusy || isForwardCallsAfter
        visible: doNotDisturbActive || forwarding
        height: visible ? 20 : 0
        color: "#fff3cd"
        Row {
            anchors.centerIn: parent
            spacing: 16
            Text { visible: doNotDisturbActive; text: "⊘ Do Not Disturb On"; font.pixelSize: 11 }
            Text { visible: callSettingsBar.forwarding; text: "↪ Call Forwarding On"; font.pixelSize: 11 }
        }
    }

    FocusScope {
        id: content
        objectName: "mainContent"
        anchors.top: callSettingsBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        // The split between the left side and section C: a 1 px divider that drags the left side
        // between its narrowest and widest.
        Item {
            id: split
            anchors.fill: parent
            readonly property int minimumLeftWidth: 230
            readonly property int maximumLeftWidth: 380
            // 280 px in a window of up to 1000 px, wider with a wider window, until the divider is dragged.
            property int leftWidth: Math.max(280, Math.min(maximumLeftWidth, 280 + Math.round((width - 1000) / 4)))

            Rectangle {
                id: divider
                objectName: "splitDivider"
                x: leftSide.width
                width: 1
                height: parent.height
                color: KorvelSingleton.colorKorvelLightGray
                z: 5
                MouseArea {
                    anchors.fill: parent
                    anchors.leftMargin: -3
                    anchors.rightMargin: -3
                    cursorShape: Qt.SplitHCursor
                    property real pressX: 0
                    property int pressWidth: 0
                    onPressed: { pressX = mapToItem(split, mouse.x, 0).x; pressWidth = split.leftWidth }
                    onPositionChanged: {
                        var wanted = pressWidth + mapToItem(split, mouse.x, 0).x - pressX
                        split.leftWidth = Math.max(split.minimumLeftWidth, Math.min(split.maximumLeftWidth, wanted))
                    }
                }
            }

            Item {
                id: leftSide
                objectName: "leftSide"
                width: split.leftWidth
                height: parent.height

                KorvelTabStrip {
                    id: tabStrip
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    currentView: activeView.state
                    blfSupported: isBLFSupported
                    directoryShown: hasLeftPaneButton(6)
                    badges: badgeHandler
                    dialerOpen: dialerWindow !== null && dialerWindow.visible === true
                    onViewRequested: {
                        closeSearchPages()
                        if (clearSearch)
                            searchField.text = ""
                        activeView.state = view
                        if (resetContactSearch)
                            rootWindow.searchTextChanged("")
                        ensureWelcomeVisible()
                    }
                    onDialerToggled: toggleDialerWindow()
                    onApplicationMenuRequested: menuHandler.showApplicationMenu()
                    // A right click on a view button: the menu of that view's list.
                    onMenuRequested: {
                        if (name === "Messages")
                            menuHandler.showChatHistoryMenu()
                        else if (name === "Calls")
                            menuHandler.showCallHistoryMenu()
                        else if (name === "Contacts")
                            menuHandler.showContactsMenu()
                        else if (name === "Meetings")
                            menuHandler.showVorraMenu(true)
                    }
                }

                // Section B.
                Item {
                    id: sectionB
                    objectName: "sectionB"
                    anchors.left: tabStrip.right
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom

                    DropArea {
                        anchors.fill: parent
                        keys: ["qelt/communication-tab"]
                        enabled: !tabbedView.visible
                    }

                    Column {
                        id: sectionBTop
                        width: parent.width

                        Rectangle {
                            id: troubleshootBar
                            objectName: "troubleshootBar"
                            width: parent.width
                            visible: troubleshootStatus === 1
                            height: visible ? 32 : 0
                            color: "#fdecea"
                            Row {
                                anchors.verticalCenter: parent.verticalCenter
                                x: 8
                                spacing: 6
                                Image { source: "image://resource_imgs/korvel/images/Other/alert-icon.png"; width: 14; height: 14 }
                                Text { text: "Collecting Support Logs"; font.pixelSize: 11 }
                                KorvelHyperlinkLabel { text: "Stop"; onButtonClicked: rootWindow.stopTroubleshooting() }
                            }
                        }

                        KorvelErrorInfo {
                            width: parent.width
                            model: errorInfoModel
                        }

                        Rectangle {
                            objectName: "meetingsHeader"
                            width: parent.width
                            visible: activeView.state === "conferenceView"
                            height: visible ? 32 : 0
                            Text { anchors.verticalCenter: parent.verticalCenter; x: 10; text: "Personal meeting rooms"; font.bold: true; font.pixelSize: 13 }
                        }

                        // The search row.
                        Item {
                            id: searchRow
                            width: parent.width
                            visible: activeView.state !== "conferenceView" && activeView.state !== "dialpadView"
                            height: visible ? 64 : 0
                            Row {
                                id: newButtons
                                x: 8
                                y: 6
                                spacing: 6
                                KorvelHyperlinkLabel {
                                    objectName: "newMessageButton"
                                    visible: activeView.state === "chatHistoryView"
                                    text: "New message"
                                    onButtonClicked: showNewSearch()
                                }
                                KorvelHyperlinkLabel {
                                    objectName: "newCallButton"
                                    visible: activeView.state === "callHistoryView" || activeView.state === "blfView"
                                    text: "New call"
                                    onButtonClicked: showCallModalInSearchMode()
                                }
                                KorvelHyperlinkLabel {
                                    objectName: "newContactButton"
                                    visible: activeView.state === "contactsView"
                                    text: "New contact"
                                    onButtonClicked: rootWindow.krwAddContact()
                                }
                                KorvelHyperlinkLabel {
                                    objectName: "callVoicemailButton"
                                    visible: activeView.state === "voicemailHistoryView"
                                    text: "Call Voicemail"
                                    onButtonClicked: showCallModalInVoicemailMode()
                                }
                            }
                            Rectangle {
                                x: 8
                                y: 28
                                width: parent.width - 48
                                height: 28
                                radius: 4
                                border.color: "#b0b0b0"
                                TextInput {
                                    id: searchField
                                    objectName: "searchField"
                                    TextFieldContext {}
                                    // A right click: the field's menu (the selection's actions and the
                                    // Edit commands of the field), the field keeping its selection.
                                    MouseArea {
                                        anchors.fill: parent
                                        acceptedButtons: Qt.RightButton
                                        cursorShape: Qt.IBeamCursor
                                        onClicked: {
                                            searchField.forceActiveFocus()
                                            if (typeof menuHandler !== "undefined" && menuHandler)
                                                Qt.callLater(function() { menuHandler.openSearchFieldMenu() })
                                        }
                                    }
                                    anchors.fill: parent
                                    anchors.leftMargin: 8
                                    verticalAlignment: TextInput.AlignVCenter
                                    font.pixelSize: 12
                                    clip: true
                                    selectByMouse: true
                                    // Escape closes the search's result pages.
                                    // Down goes into the results; Enter opens the chosen (or first) found message.
                                    Keys.onPressed: {
                                        if (event.key === Qt.Key_Escape && searchPagesShown) {
                                            closeSearchPages()
                                            event.accepted = true
                                        } else if (searchPagesShown && searchResults.item
                                                   && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
                                            event.accepted = searchResults.item.openChosenMessage()
                                        } else if (searchPagesShown && searchResults.item && event.key === Qt.Key_Down) {
                                            searchResults.item.enterResults()
                                            event.accepted = true
                                        }
                                    }
                                    onTextChanged: {
                                        var target = searchPagesShown ? "searchTextChanged"
                                                                      : FilterBars.searchTarget(activeView.state)
                                        if (target !== "")
                                            rootWindow[target](text)
                                        historyContainer.collapseSectionHeaders()
                                    }
                                    Text {
                                        anchors.fill: parent
                                        verticalAlignment: Text.AlignVCenter
                                        visible: searchField.text === ""
                                        text: "Search"
                                        color: KorvelSingleton.colorKorvelGray
                                        font.pixelSize: 12
                                    }
                                }
                            }
                            Image {
                                id: filterToggle
                                objectName: "filterToggle"
                                readonly property bool shown: filterBar.shownFor === activeView.state
                                anchors.right: parent.right
                                anchors.rightMargin: 8
                                y: 31
                                width: 20
                                height: 20
                                visible: FilterBars.barFor(activeView.state) !== null
                                source: KorvelSingleton.brandedImage("windows/Toolbar/filter"
                                        + (shown || filterToggleMouse.containsMouse ? "_active.png" : "_normal.png"))
                                MouseArea {
                                    id: filterToggleMouse
                                    anchors.fill: parent
                                    hoverEnabled: true
                                    onClicked: showFilterBar(activeView.state, !filterToggle.shown)
                                    property var toolTip: null
                                    onContainsMouseChanged: {
                                        if (containsMouse && !toolTip)
                                            toolTip = KorvelSingleton.hoverToolTip(filterToggle, {
                                                "text": function() {
                                                    return FilterBars.toggleToolTip(activeView.state, filterToggle.shown)
                                                },
                                                "hovered": function() { return filterToggleMouse.containsMouse }
                                            })
                                    }
                                }
                            }
                        }

                        KorvelFilterBar {
                            id: filterBar
                            objectName: "filterBar"
                            property string shownFor: ""
                            readonly property var definition: FilterBars.barFor(activeView.state)
                            width: parent.width
                            visible: definition !== null && shownFor === activeView.state
                            height: visible ? implicitHeight : 0
                            entries: definition ? definition.entries : []
                            current: definition ? rootWindow[definition.value] : 0
                            editing: historyContainer.editing
                            onEntryClicked: historyContainer.collapseSectionHeaders()
                            onFilterChosen: if (definition) rootWindow[definition.setter](value)
                            onDeleteChosen: historyContainer.list().startEditing()
                        }
                    }

                    // The lists.
                    Item {
                        anchors.top: sectionBTop.bottom
                        anchors.bottom: parent.bottom
                        width: parent.width

                        // The contact lists: made from their file when first shown, then kept.
                        Loader {
                            id: contactLists
                            anchors.fill: parent
                            visible: !searchPagesShown
                                     && (activeView.state === "contactsView" || activeView.state === "directoryView")
                            // The contacts view lists section C's contacts, which its search and filter bar
                            // act on; the directory view lists the main list, which its search points at
                            // the directory.
                            readonly property bool directory: activeView.state === "directoryView"
                            onVisibleChanged: if (visible) loadBound(contactLists, "SectionB/KorvelSectionBContactList.qml", {
                                "favoritesModel": function() {
                                    return !contactLists.visible ? null : contactLists.directory ? favoriteModel
                                                                                                 : contactModelSectionCFavorites
                                },
                                "contactsModel": function() {
                                    return !contactLists.visible ? null : contactLists.directory ? mainWindowBaseModel
                                                                                                 : contactModelSectionC
                                },
                                "contactsSelectionHandler": function() {
                                    return contactLists.directory ? selectionHandler : rootWindow.sectionCContactSelectionHandler
                                },
                                "favoritesHandler": function() {
                                    return contactLists.directory ? favoritesSelectionHandler
                                                                  : rootWindow.sectionCFavoritesSelectionHandler
                                },
                                "popupMenus": function() { return rootWindow.menuHandler },
                                "contactTypeFilter": function() { return rootWindow.contactTypeFilter },
                                "tesselSyncStatus": function() { return rootWindow.tesselSyncStatus },
                                "tesselGroupsModel": function() { return contactModelTesselGroup },
                                "searchManager": function() {
                                    return typeof mainWindowSearchManager !== "undefined" ? mainWindowSearchManager : null
                                }
                            }, { "objectName": "contactLists", "backend": rootWindow })
                            Connections {
                                target: contactLists.item
                                function onFavoriteToggled(contact) { favoriteBtnToggled(null, contact) }
                            }
                        }

                        // The history list: made from its file when it is first shown or first asked
                        // for, then kept.
                        Loader {
                            id: historyContainer
                            anchors.fill: parent
                            readonly property var historyViews: ["callHistoryView", "chatHistoryView",
                                "voicemailHistoryView", "blfView", "conferenceView"]
                            visible: !searchPagesShown && historyViews.indexOf(activeView.state) >= 0
                            onVisibleChanged: if (visible) list()
                            // The list, made now if it does not exist yet. It starts on no view and
                            // then follows the shown one, as it would have from the start.
                            function list() {
                                return loadBound(historyContainer, "History/KorvelHistoryContainer.qml", {
                                    "historyView": function() { return historyContainer.visible ? activeView.state : "" },
                                    "searchText": function() { return searchField.text }
                                }, { "historyView": "" })
                            }
                            // The calls that only change the list's own state wait for the list.
                            function collapseSectionHeaders() {
                                if (item)
                                    item.collapseSectionHeaders()
                            }
                            readonly property bool editing: item !== null && item.editing
                            // The new-voicemail row of the call history calls the voicemail.
                            Connections {
                                target: historyContainer.item
                                function onShowCallModalInVoicemailMode() { showCallModalInVoicemailMode() }
                            }
                        }

                        // The dial pad: made from its file when first shown, then kept.
                        Loader {
                            id: dialpadView
                            anchors.fill: parent
                            visible: !searchPagesShown && activeView.state === "dialpadView"
                            onVisibleChanged: {
                                if (visible) {
                                    loadBound(dialpadView, "SectionB/KorvelDialpadView.qml", {}, { "backend": rootWindow })
                                    if (item)
                                        item.forceActiveFocus()
                                }
                            }
                        }

                        // The search's result pages: made from their file at the first search, then kept.
                        Loader {
                            id: searchResults
                            anchors.fill: parent
                            visible: searchPagesShown
                            onVisibleChanged: if (visible) loadBound(searchResults, "SectionB/KorvelSearchResults.qml", {
                                "manager": function() { return searchResults.visible ? mainSearch : null },
                                "backend": function() { return rootWindow },
                                "searchText": function() { return searchField.text }
                            })
                            Connections {
                                target: searchResults.item
                                function onSearchChosen(text) { searchField.text = text }
                                function onCloseRequested() { closeSearchPages() }
                            }
                        }
                    }
                }
            }

            // Section C.
            Item {
                id: sectionC
                objectName: "sectionC"
                x: divider.x + divider.width
                width: parent.width - x
                height: parent.height

                WelcomeToKorvelTessel {
                    id: welcomePage
                    anchors.fill: parent
                    visible: !tabbedView.visible && !chatSpinner.visible
                    canShowOnboardingScreen: rootWindow.canShowOnboardingScreen === true
                    supportUrl: "https://www.example.com/support"
                    onShowOnboarding: rootWindow.showOnboardingScreens()
                    onSkipOnboarding: rootWindow.skipShowOnboardingScreens()
                    onOpenUrl: rootWindow.krwOpenURL(url)
                }

                Loader {
                    id: tabbedView
                    objectName: "tabbedCommunications"
                    readonly property var tabsModel: rootWindow.tabbedCommunicationsModel
                    anchors.fill: parent
                    visible: tabsModel !== null && tabsModel.hasSessions === true
                    active: visible
                    source: "TabbedCommunications/TabbedCommunicationView.qml"
                    onVisibleChanged: if (visible) hideComposer()
                    // A call's tab stays while the composer is open; a tab that opens then
                    // takes the area.
                    Connections {
                        target: tabbedView.tabsModel
                        function onRowsInserted() { hideComposer() }
                    }
                }

                // The composer: made from its file when it is first shown, then kept.
                Loader {
                    id: newActivityLoader
                    anchors.fill: parent
                    function panel() {
                        return loadBound(newActivityLoader, "SectionC/KorvelNewActivityPanel.qml", {
                            "networkAvailable": function() { return isNetworkAvailable },
                            "ownNumber": function() { return String(rootWindow.loggedInUserPhoneNumber) },
                            "contactModel": function() {
                                return newActivityLoader.item && newActivityLoader.item.visible ? contactModelSectionC : null
                            },
                            "favoritesModel": function() {
                                return newActivityLoader.item && newActivityLoader.item.visible
                                       ? contactModelSectionCFavorites : null
                            }
                        }, { "visible": false, "backend": rootWindow })
                    }
                    Connections {
                        target: newActivityLoader.item
                        function onSearchTextChanged(text) { rootWindow.searchTextChangedSectionC(text) }
                        function onSelfNumberRefused() {
                            confirmationVisibleForGroupSelfNumber = true
                            showBackendConfirmation(tag_group_add_self, "", "Cannot initiate group chat with self number.",
                                                    "OK", "")
                        }
                        function onSendRequested(numbers, message) { sendFromComposer(numbers, message) }
                        function onAddNewContactRequested(text) { rootWindow.addNewContact(text) }
                        function onAddToExistingRequested() {
                            showAddToExistingContact(newActivityLoader.item.typedText, null)
                        }
                        function onContactCardRequested(contact, edit) { rootWindow.krwShowContactCard(contact, edit) }
                        function onAddNumberToContactRequested(contact, number) {
                            rootWindow.krwShowContactCardForAddExistingContact(contact, number)
                        }
                        function onMergeContactRequested(contact, pending) { rootWindow.mergeContact(contact, pending) }
                        function onSendContactCardRequested() { showCallModuleForContactShare(currentChatId) }
                        function onNumberOfContactRequested(contact, key, index) {
                            var number = rootWindow.krwGetContactPhoneNumber(contact, key, index, false)
                            if (number === undefined) {
                                var numbers = contact.phoneNumbers()
                                for (var i = 0; i < numbers.length; ++i) {
                                    if (numbers[i].key === key && numbers[i].index === index)
                                        number = numbers[i].number
                                }
                            }
                            if (number !== undefined)
                                newActivityLoader.item.addNumber(number, contact)
                        }
                    }
                }

                TesselSpinner {
                    id: chatSpinner
                    objectName: "chatLoadingSpinner"
                    anchors.centerIn: parent
                    size: 50
                    color: KorvelSingleton.colorKorvelBlue
                    visible: false
                    z: 10
                }
            }
        }

        // Settings cover sections B and C; the tab strip stays.
        Rectangle {
            id: settingsPanel
            objectName: "settingsPanel"
            x: tabStrip.width
            y: troubleshootBar.visible ? 32 : 0
            width: parent.width - x
            height: parent.height - y
            visible: activeView.state === "oldSettingsView"
            color: KorvelSingleton.colorKorvelWhite
            readonly property var settingsModel: rootWindow.settingsModel
            // The settings view: made when shown, so that it activates the remembered page, and
            // gone when left. Loaded by file, so that the window needs the settings types only
            // once they are shown.
            Loader {
                id: settingsLoader
                objectName: "settingsContainerLoader"
                anchors.fill: parent
                readonly property bool wanted: settingsPanel.visible && settingsPanel.settingsModel !== null
                function load() {
                    if (wanted)
                        setSource("../../modules/Quillon/Controls/Settings/KorvelSettingsContainer.qml",
                                  { "model": settingsPanel.settingsModel, "bannerModel": errorInfoModel })
                    else
                        source = ""
                }
                onWantedChanged: load()
                Component.onCompleted: load()
                onLoaded: item.forceActiveFocus()
            }
        }
    }

    // The pop-over of a new favourite's numbers: made from its file when first asked for.
    property var defaultNumberMenu: null
    function showDefaultNumberMenu(numbers) {
        if (!defaultNumberMenu) {
            // In the place of the window's other children.
            defaultNumberMenu = componentOf("DefaultNumberMenu.qml").createObject(activeView.parent)
            if (!defaultNumberMenu)
                return
            defaultNumberMenu.numberChosen.connect(function(entry) { popoverCallback(tag_change_defaultNumber, entry) })
        }
        defaultNumberMenu.numbers = numbers
        defaultNumberMenu.popup()
    }

    // One actions enabler per communication: its actions follow its state.
    Instantiator {
        objectName: "actionsEnablers"
        model: rootWindow.communicationsModel
        delegate: Core.ActionsEnabler { communication: model.commsSessionUiData }
    }

    // The advanced presence dialog, shown while the back end asks for it. Loaded by file, so that
    // the window reads it (and its Quick Controls) only once it is shown.
    Loader {
        id: advancedPresence
        objectName: "advancedPresenceLoader"
        active: rootWindow.showNordicPresenceDialog === true
        anchors.top: parent.top
        anchors.topMargin: 48
        anchors.horizontalCenter: parent.horizontalCenter
        z: 90
        function ownPresence() {
            return rootWindow && rootWindow.ownContact ? rootWindow.ownContact.presence : null
        }
        function load() {
            if (active)
                setSource("Presence/AdvancedPresencePopover.qml", { "backend": rootWindow,
                          "presenceHelper": mainwindow.sessionPresenceHelper, "ownPresence": ownPresence() })
            else
                source = ""
        }
        onActiveChanged: load()
        Component.onCompleted: load()
        onLoaded: {
            item.presenceHelper = Qt.binding(function() { return mainwindow.sessionPresenceHelper })
            item.ownPresence = Qt.binding(function() { return advancedPresence.ownPresence() })
            item.forceActiveFocus()
        }
    }

    // The tour: made while it is shown, from its file.
    Loader {
        id: onboardingLoader
        anchors.fill: parent
        active: onboardingVisible
        z: 100
        // The parts of the window that the tour points at.
        function parts() {
            return {
                "tabStrip": tabStrip, "tabButtons": tabStrip.buttonItems(), "sectionB": sectionB, "sectionC": sectionC,
                "newButtons": newButtons, "searchBox": searchField.parent, "overflowButton": filterToggle,
                "list": historyContainer.visible ? historyContainer.item : contactLists.item }
        }
        function load() {
            if (active)
                setSource("SectionC/OnboardingTessel.qml", { "parts": parts() })
            else
                source = ""
        }
        onActiveChanged: load()
        Component.onCompleted: load()
        onLoaded: item.parts = Qt.binding(function() { return onboardingLoader.parts() })
        Connections {
            target: onboardingLoader.item
            function onDone() { rootWindow.doneOnboardingScreens() }
            function onSkipped() { rootWindow.skipOnboardingScreens() }
        }
    }
}
