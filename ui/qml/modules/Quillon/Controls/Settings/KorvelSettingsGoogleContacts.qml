import QtQuick 2.15
import "../../../../windows/KorvelControls/"

// The Google account row of the contact settings.
KorvelSettingsCloudContacts {
    accountName: "Google"
    accountKey: "google"
    logo: KorvelSingleton.imagePath("Settings", "icon-google")
    synced: !!mainWindow && !!mainWindow.isGoogleContactsSynced
    syncStatus: mainWindow && mainWindow.googleSyncStatus !== undefined ? mainWindow.googleSyncStatus : 0
    lastSyncTime: mainWindow ? mainWindow.googleLastSyncTime : undefined
    otherSyncing: !!mainWindow && isSyncing(mainWindow.outlookSyncStatus)
    otherBusyTitle: qsTr("Office 365 sync in progress")
    otherBusyText: qsTr("Office 365 sync is already in progress. Please try once it is done.")
    onImportRequested: if (mainWindow) mainWindow.importGoogleContact()
    onRemoveRequested: if (mainWindow) mainWindow.removeGoogleContacts()
}
