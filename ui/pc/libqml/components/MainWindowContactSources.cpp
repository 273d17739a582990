// Contact sources of the main window: the set-up picture, the imports and removals of the remote
// address books, CSV imports with their conflicts, each source's synchronisation state and the
// presence flip.
#include "ui/pc/libqml/components/MainWindow.h"

#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/ApiProvider/Utils.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/KrwImportContactsManager.h"
#include "outside/ulm/Contacts/Properties.h"
#include "outside/ulm/KrwDialog.h"
#include "outside/ulm/KrwProvision/krw_error_handler.h"
#include "outside/ulm/LoggingCategories.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "ui/pc/Models/ConflictContactListModel.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace QML {

namespace {

// Every caller in this file tests the single pointer returned here, so a window without a session
// and a session that hands out no manager end the same way: the action does nothing, or reports
// false.
Ulm::Contacts::KrwImportContactsManager* importsOf(Ulm::Sessions::SessionManagerBase* session)
{
    return session ? session->getRemoteContactsManager() : nullptr;
}

} // namespace

// ---- Set-up picture

void MainWindow::loadSetupProfileImage()
{
    const QDir folder(Ulm::ApiProvider::Utils::getSetupProfileImageDirectoryPath());
    if (folder.path().isEmpty() || !folder.exists())
        return;
    // The first regular file that reads as a picture: a link or a file that is no picture is
    // passed over, so the user never gets a broken picture.
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::NoSort);
    // The listing is unsorted, so with several pictures in the folder the one used depends on the
    // order the file system gives.
    for (const QFileInfo& file : files) {
        // imageFormat() opens the file and returns an empty value when no installed image plugin
        // recognises it.
        if (file.isSymLink() || QImageReader::imageFormat(file.absoluteFilePath()).isEmpty())
            continue;
        // A URL made from the path: "file:///" followed by an absolute path would give four slashes.
        const QString url = QUrl::fromLocalFile(file.absoluteFilePath()).toString();
        if (!url.isEmpty())
            setUserAvatar(url);
        // The loop ends at the first picture; later files are not looked at even if no avatar was
        // set from this one.
        return;
    }
}

void MainWindow::setUserAvatar(QString filePath)
{
    const QUrl url(filePath);
    const QString path = url.isLocalFile() ? url.toLocalFile() : filePath;
    auto* own = qobject_cast<Ulm::Contacts::IContact*>(ownContact());
    if (!own)
        return;
    own->storeAvatarPath(path);
    // Emitted on the contact itself after the path is stored, so listeners that reread the contact
    // on this signal find the new path.
    emit own->changed();
}

// ---- Contact sources

void MainWindow::krwAddContact()
{
    addContactTriggered();
}

void MainWindow::importGoogleContact()
{
    // Only starts the import. The synced flag, time and status of the source are written in
    // krwRemoteContactSyncStateChanged(), not here.
    if (Ulm::Contacts::KrwImportContactsManager* imports = importsOf(m_Session))
        imports->importGoogleContacts();
}

void MainWindow::importOutlookContact()
{
    if (Ulm::Contacts::KrwImportContactsManager* imports = importsOf(m_Session))
        imports->importOutlookContacts();
}

void MainWindow::importTesselContacts()
{
    if (Ulm::Contacts::KrwImportContactsManager* imports = importsOf(m_Session))
        imports->importTesselContacts();
}

void MainWindow::removeGoogleContacts()
{
    Ulm::Contacts::KrwImportContactsManager* imports = importsOf(m_Session);
    if (!imports)
        return;
    // The key is the same type name that krwRemoteContactSyncStateChanged() looks up in its table;
    // the two spellings have to stay in step.
    imports->removeRemoteContacts(QStringLiteral("googleContact"));
    // Comes after the removal call, because a filter refreshed before it would still list the
    // contacts about to go.
    refreshCurrentFilter();
}

void MainWindow::removeOutlookContacts()
{
    Ulm::Contacts::KrwImportContactsManager* imports = importsOf(m_Session);
    if (!imports)
        return;
    imports->removeRemoteContacts(QStringLiteral("outlookContact"));
    refreshCurrentFilter();
}

// ---- CSV import

bool MainWindow::importCSVContacts(QUrl fileUrl)
{
    const QString path = fileUrl.toLocalFile();
    qCDebug(appUi).noquote() << "##### FNAME: " + path;
    Ulm::Contacts::KrwImportContactsManager* imports = importsOf(m_Session);
    if (!imports)
        return false;
    // Only a local file can be read (an http: URL has no local path).
    if (path.isEmpty())
        return false;
    // False therefore covers three cases for the caller: no manager, a URL that is not local, and
    // a refusal by the manager itself.
    return imports->importCSVContacts(path);
}

bool MainWindow::downloadCSVTemplate()
{
    Ulm::Contacts::KrwImportContactsManager* imports = importsOf(m_Session);
    return imports && imports->downloadCSVTemplate();
}

// ---- Synchronisation state

void MainWindow::krwRemoteContactSyncStateChanged(QString contactType, Ulm::Contacts::KrwRemoteContactSyncState syncState,
                                                  QString error)
{
    // Reports that come through this overload never open the OAuth timeout dialog, since the flag
    // is fixed to false.
    krwRemoteContactSyncStateChanged(contactType, syncState, error, false);
}

void MainWindow::krwRemoteContactSyncStateChanged(QString contactType, Ulm::Contacts::KrwRemoteContactSyncState syncState,
                                                  QString error, bool isOAuthRequestTimeoutError)
{
    const int state = int(syncState);
    qCInfo(appUi).nospace().noquote() << "contactType: " << contactType << " Sync State: " << state;

    using Settings = Ulm::Setting::Settings;
    // One row per remote source: where its settings are read, which members hold them and which
    // signals announce them. A new source needs a row here, not another branch.
    struct Source {
        const char* type;
        bool (*isDone)(Ulm::Data::UserLocalDataDb*);
        qint64 (*timestamp)(Ulm::Data::UserLocalDataDb*);
        bool* synced;
        QDateTime* lastSync;
        int* status;
        void (MainWindow::*syncedChanged)();
        void (MainWindow::*lastSyncChanged)();
        void (MainWindow::*statusChanged)();
    };
    // The rows hold addresses of this window's members, so the table is built on each call; a
    // static one would keep pointing at the first window that used it.
    const Source sources[] = {
        {"googleContact", &Settings::isGoogleContactsSyncDone, &Settings::getGoogleContactsSyncTimestamp,
         &m_IsGoogleContactsSynced, &m_GoogleLastSyncTime, &m_GoogleSyncStatus, &MainWindow::googleContactsSyncedChanged,
         &MainWindow::googleLastSyncTimeChanged, &MainWindow::googleSyncStatusChanged},
        {"outlookContact", &Settings::isOutlookContactsSyncDone, &Settings::getOutlookContactsSyncTimestamp,
         &m_IsOutlookContactsSynced, &m_OutlookLastSyncTime, &m_OutlookSyncStatus,
         &MainWindow::outlookContactsSyncedChanged, &MainWindow::outlookLastSyncTimeChanged,
         &MainWindow::outlookSyncStatusChanged},
        {"tesselContact", &Settings::isTesselContactsSyncDone, &Settings::getTesselContactsSyncTimestamp,
         &m_IsTesselContactsSynced, &m_TesselLastSyncTime, &m_TesselSyncStatus, &MainWindow::tesselContactsSyncedChanged,
         &MainWindow::tesselLastSyncTimeChanged, &MainWindow::tesselSyncStatusChanged},
    };
    bool known = false;
    for (const Source& source : sources) {
        if (contactType.compare(QLatin1String(source.type), Qt::CaseInsensitive) != 0)
            continue;
        known = true;
        *source.status = state;
        // Each report updates the status, but only these four states reread the flag and the time
        // from the user's settings. A report for "googleContact" with state 4 emits three signals;
        // one with state 2 emits just the status signal.
        if (state == 0 || state == 4 || state == 6 || state == 7) {
            Ulm::Data::UserLocalDataDb* user = userData();
            *source.synced = source.isDone(user);
            *source.lastSync = QDateTime::fromMSecsSinceEpoch(source.timestamp(user));
            // All three members are written before the first signal, so a handler that reads any
            // of them sees values that belong together.
            emit(this->*source.syncedChanged)();
            emit(this->*source.lastSyncChanged)();
        }
        emit(this->*source.statusChanged)();
        break;
    }
    // CSV imports report under this type, which has no row in the table: there is no stored flag
    // or time, only a status, and its signal carries the error text.
    if (!known && contactType.compare(QLatin1String("localContact"), Qt::CaseInsensitive) == 0) {
        if (m_ConflictListModel)
            m_ConflictListModel->contactsProcessingDone();
        m_CsvSyncStatus = state;
        emit csvSyncStatusChanged(error);
    }

    // Dialogs belong to state 7 alone. A type that matched nothing above still gets here.
    if (state != 7)
        return;
    if (isOAuthRequestTimeoutError) {
        const QMap<Ulm::KrwDialog::DialogKey, QString> info = Ulm::KrwDialog::getKrwDialogInfo(24, QString());
        showKorvelDialog(24, this, info.value(Ulm::KrwDialog::Title), info.value(Ulm::KrwDialog::Text),
                         info.value(Ulm::KrwDialog::ConfirmButton), info.value(Ulm::KrwDialog::CancelButton),
                         info.value(Ulm::KrwDialog::Icon), 22, 20);
    }
    // Tested independently of the timeout flag, so a report with both opens both dialogs. The
    // match is on the exact text; other errors open no dialog here.
    if (error == QLatin1String("-1001")) {
        // The confirm text is empty and "OK" goes in the cancel position, which leaves the dialog
        // with one labelled button.
        showKorvelDialog(-1001, this, QString(),
                         Ulm::KrwProvision::krw_error_handler::getErrorMessageForErrorCode(QStringLiteral("-1001")),
                         QString(), QStringLiteral("OK"), QStringLiteral("qrc:/korvel/images/Other/alert-icon.png"),
                         22, 20);
    }
}

// ---- Conflicts of a CSV import

void MainWindow::onConflictingDataReceived(Ulm::Contacts::krwConflictContactList& data)
{
    // An empty list is ignored rather than shown, so it does not wipe conflicts already in the
    // model.
    if (!m_ConflictListModel || data.isEmpty() || !m_Session || !m_Session->contactsManager())
        return;
    // Filled before the signal, because showConflictPopup() derives its answer from the model's
    // row count.
    m_ConflictListModel->setContactList(data);
    emit showConflictPopupChanged();
}

bool MainWindow::showConflictPopup()
{
    const bool empty = !m_ConflictListModel || m_ConflictListModel->rowCount() == 0;
    qCDebug(appUi).nospace() << "****** CC List: " << empty;
    return !empty;
}

void MainWindow::onAddOrUpdateContact(Ulm::Contacts::ContactPtr c, bool updateFlag)
{
    qCDebug(appUi).noquote() << "***** Creating new contact for " + (c ? c->getName() : QString());
    Ulm::Contacts::KrwImportContactsManager* imports = importsOf(m_Session);
    if (!imports)
        return;
    // The user's choice for one conflict: true changes the contact already there, false keeps both
    // by adding this one as new.
    if (updateFlag)
        imports->updateExistingContact(c.data());
    else
        imports->addDupContactAsNewContact(c.data());
}

void MainWindow::checkAndDownloadOutlookContactsAvatar()
{
    qCDebug(appUi) << "OutlookAvatarDownload::checkAndDownloadOutlookContactsAvatar";
    const QSharedPointer<Ulm::Contacts::Contacts> contacts = m_Session ? m_Session->contactsManager() : nullptr;
    if (!contacts)
        return;
    Ulm::Contacts::KrwImportContactsManager* imports = importsOf(m_Session);
    // Starts the download only once the Outlook contacts are synchronised and while their avatars
    // are still missing, so calling this repeatedly is harmless after the download is marked as
    // done.
    if (contacts->isOutlookContactsAvatarDownloaded()
        || !contacts->isRemoteContactsSyncDone(QStringLiteral("outlookContact")) || !imports)
        return;
    qCDebug(appUi) << "OutlookAvatarDownload::Trigger start download implicitly..";
    imports->startOutlookContactsAvatarDownload(true);
}

// ---- Presence

void MainWindow::onContactPresenceUpdated()
{
    qCInfo(appUi) << "";
    // The value itself means nothing. It flips on each update so that a QML binding reading it
    // sees a different value every time: false, true, false.
    m_ContactPresenceChanged = !m_ContactPresenceChanged;
    emit contactPresenceUpdated();
}

bool MainWindow::contactPresenceChanged()
{
    return m_ContactPresenceChanged;
}

} // namespace QML
