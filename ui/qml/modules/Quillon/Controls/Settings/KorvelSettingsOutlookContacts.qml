import QtQuick 2.15
import "../../../../windows/KorvelControls/"

// The Office 365 account row of the contact settings.
KorvelSettingsCloudContacts {
    accountName: "Office 365"
    accountKey: "office 365"
    logo: KorvelSingleton.imagePath("Settings", "icon-office365")
    synced: !!mainWindow && !!mainWindow.isOutlookContactsSynced
    syncStatus: mainWindow && mainWindow.outlookSyncStatus !== undefined ? mainWindow.outlookSyncStatus : 0
    lastSyncTime: mainWindow ? mainWindow.outlookLastSyncTime : undefined
    otherSyncing: !!mainWindow && isSyncing(mainWindow.googleSyncStatus)
    otherBusyTitle: qsTr("Google sync in progress")
    otherBusyText: qsTr("Google sync is already in progress. Please try once it is done.")
    onImportRequested: if (mainWindow) mainWindow.importOutlookContact()
    onRemoveRequested: if (mainWindow) mainWindow.removeOutlookContacts()
}
