// The update conversation: the offer of an automatic update and its download, the manual update
// through the browser, "no newer version", and the boxes about the download and the updater, with
// the real message boxes clicked as the user clicks them.
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Utils/SystemInfo.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/OpenedUrls.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Utils/VersionUpdate/ManualUpdateRequestDialogHelper.h"
#include "ui/pc/Utils/VersionUpdate/VersionUpdateUIHelper.h"
#include "ui/pc/libqml/QmlTypes.h"
#include "ui/pc/libqml/components/AutoUpdateRequestDialog.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Dialogs::MessageWindow;
using Utils::ManualUpdateRequestDialogHelper;
using Utils::VersionUpdateUIHelper;
using UiTest::waitFor;

// Handed to the manual offers and expected back unchanged from the browser, which is how the tests
// see that the address passes through the helper untouched.
const QUrl kDownload(QStringLiteral("https://downloads.example.com/tessel/setup.exe"));

// Every signal of the helper, counted.
struct HelperSignals {
    // The spies are bound to one helper object. A test that replaces its helper needs a new set,
    // made after the helper and before the first call whose signals matter.
    explicit HelperSignals(VersionUpdateUIHelper* helper)
        : closeApplication(helper, &VersionUpdateUIHelper::closeApplication)
        , automaticAccepted(helper, &VersionUpdateUIHelper::automaticUpdateAccepted)
        , skipped(helper, &VersionUpdateUIHelper::versionUpdateSkipped)
        , rejected(helper, &VersionUpdateUIHelper::updateRejected)
        , dialogClosed(helper, &VersionUpdateUIHelper::versionUpdateDialogClosed)
    {
    }
    // The order here is the order of the numbers in the case tables: {0, 1, 0, 0, 0} stands for
    // one accepted automatic update and no other signal.
    QList<int> counts() const
    {
        return {closeApplication.count(), automaticAccepted.count(), skipped.count(), rejected.count(),
                dialogClosed.count()};
    }
    QSignalSpy closeApplication;
    QSignalSpy automaticAccepted;
    QSignalSpy skipped;
    QSignalSpy rejected;
    QSignalSpy dialogClosed;
};

// The edition, the platform and the helper's leftovers go back to their defaults after each test.
class VersionUpdate : public ::testing::Test {
protected:
    // The fixture's members are built before SetUp() runs, so the first helper already exists at
    // this point. The types are registered before a test body can open a dialog.
    void SetUp() override { registerQmlTypes(); }
    void TearDown() override
    {
        // The helper goes first, while the edition and platform it worked with are still set. The
        // closing settle() then carries out deletions that were put off.
        helper.reset();
        Ulm::Setting::Settings::setConvocatVariant(false);
        Ulm::Utils::SystemInfo::reset();
        settle();
    }
    static void settle()
    {
        // processEvents() alone does not carry out every deleteLater(), so those events are sent
        // explicitly. Handling one event can post another, which is why the round is repeated.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The pointer is copied into the wait, so the box has to outlive it. A null box never counts
    // as shown: the wait runs to its limit and the result is false.
    static bool shown(QWidget* box) { return waitFor([box] { return box && box->isVisible(); }, 30000); }
    static QString text(MessageWindow* box) { return box->ui_message_window_dialog.messageText->text(); }
    static QPushButton* button(MessageWindow* box, QDialogButtonBox::StandardButton which)
    {
        // The result is null when the box has no such button; click() checks for that before using
        // it.
        return box->ui_message_window_dialog.buttonBox->button(which);
    }
    static QList<QDialogButtonBox::StandardButton> buttons(MessageWindow* box)
    {
        QList<QDialogButtonBox::StandardButton> result;
        for (QAbstractButton* b : box->ui_message_window_dialog.buttonBox->buttons())
            result << box->ui_message_window_dialog.buttonBox->standardButton(b);
        // The order inside a button box depends on the platform's layout. Sorting by enum value
        // makes the lists comparable: Yes comes before No and before Close, and expected lists
        // have to be written in that order.
        std::sort(result.begin(), result.end());
        return result;
    }
    static void click(MessageWindow* box, QDialogButtonBox::StandardButton which)
    {
        QPushButton* b = button(box, which);
        // A failed ASSERT leaves just this function. The calling test is marked as failed but
        // carries on with its next line.
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // Assigning a new helper builds the new object before the old one is destroyed, so for a
    // moment both exist.
    std::unique_ptr<VersionUpdateUIHelper> helper = std::make_unique<VersionUpdateUIHelper>();
};

// The manual update: the question as the user sees it, and where each answer leads. Closing the
// question with the window frame is an answer too, reported once.
TEST_F(VersionUpdate, ManualQuestionAndItsAnswers)
{
    // Frame stands for closing the window itself, without pressing a button.
    enum Answer { Yes, No, CloseButton, Frame };
    struct Case {
        const char* name;
        bool mandatory;
        Answer answer;
        QList<int> counts; // closeApplication, automaticAccepted, skipped, rejected, dialogClosed
        bool browser;
    };
    // The optional question closes the application after a yes and otherwise reports that the
    // dialog was closed. The mandatory one closes the application after each answer; there the
    // browser column tells the yes from the two refusals.
    const Case cases[] = {
        {"optional, yes", false, Yes, {1, 0, 0, 0, 0}, true},
        {"optional, no", false, No, {0, 0, 0, 0, 1}, false},
        {"optional, frame", false, Frame, {0, 0, 0, 0, 1}, false},
        {"mandatory, yes", true, Yes, {1, 0, 0, 0, 0}, true},
        {"mandatory, close", true, CloseButton, {1, 0, 0, 0, 0}, false},
        {"mandatory, frame", true, Frame, {1, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The catcher is in place before the first click, so an accepted update ends up in its
        // list. It is made anew per case, so addresses do not add up across the table.
        UiTest::OpenedUrls opened(QStringLiteral("https"));
        helper = std::make_unique<VersionUpdateUIHelper>();
        HelperSignals spies(helper.get());
        UiTest::LogCapture log;
        // The third argument chooses the kind of update: false gives the manual question with its
        // address, true the automatic dialog. The first two are "ready" and "mandatory".
        helper->reinitializeUpdateDialog(false, c.mandatory, false, false, kDownload);
        ASSERT_NE(helper->manualUpdateRequestDialog(), nullptr);
        // The box may be deleted once it is answered. A QPointer turns null then, where a plain
        // pointer would dangle.
        QPointer<MessageWindow> question = helper->manualUpdateRequestDialog()->newVersionFoundDialog();
        ASSERT_TRUE(shown(question));
        EXPECT_TRUE(helper->hasOpenDialog());
        EXPECT_EQ(question->windowTitle(),
                  c.mandatory ? QStringLiteral("New Mandatory Version Available") : QStringLiteral("New Version Available"));
        EXPECT_EQ(text(question), c.mandatory ? QStringLiteral("New mandatory version available. You have to update "
                                                               "in order to continue using the application.")
                                              : QStringLiteral("New version available, would you like to upgrade now?"));
        EXPECT_EQ(buttons(question), (QList<QDialogButtonBox::StandardButton>{
                                             QDialogButtonBox::Yes,
                                             c.mandatory ? QDialogButtonBox::Close : QDialogButtonBox::No}));
        EXPECT_EQ(question->icon(), QStyle::SP_MessageBoxQuestion);
        EXPECT_EQ(question->isModal(), c.mandatory) << "a mandatory question blocks the program";

        switch (c.answer) {
        case Yes: click(question, QDialogButtonBox::Yes); break;
        case No: click(question, QDialogButtonBox::No); break;
        case CloseButton: click(question, QDialogButtonBox::Close); break;
        case Frame: question->close(); break;
        }
        if (c.answer == Yes) {
            // The second box exists only after the yes, so the helper is asked for it again and
            // again until it hands one out.
            ASSERT_TRUE(waitFor([&] { return helper->manualUpdateRequestDialog()->additionalInfoDialog(); }));
            QPointer<MessageWindow> info = helper->manualUpdateRequestDialog()->additionalInfoDialog();
            ASSERT_TRUE(shown(info));
            EXPECT_EQ(info->windowTitle(), QStringLiteral("New Version"));
            EXPECT_EQ(text(info), QStringLiteral("A new version is available and must be installed to proceed. Select "
                                                 "OK to shut down %1 and download the new version. After the download "
                                                 "is complete, please install the new version.")
                                          .arg(QCoreApplication::applicationName()));
            EXPECT_TRUE(spies.closeApplication.isEmpty()) << "only after the information";
            click(info, QDialogButtonBox::Ok);
        }
        // Everything still queued runs before the counting. A signal that arrives late or is sent
        // a second time therefore shows up in the numbers.
        settle();
        EXPECT_EQ(spies.counts(), c.counts);
        EXPECT_EQ(opened.urls, c.browser ? QList<QUrl>{kDownload} : QList<QUrl>{});
        // A refused mandatory update is logged exactly once, by the button as well as by the
        // frame. The optional cases and each yes expect no such line.
        EXPECT_EQ(log.count(QtInfoMsg, QStringLiteral("Mandatory update rejected")),
                  c.mandatory && c.answer != Yes ? 1 : 0);
    }
}

// Only web addresses reach the browser; any other download address is reported as a browser that
// could not be started, and the program still shuts down.
TEST_F(VersionUpdate, DownloadAddressesOnlyOpenOnTheWeb)
{
    struct Case {
        QString address;
        bool opens;
    };
    const Case cases[] = {
        {QStringLiteral("https://downloads.example.com/setup.exe"), true},
        {QStringLiteral("http://downloads.example.com/setup.exe"), true},
        {QStringLiteral("HTTPS://downloads.example.com/x"), true},
        {QStringLiteral("file:///tmp/setup.sh"), false},
        {QStringLiteral("javascript:alert(1)"), false},
        {QStringLiteral("downloads.example.com/setup.exe"), false},
        {QStringLiteral("https:///no-host"), false},
        {QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        // Each scheme in the table has a catcher of its own. An address that is opened although it
        // should not be is thus counted in openedCount instead of going unnoticed.
        UiTest::OpenedUrls web(QStringLiteral("https"));
        UiTest::OpenedUrls plain(QStringLiteral("http"));
        UiTest::OpenedUrls file(QStringLiteral("file"));
        UiTest::OpenedUrls script(QStringLiteral("javascript"));
        UiTest::LogCapture log;
        const QUrl url(c.address);
        // The two questions are left out: the slot called below is entered directly, as the step
        // that follows the information box.
        ManualUpdateRequestDialogHelper manual(false, url);
        QSignalSpy closeApplication(&manual, &ManualUpdateRequestDialogHelper::closeApplication);
        // The error box blocks until it is answered: it is answered from the event loop it runs.
        QString errorTitle;
        QString errorText;
        QTimer answer;
        // The open windows are searched by title, because the error box is not reachable through
        // the helper here. A tick that finds none does nothing and the next one looks again.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<MessageWindow*>(widget);
                if (box && box->isVisible() && box->windowTitle() == QLatin1String("Error Downloading New Version")) {
                    // Title and text are copied before the click, since the box cannot be relied
                    // on once it is answered.
                    errorTitle = box->windowTitle();
                    errorText = text(box);
                    QTest::mouseClick(button(box, QDialogButtonBox::Ok), Qt::LeftButton);
                }
            }
        });
        // The timer has to run before the next call: when the error box opens, that call does not
        // return until the box is answered from here.
        answer.start(20);
        manual.onAdditionalInformationAccepted();
        answer.stop();
        settle();
        // Expected for each address, whether it opens or not.
        EXPECT_EQ(closeApplication.count(), 1);
        const int openedCount = web.urls.size() + plain.urls.size() + file.urls.size() + script.urls.size();
        EXPECT_EQ(openedCount, c.opens ? 1 : 0);
        // The title stays empty unless the timer met an error box, so this line covers both
        // directions: no box after a start that worked, a box after one that did not.
        EXPECT_EQ(errorTitle.isEmpty(), c.opens);
        if (!c.opens) {
            // The message is compared with the parsed address, not with the text in the table. For
            // the empty address it simply ends after the colon and the space.
            EXPECT_EQ(errorText, QStringLiteral("Failed to launch default web browser with the following address: %1")
                                         .arg(url.toString()));
            EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Could not start the download of the package externally")));
        }
    }
}

// The automatic offer: each answer of the dialog becomes the helper's signal; an accepted
// mandatory download keeps the dialog as its progress and still reports a later close.
TEST_F(VersionUpdate, AutomaticOfferAndItsAnswers)
{
    // The first three answers call the dialog's own slots by name. Close shuts the window itself,
    // which the table expects to be reported like a rejection.
    enum Answer { Accept, Reject, Skip, Close };
    struct Case {
        const char* name;
        bool mandatory, ready;
        Answer answer;
        QList<int> counts; // closeApplication, automaticAccepted, skipped, rejected, dialogClosed
        bool progressShown;
        bool staysOpen;
    };
    // In each row exactly one signal is sent, and neither closeApplication nor dialogClosed is
    // among them. Only the mandatory offer whose download is still to come stays open after being
    // accepted.
    const Case cases[] = {
        {"optional accepted", false, true, Accept, {0, 1, 0, 0, 0}, false, false},
        {"optional skipped", false, true, Skip, {0, 0, 1, 0, 0}, false, false},
        {"optional rejected", false, true, Reject, {0, 0, 0, 1, 0}, false, false},
        {"optional closed", false, true, Close, {0, 0, 0, 1, 0}, false, false},
        // Ready to install: the dialog closes; its progress state is set all the same.
        {"mandatory ready accepted", true, true, Accept, {0, 1, 0, 0, 0}, true, false},
        {"mandatory download accepted", true, false, Accept, {0, 1, 0, 0, 0}, true, true},
        {"mandatory rejected", true, false, Reject, {0, 0, 0, 1, 0}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        helper = std::make_unique<VersionUpdateUIHelper>();
        HelperSignals spies(helper.get());
        // An automatic offer is made without a download address; the empty URL stands in that
        // place in this file's automatic cases.
        helper->reinitializeUpdateDialog(c.ready, c.mandatory, true, false, QUrl());
        QPointer<QML::AutoUpdateRequestDialog> dialog = helper->autoUpdateRequestDialog();
        ASSERT_TRUE(dialog);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(helper->hasOpenDialog());
        switch (c.answer) {
        case Accept: QMetaObject::invokeMethod(dialog, "accept"); break;
        case Reject: QMetaObject::invokeMethod(dialog, "reject"); break;
        case Skip: QMetaObject::invokeMethod(dialog, "skipVersion"); break;
        case Close: dialog->close(); break;
        }
        settle();
        EXPECT_EQ(spies.counts(), c.counts);
        // The dialog is hidden by the answer but not yet deleted, even after the deferred
        // deletions have run. The lines below read its state, so this has to hold first.
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->showProgressBar(), c.progressShown);
        EXPECT_EQ(dialog->isVisible(), c.staysOpen);
        if (c.staysOpen) {
            EXPECT_EQ(dialog->title(), QStringLiteral("Updating %1").arg(QCoreApplication::applicationName()));
            EXPECT_EQ(dialog->contentTextTitle(), QStringLiteral("Downloading..."));
            // Accepting again while the download runs reports nothing more.
            QMetaObject::invokeMethod(dialog, "accept");
            // The count is still the one from the first acceptance. A repeated accept that got
            // through would ask for the same download twice.
            EXPECT_EQ(spies.automaticAccepted.count(), 1);
            dialog->close();
            // No rejection had been counted up to here, so the single one comes from closing the
            // window.
            EXPECT_EQ(spies.rejected.count(), 1) << "closing the download window rejects the update";
        }
    }
}

// A new offer while one is open raises it; an offer of the other kind replaces it; an offer after
// the user answered shows a new dialog.
TEST_F(VersionUpdate, RepeatedAndFlippedOffers)
{
    // The capture begins before the first offer, so the count further down covers both calls.
    UiTest::LogCapture log;
    HelperSignals spies(helper.get());
    helper->reinitializeUpdateDialog(true, false, true, false, QUrl());
    QPointer<QML::AutoUpdateRequestDialog> first = helper->autoUpdateRequestDialog();
    ASSERT_TRUE(first);
    // The call differs from the first one in the fourth argument alone, which does not make it a
    // different offer.
    helper->reinitializeUpdateDialog(true, false, true, true, QUrl());
    EXPECT_EQ(helper->autoUpdateRequestDialog(), first.data()) << "the same offer again only raises it";
    EXPECT_EQ(log.count(QtDebugMsg, QStringLiteral("re-initializing the version update ui helper")), 1);

    // Ready and mandatory both change here, so the open optional dialog no longer fits and has to
    // go.
    helper->reinitializeUpdateDialog(false, true, true, false, QUrl());
    QPointer<QML::AutoUpdateRequestDialog> mandatory = helper->autoUpdateRequestDialog();
    ASSERT_TRUE(mandatory);
    EXPECT_NE(mandatory.data(), first.data());
    EXPECT_TRUE(mandatory->mandatory());
    settle();
    // The old dialog is gone once settle() has run the deferred deletions; the QPointer becoming
    // null shows that it was destroyed and not just hidden.
    EXPECT_TRUE(first.isNull()) << "the optional offer is gone";
    EXPECT_EQ(spies.rejected.count(), 0) << "closing it for the new offer is no rejection";

    // Flipped back into the manual kind of update.
    helper->reinitializeUpdateDialog(false, false, false, false, kDownload);
    settle();
    EXPECT_TRUE(mandatory.isNull());
    ASSERT_NE(helper->manualUpdateRequestDialog(), nullptr);
    QPointer<MessageWindow> question = helper->manualUpdateRequestDialog()->newVersionFoundDialog();
    ASSERT_TRUE(shown(question));
    // The same manual offer again has to keep the open question; a second box would leave the user
    // with two to answer.
    helper->reinitializeUpdateDialog(false, false, false, false, kDownload);
    EXPECT_EQ(helper->manualUpdateRequestDialog()->newVersionFoundDialog(), question.data());
    // The question is still usable after the repeated offer, and its answer is reported once
    // although the offer was made twice.
    click(question, QDialogButtonBox::No);
    settle();
    EXPECT_EQ(spies.dialogClosed.count(), 1);
    EXPECT_FALSE(helper->hasOpenDialog());
    // Asked again (for example from the menu), the question comes back.
    helper->reinitializeUpdateDialog(false, false, false, true, kDownload);
    ASSERT_NE(helper->manualUpdateRequestDialog(), nullptr);
    EXPECT_TRUE(shown(helper->manualUpdateRequestDialog()->newVersionFoundDialog()));

    // The automatic dialog answered and hidden: a new offer shows a new one.
    helper->uninitialize();
    helper->reinitializeUpdateDialog(true, false, true, false, QUrl());
    QPointer<QML::AutoUpdateRequestDialog> answered = helper->autoUpdateRequestDialog();
    QMetaObject::invokeMethod(answered, "reject");
    // There is no settle() between the answer and this offer. The rejected dialog may therefore
    // still exist, hidden, and the helper must not mistake it for an open one and merely raise it.
    helper->reinitializeUpdateDialog(true, false, true, true, QUrl());
    ASSERT_NE(helper->autoUpdateRequestDialog(), nullptr);
    EXPECT_NE(helper->autoUpdateRequestDialog(), answered.data());
    EXPECT_TRUE(helper->autoUpdateRequestDialog()->isVisible());
}

// The download's progress in percent, whatever the core reports; only a change is announced.
TEST_F(VersionUpdate, DownloadProgress)
{
    // 2^62 fits into 64 bits, but a hundred times as much does not, so multiplying before dividing
    // in whole numbers would overflow. One and a half times the value, the total in one of the
    // cases, still fits.
    const qlonglong big = qlonglong(1) << 62;
    const qlonglong max = std::numeric_limits<qlonglong>::max();
    struct Case {
        qlonglong received, total;
        float progress;
    };
    // Fractions are cut off: 1 of 3 gives 33, and two thirds of the large total give 66. Values
    // above 100 are not capped, as 200 of 100 shows. A total of zero or less is itself the result,
    // so 10 of -7 gives -7.
    const Case cases[] = {
        {0, 100, 0},        {50, 200, 25},        {1, 3, 33},           {200, 100, 200},
        {10, 0, 0},         {10, -1, -1},         {10, -7, -7},         {-10, 100, -10},
        {big, big + big / 2, 66}, {big, big, 100},      {max, max, 100},      {max, 1, float(max) * 100},
    };
    helper->reinitializeUpdateDialog(false, true, true, false, QUrl());
    QPointer<QML::AutoUpdateRequestDialog> dialog = helper->autoUpdateRequestDialog();
    ASSERT_TRUE(dialog);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.received) + "/" + std::to_string(c.total));
        QSignalSpy changed(dialog.data(), &QML::AutoUpdateRequestDialog::downloadProgressChanged);
        helper->onDownloadInProgress(c.received, c.total);
        // The comparison allows for float rounding, which the largest case needs, as its result is
        // far beyond what a float holds exactly.
        EXPECT_FLOAT_EQ(dialog->downloadProgress(), c.progress);
        helper->onDownloadInProgress(c.received, c.total);
        // At most one, not exactly one: a case can end on the value the dialog already has. After
        // big of big gave 100, max of max gives 100 again and need not be announced.
        EXPECT_LE(changed.count(), 1) << "the same report twice is announced once";
    }
    // Without the automatic dialog (manual mode) a report changes nothing.
    helper->uninitialize();
    helper->reinitializeUpdateDialog(false, true, false, false, kDownload);
    // One of two would be 50 percent, but there is no automatic dialog to show it. The report must
    // neither fail on the missing dialog nor create one.
    helper->onDownloadInProgress(1, 2);
    EXPECT_EQ(helper->autoUpdateRequestDialog(), nullptr);
}

// The boxes about the download and the updater, by edition and by the kind of update: their texts,
// that a repeated report only raises the open box, and that a failed mandatory download ends the
// program once the user acknowledges it.
TEST_F(VersionUpdate, DownloadAndUpdaterBoxes)
{
    // The two failures are the same report with a different flag: Failed passes false and
    // FailedMandatory passes true to onUpdateDownloadError().
    enum Event { Started, Failed, FailedMandatory, UpdaterError };
    struct Case {
        const char* name;
        bool liveMeeting, macOs;
        Event event;
        const char* title; // null: no box
        QString text;
        bool closesApplication;
    };
    const QString name = QCoreApplication::applicationName();
    const QString mandatoryText = QStringLiteral("Downloading of the update failed. Please restart %1 to try again.").arg(name);
    // The %1 is left open here and filled in the table: with "File" in general, with the
    // application's name for the macOS case, since the menu that holds the entry differs.
    const QString optionalText = QStringLiteral("There was an issue downloading the update.\nPlease try again at another "
                                                "time by going to %1 > Check for Updates...");
    const QString progressText = QStringLiteral("Newer version download is in progress. You will be notified once the "
                                                "download is complete");
    // The edition decides about the start and the optional failure, which have no box outside the
    // live-meeting edition. The mandatory failure shows the same box in both editions and is the
    // one event that closes the application.
    const Case cases[] = {
        {"started, other edition", false, false, Started, nullptr, QString(), false},
        {"started, live meeting", true, false, Started, "Update download in progress...", progressText, false},
        {"optional failure, other edition", false, false, Failed, nullptr, QString(), false},
        {"optional failure, live meeting", true, false, Failed, "Update download Failed", optionalText.arg("File"), false},
        {"optional failure, live meeting on macOS", true, true, Failed, "Update download Failed", optionalText.arg(name),
         false},
        {"mandatory failure, other edition", false, false, FailedMandatory, "Update download Failed", mandatoryText, true},
        {"mandatory failure, live meeting", true, false, FailedMandatory, "Update download Failed", mandatoryText, true},
        {"updater error", false, false, UpdaterError, "Error in Updater", QStringLiteral("Error in starting the updater"),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both switches are set in each case, so nothing carries over from the one before, and
        // they are set before the helper is built and the event is fired.
        Ulm::Setting::Settings::setConvocatVariant(c.liveMeeting);
        Ulm::Utils::SystemInfo::setMacOs(c.macOs);
        helper = std::make_unique<VersionUpdateUIHelper>();
        HelperSignals spies(helper.get());
        // An open offer gives way to the box.
        helper->reinitializeUpdateDialog(true, false, true, false, QUrl());
        QPointer<QML::AutoUpdateRequestDialog> offer = helper->autoUpdateRequestDialog();
        // The event is kept in a lambda because it is sent twice: once to open the box and once
        // more to see that no second one appears.
        const auto fire = [&] {
            switch (c.event) {
            case Started: helper->onUpdateDownloadStarted(); break;
            case Failed: helper->onUpdateDownloadError(false); break;
            case FailedMandatory: helper->onUpdateDownloadError(true); break;
            case UpdaterError: helper->onErrorInStartingUpdater(); break;
            }
        };
        fire();
        // Each kind of report has its own box in the helper. Both failures share
        // updateFailedDialog().
        MessageWindow* box = c.event == Started ? helper->inProgressDialog()
                : c.event == UpdaterError        ? helper->updaterErrorDialog()
                                                 : helper->updateFailedDialog();
        if (!c.title) {
            EXPECT_EQ(box, nullptr);
            EXPECT_TRUE(offer) << "nothing replaced the offer";
            continue;
        }
        ASSERT_NE(box, nullptr);
        // The answered box deletes itself later. The guard is what the test looks at afterwards,
        // because the plain pointer is no longer valid by then.
        QPointer<MessageWindow> guard(box);
        EXPECT_TRUE(box->isVisible()) << "shown at once";
        EXPECT_EQ(box->windowTitle(), QLatin1String(c.title));
        EXPECT_EQ(text(box), c.text);
        EXPECT_EQ(box->icon(), QStyle::SP_MessageBoxInformation);
        // The offer is deleted with a delay, so the events have to run before the test can see it
        // gone.
        settle();
        EXPECT_TRUE(offer.isNull()) << "the box replaces every other update dialog";
        EXPECT_EQ(spies.rejected.count(), 0);
        fire();
        int boxes = 0;
        // The boxes are counted among the application's windows, not through the helper. The
        // helper hands out one pointer per kind, so a forgotten second box would be invisible
        // there.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* other = qobject_cast<MessageWindow*>(widget); other && other->windowTitle() == QLatin1String(c.title))
                ++boxes;
        EXPECT_EQ(boxes, 1) << "a repeated report only raises the box";
        click(box, QDialogButtonBox::Ok);
        settle();
        EXPECT_TRUE(guard.isNull());
        // The number is read after the click on OK. Had the repeated report connected the box
        // twice, the mandatory cases would count two here.
        EXPECT_EQ(spies.closeApplication.count(), c.closesApplication ? 1 : 0);
    }
}

// "No newer version": the status dialog, raised while open, shown anew after the user closed it.
TEST_F(VersionUpdate, NoNewUpdateStatus)
{
    HelperSignals spies(helper.get());
    // An offer is opened first so that the status dialog has something to replace, which has to
    // happen without counting as a rejection.
    helper->reinitializeUpdateDialog(true, false, true, true, QUrl());
    QPointer<QML::AutoUpdateRequestDialog> offer = helper->autoUpdateRequestDialog();
    helper->onNoNewUpdate();
    QPointer<QML::AutoUpdateRequestDialog> status = helper->statusDialog();
    ASSERT_TRUE(status);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->title(), QStringLiteral("Update Status"));
    EXPECT_EQ(status->buttonText(), QStringLiteral("OK"));
    settle();
    EXPECT_TRUE(offer.isNull());
    EXPECT_EQ(spies.rejected.count(), 0);
    helper->onNoNewUpdate();
    // The second report while the dialog is open has to keep the same object.
    EXPECT_EQ(helper->statusDialog(), status.data());
    QMetaObject::invokeMethod(status, "accept");
    // The dialog is hidden as soon as accept returns; no events need to run in between.
    EXPECT_FALSE(status->isVisible());
    helper->onNoNewUpdate();
    ASSERT_NE(helper->statusDialog(), nullptr);
    EXPECT_TRUE(helper->statusDialog()->isVisible()) << "asked again, the user sees the answer again";
    // The status dialog is of the same class as the offer and is closed through the same accept
    // slot, yet its OK must not be passed on as an accepted update.
    EXPECT_EQ(spies.counts(), (QList<int>{0, 0, 0, 0, 0}));
}

// Always-on-top follows the main window into the open dialogs; sign-out closes everything without
// any box reporting an answer.
TEST_F(VersionUpdate, OnTopAndUninitialize)
{
    HelperSignals spies(helper.get());
    helper->reinitializeUpdateDialog(true, false, true, false, QUrl());
    QML::AutoUpdateRequestDialog* offer = helper->autoUpdateRequestDialog();
    EXPECT_FALSE(offer->alwaysOnTop());
    // The setting reaches the dialog that is already open and is also kept by the helper, so the
    // status dialog opened next starts with it.
    helper->setAlwaysOnTop(true);
    EXPECT_TRUE(offer->alwaysOnTop());
    helper->onNoNewUpdate();
    EXPECT_TRUE(helper->statusDialog()->alwaysOnTop()) << "a new dialog starts on top";

    // The mandatory failure is the case to test here, because answering its box would close the
    // application. Taking the sign-out for an answer would show up in the counts.
    helper->onUpdateDownloadError(true);
    QPointer<MessageWindow> failed = helper->updateFailedDialog();
    ASSERT_TRUE(failed);
    // The box is removed without being answered. The helper object itself stays and is used for
    // the manual conversation below.
    helper->uninitialize();
    settle();
    EXPECT_TRUE(failed.isNull());
    EXPECT_FALSE(helper->hasOpenDialog());
    EXPECT_EQ(spies.counts(), (QList<int>{0, 0, 0, 0, 0})) << "closing the failure box is no acknowledgement";

    // The manual conversation at its information step: closing it opens no browser.
    UiTest::OpenedUrls opened(QStringLiteral("https"));
    helper->reinitializeUpdateDialog(false, false, false, false, kDownload);
    QPointer<MessageWindow> question = helper->manualUpdateRequestDialog()->newVersionFoundDialog();
    ASSERT_TRUE(shown(question));
    click(question, QDialogButtonBox::Yes);
    // The conversation has to have reached the second box, because the browser would start from
    // there. Ending it at the first question would not show whether that box takes its closing for
    // an OK.
    ASSERT_TRUE(waitFor([&] { return helper->manualUpdateRequestDialog()->additionalInfoDialog(); }));
    helper->uninitialize();
    settle();
    EXPECT_EQ(opened.urls, QList<QUrl>());
    // The spies have been attached since the start of the test, so this covers both sign-outs:
    // neither the failure box nor the information box sent a signal.
    EXPECT_EQ(spies.counts(), (QList<int>{0, 0, 0, 0, 0}));
}

} // namespace
