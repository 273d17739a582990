import QtQuick 2.15
import QtTest 1.15
import "../../ui/qml/modules/Quillon/Controls/Settings/"

// The contact settings rows against a recording main window: the two cloud accounts (add, sync,
// remove, refused while the other account synchronises, the progress panel), the CSV import row
// (refused while an account synchronises; the import's end and failure are tested with the C++
// signal that carries the message, in ServicesSettingsPageTest) and the template row.
Item {
    id: scene
    width: 800
    height: 600

    QtObject {
        id: fakeWindow
        property var calls: []
        property bool isGoogleContactsSynced: false
        property int googleSyncStatus: 0
        property var googleLastSyncTime: new Date(2026, 0, 2, 9, 30)
        property bool isOutlookContactsSynced: false
        property int outlookSyncStatus: 0
        property var outlookLastSyncTime: new Date(2026, 0, 2, 9, 30)
        property int csvSyncStatus: 0
        property bool showConflictPopup: false
        property string attachmentDownloadLocation: "/home/ada/Downloads"
        function importGoogleContact() { calls.push("importGoogleContact") }
        function removeGoogleContacts() { calls.push("removeGoogleContacts") }
        function importOutlookContact() { calls.push("importOutlookContact") }
        function removeOutlookContacts() { calls.push("removeOutlookContacts") }
        property bool importStarts: true
        function importCSVContacts(url) { calls.push("importCSVContacts " + url); return importStarts }
        property bool templateWritten: true
        function downloadCSVTemplate() { calls.push("downloadCSVTemplate"); return templateWritten }
    }
    QtObject { id: googleItem; property bool enabled: true; property int textId: 32 }
    QtObject { id: outlookItem; property bool enabled: true; property int textId: 33 }
    QtObject { id: localItem; property bool enabled: true; property int textId: 214 }
    QtObject { id: templateItem; property bool enabled: true; property int textId: 215 }

    readonly property string images: "../../ui/qml/korvel/images/"
    Column {
        width: 500
        KorvelSettingsGoogleContacts { id: google; width: 500; settingsItem: googleItem; mainWindow: fakeWindow
                                       dialogParent: scene; logo: Qt.resolvedUrl(scene.images + "Settings/icon-google.png")
                                       noticeIcon: Qt.resolvedUrl(scene.images + "Other/alert-icon.png") }
        KorvelSettingsOutlookContacts { id: outlook; width: 500; settingsItem: outlookItem; mainWindow: fakeWindow
                                        dialogParent: scene
                                        logo: Qt.resolvedUrl(scene.images + "Settings/icon-office365.png")
                                        noticeIcon: Qt.resolvedUrl(scene.images + "Other/alert-icon.png") }
        KorvelSettingsLocalContacts { id: local; width: 500; settingsItem: localItem; mainWindow: fakeWindow
                                      dialogParent: scene
                                      noticeIcon: Qt.resolvedUrl(scene.images + "Other/alert-icon.png") }
        KorvelSettingsDownloadTemplate { id: template; width: 500; settingsItem: templateItem; mainWindow: fakeWindow
                                         dialogParent: scene
                                         noticeIcon: Qt.resolvedUrl(scene.images + "Other/alert-icon.png") }
    }

    function child(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        var children = item.children
        for (var i = 0; i < children.length; ++i) {
            var found = child(children[i], name)
            if (found)
                return found
        }
        return null
    }
    function dialogs() {
        var found = []
        for (var i = 0; i < scene.children.length; ++i)
            if (scene.children[i].objectName === "tesselDialog")
                found.push(scene.children[i])
        return found
    }
    readonly property int openDialogs: dialogs().length
    function panels(name) {
        var count = 0
        for (var i = 0; i < scene.children.length; ++i)
            if (scene.children[i].objectName === name)
                ++count
        return count
    }

    TestCase {
        name: "ContactSettingsControls"
        when: windowShown

        function init() {
            fakeWindow.calls = []
            fakeWindow.isGoogleContactsSynced = false
            fakeWindow.googleSyncStatus = 0
            fakeWindow.isOutlookContactsSynced = false
            fakeWindow.outlookSyncStatus = 0
            fakeWindow.csvSyncStatus = 0
            fakeWindow.importStarts = true
            fakeWindow.templateWritten = true
        }
        function cleanup() {
            var open = dialogs()
            for (var i = 0; i < open.length; ++i)
                open[i].destroy()
            google.closeProgress()
            outlook.closeProgress()
            local.closeProgress()
            if (template.donePanel)
                template.donePanel.destroy()
            tryVerify(function() { return scene.openDialogs === 0 && panels("syncProgressPanel") === 0
                                          && panels("csvProgressPanel") === 0 && panels("templateDonePanel") === 0 })
        }

        function test_addSyncAndRemoveAnAccount() {
            var add = child(google, "addButton")
            verify(add.visible)
            verify(!child(google, "deleteButton").visible)
            mouseClick(add)
            compare(fakeWindow.calls, ["importGoogleContact"])

            // Syncing: the status text, a progress panel, and no buttons but the spinner.
            fakeWindow.isGoogleContactsSynced = true
            fakeWindow.googleSyncStatus = 5
            compare(child(google, "syncStatusText").text, "Syncing...")
            compare(panels("syncProgressPanel"), 1)
            verify(child(google, "syncSpinner").visible)
            verify(!child(google, "syncButton").visible)
            fakeWindow.googleSyncStatus = 6
            tryVerify(function() { return panels("syncProgressPanel") === 0 })
            verify(child(google, "syncStatusText").text.indexOf("last synced on ") === 0)

            // Remove asks first; on confirmation the panel shows and the removal follows.
            mouseClick(child(google, "deleteButton"))
            var question = dialogs()
            compare(question.length, 1)
            compare(question[0].title, "Remove google account")
            compare(question[0].text, "Are you sure you want to remove google account?")
            question[0].confirm()
            compare(panels("syncProgressPanel"), 1)
            tryCompare(fakeWindow, "calls", ["importGoogleContact", "removeGoogleContacts"])
            fakeWindow.googleSyncStatus = 3
            compare(panels("syncProgressPanel"), 1)
            fakeWindow.googleSyncStatus = 4
            compare(panels("syncProgressPanel"), 1)
            fakeWindow.googleSyncStatus = 0
            tryVerify(function() { return panels("syncProgressPanel") === 0 })
        }

        function test_theOtherAccountsSyncBlocksAddSyncAndChoose() {
            fakeWindow.googleSyncStatus = 1
            google.closeProgress()
            tryVerify(function() { return panels("syncProgressPanel") === 0 })
            mouseClick(child(outlook, "addButton"))
            var notice = dialogs()
            compare(notice.length, 1)
            compare(notice[0].title, "Google sync in progress")
            compare(notice[0].text, "Google sync is already in progress. Please try once it is done.")
            notice[0].cancel()
            tryCompare(scene, "openDialogs", 0)
            mouseClick(child(local, "chooseButton"))
            notice = dialogs()
            compare(notice.length, 1)
            compare(notice[0].title, "Google sync in progress")
            notice[0].cancel()
            tryCompare(scene, "openDialogs", 0)

            fakeWindow.googleSyncStatus = 0
            fakeWindow.outlookSyncStatus = 2
            outlook.closeProgress()
            tryVerify(function() { return panels("syncProgressPanel") === 0 })
            mouseClick(child(google, "addButton"))
            notice = dialogs()
            compare(notice.length, 1)
            compare(notice[0].title, "Office 365 sync in progress")
            notice[0].cancel()
            tryCompare(scene, "openDialogs", 0)
            mouseClick(child(local, "chooseButton"))
            notice = dialogs()
            compare(notice.length, 1)
            compare(notice[0].title, "Outlook sync in progress")
            notice[0].cancel()
            tryCompare(scene, "openDialogs", 0)
            compare(fakeWindow.calls, [])
        }

        function test_chosenFileIsImportedAfterThePanelShows() {
            local.fileChosen("file:///tmp/contacts.csv")
            compare(panels("csvProgressPanel"), 1)
            compare(fakeWindow.calls, [])
            tryCompare(fakeWindow, "calls", ["importCSVContacts file:///tmp/contacts.csv"])
        }

        function test_importThatDoesNotStartClosesThePanelAndSaysSo() {
            fakeWindow.importStarts = false
            local.fileChosen("http://example.org/contacts.csv")
            compare(panels("csvProgressPanel"), 1)
            tryVerify(function() { return panels("csvProgressPanel") === 0 })
            var notice = dialogs()
            compare(notice.length, 1)
            compare(notice[0].title, "CSV import error")
            compare(notice[0].text, "The file could not be read.")
        }

        function test_templateLinkDownloadsAndNamesTheFolder() {
            compare(child(template, "templateFolder").text, "Template will be saved to /home/ada/Downloads")
            template.download()
            compare(fakeWindow.calls, ["downloadCSVTemplate"])
            compare(panels("templateDonePanel"), 1)
            compare(dialogs().length, 0)
        }

        function test_templateNotWrittenIsNotReportedAsDownloaded() {
            fakeWindow.templateWritten = false
            template.download()
            compare(panels("templateDonePanel"), 0)
            var notice = dialogs()
            compare(notice.length, 1)
            compare(notice[0].title, "CSV template error")
        }
    }
}
