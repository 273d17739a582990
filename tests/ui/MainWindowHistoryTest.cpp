// The main window's history: carrier dialogs and who hears their answers, the three ways of
// deleting entries and the reactions to deletions, marking chat rows, voicemail playback and its
// temporary folder, the communication area, forwarding and attachments, and the calls under way
// for a number.
#include "messaging/api/Data/KrAttachment.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CallController.h"
#include "outside/ulm/Controllers/KrwChatController.h"
#include "outside/ulm/KrwProvision/krw_error_handler.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineDemo.h"
#include "outside/ulm/Simulator/DemoData.h"
#include "outside/ulm/Models/TimelineEntryChat.h"
#include "outside/ulm/Models/TimelineEntryVoiceMail.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/Settings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/OpenedUrls.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/Search/SearchPagesModel.h"
#include "ui/pc/Utils/SelectionHandlerBase.h"
#include "ui/pc/libqml/components/MainWindow.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QQuickItem>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>

namespace {

using Ulm::Models::TimelineEntry;
using Ulm::Models::TimelineEntryChat;
using Ulm::Models::TimelineEntryVoiceMail;

// An upper limit only: qWaitFor returns as soon as its condition holds, so a passing run does not
// spend this minute.
constexpr int kWaitMs = 60000;

QString qs(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// The assertion is fatal for this helper alone: it returns from here, and the calling test goes on
// without the file. The helper must stay void for ASSERT_TRUE to compile. The QFile destructor
// closes the file, so the content is on disk when the caller continues.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(content);
}

// A file that cannot be opened reads as an empty array, the same as an empty file. The callers
// therefore compare with non-empty text, so that a missing file fails the check.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two seconds of a quiet tone, 8 kHz mono 16-bit PCM.
void writeWav(const QString& path)
{
    const int rate = 8000;
    QByteArray samples;
    QDataStream pcm(&samples, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while WAV files hold little-endian
    // numbers; the header stream below needs the same setting.
    pcm.setByteOrder(QDataStream::LittleEndian);
    // The sign changes every 10 samples, so one period takes 20 samples, which is 400 Hz at this
    // rate. The loop makes 16000 samples of two bytes, 32000 bytes in all.
    for (int i = 0; i < rate * 2; ++i)
        pcm << qint16((i / 10) % 2 ? 800 : -800);
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Tags and samples go through writeRawData because streaming them with << would put a length
    // in front and break the layout.
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, so this file states 32036.
    out << quint32(36 + samples.size());
    out.writeRawData("WAVEfmt ", 8);
    // In order: a 16-byte format chunk, PCM, one channel, the sample rate, 16000 bytes per second,
    // 2 bytes per sample frame and 16 bits per sample. Another channel count or sample width would
    // change the byte rate and the frame size too.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples.size());
    out.writeRawData(samples.constData(), samples.size());
    writeFile(path, wav);
}

// A root QML item that records the dialogs and toasts the window raises.
const char* const kRecordingRoot = R"(
import QtQuick 2.15
Item {
    objectName: "root"
    property var dialogs: []
    property var toasts: []
    function showBackendConfirmation(tag, title, text, confirmText, cancelText, icon, width, height) {
        dialogs.push([tag, title, text, confirmText, cancelText, icon, width, height].join("|"))
    }
    function chatMessageReceived(message, sender, contact, receivers) {
        toasts.push(message + "|" + sender + "|" + (contact ? contact.toString() : "none") + "|" + receivers.join(","))
    }
    function conversationFinishedLoading() {}
    Item { objectName: "activeView"; state: "chatHistoryView"
        states: [ State { name: "chatHistoryView" }, State { name: "contactsView" } ] }
}
)";

// A client with one session and a main window over it, optionally with the recording root.
struct History {
    // Objects are built from the inside out, as each constructor takes pointers to the ones made
    // before it. With withRoot false no QML is loaded, so dialogs() and toasts(), which read
    // properties of the root item, are only for tests that keep the default.
    explicit History(bool withRoot = true)
        : client(new Ulm::Client(nullptr, nullptr))
    {
        client->setConfig(std::make_unique<Ulm::Configuration::Config>());
        session = client->openSession(Ulm::Sessions::SessionParts());
        windows.reset(new Utils::CommunicationsWindowManager(session));
        factory.reset(new Providers::Factory(session, session->contactsManager(), windows.get(),
                                             session->ftController()));
        window.reset(new QML::MainWindow(client.get(), factory.get(), nullptr, windows.get(), nullptr, false));
        if (withRoot) {
            const QString path = qs(dir / "Root.qml");
            writeFile(path, kRecordingRoot);
            // EXPECT is used since the fatal assertions of GoogleTest return from the function and
            // cannot stand in a constructor.
            EXPECT_TRUE(window->loadQML(path, false));
        }
    }
    // The window goes first and the client last, so nothing outlives what it points to. No event
    // loop runs here, so objects released with deleteLater are deleted by the explicit
    // sendPostedEvents, while the temporary folder still exists.
    ~History()
    {
        window.reset();
        factory.reset();
        windows.reset();
        client.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Ulm::Models::Timeline& timeline() const { return *window->getTimelineModel(); }
    // The QML functions push plain strings into an array property, so a test reads everything
    // raised so far, oldest first. Nothing clears the list, and the tests count on from earlier
    // dialogs.
    QStringList dialogs() const { return window->rootObject()->property("dialogs").toStringList(); }
    QStringList toasts() const { return window->rootObject()->property("toasts").toStringList(); }

    // One string serves as message id and chat id, so a test can find the entry by either. A
    // negative subType keeps the default of the entry. Everything is set before addEntry, so the
    // timeline never sees a half-filled entry; the caller gets the pointer but does not delete it.
    template <typename Entry>
    Entry* add(const QString& id, int subType = -1, const QStringList& numbers = {})
    {
        auto* entry = new Entry();
        entry->setMessageId(id);
        entry->setChatId(id);
        if (subType >= 0)
            entry->setSubType(subType);
        entry->setEntryPhoneNumbers(numbers);
        timeline().addEntry(entry);
        return entry;
    }

    // Declared first and thus destroyed last, after the window that loaded Root.qml from it.
    TestSupport::TempDir dir{"tessel-history"};
    std::unique_ptr<Ulm::Client> client;
    // Obtained from the client and not deleted here; it must not be used once the client is reset.
    Ulm::Sessions::SessionManagerBase* session = nullptr;
    std::unique_ptr<Utils::CommunicationsWindowManager> windows;
    std::unique_ptr<Providers::Factory> factory;
    std::unique_ptr<QML::MainWindow> window;
};

class MainWindowHistory : public ::testing::Test {
protected:
    // Settings are reached through static calls and so are shared by the whole process. Resetting
    // on both sides keeps a value saved by one test, such as the download folder, out of the next.
    void SetUp() override { Ulm::Setting::Settings::reset(); }
    void TearDown() override { Ulm::Setting::Settings::reset(); }
};

// ---- Carrier dialogs

TEST_F(MainWindowHistory, DeletionDialogsComeFromTheCatalogue)
{
    History h;
    // This timeline is not the one of the window: the dialogs must come up for whichever receiver
    // is passed in.
    Ulm::Models::Timeline other(nullptr, nullptr, 0);
    h.window->deleteCallLog(&other);
    h.window->deleteChat(&other);
    h.window->deleteVVM(&other);
    const QStringList shown = h.dialogs();
    // Fatal, because the lines below index the list up to 2.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], "8|Delete call entry?|This call entry will be deleted.|Delete|Cancel|"
                        "qrc:/korvel/images/Other/alert-icon.png|22|20");
    EXPECT_TRUE(shown[1].startsWith("9|Delete conversation?|"));
    EXPECT_TRUE(shown[2].startsWith("10|Delete voicemail?|"));
    EXPECT_EQ(h.window->openDialogCount(), 3);
}

// A confirmation reaches only the receiver of the dialog answered; a cancelled dialog's receiver
// never hears of a later dialog, and a receiver acts only on its own kind of dialog.
TEST_F(MainWindowHistory, AnswerReachesOnlyTheAnsweredDialogsReceiver)
{
    History h;
    // Two receivers are needed to tell the answers apart: one has its dialog cancelled, the other
    // has a dialog of another kind confirmed afterwards. If the first stayed registered, the later
    // confirmation would appear in its call log.
    Ulm::Models::Timeline cancelled(nullptr, nullptr, 0);
    Ulm::Models::Timeline confirmed(nullptr, nullptr, 0);
    h.window->deleteChat(&cancelled);
    h.window->cancelCallback(9);
    h.window->deleteCallLog(&confirmed);
    h.window->confirmCallback(8);
    EXPECT_TRUE(cancelled.calls().filter("handleKrwDialogCallback").isEmpty()) << cancelled.calls().join('\n').toStdString();
    // The log entry holds the tag of the dialog, 8 for a call entry, and then the answer that a
    // confirmation passes on, 3.
    EXPECT_EQ(confirmed.calls().filter("handleKrwDialogCallback"), QStringList{"handleKrwDialogCallback 8 3"});
    EXPECT_FALSE(h.window->isDialogShown());

    // Two tag-9 dialogs for one receiver: each answer is delivered once.
    h.window->deleteChat(&confirmed);
    // Both dialogs carry tag 9, so one answer must close just one of them. After the confirmation
    // the count is 1 and a dialog is still open; the cancel closes that one and leaves the count
    // at 1.
    h.window->deleteChat(&confirmed);
    h.window->confirmCallback(9);
    EXPECT_EQ(confirmed.calls().count("handleKrwDialogCallback 9 3"), 1);
    EXPECT_TRUE(h.window->isDialogShown());
    h.window->cancelCallback(9);
    EXPECT_EQ(confirmed.calls().count("handleKrwDialogCallback 9 3"), 1);

    // The window itself as receiver, and answers for tags no open dialog holds, deliver nothing.
    QSignalSpy delivered(h.window.get(), &QML::MainWindow::handleKrwDialogCallback);
    h.window->showKorvelDialog(8, h.window.get(), "t", "x", "OK", "", "", 22, 22);
    h.window->confirmCallback(8);
    h.window->confirmCallback(10);
    h.window->cancelCallback(12345);
    h.window->confirmCallback(0);
    EXPECT_EQ(delivered.count(), 0);
    EXPECT_FALSE(h.window->isDialogShown());
}

// The timeline deletes the prepared entry only for a confirmation of its own kind of dialog.
TEST_F(MainWindowHistory, TimelineChecksTheTagOfTheConfirmation)
{
    History h;
    h.add<TimelineEntryChat>("chat-1");
    // The entry is prepared once for the whole test. The two confirmations of other kinds must
    // neither delete it nor drop the preparation, since the matching confirmation further down
    // relies on it still being set.
    h.timeline().setTimelineEntryToBeDeleted("chat-1");
    h.timeline().handleKrwDialogCallback(Ulm::KrwDialog::DeleteCallLog, Ulm::KrwDialog::Confirmed);
    h.timeline().handleKrwDialogCallback(Ulm::KrwDialog::DeleteContact, Ulm::KrwDialog::Confirmed);
    EXPECT_EQ(h.timeline().getTimelineEntryForType(TimelineEntry::Chat).size(), 1);
    h.window->deleteChat(&h.timeline());
    h.window->confirmCallback(9);
    EXPECT_TRUE(h.timeline().getTimelineEntryForType(TimelineEntry::Chat).isEmpty());
}

TEST_F(MainWindowHistory, UpgradeNoticeWaitsForTheOpenDialog)
{
    History h;
    h.window->deleteVVM(&h.timeline());
    // Both notices are held back while the voicemail dialog is open, so the dialog count stays at
    // 1. They must come out later in the order in which they arrived.
    h.window->onShowAppUpgradePopup("Update required", "Install 2.0");
    h.window->onShowAppUpgradePopup("Update required", "Install 2.1");
    EXPECT_EQ(h.dialogs().size(), 1);
    // A file error shows at once.
    h.window->showFileErrorReceived("Too big", "The file is too big.");
    EXPECT_EQ(h.dialogs().size(), 2);
    // Closing the voicemail dialog is not enough: notices wait until no dialog is open, and the
    // file error raised meanwhile, with tag 0, still is.
    h.window->cancelCallback(10);
    EXPECT_EQ(h.dialogs().size(), 2) << "the file error is still open";
    h.window->confirmCallback(0);
    ASSERT_EQ(h.dialogs().size(), 3);
    EXPECT_EQ(h.dialogs().last(), "26|Update required|Install 2.0|OK||qrc:/korvel/images/Other/alert-icon.png|22|22");
    // Notices come one at a time. Confirming the first raises the second, which takes the count
    // from 3 to 4, and confirming that one leaves nothing open.
    h.window->confirmCallback(26);
    ASSERT_EQ(h.dialogs().size(), 4);
    EXPECT_TRUE(h.dialogs().last().startsWith("26|Update required|Install 2.1|"));
    h.window->confirmCallback(26);
    EXPECT_FALSE(h.window->isDialogShown());
}

TEST_F(MainWindowHistory, DialogThatCannotShowDoesNotBlockNotices)
{
    // No root item means that the call to showBackendConfirmation fails. Such a dialog can never
    // be answered, so if it counted as open, the notices that wait for open dialogs would wait for
    // ever.
    History h(false);
    UiTest::LogCapture log;
    h.window->deleteVVM(&h.timeline());
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "QMetaObject::invokeMethod( rootObject(), \"showBackendConfirmation\""));
    EXPECT_FALSE(h.window->isDialogShown());
}

TEST_F(MainWindowHistory, ErrorCodeDialog)
{
    History h;
    h.window->onShowGenericError();
    const QString known = Ulm::KrwProvision::krw_error_handler::getErrorMessageForErrorCode("-1002");
    const QString unknownText = Ulm::KrwProvision::krw_error_handler::getUnknownErrorMessageForRequestType(
        Ulm::KrwNetwork::Enums::NoRequest);
    // The expected text depends on whether the catalogue knows the code. A known message takes the
    // title field and leaves the text empty; otherwise the title is empty and the text is the
    // general one for the request type.
    const QString expected = known.isEmpty() ? "-1002||" + unknownText : "-1002|" + known + "|";
    ASSERT_EQ(h.dialogs().size(), 1);
    // The error code itself stands in the tag field. The confirm text is empty and "OK" sits in
    // the cancel field, hence the two bars in front of it.
    EXPECT_EQ(h.dialogs()[0], expected + "||OK|qrc:/korvel/images/Other/alert-icon.png|22|22");
    h.window->showErrorCodeDialog("987654");
    EXPECT_EQ(h.dialogs()[1], "987654||" + unknownText + "||OK|qrc:/korvel/images/Other/alert-icon.png|22|22");
}

// ---- Deletion

QPointer<Dialogs::MessageWindow> openQuestion()
{
    // The first message window among the top-level widgets is returned, whether visible or not. A
    // test must therefore delete its box before it looks for the next, or it would get the old one
    // again. The QPointer turns null when the box is deleted elsewhere.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<Dialogs::MessageWindow*>(widget))
            return box;
    return nullptr;
}

TEST_F(MainWindowHistory, DeletingSelectedVoicemailsAsksFirst)
{
    History h;
    h.add<TimelineEntryVoiceMail>("vm-1");
    h.add<TimelineEntryVoiceMail>("vm-2");
    h.add<TimelineEntryChat>("chat-1");
    // With the filter set the chat drops out, so row 0 is vm-1 and row 1 is vm-2.
    h.window->setTimelineFilter(TimelineEntry::VoiceMail);
    Utils::TimelineSelectionHandler& selection = *h.window->timelineSelectionHandler();

    h.window->deleteVoiceMails();
    EXPECT_FALSE(openQuestion()) << "nothing selected, no question";

    struct Case {
        QList<int> rows;
        QStringList ids;
        int vm1Deletions; // so far
        int vm2Deletions;
    };
    // The counts run on from case to case, because the call log is not cleared. vm-1 is accepted
    // in both cases and reaches 2, vm-2 only in the second and reaches 1. The second case also
    // needs vm-1 to be still listed in row 0.
    const Case cases[] = {
        {{0}, {"vm-1"}, 1, 0},
        {{0, 1}, {"vm-1", "vm-2"}, 2, 1},
    };
    for (const Case& c : cases) {
        // Selecting with the Control key adds to what is already selected, so the rows of the case
        // before have to go first.
        selection.selectionModel()->clear();
        for (int row : c.rows)
            selection.select(row, Qt::ControlModifier);
        ASSERT_EQ(selection.selection().size(), c.rows.size());
        h.window->deleteVoiceMails();
        QPointer<Dialogs::MessageWindow> box = openQuestion();
        ASSERT_TRUE(box);
        EXPECT_EQ(box->property("entryIds").toStringList(), c.ids);
        // Emitting the signal stands in for the click of the user, so no event loop has to run for
        // the box.
        emit box->messageAccepted(false);
        EXPECT_EQ(h.timeline().calls().count("deleteVoiceMail vm-1"), c.vm1Deletions);
        EXPECT_EQ(h.timeline().calls().count("deleteVoiceMail vm-2"), c.vm2Deletions);
        // Without this, openQuestion() would find the answered box in the next round.
        delete box.data();
    }
    // A declined question deletes nothing.
    h.window->deleteVoiceMails();
    QPointer<Dialogs::MessageWindow> box = openQuestion();
    ASSERT_TRUE(box);
    emit box->messageRejected(false);
    delete box.data();
    // One deletion from the first case and two from the second make 3; the declined question must
    // not add to them.
    EXPECT_EQ(h.timeline().calls().filter("deleteVoiceMail").size(), 3);
}

// While the search shows, the voicemail selected on its calls page is the one deleted.
TEST_F(MainWindowHistory, DeletingVoicemailsWhileTheSearchShowsTakesTheSearchSelection)
{
    History h(false);
    // A history with voicemails (configuration value 154), which the window reads when it is made.
    h.window.reset();
    h.client->getConfig()->setValue(154, true);
    h.window.reset(new QML::MainWindow(h.client.get(), h.factory.get(), nullptr, h.windows.get(), nullptr, false));
    // add() asks the current window for its timeline, so the entries can only be added after the
    // window has been remade.
    h.add<TimelineEntryVoiceMail>("vm-1");
    h.add<TimelineEntryVoiceMail>("vm-2");
    Utils::Search::SearchManager* search = h.window->searchManager();
    ASSERT_TRUE(search);
    search->setActive(true);
    Utils::Search::SearchPage* calls = search->getPage(Utils::Search::SearchPagesModel::Page::Calls);
    ASSERT_TRUE(calls);
    Utils::SelectionHandlerBase* handler = calls->selectionHandler();
    ASSERT_TRUE(handler);
    // The row is looked up by message id, so the test does not depend on how the calls page sorts.
    // Role 350 hands out the entry as a QObject, and the cast skips rows that hold something else.
    int row = -1;
    for (int i = 0; i < handler->model()->rowCount(); ++i) {
        auto* entry = qobject_cast<TimelineEntry*>(handler->model()->index(i, 0).data(350).value<QObject*>());
        if (entry && entry->getMessageId() == QLatin1String("vm-2"))
            row = i;
    }
    ASSERT_GE(row, 0) << "the calls page lists the voicemail";
    // Nothing was selected in the window's own history list, so a question naming vm-2 can only
    // come from this selection.
    handler->select(row, 0);
    h.window->deleteVoiceMails();
    QPointer<Dialogs::MessageWindow> box = openQuestion();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->property("entryIds").toStringList(), QStringList{"vm-2"});
    delete box.data();
}

// Voicemail deletions report their outcome: one "-1002" per batch, and a deleted voicemail
// leaves the list a moment later.
TEST_F(MainWindowHistory, VoicemailDeletionOutcomes)
{
    History h;
    QSignalSpy errors(h.window.get(), &QML::MainWindow::showKrwError);
    h.add<TimelineEntryVoiceMail>("vm-1");
    h.add<TimelineEntryVoiceMail>("vm-2");
    h.add<TimelineEntryVoiceMail>("vm-3");
    // The answer set here is the outcome that the following deletions get, which lets the test
    // choose failure or success without a server.
    h.timeline().setDeleteAnswer(Ulm::Communications::DeleteFailed);
    h.timeline().deleteSelectedTimelineVVMs({"vm-1", "vm-2", "vm-3"});
    // Each outcome reaches the list a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.timeline().calls().filter("removeVoiceMailMessage").size() == 3; }, kWaitMs)) << "h.timeline().calls().filter(\"removeVoiceMailMessage\").size()";
    // Checked only when all three outcomes are in; any earlier, a second or third error of the
    // same batch could still be on its way.
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), "-1002");
    // The message argument has to be a null string, which is stricter than an empty one.
    EXPECT_TRUE(errors.at(0).at(1).toString().isNull());
    h.timeline().deleteSelectedTimelineVVMs({"vm-1"});
    EXPECT_TRUE(QTest::qWaitFor([&] { return errors.count() == 2; }, kWaitMs)) << "errors.count()";
    // The fourth outcome must have arrived before the entries are counted; otherwise 3 entries
    // might merely mean that a removal is still pending.
    EXPECT_TRUE(QTest::qWaitFor([&] { return h.timeline().calls().filter("removeVoiceMailMessage").size() == 4; }, kWaitMs)) << "h.timeline().calls().filter(\"removeVoiceMailMessage\").size()";
    // A lambda, so that each use counts the list again, also inside the wait below.
    const auto voicemails = [&] { return h.timeline().getTimelineEntryForType(TimelineEntry::VoiceMail).size(); };
    EXPECT_EQ(voicemails(), 3) << "failed deletions stay";

    // A confirmed deletion from the row's menu: the entry goes once the outcome is in.
    h.timeline().setDeleteAnswer(Ulm::Communications::Deleted);
    h.timeline().setTimelineEntryToBeDeleted("vm-2");
    h.window->deleteVVM(&h.timeline());
    h.window->confirmCallback(10);
    EXPECT_EQ(voicemails(), 3) << "not at once";
    EXPECT_TRUE(QTest::qWaitFor([&] { return voicemails() == 2; }, kWaitMs)) << "voicemails()";
    EXPECT_FALSE(h.timeline().findEntry("vm-2"));
    // The count stays at the two failed batches, as a successful deletion raises no error.
    EXPECT_EQ(errors.count(), 2);
}

TEST_F(MainWindowHistory, OnlyTabsOfListedChatsClose)
{
    struct Case {
        QStringList ids;
        QStringList tabs;
        QList<int> closed;
    };
    // The result holds the positions of the tabs to close, in ascending order. An id listed twice
    // still yields one position: a, a, b against the tabs a, b, c gives 0 and 1. The comparison is
    // case-sensitive and a null tab id matches nothing, so the last case closes only tab 2.
    const Case cases[] = {
        {{}, {"a", "newConversation"}, {}},
        {{"a"}, {"a", "newConversation", "b"}, {0}},
        {{"newConversation"}, {"a", "b"}, {}},
        {{"a", "a", "b"}, {"a", "b", "c"}, {0, 1}},
        {{"a"}, {QString(), "A", "a"}, {2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QML::MainWindow::chatTabsToClose(c.ids, c.tabs), c.closed) << c.ids.join(',').toStdString();
}

// ---- Marking

TEST_F(MainWindowHistory, MarkingChatRows)
{
    History h;
    QSignalSpy marked(h.window.get(), &QML::MainWindow::chatHistorySelectionChanged);
    h.window->setTimelineFilter(TimelineEntry::Chat);
    h.add<TimelineEntryChat>("group", TimelineEntry::GroupChat, {"5550001", "5550002"});
    h.add<TimelineEntryChat>("two", TimelineEntry::SingleChat, {"5550003", "5550001"});
    h.add<TimelineEntryChat>("one", TimelineEntry::SingleChat, {"5550001"});
    h.add<TimelineEntryChat>("group2", TimelineEntry::GroupChat, {"5550002", "5550003"});

    // The number appears in three rows: first in a group chat, second in the single chat in row 1,
    // and alone in row 2. Only the last counts, since a plain number matches the first number of a
    // single chat.
    h.window->markHistorySelection(QString("5550001"));
    EXPECT_EQ(h.window->markHistorySelectionIndex(), 2) << "group chats count, second numbers do not match";
    EXPECT_EQ(h.window->timelineSelectionHandler()->currentIndex(), 2);
    // The list form looks for a group chat with the same members in whatever order: these two are
    // stored the other way round in row 3. A search that finds nothing, as in the next two, leaves
    // the mark where it was.
    h.window->markHistorySelection(QStringList{"5550003", "5550002"});
    EXPECT_EQ(h.window->markHistorySelectionIndex(), 3);
    h.window->markHistorySelection(QStringList{"5550003"});
    EXPECT_EQ(h.window->markHistorySelectionIndex(), 3) << "a single chat does not match a list";
    h.window->markHistorySelection(QString("5559999"));
    EXPECT_EQ(h.window->markHistorySelectionIndex(), 3);
    const int before = marked.count();
    // Setting the index it already has must still emit the signal, so two equal calls add 2 to the
    // count.
    h.window->setmarkHistorySelectionIndex(3);
    h.window->setmarkHistorySelectionIndex(3);
    EXPECT_EQ(marked.count(), before + 2);

    // The updated conversation is marked while the chat history shows.
    h.session->krwChatController()->setCurrentActiveChatId("two");
    h.window->conversationUpdated({});
    EXPECT_EQ(h.window->markHistorySelectionIndex(), 1);
    // With another view showing, the update must not move the mark: chat "one" is in row 2, yet
    // the index stays at 1.
    h.window->rootObject()->findChild<QObject*>("activeView")->setProperty("state", "contactsView");
    h.session->krwChatController()->setCurrentActiveChatId("one");
    h.window->conversationUpdated({});
    EXPECT_EQ(h.window->markHistorySelectionIndex(), 1);

    h.window->removeAllCommunications();
    EXPECT_EQ(h.window->markHistorySelectionIndex(), -1);
}

TEST_F(MainWindowHistory, ChatMessageFromUnknownSenderGetsATemporaryContact)
{
    History h;
    // Stored without dashes, while the message arrives from the same number with dashes; the
    // lookup has to treat them as equal.
    h.session->contactsManager()->putContact("7", "Ann", "5551234567");
    // Taken as a base, so that contacts created before the messages arrive do not count.
    const int madeBefore = h.session->contactsManager()->calls().filter("createContact").size();
    h.window->chatMessageReceived("555-123-4567", {"me"}, "c1|<b>hi</b>");
    h.window->chatMessageReceived("5559876543", {"me", "bob"}, "c2|yo");
    h.window->chatMessageReceived("5559876543", {"me"}, "c2|again");
    const QStringList toasts = h.toasts();
    ASSERT_EQ(toasts.size(), 3);
    // The message text brings a bar of its own, "c1|<b>hi</b>", so it fills parts 0 and 1 of the
    // toast. The sender is then part 2, the contact part 3 and the receivers part 4.
    const auto part = [](const QString& toast, int i) { return toast.section('|', i, i); };
    EXPECT_EQ(part(toasts[0], 0) + "|" + part(toasts[0], 1) + "|" + part(toasts[0], 2), "c1|<b>hi</b>|555-123-4567");
    EXPECT_EQ(part(toasts[1], 4), "me,bob");
    EXPECT_NE(part(toasts[1], 3), "none");
    EXPECT_NE(part(toasts[1], 3), part(toasts[0], 3)) << "the stored contact for a known number";
    EXPECT_EQ(part(toasts[1], 3), part(toasts[2], 3)) << "one temporary contact per sender";
    EXPECT_EQ(h.session->contactsManager()->calls().filter("createContact").size(), madeBefore + 1)
        << "one temporary contact for the one unknown sender";
}

// ---- Voicemail playback and temporary files

TEST_F(MainWindowHistory, VoicemailPlaysPausesSeeksAndStopsWhenAnotherEntryOpens)
{
    History h;
    const QString wav = qs(h.dir / "vm-1.wav");
    writeWav(wav);
    auto* voicemail = h.add<TimelineEntryVoiceMail>("vm-1");
    voicemail->setMediaSource(wav);
    auto* chat = h.add<TimelineEntryChat>("chat-1");

    voicemail->downloadMedia();
    EXPECT_TRUE(QTest::qWaitFor([&] { return voicemail->getMediaState() == int(TimelineEntryVoiceMail::MediaReadyToPlay); }, kWaitMs)) << "voicemail->getMediaState()";
    h.window->krwShowVVMPanel(nullptr, voicemail);
    EXPECT_EQ(h.window->timeEntrySource(), voicemail);
    voicemail->playMedia();
    EXPECT_EQ(voicemail->getMediaState(), int(TimelineEntryVoiceMail::MediaPlaying));
    // Seeking works only once the player has loaded the file and knows its length, and that
    // happens after playMedia() has returned.
    EXPECT_TRUE(QTest::qWaitFor([&] { return voicemail->isSeekable() && voicemail->mediaDuration() > 0; }, kWaitMs));
    // Paused before the seek, because during playback the position would run on and the exact
    // comparison with 1500 could miss it. The tone lasts 2000 ms, so 1500 lies within it.
    voicemail->pauseMedia();
    EXPECT_EQ(voicemail->getMediaState(), int(TimelineEntryVoiceMail::MediaPaused));
    voicemail->setMediaPosition(1500);
    EXPECT_TRUE(QTest::qWaitFor([&] { return voicemail->mediaPosition() == qint64(1500); }, kWaitMs)) << "voicemail->mediaPosition()";
    // Playback is resumed so that opening the chat has something to stop; the stopped voicemail
    // returns to the ready state.
    voicemail->playMedia();

    h.window->krwSetActiveChatEntry(chat);
    EXPECT_EQ(voicemail->getMediaState(), int(TimelineEntryVoiceMail::MediaReadyToPlay));
    EXPECT_EQ(h.window->timeEntrySource(), chat);

    // A voicemail in another state is left alone; failures come as the states the rows show.
    auto* broken = h.add<TimelineEntryVoiceMail>("vm-2");
    broken->setMediaSource(wav);
    // Only the next download fails. The entry must then keep that state when the chat opens, as a
    // reset to ready would hide the failure from the row.
    broken->failNext(TimelineEntryVoiceMail::MediaDownloadFailed);
    h.window->krwShowVVMPanel(nullptr, broken);
    broken->downloadMedia();
    EXPECT_EQ(broken->getMediaState(), int(TimelineEntryVoiceMail::MediaDownloadFailed));
    h.window->krwSetActiveChatEntry(chat);
    EXPECT_EQ(broken->getMediaState(), int(TimelineEntryVoiceMail::MediaDownloadFailed));
}

// The temporary folder is private to the user; a "vtmp" planted in the shared temporary folder
// is not touched, and the files of the voicemail on show stay.
TEST_F(MainWindowHistory, TemporaryVoicemailFilesAreRemovedFromThePrivateFolderOnly)
{
    TestSupport::TempDir fixture("tessel-vtmp");
    const QString runtime = qs(fixture / "runtime");
    const QString shared = qs(fixture / "shared");
    const QString victim = qs(fixture / "victim");
    for (const QString& folder : {runtime, shared, victim})
        ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    writeFile(victim + "/keep.txt", "mine");
    ASSERT_TRUE(QFile::link(victim, shared + "/vtmp"));
    // The old values are kept to be put back at the end, since the environment belongs to the
    // whole process and later tests read it too.
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldTmp = qgetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("TMPDIR", QFile::encodeName(shared));

    {
        // The inner block ends the window before the variables are restored, so whatever it does
        // while closing still sees the test folders.
        History h;
        const QString vtmp = QML::MainWindow::temporaryVvmFolder();
        EXPECT_EQ(vtmp, runtime + "/vtmp");
        ASSERT_TRUE(QDir().mkpath(vtmp + "/old"));
        writeFile(vtmp + "/vm-1.wav", "a");
        writeFile(vtmp + "/vm-2.wav", "b");
        writeFile(vtmp + "/old/vm-3.wav", "c");

        h.window->activeViewChanged("voicemailHistoryView");
        // Files are removed on the global thread pool. Without the wait, this check could pass
        // before a wrong removal had run, and the checks for missing files below could come too
        // early.
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_TRUE(QFile::exists(vtmp + "/vm-2.wav")) << "entering the voicemails removes nothing";

        // The entry and the file share the name vm-1, and that is how the file to keep is known;
        // no media source is set on the entry.
        auto* playing = h.add<TimelineEntryVoiceMail>("vm-1");
        h.window->krwShowVVMPanel(nullptr, playing);
        h.window->activeViewChanged("contactsView");
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_TRUE(QFile::exists(vtmp + "/vm-1.wav")) << "the voicemail on show keeps its audio";
        EXPECT_FALSE(QFile::exists(vtmp + "/vm-2.wav"));
        // Folders inside the temporary folder go as well, together with their files.
        EXPECT_FALSE(QDir(vtmp + "/old").exists());

        // After this no voicemail is on show, so the next change of view holds nothing back and
        // the folder itself disappears.
        h.window->removeAllCommunications();
        h.window->activeViewChanged("dialpadView");
        QThreadPool::globalInstance()->waitForDone();
        EXPECT_FALSE(QDir(vtmp).exists());
    }
    // Had the cleaning followed the link in the shared folder, this file would be gone.
    EXPECT_EQ(readFile(victim + "/keep.txt"), "mine");
    EXPECT_TRUE(QFileInfo(shared + "/vtmp").isSymLink());
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    // A null array means that the variable was not set, so it is removed again instead of being
    // left behind empty.
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}

// ---- The communication area

TEST_F(MainWindowHistory, PanelClearsOnlyForTheVoicemailOnShow)
{
    History h;
    auto* voicemail = h.add<TimelineEntryVoiceMail>("vm-1");
    auto* chat = h.add<TimelineEntryChat>("chat-1");
    h.window->krwShowVVMPanel(nullptr, voicemail);
    // Ids are compared with regard to case, so "VM-1" does not clear the panel. The second call
    // shows that a match anywhere in the list is enough.
    h.window->removeSelectedItemFromPanelC({"vm-2", "VM-1"});
    EXPECT_EQ(h.window->timeEntrySource(), voicemail);
    h.window->removeSelectedItemFromPanelC({"vm-2", "vm-1"});
    EXPECT_EQ(h.window->timeEntrySource(), nullptr);
    h.window->krwSetActiveChatEntry(chat);
    // The id matches this time, but the entry on show is a chat, and only a voicemail is cleared
    // this way.
    h.window->removeSelectedItemFromPanelC({"chat-1"});
    EXPECT_EQ(h.window->timeEntrySource(), chat);

    // The message source comes from the active chat's messages.
    Ulm::Controllers::KrwChatController& chats = *h.session->krwChatController();
    chats.addChat("chat-1", false)->getMessageModel()->setMessageSource("m1", "Subject: hi");
    chats.setCurrentActiveChatId("chat-1");
    EXPECT_EQ(h.window->getMessageSource("m1", false), "Subject: hi");
    // With true as second argument the result is empty even for m1, which does have a source; an
    // unknown message gives the same empty string.
    EXPECT_EQ(h.window->getMessageSource("m1", true), "");
    EXPECT_EQ(h.window->getMessageSource("m2", false), "");
}

// ---- Forwarding and attachments

TEST_F(MainWindowHistory, Forwarding)
{
    History h;
    QSignalSpy forwarded(h.window.get(), &QML::MainWindow::msgForward);
    h.window->onForwardMessage("a<br>b<BR>c");
    h.window->onForwardAttachment("file:///home/u/a b.pdf");
    ASSERT_EQ(forwarded.count(), 2);
    // Only the lower-case tag becomes a line break; "<BR>" stays in the text. The prefix is for
    // messages: the attachment address below is passed on unchanged, with its space.
    EXPECT_EQ(forwarded.at(0).at(0).toString(), "Fw: a\nb<BR>c");
    EXPECT_EQ(forwarded.at(1).at(0).toString(), "file:///home/u/a b.pdf");
}

TEST_F(MainWindowHistory, FileSizeAndSuffix)
{
    TestSupport::TempDir dir("tessel-sizes");
    struct Case {
        qint64 size;
        const char* text;
    };
    // Units change at each factor of 1024 and one decimal is shown: 1536 / 1024 gives 1.5 KB. The
    // unit is chosen before rounding, so 1048575 bytes, a byte short of a megabyte, are 1023.999
    // KB and read "1024.0 KB".
    const Case cases[] = {{0, "0.0 bytes"},      {512, "512.0 bytes"}, {1023, "1023.0 bytes"}, {1024, "1.0 KB"},
                          {1536, "1.5 KB"},      {2097152, "2.0 MB"},  {1048575, "1024.0 KB"}};
    History h(false);
    for (const Case& c : cases) {
        const QString path = qs(dir / "f.bin");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Resizing gives the file its length without writing two megabytes of content. It is
        // closed before the window measures it.
        ASSERT_TRUE(file.resize(c.size));
        file.close();
        EXPECT_EQ(h.window->krwGetFileSize(path), c.text) << c.size;
    }
    writeFile(qs(dir / "archive.tar.gz"), "x");
    EXPECT_EQ(h.window->krwGetFileSuffix(qs(dir / "archive.tar.gz")), "gz");
    EXPECT_EQ(h.window->krwGetFileSuffix(qs(dir / "missing.pdf")), "FILENOTFOUND");
    EXPECT_EQ(h.window->krwGetFileSize(qs(dir / "missing.pdf")), "FILENOTFOUND");
    // Only the text of the path is used here: the file does not exist, and yet its name comes
    // back, unlike the two calls above.
    EXPECT_EQ(h.window->getAttachmentFilename("/x/y/report.pdf"), "report.pdf");
}

TEST_F(MainWindowHistory, SaveProposalsStayInTheFolder)
{
    TestSupport::TempDir dir("tessel-save");
    const QString folder = qs(dir.path());
    for (const char* name : {"photo.jpg", "photo (1).jpg", "report.final.pdf", "notes"})
        writeFile(folder + "/" + name, "x");
    struct Case {
        const char* name;
        QString proposal;
    };
    // A taken name gets the first free number: photo.jpg and photo (1).jpg exist, so (2) is
    // offered. The number goes between the part before the first dot and the last suffix, so
    // report.final.pdf becomes report (1).pdf. Folders in front of a name are dropped, and a name
    // whose last part is empty, "." or ".." gives an empty proposal.
    const Case cases[] = {
        {"photo.jpg", folder + "/photo (2).jpg"},
        {"report.final.pdf", folder + "/report (1).pdf"},
        {"new.txt", folder + "/new.txt"},
        {"notes", folder + "/notes (1)"},
        {"../x.pdf", folder + "/x.pdf"},
        {"/etc/passwd", folder + "/passwd"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"a/..", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QML::MainWindow::proposedAttachmentPath(folder, c.name), c.proposal) << c.name;
}

TEST_F(MainWindowHistory, SavingNeverLosesTheFileAtTheTarget)
{
    History h;
    const QString folder = qs(h.dir / "downloads");
    ASSERT_TRUE(QDir().mkpath(folder));
    Ulm::Setting::Settings::saveKrwAttachmentDownloadLocation(folder, h.session->getUserLocalDataDb());
    const QString source = qs(h.dir / "attachment.pdf");
    writeFile(source, "new content");
    writeFile(folder + "/report.pdf", "old content");

    QString offered;
    QString pick = folder + "/report.pdf";
    // Replaces the file dialog, so the test sees the proposal and plays the user. Both variables
    // are captured by reference: offered can be read after the call, and pick is what the user
    // chose.
    h.window->saveFileDialog = [&](const QString& proposal) {
        offered = proposal;
        return pick;
    };
    h.window->showSaveAttachmentDialog("report.pdf", source);
    // The proposal avoids the existing file, but the pick names it on purpose, so the save has to
    // overwrite.
    EXPECT_EQ(offered, folder + "/report (1).pdf");
    EXPECT_EQ(readFile(folder + "/report.pdf"), "new content") << "picking an existing file replaces it";

    // A copy that fails leaves the old file and tells the user.
    h.window->showSaveAttachmentDialog("report.pdf", qs(h.dir / "gone.pdf"));
    EXPECT_EQ(readFile(folder + "/report.pdf"), "new content");
    // The successful save before raised no dialog, so the failed one is the only entry.
    ASSERT_EQ(h.dialogs().size(), 1);
    EXPECT_TRUE(h.dialogs()[0].startsWith("0|Save Attachment As|The attachment could not be saved")) << h.dialogs()[0].toStdString();
    // Hidden files are counted too, since a leftover temporary file might have a name starting
    // with a dot.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";

    // Names that are no file names are refused before any dialog.
    offered.clear();
    for (const char* bad : {"", ".", ".."}) {
        h.window->showSaveAttachmentDialog(bad, source);
        // A proposal that is still empty proves that the dialog was not asked for at all.
        EXPECT_TRUE(offered.isEmpty()) << bad;
    }
    h.window->showSaveAttachmentDialog("../escape.pdf", source);
    EXPECT_EQ(offered, folder + "/escape.pdf");

    // The target folder does not exist, so the result is false and no folder is made for it.
    EXPECT_FALSE(QML::MainWindow::saveFileReplacing(source, qs(h.dir / "no-such-folder/x.pdf")));
}

TEST_F(MainWindowHistory, DecryptGoesThroughTheMessagingRecord)
{
    History h;
    const QString path = qs(h.dir / "a1.jpg");
    const KorvelMessaging::Data::KrAttachment record("a1", path.toStdString(), "a1.jpg", "image/jpeg", 5, "m1");
    // The handler keeps the content for the record, and decrypting writes it to the path named in
    // the record, which is why the file can be read back below.
    h.session->krMessageHandler()->addAttachment(record, "plain");
    h.window->decryptAttachmentInTempFile("a1");
    EXPECT_EQ(readFile(path), "plain");
    h.window->decryptAttachmentInTempFile("unknown");
    // An unknown id still reaches the handler, with an empty id in the record it gets, and so
    // leaves a second line in the log.
    EXPECT_EQ(h.session->krMessageHandler()->calls(),
              (QStringList{"decryptAttachment a1", "decryptAttachment "}));
}

TEST_F(MainWindowHistory, OnlyWebLinksOpen)
{
    History h(false);
    // Each object collects the addresses opened under its scheme, so no browser or file manager
    // starts during the test.
    UiTest::OpenedUrls web("https");
    UiTest::OpenedUrls plain("http");
    UiTest::OpenedUrls files("file");
    UiTest::OpenedUrls other("smb");
    for (const char* url : {"https://example.com/terms", "HTTP://example.com/a b", "file:///etc/passwd",
                            "smb://host/share", "/etc/passwd", "javascript:alert(1)", ""})
        h.window->krwOpenURL(url);
    ASSERT_EQ(web.urls.size(), 1);
    EXPECT_EQ(web.urls[0].toString(), "https://example.com/terms");
    EXPECT_EQ(plain.urls.size(), 1);
    EXPECT_TRUE(files.urls.isEmpty());
    EXPECT_TRUE(other.urls.isEmpty());
}

// ---- Calls under way

TEST_F(MainWindowHistory, OnCallMatching)
{
    struct Case {
        const char* call;
        const char* number;
        bool same;
    };
    // Punctuation, a leading 1 before ten digits and the wrapping of a SIP address do not matter,
    // on either side. Short numbers are not matched as endings: "123" is not "5550123", and "4567"
    // is not "5551234567". An empty side matches nothing.
    const Case cases[] = {
        {"+1 (555) 123-4567", "5551234567", true},
        {"5551234567", "+15551234567", true},
        {"5551234567", "5551234567", true},
        {"", "5551234567", false},
        {"5551234567", "", false},
        {"123", "5550123", false},
        {"4567", "5551234567", false},
        {"sip:5551234567@host", "5551234567", true},
        {"5551234568", "5551234567", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QML::MainWindow::sameCallNumber(c.call, c.number), c.same) << c.call << " / " << c.number;

    History h(false);
    Ulm::Controllers::CallController& calls = *h.session->callController();
    auto* empty = new Ulm::MediaEngine::CallBasePtr;
    calls.addCall(empty);
    EXPECT_FALSE(h.window->isActiveOnCallForPhoneNumber("5551234567")) << "a call without a number matches nothing";
    auto* incoming = new Ulm::MediaEngine::CallBasePtr;
    incoming->setPhoneNumber("+15551234567");
    incoming->setIncoming(true);
    calls.addCall(incoming);
    EXPECT_TRUE(h.window->isActiveOnCallForPhoneNumber("555-123-4567"));
    // The test repeats the spelling that the window returns, so a change to either must be made in
    // both.
    EXPECT_EQ(h.window->getActiveOnCallIconForPhoneNumber("5551234567"), "recieved-call");
    EXPECT_EQ(h.window->getActiveOnCallIconForPhoneNumber("5559999999"), "");
    // The call without a number is still in the list at this point, and an empty number must not
    // be taken for it.
    EXPECT_EQ(h.window->getActiveOnCallIconForPhoneNumber(""), "");
    // After the removal only the call without a number is left, so the number counts as free
    // again.
    calls.removeCall(incoming);
    EXPECT_FALSE(h.window->isActiveOnCallForPhoneNumber("5551234567"));
}

} // namespace

namespace {

// The demo run's history: every call, chat and voicemail of the demo data, newest first; a
// voicemail downloads its recording into the user's private folder and plays it.
TEST_F(MainWindowHistory, DemoHistoryFillsTheListsAndAVoicemailPlays)
{
    TestSupport::TempDir runtime("tessel-demo-runtime");
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    ::chmod(runtime.str().c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.str()));
    {
        const Ulm::Demo::DemoData& data = Ulm::Demo::DemoData::instance();
        Ulm::Models::Timeline timeline(nullptr, nullptr, 1);
        timeline.addEntries(Ulm::Models::TimelineDemo::entries(data, nullptr));
        // Each kind is counted by itself, so a missing call cannot be offset by an extra chat.
        EXPECT_EQ(timeline.getTimelineEntryForType(TimelineEntry::Call).size(), data.calls.size());
        EXPECT_EQ(timeline.getTimelineEntryForType(TimelineEntry::Chat).size(), data.chats.size());
        const QList<TimelineEntry*> voicemails = timeline.getTimelineEntryForType(TimelineEntry::VoiceMail);
        ASSERT_EQ(voicemails.size(), data.voicemails.size());
        ASSERT_FALSE(voicemails.isEmpty());
        // Starting at 1 lets each row be compared with the one before it. Entries with equal times
        // are allowed, as only their order matters.
        for (int row = 1; row < timeline.rowCount(); ++row)
            EXPECT_GE(timeline.index(row - 1).data(Ulm::Models::Timeline::TimestampRole).toDateTime(),
                      timeline.index(row).data(Ulm::Models::Timeline::TimestampRole).toDateTime())
                << "newest first, row " << row;

        // The cast is sound because the list was asked for voicemails only, and first() because
        // the list was checked not to be empty.
        auto* voicemail = static_cast<TimelineEntryVoiceMail*>(voicemails.first());
        voicemail->downloadMedia();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return voicemail->getMediaState() == int(TimelineEntryVoiceMail::MediaReadyToPlay); }, kWaitMs));
        const QFileInfo audio(voicemail->mediaSource());
        EXPECT_EQ(audio.absolutePath(), QML::MainWindow::temporaryVvmFolder());
        // Masking with the two read flags must leave nothing: the recording may be read by its
        // owner, but not by the group or by others.
        EXPECT_EQ(audio.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
        voicemail->playMedia();
        EXPECT_EQ(voicemail->getMediaState(), int(TimelineEntryVoiceMail::MediaPlaying));
        // Playback ends here, before the timeline and its entries go at the end of the block.
        voicemail->stopMedia();
    }
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
}

} // namespace
