// The application's side of an update, in a process of its own with its own home: the core's
// update reports reach the dialogs, an accepted update writes the updater's argument file (read
// back with QSettings and with a plain reader) and hands over to the core, in English and again
// after a switch to German; the tray follows the session.
#include "outside/ulm/Client.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Utils/Path.h"
#include "outside/ulm/VersionUpdateControl/VersionUpdateHandler.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "ui/pc/Providers/DefaultCallActionProvider.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Tray.h"
#include "ui/pc/Utils/TranslatorType.h"
#include "ui/pc/Utils/VersionUpdate/VersionUpdateUIHelper.h"
#include "ui/pc/libqml/components/AutoUpdateRequestDialog.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using UiTest::check;
using UiTest::finish;
using UiTest::waitFor;

// The cast gives null when the process's application object is of another class. The callers use
// the result unchecked, so everything here needs a process whose application is a
// TesselApplication.
TesselApplication* app()
{
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

// The path is worked out anew at each call, so the test that removes, seeds and reads the file and
// the application that writes it meet in the same place only while both use tempPath() and this
// file name.
QString argumentFile()
{
    return Ulm::Utils::Path::tempPath() + QStringLiteral("/QLUPdaterArgument.ini");
}

// The file as a plain INI reader sees it: the keys of the section "localizeString" with their
// values, quotes and escapes undone. Raw bytes are read as UTF-8.
QMap<QString, QString> plainRead(const QString& path)
{
    // A file that cannot be opened gives an empty map. Lookups then yield empty strings, which
    // shows up as a failure for every key whose expected text is not empty.
    QMap<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    bool inSection = false;
    for (const QByteArray& rawLine : file.readAll().split('\n')) {
        // Trimming also drops the carriage return that is left at the end of a line with Windows
        // line ends, because the split is made at the line feed alone.
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Each section header sets the flag afresh, so keys after a later header of another
            // name are left out again.
            inSection = line == QLatin1String("[localizeString]");
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (!inSection || equals < 0)
            continue;
        QString value = line.mid(equals + 1).trimmed();
        // The length test keeps a value that is one single quote character from counting as both
        // its opening and its closing quote.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) {
            value = value.mid(1, value.size() - 2);
            value.replace(QLatin1String("\\\""), QLatin1String("\"")).replace(QLatin1String("\\\\"), QLatin1String("\\"));
        }
        values.insert(line.left(equals).trimmed(), value);
    }
    return values;
}

// The values are filled in by position, as in kEnglish, so a new or moved field has to be matched
// in every initialiser. The title holds just the words before the program's name; checkFile()
// appends the name.
struct Texts {
    QString close, inProgress, success, error, detail, title, failTitle, retry, downloadPath;
};

// Checks the eleven keys both ways; what differs is named in the failures.
void checkFile(QStringList& failures, const Texts& t, const QString& meetingUrl, const QString& label)
{
    // The application name and the executable's name are taken from the running process, so the
    // expectation holds for whatever binary runs the test.
    const QMap<QString, QString> expected = {
        {"closetext", t.close},
        {"auto_upgrade_inprogress", t.inProgress},
        {"auto_upgrade_success", t.success},
        {"auto_upgrade_failed_error", t.error},
        {"auto_upgrade_failed_detail", t.detail},
        {"title", t.title + QCoreApplication::applicationName()},
        {"fail_title", t.failTitle},
        {"retryInstallationText", t.retry},
        {"downloadPathText", t.downloadPath},
        {"dromeetUrl", meetingUrl},
        {"exeName", QFileInfo(QCoreApplication::applicationFilePath()).fileName()},
    };
    QSettings settings(argumentFile(), QSettings::IniFormat);
    // The codec has to be set before the first value is read, because it decides how the file's
    // bytes are decoded. Without it the German umlauts written as UTF-8 would be misread.
    settings.setIniCodec("UTF-8");
    const QMap<QString, QString> plain = plainRead(argumentFile());
    // A missing key reads as an empty string in both readers. It is therefore noticed for the
    // texts, but not for dromeetUrl when the expected address is empty, as in the call without a
    // session.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const QString read = settings.value(QStringLiteral("localizeString/") + it.key()).toString();
        check(failures, read == it.value(), label + ": QSettings " + it.key() + " = " + read);
        check(failures, plain.value(it.key()) == it.value(), label + ": plain " + it.key() + " = " + plain.value(it.key()));
    }
}

// The %1 in the error text stays as it is: the comparison is exact, so the placeholder has to
// arrive in the file unfilled.
const Texts kEnglish = {"Close",
                        "Installing...",
                        "Install successful, relaunching...",
                        "An error occurred, click <a href=%1>here</a> for more details.",
                        "If the problem persists please contact your system administrator or try to manually run the "
                        "installer from the downloaded file.",
                        "Updating ",
                        "Update Installation Error",
                        "Retry",
                        "Go to Downloaded File"};

// Failures are collected instead of stopping at the first, so one run names them all. The function
// must not return, hence each way out goes through finish().
[[noreturn]] void runHandOver()
{
    QStringList failures;
    Ulm::Client::setInitializeResult(true);
    check(failures, app()->initialize(), "initialize");
    Ulm::Client* client = app()->client();
    Utils::VersionUpdateUIHelper* helper = app()->updateRequestDialogHelper();
    // The steps below use all three pointers without asking again, so a missing one ends the run
    // here with the failures gathered so far instead of a crash.
    if (!client || !helper || !app()->tray())
        finish(failures << "client, update helper and tray", "");

    // The core's reports reach the dialogs.
    emit client->noNewUpdate();
    check(failures, helper->statusDialog() && helper->statusDialog()->isVisible(), "no new update shown");
    emit client->newVersionFound(false, true, true, false, QUrl());
    QML::AutoUpdateRequestDialog* offer = helper->autoUpdateRequestDialog();
    check(failures, offer && offer->isVisible() && offer->mandatory(), "mandatory offer shown");
    if (!offer)
        finish(failures, "");
    // 30 of 60 bytes make 30 * 100 / 60 = 50 percent.
    emit client->downloadInProgress(30, 60);
    check(failures, offer->downloadProgress() == 50, "progress reaches the dialog");
    emit client->updateDownloadStarted();
    check(failures, !helper->inProgressDialog(), "no download box outside the live-meeting edition");

    // The accepted update: the file first, then the core updates; no session yet.
    const QString folder = Ulm::Utils::Path::tempPath();
    // Whatever an earlier write left behind goes first, so the texts found later can only come
    // from the accepted update.
    QFile::remove(argumentFile());
    {
        // A key of an older version of the file stays.
        QSettings older(argumentFile(), QSettings::IniFormat);
        // QSettings writes its changes out in its destructor at the latest. The braces around it
        // end its life here, so the key is on disk before the update is accepted and the
        // application writes the same file.
        older.setValue(QStringLiteral("localizeString/olderKey"), QStringLiteral("kept"));
    }
    // The slot is called by name and, within one thread, runs directly, so its effects can be
    // checked on the next line without waiting.
    QMetaObject::invokeMethod(offer, "accept");
    // The whole list is compared, so a second trigger or an additional rejection would fail here
    // too.
    check(failures, client->updateAnswers() == QStringList{"triggered"},
          "the core told to update: " + client->updateAnswers().join(","));
    check(failures, offer->showProgressBar(), "the mandatory download shows its progress");
    checkFile(failures, kEnglish, QString(), "without a session");
    check(failures, QSettings(argumentFile(), QSettings::IniFormat).value("localizeString/olderKey") == "kept",
          "older keys stay");
    struct stat info {};
    // The mask leaves the permission bits and drops the file type. 0700 means that the owner may
    // read, write and enter, and that group and others may do nothing.
    check(failures, ::stat(folder.toLocal8Bit().constData(), &info) == 0 && (info.st_mode & 0777) == 0700,
          "the folder is the user's own");
    check(failures, !folder.startsWith(QStringLiteral("/tmp/Tessel")), "no shared fixed folder");

    // With a session: its handler decides the success text and gets the (empty) arguments.
    Ulm::Sessions::SessionManagerBase* session = client->openSession(Ulm::Sessions::SessionParts());
    // The session is given the address of this local object, so the pointer is taken back before
    // the session is closed further down.
    Ulm::VersionUpdateControl::VersionUpdateHandler handler;
    session->setVersionUpdateHandler(&handler);
    // The main window may need the event loop to appear. The result of the wait is not looked at
    // here; a window that never came is reported as "main window" below.
    waitFor([] { return app()->qmlMainWindow() != nullptr; });
    // State 1 leads to the success text without "relaunching..."; state 0, set before the German
    // write, leads to the one that announces the restart. The other texts do not depend on it.
    handler.setApplicationState(1);
    app()->setDromeetUrl(QUrl(QStringLiteral("https://meet.example.com/room?id=7")));
    app()->formatArgumentsForUpdater();
    Texts installed = kEnglish;
    installed.success = QStringLiteral("Install successful.");
    checkFile(failures, installed, QStringLiteral("https://meet.example.com/room?id=7"), "state 1");
    // The list with one empty string tells a handover with empty arguments from no handover at
    // all, which would leave the list empty.
    check(failures, handler.argumentsForUpdater() == QStringList{QString()}, "empty arguments handed over");

    // The session's windows: the update dialogs follow the main window's always-on-top state; the
    // call type menu joins the tray when there is a choice.
    if (QML::MainWindow* main = app()->qmlMainWindow()) {
        // The state is flipped rather than set to a fixed value, so there is a change to follow
        // whatever the window started with.
        main->setAlwaysOnTop(!main->alwaysOnTop());
        check(failures, helper->alwaysOnTop() == main->alwaysOnTop(), "update dialogs follow on-top");
    } else {
        failures << "main window";
    }
    // Without a choice of call types there is no menu. Then dialing is null, inTray stays false,
    // and the check below holds.
    QMenu* dialing = app()->defaultCallProvider() ? app()->defaultCallProvider()->getMenu() : nullptr;
    bool inTray = false;
    for (QAction* action : app()->tray()->menu()->actions())
        inTray = inTray || (dialing && action->menu() == dialing);
    check(failures, inTray == (dialing != nullptr), "the call type menu in the tray");

    // German: every text of the next write, and the tray's tool tip again.
    app()->setTranslator(Utils::TranslatorType::UiTranslator, QStringLiteral("ui_de"), QStringLiteral(":/translations"));
    // Open widgets learn of a new language through posted events, which have to be delivered
    // before the texts are looked at again.
    QCoreApplication::processEvents();
    handler.setApplicationState(0);
    app()->formatArgumentsForUpdater();
    const Texts german = {QString::fromUtf8("Schließen"),
                          QStringLiteral("Wird installiert..."),
                          QStringLiteral("Installation erfolgreich, Neustart..."),
                          QString::fromUtf8("Ein Fehler ist aufgetreten, klicken Sie <a href=%1>hier</a> für weitere "
                                            "Informationen."),
                          QString::fromUtf8("Wenn das Problem weiterhin besteht, wenden Sie sich an Ihren "
                                            "Systemadministrator oder führen Sie das Installationsprogramm aus der "
                                            "heruntergeladenen Datei manuell aus."),
                          QStringLiteral("Aktualisiere "),
                          QStringLiteral("Fehler bei der Installation des Updates"),
                          QStringLiteral("Wiederholen"),
                          QStringLiteral("Zur heruntergeladenen Datei")};
    // The meeting address was not set again, so the second write has to carry the one given before
    // the language switch.
    checkFile(failures, german, QStringLiteral("https://meet.example.com/room?id=7"), "German");
    // QSettings would also undo an escaped form of the letter. Searching the raw bytes shows that
    // the "ß" stands in the file as its two UTF-8 bytes, C3 9F.
    QFile raw(argumentFile());
    check(failures, raw.open(QIODevice::ReadOnly) && raw.readAll().contains(QString::fromUtf8("Schließen").toUtf8()),
          "written as UTF-8");
    check(failures, app()->tray()->trayIcon()->toolTip() == QCoreApplication::applicationName(), "tray tool tip");

    // The session closes: the update dialogs close with it, without a rejection.
    session->setVersionUpdateHandler(nullptr);
    client->closeSession();
    waitFor([helper] { return !helper->autoUpdateRequestDialog(); });
    check(failures, !helper->autoUpdateRequestDialog() && !helper->hasOpenDialog(), "dialogs closed with the session");
    // The list still holds the one entry from the accepted offer; a dialog that took its closing
    // for an answer would have added another.
    check(failures, client->updateAnswers() == QStringList{"triggered"}, "no rejection at sign-out");

    // A failed mandatory download, acknowledged, ends the program.
    emit client->updateDownloadError(true);
    Dialogs::MessageWindow* failed = helper->updateFailedDialog();
    check(failures, failed && failed->isVisible(), "failure box");
    // A spy counts from the moment it is attached, so it has to exist before the click.
    QSignalSpy closing(helper, &Utils::VersionUpdateUIHelper::closeApplication);
    if (failed)
        QTest::mouseClick(failed->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::Ok), Qt::LeftButton);
    check(failures, closing.count() == 1, "the acknowledged failure closes the application");
    finish(failures, "HAND-OVER DONE");
}

class UpdaterHandOver : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In this style the death test starts the test binary afresh instead of carrying on in a
        // forked copy. The child so gets an application object of its own, and it inherits the
        // environment variable set here.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ::setenv("TESSEL_UI_TEST_HOME", home.str().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("TESSEL_UI_TEST_HOME"); }

    // As a member, the folder is created before SetUp() and removed after TearDown(), so the
    // variable never names a folder that is already gone.
    TestSupport::TempDir home{"tessel-updater-home"};
};

TEST_F(UpdaterHandOver, ReportsDialogsAndTheArgumentFile)
{
    // Checks made in the child do not count as failures of this process. What passes the result on
    // is the exit code together with the closing words, which must appear on the child's error
    // output.
    EXPECT_EXIT(runHandOver(), ::testing::ExitedWithCode(0), "HAND-OVER DONE");
}

} // namespace
