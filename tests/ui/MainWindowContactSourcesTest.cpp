// The main window's contact sources: CSV imports of real files with their conflicts, the template,
// each source's synchronisation state with its dialogs, removing a source, the set-up picture and
// the presence flip.
#include "outside/ulm/ApiProvider/Utils.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Contacts/CsvContactReader.h"
#include "outside/ulm/Contacts/KrwImportContactsManager.h"
#include "outside/ulm/Contacts/Properties.h"
#include "outside/ulm/Models/SelectionHandler.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/Path.h"
#include "tests/support/TempDir.h"
#include "tests/support/TesselProcess.h"
#include "tests/support/TextFile.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/Models/ConflictContactListModel.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

using Ulm::Contacts::Contact;
using Ulm::Contacts::KrwImportContactsManager;
using Ulm::Contacts::Properties;

// Upper limit for one wait, 60 s; a wait ends as soon as its signal arrives, so the limit costs
// time just in a failing run.
constexpr int kWaitMs = 60000;

// A session with its main window and a root item that records the carrier dialogs.
struct SourcesWindow : UiTest::SessionWindow {
    // The base class has already built the window and session, and dir exists before this body
    // runs, so folder() is valid here. The QML object joins the eight arguments of a dialog with
    // '|', and the tests find them again by position: 0 is the tag, 5 the icon, 7 the height.
    SourcesWindow()
    {
        const QString path = folder() + QStringLiteral("/Root.qml");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(import QtQuick 2.15
Item {
    property var dialogs: []
    function showBackendConfirmation(tag, title, text, confirmText, cancelText, icon, width, height) {
        dialogs.push([tag, title, text, confirmText, cancelText, icon, width, height].join("|"))
    }
})");
        // Closing flushes QFile's buffer; loaded before that, the QML engine could read an empty
        // or cut file.
        file.close();
        EXPECT_TRUE(window->loadQML(path, false));
    }
    QSharedPointer<Ulm::Contacts::Contacts> store() const { return session->contactsManager(); }
    KrwImportContactsManager* imports() const { return session->getRemoteContactsManager(); }
    QStringList dialogs() const { return window->rootObject()->property("dialogs").toStringList(); }
    QString folder() const { return QString::fromStdString(dir.path().string()); }
    // Opened without the Text flag, so the bytes reach the disk as given and a test controls each
    // line end itself. An existing file of that name is truncated. The QFile closes on return, so
    // the caller can import the path right away.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = folder() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // Imports the file and waits for the end of the import; the last CSV state and its error.
    bool importAndWait(const QString& path, int* state, QString* error)
    {
        // The spy is attached before the import starts; a state reported during the call itself
        // would otherwise be lost and the loop would wait for a signal that has already passed.
        QSignalSpy csv(window.get(), &QML::MainWindow::csvSyncStatusChanged);
        if (!window->importCSVContacts(QUrl::fromLocalFile(path)))
            return false;
        // One wait isn't enough: an import may report 5, still running, before its final state.
        // For example, 5 and then 6 can take two rounds. Each round has the full kWaitMs, and a
        // round without a signal ends the loop with false.
        const bool ended = [&] {
            for (;;) {
                // The status alone says nothing at the start: CsvBadInput imports several files
                // through one window, so it still holds the 6 or 7 of the file before. A recorded
                // signal shows that it belongs to this import.
                if (!csv.isEmpty() && window->csvSyncStatus() != 5)
                    return true;
                if (!csv.wait(kWaitMs))
                    return false;
            }
        }();
        *state = window->csvSyncStatus();
        *error = csv.isEmpty() ? QString() : csv.last().at(0).toString();
        return ended;
    }
    // The returned pointer shares the object held by the store, so a test can look at it later and
    // see what an import changed.
    QSharedPointer<Contact> stored(const QString& id, const QString& name, const QString& mobile) const
    {
        auto contact = QSharedPointer<Contact>::create(id);
        contact->setNames(QString(), QString(), QString(), name);
        contact->setPropertyValue(Properties::MobilePhone, mobile);
        store()->putContact(contact);
        return contact;
    }
    // Sorted, so that a comparison doesn't depend on the store's order, and with duplicates kept:
    // two contacts of one name give two entries.
    QStringList storedNames() const
    {
        QStringList names;
        for (const auto& contact : store()->storedContacts())
            names << contact->getDisplayName();
        names.sort();
        return names;
    }

    TestSupport::TempDir dir{"tessel-contact-sources"};
};

// Settings are reached through static functions and do not belong to one session object. They are
// reset before each test, so that no synchronised flag is left from another, and again after it.
class MainWindowContactSources : public ::testing::Test {
protected:
    void SetUp() override { Ulm::Setting::Settings::reset(); }
    void TearDown() override { Ulm::Setting::Settings::reset(); }
};

// ---- CSV import

// A real file with a byte order mark, CRLF line ends, a quoted comma and a quoted line break: the
// contacts without a clash are stored at once, the clashing one reaches the conflict pop-up, and
// "Update" gives the stored contact the imported number.
TEST_F(MainWindowContactSources, CsvFileThroughConflictsAndUpdate)
{
    SourcesWindow w;
    const QSharedPointer<Contact> ann = w.stored("s1", "Ann Bell", "+1 555 0100");
    // The byte order mark has a literal of its own because a hex escape takes in all hex digits
    // that follow: the F of First would join the BF. The first two rows leave Display Name empty,
    // so Cy and Dunn have to give Cy Dunn.
    const QString path = w.write(
        "contacts.csv", "\xEF\xBB\xBF"
                        "First Name,Last Name,Display Name,Company,Work Phone,Mobile Phone\r\n"
                        "Cy,Dunn,,\"Dunn, Ltd\",+1 555 0200,\r\n"
                        "Ed,Fox,,\"Line one\r\nline two\",,+1 555 0300\r\n"
                        "Ann,Bell,Ann Bell,,,+1 555 0999\r\n");
    QSignalSpy popup(w.window.get(), &QML::MainWindow::showConflictPopupChanged);
    int state = 0;
    QString error;
    ASSERT_TRUE(w.importAndWait(path, &state, &error));
    EXPECT_EQ(state, 6) << error.toStdString();
    EXPECT_EQ(w.storedNames(), QStringList({"Ann Bell", "Cy Dunn", "Ed Fox"}));
    // Cy Dunn is known to be present from the check above, so the loop can't pass by finding
    // nobody. The company shows that the quoted comma did not split the field.
    for (const auto& contact : w.store()->storedContacts()) {
        if (contact->getDisplayName() == "Cy Dunn")
            EXPECT_EQ(contact->nameCompany(), "Dunn, Ltd");
    }
    ASSERT_EQ(popup.count(), 1);
    EXPECT_TRUE(w.window->showConflictPopup());

    Ulm::Models::ConflictContactListModel* conflicts = w.window->conflictListModel();
    ASSERT_EQ(conflicts->rowCount(), 1);
    EXPECT_EQ(conflicts->index(0).data(Ulm::Models::ConflictContactListModel::DisplayNameRole), "Ann Bell");
    // A conflict row carries a second model under this role, the stored contacts it clashes with.
    // It arrives as a plain QObject pointer and has to be cast before its rows can be read.
    auto* local = conflicts->index(0)
                      .data(Ulm::Models::ConflictContactListModel::CurrentConflictListRole)
                      .value<QObject*>();
    auto* localModel = qobject_cast<QAbstractItemModel*>(local);
    ASSERT_TRUE(localModel);
    ASSERT_EQ(localModel->rowCount(), 1);
    EXPECT_EQ(localModel->index(0, 0).data(Ulm::Models::LocalConflictContactListModel::DisplayNumberRole),
              "+1 555 0100");

    // "Update": the stored entry takes the imported data.
    conflicts->setCurrentContactName("Ann Bell");
    // mergeContact takes no arguments: it works on the name and the choice set before it, so both
    // setters come first. Choice 0 is the first row of the local list, here the stored Ann Bell;
    // -1 stands for a new contact.
    conflicts->setCheckValue(0);
    conflicts->mergeContact();
    EXPECT_TRUE(conflicts->isAllConflictsMerged());
    EXPECT_EQ(ann->getPropertyValue(Properties::MobilePhone).toString(), "+1 555 0999");
    EXPECT_EQ(w.store()->storedContacts().size(), 3) << "updated, not added";

    // Forgetting the conflicts lets go of the rows' local lists.
    QPointer<QObject> localList = local;
    w.window->clearConflictList();
    EXPECT_FALSE(w.window->showConflictPopup());
    // deleteLater posts an event that is handled once control returns to an event loop, and none
    // runs here. Sending the posted deletions by hand lets the check below see the result.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(localList.isNull());
}

// "Create new contact" adds the clashing entry as a further contact through the main window.
TEST_F(MainWindowContactSources, CsvConflictAddedAsNewContact)
{
    SourcesWindow w;
    w.stored("s1", "Ann Bell", "+1 555 0100");
    int state = 0;
    QString error;
    ASSERT_TRUE(w.importAndWait(w.write("a.csv", "Display Name,Mobile Phone\n\"Ann Bell\",+1 555 0100\n"), &state,
                                &error));
    Ulm::Models::ConflictContactListModel* conflicts = w.window->conflictListModel();
    ASSERT_EQ(conflicts->rowCount(), 1);
    conflicts->setCurrentContactName("Ann Bell");
    conflicts->setCheckValue(-1);
    conflicts->mergeContact();
    EXPECT_EQ(w.storedNames(), QStringList({"Ann Bell", "Ann Bell"}));
    EXPECT_TRUE(w.imports()->calls().contains("addDupContactAsNewContact"));
}

// Files that cannot be imported: refused at once (false), or ended with state 7 and a text.
TEST_F(MainWindowContactSources, CsvBadInput)
{
    SourcesWindow w;
    // The name ends in .csv, so the refusal has to come from what the path is, not from its
    // suffix.
    const QString folder = w.folder() + "/folder.csv";
    QDir().mkpath(folder);
    EXPECT_FALSE(w.window->importCSVContacts(QUrl::fromLocalFile(folder))) << "a folder";
    EXPECT_FALSE(w.window->importCSVContacts(QUrl::fromLocalFile(w.folder() + "/missing.csv"))) << "missing";
    EXPECT_FALSE(w.window->importCSVContacts(QUrl("http://example.com/contacts.csv"))) << "not a local file";
    EXPECT_FALSE(w.window->importCSVContacts(QUrl())) << "no URL";

    // names holds what storedNames() returns after the import, sorted; state is 6 for a finished
    // import and 7 for a failed one. The name also serves as the file name.
    struct Case {
        const char* name;
        QByteArray bytes;
        int state;
        QStringList names;
    };
    // In the Latin-1 case the bytes E9 and FC do not form UTF-8, so they have to be read as é and
    // ü. The open quote runs to the end of the file, where the last line break isn't part of the
    // name. In the last case one contact with an empty name remains of three rows.
    const Case cases[] = {
        {"empty", "", 7, {}},
        {"header only", "First Name,Last Name\r\n", 7, {}},
        {"no name column", "Colour,Size\nred,4\n", 7, {}},
        {"Latin-1", "Display Name\nJos\xE9 M\xFCller\n", 6, {QString::fromUtf8("José Müller")}},
        {"right-to-left and markup", "Display Name\n\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\n<b>Bold</b>\n", 6,
         {"<b>Bold</b>", QString::fromUtf8("שלום")}},
        {"unterminated quote", "Display Name\n\"Open, quote\n", 6, {"Open, quote"}},
        {"blank lines and no names", "Display Name,Mobile Phone\n\n,\n,+1 555\n", 6, {""}},
    };
    for (const Case& c : cases) {
        // The window and store serve the whole table, so the contacts of the case before have to
        // go first; otherwise they would turn up among the names of the next case.
        w.store()->removeContactsOfType("localContact");
        int state = 0;
        QString error;
        ASSERT_TRUE(w.importAndWait(w.write(QString("%1.csv").arg(c.name), c.bytes), &state, &error)) << c.name;
        EXPECT_EQ(state, c.state) << c.name;
        if (c.state == 7)
            EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_EQ(w.storedNames(), c.names) << c.name;
    }
}

// A large file is read in one pass: 100,000 rows are all stored.
TEST_F(MainWindowContactSources, CsvHundredThousandRows)
{
    SourcesWindow w;
    QByteArray bytes = "First Name,Last Name,Mobile Phone\n";
    // Each name and number differs, from Name0 with 1000000 to Name99999 with 1099999, so no row
    // clashes with another and the conflict pop-up has to stay closed.
    for (int i = 0; i < 100000; ++i)
        bytes += "Name" + QByteArray::number(i) + ",Last,+1 555 " + QByteArray::number(1000000 + i) + "\n";
    int state = 0;
    QString error;
    ASSERT_TRUE(w.importAndWait(w.write("big.csv", bytes), &state, &error));
    EXPECT_EQ(state, 6);
    EXPECT_EQ(w.store()->storedContacts().size(), 100000);
    EXPECT_FALSE(w.window->showConflictPopup());
}

TEST(CsvContactReader, FieldsAndLimits)
{
    QList<QStringList> rows;
    QString error;
    // A lone carriage return ends the first row. A doubled quote inside quotes yields one quote,
    // the comma at the end of d,, adds an empty third field, the line break inside quotes stays in
    // the field, and the last row counts without a line end.
    ASSERT_TRUE(Ulm::Contacts::CsvContactReader::parse("a,\"b \"\"q\"\"\",c\rd,,\n\"x\ny\"", rows, error));
    EXPECT_EQ(rows, (QList<QStringList>{{"a", "b \"q\"", "c"}, {"d", "", ""}, {"x\ny"}}));
    QByteArray many;
    // The loop runs up to and including kMaxRows, which makes kMaxRows + 1 rows, one more than
    // allowed.
    for (int i = 0; i <= Ulm::Contacts::CsvContactReader::kMaxRows; ++i)
        many += "r\n";
    // rows still holds the three rows of the first call, so finding it empty shows that a failed
    // parse clears its output.
    EXPECT_FALSE(Ulm::Contacts::CsvContactReader::parse(many, rows, error));
    EXPECT_TRUE(rows.isEmpty());
}

// The template is a real file in the download folder; a second one never replaces the first.
TEST_F(MainWindowContactSources, CsvTemplate)
{
    SourcesWindow w;
    ASSERT_TRUE(w.window->downloadCSVTemplate());
    const QString first = w.imports()->templatePath();
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("First Name,Last Name,"));
    ASSERT_TRUE(w.window->downloadCSVTemplate());
    EXPECT_NE(w.imports()->templatePath(), first);
    EXPECT_TRUE(QFile::exists(first));
    // The template names the columns the import reads: the template itself imports cleanly.
    int state = 0;
    QString error;
    ASSERT_TRUE(w.importAndWait(first, &state, &error));
    EXPECT_EQ(state, 7) << "a header without rows holds no contacts";
}

// ---- Synchronisation state

TEST_F(MainWindowContactSources, SyncStateTable)
{
    // The four status fields are the values of all sources after one signal. A source that the
    // signal doesn't concern keeps 0, which shows that no status leaks into another.
    struct Case {
        const char* name;
        QString type;
        int state;
        QString error;
        bool timeout;
        int googleStatus, outlookStatus, tesselStatus, csvStatus;
        int syncedSignals; // synced-flag signals of all three sources
        QStringList dialogTags;
    };
    // The type is compared without regard to case. States 4, 6 and 7 of a known remote source send
    // one synced signal, 5 and 99 send none. With a time-out and -1001 together, dialog 24 comes
    // first. An unknown type sets no status yet still brings the -1001 dialog.
    const Case cases[] = {
        {"Google done, in capitals", "GOOGLECONTACT", 6, "", false, 6, 0, 0, 0, 1, {}},
        {"Outlook synchronising", "outlookContact", 5, "", false, 0, 5, 0, 0, 0, {}},
        {"carrier stopped", "tesselContact", 4, "", false, 0, 0, 4, 0, 1, {}},
        {"carrier failed, time-out and -1001", "tesselContact", 7, "-1001", true, 0, 0, 7, 0, 1, {"24", "-1001"}},
        {"carrier failed, time-out only", "tesselContact", 7, "-1003", true, 0, 0, 7, 0, 1, {"24"}},
        {"failed without time-out, -1002", "googleContact", 7, "-1002", false, 7, 0, 0, 0, 1, {}},
        {"unknown type fails", "yahooContact", 7, "-1001", false, 0, 0, 0, 0, 0, {"-1001"}},
        {"unknown state", "googleContact", 99, "", false, 99, 0, 0, 0, 0, {}},
        {"CSV failed", "localContact", 7, QString(5000, 'x'), false, 0, 0, 0, 7, 0, {}},
    };
    for (const Case& c : cases) {
        SourcesWindow w;
        QML::MainWindow& window = *w.window;
        // The signal below is emitted without an import, so the stored flag and time that the
        // Google case reads back have to be put there first.
        Ulm::Setting::Settings::setRemoteContactsSynced("googleContact", true, 1700000000000,
                                                        w.session->getUserLocalDataDb());
        QSignalSpy googleSynced(&window, &QML::MainWindow::googleContactsSyncedChanged);
        QSignalSpy outlookSynced(&window, &QML::MainWindow::outlookContactsSyncedChanged);
        QSignalSpy tesselSynced(&window, &QML::MainWindow::tesselContactsSyncedChanged);
        QSignalSpy csv(&window, &QML::MainWindow::csvSyncStatusChanged);
        // The cast lets the table pass 99, which is no named state. Emitting on the manager runs
        // the window's reaction before the next line, so the checks need no wait.
        emit w.imports()->krwRemoteContactSyncStateChanged(
            c.type, static_cast<Ulm::Contacts::KrwRemoteContactSyncState>(c.state), c.error, c.timeout);
        EXPECT_EQ(window.googleSyncStatus(), c.googleStatus) << c.name;
        EXPECT_EQ(window.outlookSyncStatus(), c.outlookStatus) << c.name;
        EXPECT_EQ(window.tesselSyncStatus(), c.tesselStatus) << c.name;
        EXPECT_EQ(window.csvSyncStatus(), c.csvStatus) << c.name;
        EXPECT_EQ(googleSynced.count() + outlookSynced.count() + tesselSynced.count(), c.syncedSignals) << c.name;
        if (c.type == "localContact") {
            ASSERT_EQ(csv.count(), 1) << c.name;
            EXPECT_EQ(csv.at(0).at(0).toString(), c.error) << c.name;
        }
        QStringList tags;
        for (const QString& dialog : w.dialogs())
            tags << dialog.section('|', 0, 0);
        EXPECT_EQ(tags, c.dialogTags) << c.name;
        if (c.googleStatus == 6) {
            EXPECT_TRUE(window.isGoogleContactsSynced()) << c.name;
            EXPECT_EQ(window.googleLastSyncTime(), QDateTime::fromMSecsSinceEpoch(1700000000000)) << c.name;
        }
        if (c.dialogTags.contains("-1001")) {
            const QStringList fields = w.dialogs().last().split('|');
            EXPECT_EQ(fields.at(1), "") << c.name;
            EXPECT_EQ(fields.at(3), "") << c.name;
            EXPECT_EQ(fields.at(4), "OK") << c.name;
            EXPECT_EQ(fields.at(5), "qrc:/korvel/images/Other/alert-icon.png") << c.name;
            EXPECT_EQ(fields.mid(6), QStringList({"22", "20"})) << c.name;
        }
    }
}

// The second form of the state slot passes no time-out: no dialog 24.
TEST_F(MainWindowContactSources, SyncStateWithoutTimeoutArgument)
{
    SourcesWindow w;
    ASSERT_TRUE(QMetaObject::invokeMethod(w.window.get(), "krwRemoteContactSyncStateChanged",
                                          Q_ARG(QString, "outlookContact"),
                                          Q_ARG(Ulm::Contacts::KrwRemoteContactSyncState, Ulm::Contacts::SyncError),
                                          Q_ARG(QString, "-1001")));
    EXPECT_EQ(w.window->outlookSyncStatus(), 7);
    ASSERT_EQ(w.dialogs().size(), 1);
    EXPECT_TRUE(w.dialogs().first().startsWith("-1001|"));
}

// ---- Remote sources

// The imports start the core's imports and do not refresh by themselves; a removal takes the
// source's contacts out of the lists at once.
TEST_F(MainWindowContactSources, ImportsAndRemovals)
{
    SourcesWindow w;
    QML::MainWindow& window = *w.window;
    w.imports()->putRemoteContact("googleContact", "g1", "Gail", "+1 555 0400");
    w.imports()->putRemoteContact("outlookContact", "o1", "Olly", "+1 555 0500");
    w.stored("s1", "Sam", "+1 555 0600");
    QAbstractItemModel* list = window.listProxy("contacts");
    ASSERT_TRUE(list);
    // The later counts are relative to this one, because the list may hold more rows than the
    // three contacts put in here.
    const int before = list->rowCount();

    w.imports()->scriptSyncStates("googleContact", {5, 6});
    QSignalSpy google(&window, &QML::MainWindow::googleSyncStatusChanged);
    window.importGoogleContact();
    window.importOutlookContact();
    window.importTesselContacts();
    EXPECT_EQ(w.imports()->calls(),
              QStringList({"importGoogleContacts", "importOutlookContacts", "importTesselContacts"}));
    ASSERT_TRUE(google.count() >= 2 || google.wait(kWaitMs));
    // One wait may bring just the first of the two scripted states, so the loop goes on until both
    // have come; a wait that runs out fails the test.
    while (google.count() < 2)
        ASSERT_TRUE(google.wait(kWaitMs));
    EXPECT_EQ(window.googleSyncStatus(), 6);
    EXPECT_TRUE(window.isGoogleContactsSynced());
    EXPECT_TRUE(window.googleLastSyncTime().isValid());

    window.removeGoogleContacts();
    // Read directly after the call, without an event loop in between: the contacts must be gone
    // when the method returns. The stored Sam isn't from a remote source and stays.
    EXPECT_EQ(w.storedNames(), QStringList({"Olly", "Sam"}));
    EXPECT_EQ(list->rowCount(), before - 1);
    window.removeOutlookContacts();
    EXPECT_EQ(w.storedNames(), QStringList({"Sam"}));
    EXPECT_EQ(list->rowCount(), before - 2);
    EXPECT_FALSE(Ulm::Setting::Settings::isGoogleContactsSyncDone(w.session->getUserLocalDataDb()));
}

// Entering the contacts view starts the Outlook picture download once the source is synchronised,
// and never again after the pictures are there.
TEST_F(MainWindowContactSources, OutlookPictures)
{
    SourcesWindow w;
    w.window->checkAndDownloadOutlookContactsAvatar();
    EXPECT_EQ(w.imports()->outlookAvatarDownloads(), 0) << "not synchronised yet";
    w.imports()->reportSyncState("outlookContact", 6);
    w.window->checkAndDownloadOutlookContactsAvatar();
    EXPECT_EQ(w.imports()->outlookAvatarDownloads(), 1);
    w.window->checkAndDownloadOutlookContactsAvatar();
    EXPECT_EQ(w.imports()->outlookAvatarDownloads(), 1) << "pictures already there";
}

// The flag has no meaning as true or false: each presence signal of the session inverts it, and
// what counts is the change. The test therefore compares with the start value, which is back after
// two signals.
TEST_F(MainWindowContactSources, PresenceFlip)
{
    SourcesWindow w;
    QSignalSpy updated(w.window.get(), &QML::MainWindow::contactPresenceUpdated);
    const bool first = w.window->contactPresenceChanged();
    emit w.session->contactPresenceUpdated();
    EXPECT_NE(w.window->contactPresenceChanged(), first);
    emit w.session->contactPresenceUpdated();
    EXPECT_EQ(w.window->contactPresenceChanged(), first);
    EXPECT_EQ(updated.count(), 2);
}

// ---- Set-up picture

TEST_F(MainWindowContactSources, SetupPictureFromRealFolders)
{
    SourcesWindow w;
    const QString dataFolder = w.folder() + "/data";
    Ulm::Utils::Path::setWritableDataPath(dataFolder);
    const QString pictures = Ulm::ApiProvider::Utils::getSetupProfileImageDirectoryPath();
    auto* own = qobject_cast<Ulm::Contacts::IContact*>(w.window->ownContact());
    ASSERT_TRUE(own);
    const auto avatar = [&] { return own->getAvatarPath(); };

    w.window->loadSetupProfileImage();
    EXPECT_EQ(avatar(), "") << "no folder";
    ASSERT_TRUE(QDir().mkpath(pictures));
    w.window->loadSetupProfileImage();
    EXPECT_EQ(avatar(), "") << "empty folder";

    // A folder, a link and a file that is no picture come before the picture: passed over.
    ASSERT_TRUE(QDir().mkpath(pictures + "/a-folder.png"));
    QFile text(pictures + "/b-notes.png");
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    w.window->loadSetupProfileImage();
    EXPECT_EQ(avatar(), "") << "no picture";
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // A real picture behind the link, so that the link itself is the reason for passing it over.
    ASSERT_TRUE(image.save(w.folder() + "/outside.png"));
    ASSERT_TRUE(QFile::link(w.folder() + "/outside.png", pictures + "/c-link.png"));
    w.window->loadSetupProfileImage();
    EXPECT_EQ(avatar(), "") << "a link is not followed";
    ASSERT_TRUE(image.save(pictures + "/d picture.png"));
    w.window->loadSetupProfileImage();
    EXPECT_EQ(avatar(), pictures + "/d picture.png");
    // The path was set through a static function and would outlast w; it must not go on pointing
    // into the temporary folder.
    Ulm::Utils::Path::setWritableDataPath(QString());
}

// ---- The demo's list

// The program signs in with the demo data and shows the contacts view: favourites above the
// contacts, with the source badges. The picture stays in ctest's temporary folder of the build for
// a person to look at.
TEST(ContactSourcesDemo, ContactsViewPicture)
{
    namespace fs = std::filesystem;
    TestSupport::TempDir home("tessel-contacts-demo");
    const fs::path pictures = fs::path(TESSEL_BINARY_DIR) / "Testing" / "Temporary";
    fs::create_directories(pictures);
    const fs::path picture = pictures / "demo-contacts-view.png";
    // A picture from an earlier run would let the load below succeed without a new one.
    fs::remove(picture);
    const fs::path scenario = home.path() / "scenario.ini";
    TestSupport::writeTextFile(scenario, "[scenario]\ngrabFile=" + picture.string() + "\ngrabView=contactsView\n");

    TestSupport::TesselProcess program(home.path());
    program.setEnv("ULM_SIMULATOR_DEMO", "1");
    program.setEnv("ULM_SIMULATOR_SCENARIO", scenario.string());
    program.start();
    // The message names the full path and comes once the file is saved, so the picture can be
    // opened after it.
    ASSERT_TRUE(program.waitForOutput("simulator: main window picture saved to " + picture.string(),
                                      std::chrono::seconds(120)))
        << program.output();
    std::printf("The demo's contacts view: %s\n", picture.c_str());
    RecordProperty("contacts_view_picture", picture.string());
    const QImage image(QString::fromStdString(picture.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 300);
    // The list's QML loaded without errors.
    for (const char* file : {"KorvelSectionBContactList.qml", "ContactMouseOver.qml", "KorvelConflictPopup.qml"})
        EXPECT_EQ(program.output().find(file), std::string::npos) << file << "\n" << program.output();
    // An optional without a value compares unequal to 0, so a program that gave no exit code fails
    // here too.
    EXPECT_EQ(program.terminate(), std::optional<int>(0)) << program.output();
}

} // namespace
