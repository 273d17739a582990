// The main window's contact actions: how the lists' selections feed the two action sources and the
// capability requests, removing contacts after the question, the contact cards, vCard attachments,
// sharing, groups and the menus' creation tabs.
#include "messaging/api/Data/KrAttachment.h"
#include "outside/ulm/Actions/Action.h"
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/KrwChatController.h"
#include "outside/ulm/Models/ContactListModel.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "outside/ulm/Presence/PresenceData.h"
#include "outside/ulm/Sessions/TundraSipSession.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Setting/UserSettings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/XServer.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionWindow.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Models/TabbedCommunicationsModel.h"
#include "ui/pc/Utils/CreationUiData.h"
#include "ui/pc/Utils/ActiveSelectionHandler.h"
#include "ui/pc/Utils/ContactSelectionHandler.h"
#include "ui/pc/Utils/Search/SearchManager.h"
#include "ui/pc/Utils/Search/SearchPagesModel.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"
#include "ui/pc/libqml/components/ContactMouseOver.h"

#include <QApplication>
#include <QCursor>
#include <QProcess>
#include <QStandardPaths>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QQuickItem>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Ulm::Actions::Source;
using Ulm::Contacts::Contact;
using Utils::SelectionHandlerBase;

constexpr int kWaitMs = 60000;

// An active communication as the list shows it: an action source that is no contact.
class CommSource : public QObject, public Source {
public:
    int getSourceType() const override { return ActiveCommsSource; }
};

// Rows of one list: item type, and the object under the list's object role.
QStandardItemModel* rowsOf(const QList<QObject*>& objects, int role, int itemType, QObject* parent)
{
    // The model belongs to parent, but its items hold bare pointers: each object in the list has
    // to outlive the rows or be taken out of the handler first, as CapabilityTable does. A null
    // object is allowed and gets the text none.
    auto* model = new QStandardItemModel(parent);
    for (QObject* object : objects) {
        auto* item = new QStandardItem(object ? object->objectName() : QStringLiteral("none"));
        // The item type goes with the object role: the tests pass 1 with ContactRole, 2 with
        // CommunicationSessionRole and 4 with TimelineEntryRole.
        item->setData(itemType, SelectionHandlerBase::ItemTypeRole);
        item->setData(QVariant::fromValue<QObject*>(object), role);
        model->appendRow(item);
    }
    return model;
}

void setRows(SelectionHandlerBase* handler, QAbstractItemModel* rows)
{
    // The handler keeps its proxy; just the model below it is exchanged, so its selection and
    // connections stay on the same objects. A failed assertion leaves this helper alone, not the
    // calling test.
    auto* proxy = qobject_cast<QSortFilterProxyModel*>(handler->model());
    ASSERT_NE(proxy, nullptr);
    // Setting a source model resets the proxy, and a reset drops the selection, so rows have to be
    // set before anything is selected. A null pointer empties the list.
    proxy->setSourceModel(rows);
}

QSharedPointer<Contact> contact(const QString& id, const QString& name, const QStringList& numbers = {})
{
    auto made = QSharedPointer<Contact>::create(id);
    made->setNames(QString(), QString(), QString(), name);
    QList<QPair<int, QString>> typed;
    for (const QString& number : numbers)
        typed << qMakePair(28, number);
    made->setTypedEntries(typed);
    return made;
}

QList<Source*> sources(Ulm::Actions::SourceComposite* composite) { return composite->getSources(); }

Dialogs::MessageWindow* openBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        // Hidden boxes are passed over: one that was answered may still be among the top-level
        // widgets until its deletion is carried out.
        if (auto* box = qobject_cast<Dialogs::MessageWindow*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

// What the removal question showed when it was answered.
struct Asked {
    // Stays false if no box came up, which is what the tests check first; the other fields mean
    // nothing then.
    bool shown = false;
    QString title;
    QString text;
    bool noIsDefault = false;
};

// Answers the next question box with the button once it shows.
void answerNextBox(QDialogButtonBox::StandardButton answer, Asked* asked)
{
    // Has to be called before the code that asks: the question holds its caller until it is
    // answered, and the timer then fires inside the box's own event loop. asked must stay alive
    // until a box has been answered. The timer looks for a visible box every 10 ms and frees
    // itself after the first.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer, asked] {
        Dialogs::MessageWindow* box = openBox();
        if (!box)
            return;
        // Stopped before the click, so that it can't answer a second box; deleteLater because the
        // timer's own slot is still running.
        timer->stop();
        timer->deleteLater();
        // Everything is read before the answer, because the box may close and go away with it.
        asked->shown = true;
        asked->title = box->windowTitle();
        asked->text = box->ui_message_window_dialog.messageText->text();
        QPushButton* no = box->ui_message_window_dialog.buttonBox->button(QDialogButtonBox::No);
        // The default answer is the button that has the focus when the box opens.
        asked->noIsDefault = no && no->window()->focusWidget() == no;
        // NoButton is no real button: it stands for closing the window without an answer.
        if (answer == QDialogButtonBox::NoButton)
            box->close();
        else
            box->ui_message_window_dialog.buttonBox->button(answer)->click();
    });
    timer->start();
}

// A session with its main window, and a root item that records the carrier dialogs.
struct ContactsWindow : UiTest::SessionWindow {
    // before is handed on to SessionWindow; the tests use it to put contacts into the session's
    // store. Its default is an empty function, so a test without contacts passes nothing. The
    // dialogs recorded here have four fields: tag, text, width and height.
    explicit ContactsWindow(const std::function<void(Ulm::Sessions::SessionManagerBase*)>& before = {})
        : UiTest::SessionWindow(before)
    {
        const QString path = folder() + QStringLiteral("/Root.qml");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(import QtQuick 2.15
Item {
    property var dialogs: []
    function showBackendConfirmation(tag, title, text, confirmText, cancelText, icon, width, height) {
        dialogs.push([tag, text, width, height].join("|"))
    }
})");
        file.close();
        EXPECT_TRUE(window->loadQML(path, false));
    }
    QSharedPointer<Ulm::Contacts::Contacts> store() const { return session->contactsManager(); }
    QStringList dialogs() const { return window->rootObject()->property("dialogs").toStringList(); }
    // Filters the call log by substring, in call order. An entry holds the contact's id, two flags
    // and a number, for example showContactCard 7 1 0 -1.
    QStringList cards() const { return session->commsSessionController()->calls().filter("showContactCard"); }
    // The whole log since the start, so a test remembers its size and looks at mid(size) for what
    // an action added.
    QStringList capabilities() const { return session->sipSession()->calls(); }
    QStringList removals() const { return store()->calls().filter(QStringLiteral("removeContact")); }

    QString folder() const { return QString::fromStdString(dir.path().string()); }

    TestSupport::TempDir dir{"tessel-contacts"};
};

// Settings live outside the session objects; without a reset on both sides a choice such as hidden
// offline contacts could reach the next test.
class MainWindowContacts : public ::testing::Test {
protected:
    void SetUp() override { Ulm::Setting::Settings::reset(); }
    void TearDown() override { Ulm::Setting::Settings::reset(); }
};

// ---- Selection reactions

// A plain click in one list takes the actions from the other; a Ctrl-click adds to them.
TEST_F(MainWindowContacts, CtrlClickMatrix)
{
    ContactsWindow w;
    QML::MainWindow& window = *w.window;
    const QSharedPointer<Contact> ann = contact("7", "Ann");
    CommSource call;
    auto* entry = new Ulm::Models::TimelineEntry(Ulm::Models::TimelineEntry::Call, &window);
    Utils::ContactSelectionHandler* contacts = window.contactSelectionHandler();
    Utils::ActiveSelectionHandler* active = window.activeSelectionHandler();
    Utils::TimelineSelectionHandler* history = window.timelineSelectionHandler();
    setRows(contacts, rowsOf({ann.data()}, SelectionHandlerBase::ContactRole, 1, &window));
    setRows(active, rowsOf({&call}, SelectionHandlerBase::CommunicationSessionRole, 2, &window));
    setRows(history, rowsOf({entry}, SelectionHandlerBase::TimelineEntryRole, 4, &window));
    // Contacts and history entries share the first action source and active communications have
    // the second, which is why a history selection can push out a contact.
    Ulm::Actions::SourceComposite* contactSource = window.contactSourceComposite();
    Ulm::Actions::SourceComposite* activeSource = window.activeCommsSourceComposite();

    // firstKept tells whether the selection in the list clicked first outlives the click in the
    // second list.
    struct Case {
        const char* name;
        SelectionHandlerBase* first;
        SelectionHandlerBase* second;
        int modifiers;
        QList<Source*> contactSources;
        QList<Source*> activeSources;
        bool firstKept;
    };
    // Traced for call after contact, plain: selecting Ann fills the contact source; the click on
    // the call without Ctrl clears Ann's selection and with it that source, and leaves the call
    // alone in the active one. With Ctrl both lists keep their row and both sources are filled.
    const Case cases[] = {
        {"contact after call, plain", active, contacts, 0, {ann.data()}, {}, false},
        {"contact after call, Ctrl", active, contacts, Qt::ControlModifier, {ann.data()}, {&call}, true},
        {"call after contact, plain", contacts, active, 0, {}, {&call}, false},
        {"call after contact, Ctrl", contacts, active, Qt::ControlModifier, {ann.data()}, {&call}, true},
        {"call after history entry, Ctrl", history, active, Qt::ControlModifier, {entry}, {&call}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Selections are cleared before the sources are reset, since clearing one triggers the
        // window's reaction and can change a source again. The casts give the braces one element
        // type.
        for (SelectionHandlerBase* handler : {static_cast<SelectionHandlerBase*>(contacts),
                                              static_cast<SelectionHandlerBase*>(active),
                                              static_cast<SelectionHandlerBase*>(history)})
            handler->clearSelection();
        contactSource->reset();
        activeSource->reset();
        c.first->select(0, 0);
        ASSERT_EQ(c.first->selection().size(), 1);
        c.second->select(0, c.modifiers);
        EXPECT_EQ(c.second->selection().size(), 1);
        EXPECT_EQ(c.first->selection().size(), c.firstKept ? 1 : 0);
        // A history entry's selection always goes: its source is reset with it.
        if (c.first == history)
            EXPECT_TRUE(sources(contactSource).isEmpty());
        else
            EXPECT_EQ(sources(contactSource), c.contactSources);
        EXPECT_EQ(sources(activeSource), c.activeSources);
    }

    // Emptying the contact list's selection empties its source and leaves the active one alone.
    contacts->clearSelection();
    active->select(0, 0);
    // Ctrl keeps the call selected in the other list; the second Ctrl-click on the same row takes
    // Ann out again, which is the change under test.
    contacts->select(0, Qt::ControlModifier);
    ASSERT_EQ(sources(contactSource), QList<Source*>{ann.data()});
    contacts->select(0, Qt::ControlModifier);
    EXPECT_TRUE(contacts->selection().isEmpty());
    EXPECT_TRUE(sources(contactSource).isEmpty());
    EXPECT_EQ(sources(activeSource), QList<Source*>{&call});
}

// The history's first selection replaces whatever another list left in the contact source; rows
// whose object is no action source add nothing; the dial pad's list never changes a source.
TEST_F(MainWindowContacts, HistoryAndDialerSources)
{
    ContactsWindow w;
    QML::MainWindow& window = *w.window;
    const QSharedPointer<Contact> ann = contact("7", "Ann", {"5551234567"});
    QObject plain;
    auto* entry = new Ulm::Models::TimelineEntry(Ulm::Models::TimelineEntry::Call, &window);
    setRows(window.contactSelectionHandler(), rowsOf({ann.data()}, SelectionHandlerBase::ContactRole, 1, &window));
    // Row 0 holds an object that is no action source, row 1 a real entry; in this order the first
    // click replaces Ann with nothing and the extension with Shift then adds the entry.
    setRows(window.timelineSelectionHandler(),
            rowsOf({&plain, entry}, SelectionHandlerBase::TimelineEntryRole, 4, &window));
    setRows(window.dialerContactSelectionHandler(),
            rowsOf({ann.data()}, SelectionHandlerBase::ContactRole, 1, &window));

    window.contactSelectionHandler()->select(0, 0);
    ASSERT_EQ(sources(window.contactSourceComposite()), QList<Source*>{ann.data()});
    window.timelineSelectionHandler()->select(0, 0);
    EXPECT_TRUE(sources(window.contactSourceComposite()).isEmpty()) << "no source in the row";
    window.timelineSelectionHandler()->select(1, Qt::ShiftModifier);
    EXPECT_EQ(sources(window.contactSourceComposite()), QList<Source*>{entry});

    const QList<Source*> before = sources(window.contactSourceComposite());
    const int requests = w.capabilities().size();
    // The dial pad's list shows the same contact, yet the click there leaves the entry in the
    // source; what it does cause is the capability request for Ann's number.
    window.dialerContactSelectionHandler()->select(0, 0);
    EXPECT_EQ(sources(window.contactSourceComposite()), before);
    EXPECT_EQ(w.capabilities().mid(requests), QStringList{"capability 5551234567"});
    EXPECT_TRUE(w.session->calls().contains(QStringLiteral("setCapabilityRequestsPending 1")));
}

// Which numbers and addresses of a selection get a capability request.
TEST_F(MainWindowContacts, CapabilityTable)
{
    ContactsWindow w;
    QML::MainWindow& window = *w.window;
    // contactNumbers and contactAddresses belong to the person, entryAddresses and sourceType to
    // the history entry; history chooses which of the two is the selected row.
    struct Case {
        const char* name;
        bool history;
        QStringList contactNumbers;
        QStringList contactAddresses;
        QStringList entryAddresses;
        int sourceType;
        QStringList requested;
    };
    // Ten characters are enough for a number, nine are not: 555123456 is left out. For an entry
    // the contact's long numbers win; failing those, the user part of a sip: address is taken, in
    // capitals too: sip:5557654321@h gives 5557654321, x@y gives nothing. A contact selected in
    // its own list gets no request for an address. Source type 1 instead of 9 stops the request.
    const Case cases[] = {
        {"contact, 9 and 10 characters", false, {"555123456", "5551234567"}, {}, {}, 9, {"5551234567"}},
        {"contact, no numbers", false, {}, {"sip:5551234567@host"}, {}, 9, {}},
        {"entry, capital SIP", true, {}, {}, {"SIP:5551234567@host"}, 9, {"5551234567"}},
        {"entry, a name", true, {}, {}, {"sip:alice@host"}, 9, {}},
        {"entry, no sip:", true, {}, {}, {"5551234567"}, 9, {}},
        {"entry, no user part", true, {}, {}, {"sip:@x"}, 9, {}},
        {"entry, no @", true, {}, {}, {"sip:5551234567"}, 9, {}},
        {"entry, contact numbers first", true, {"5559990000"}, {}, {"sip:5551234567@host"}, 9, {"5559990000"}},
        {"entry, contact's addresses", true, {"123"}, {"sip:5557654321@h", "x@y"}, {}, 9, {"5557654321"}},
        {"entry of another source type", true, {"5559990000"}, {}, {"sip:5551234567@host"}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSharedPointer<Contact> person = contact("7", "Ann", c.contactNumbers);
        if (!c.contactAddresses.isEmpty())
            person->setAddresses(c.contactAddresses);
        Ulm::Models::TimelineEntry entry(Ulm::Models::TimelineEntry::Call);
        entry.setContact(person.data());
        entry.setAddresses(c.entryAddresses);
        entry.setSourceType(c.sourceType);
        SelectionHandlerBase* handler = c.history ? static_cast<SelectionHandlerBase*>(window.timelineSelectionHandler())
                                                  : window.contactSelectionHandler();
        QObject* row = c.history ? static_cast<QObject*>(&entry) : person.data();
        auto* rows = rowsOf({row}, c.history ? SelectionHandlerBase::TimelineEntryRole : SelectionHandlerBase::ContactRole,
                            c.history ? 4 : 1, &window);
        setRows(handler, rows);
        const int before = w.capabilities().size();
        handler->select(0, 0);
        QStringList expected;
        for (const QString& number : c.requested)
            expected << QStringLiteral("capability ") + number;
        EXPECT_EQ(w.capabilities().mid(before), expected);
        // person and entry are destroyed at the end of this round, so the selection and the rows
        // that point to them have to go first. The null model is set before rows is deleted, which
        // leaves the proxy no pointer to it.
        handler->clearSelection();
        setRows(handler, nullptr);
        delete rows;
    }
}

// A sender of the wrong class changes nothing; any change of the contact list's selection, also
// one that empties it, closes an open call confirmation.
TEST_F(MainWindowContacts, WrongSenderAndCallConfirmation)
{
    ContactsWindow w;
    QML::MainWindow& window = *w.window;
    const QSharedPointer<Contact> ann = contact("7", "Ann");
    window.contactSourceComposite()->addSource(ann.data());
    {
        UiTest::LogCapture log;
        // A slot called directly has no sender, so the window can't tell which list changed: it
        // logs a critical message and leaves the sources as they are. The log capture ends with
        // this block.
        window.contactSelectionChanged(QItemSelection(), QItemSelection());
        window.timelineSelectionChanged(QItemSelection(), QItemSelection());
        EXPECT_TRUE(log.containsStart(QtCriticalMsg, QStringLiteral("contactSelectionHandler ")))
            << log.lines(QtCriticalMsg).join('\n').toStdString();
        EXPECT_TRUE(log.containsStart(QtCriticalMsg, QStringLiteral("timelineSelectionHandler ")));
    }
    EXPECT_EQ(sources(window.contactSourceComposite()), QList<Source*>{ann.data()});

    setRows(window.contactSelectionHandler(), rowsOf({ann.data()}, SelectionHandlerBase::ContactRole, 1, &window));
    Ulm::Actions::Provider* status = window.statusBarActionsProvider();
    ASSERT_NE(status, nullptr);
    Ulm::Actions::Action* call = status->addAction(Ulm::Actions::Action::AudioCall, true);
    for (int modifiers : {0, int(Qt::ControlModifier)}) {
        SCOPED_TRACE(modifiers);
        // Both rounds start from the same point: no selection, and Ann as the one source for the
        // call. Clearing comes first because it can empty the source.
        window.contactSelectionHandler()->clearSelection();
        window.contactSourceComposite()->reset();
        window.contactSourceComposite()->addSource(ann.data());
        // The Ctrl round needs the row selected beforehand: the Ctrl-click then takes it out and
        // the selection becomes empty, while in the plain round it goes from none to one.
        if (modifiers)
            window.contactSelectionHandler()->select(0, 0);
        window.showCallConfirmationDialog(call);
        // Watches the object itself: the window forgets the box at once, its destruction comes
        // with the deferred deletions.
        QPointer<QObject> box = window.callConfirmationDialog();
        ASSERT_FALSE(box.isNull());
        // Plain click selects; Ctrl-click on the selected row empties the selection.
        window.contactSelectionHandler()->select(0, modifiers);
        EXPECT_EQ(window.callConfirmationDialog(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(box.isNull());
    }
}

// The rooms list and the single-click setting.
TEST_F(MainWindowContacts, RoomsAndSingleClickMode)
{
    ContactsWindow w;
    QML::MainWindow& window = *w.window;
    CommSource call;
    setRows(window.activeSelectionHandler(),
            rowsOf({&call}, SelectionHandlerBase::CommunicationSessionRole, 2, &window));
    window.activeSelectionHandler()->select(0, 0);
    ASSERT_EQ(window.activeSelectionHandler()->selection().size(), 1);
    window.roomsSelectionChanged(5);
    EXPECT_TRUE(window.activeSelectionHandler()->selection().isEmpty());
}

// ---- Removing contacts

TEST_F(MainWindowContacts, RemovalAsksFirst)
{
    // Ten letters three times, 30 in all, the longest name that the question shows uncut; the
    // second contact has one more.
    const QString thirty = QStringLiteral("Abcdefghij").repeated(3);
    ContactsWindow w([&](Ulm::Sessions::SessionManagerBase* session) {
        QSharedPointer<Ulm::Contacts::Contacts> store = session->contactsManager();
        store->putContact("1", thirty, "sip:a@x");
        store->putContact("2", thirty + "K", "sip:b@x");
        store->putContact("3", "<b>Bo</b>", "sip:c@x");
        store->putContact("4", QString::fromUtf8("\u05D3\u05E0\u05D9 Dan"), "sip:d@x");
        store->putContact("5", "Eve", "sip:e@x");
        store->putContact("6", "Fay", "sip:f@x");
    });
    QML::MainWindow& window = *w.window;
    QSharedPointer<Ulm::Contacts::Contacts> store = w.store();
    // The rows keep their contacts alive after the store lets them go.
    QList<Ulm::Contacts::ContactPtr> held;
    QList<QObject*> all;
    // Row n holds contact n + 1, so row 0 is contact 1 and row 5 is contact 6; row 6 is an object
    // that is no contact.
    for (const char* id : {"1", "2", "3", "4", "5", "6"}) {
        held << store->getContact(QString::fromLatin1(id));
        all << held.last().data();
    }
    QObject notAContact;
    all << &notAContact;
    setRows(window.contactSelectionHandler(), rowsOf(all, SelectionHandlerBase::ContactRole, 1, &window));

    const QString one = QStringLiteral("Are you sure you want to remove %1 from your contact list?");
    struct Case {
        const char* name;
        QList<int> rows;
        QDialogButtonBox::StandardButton answer;
        QString text;
        QStringList removed;
    };
    // NoButton closes the box and counts as No. In the case with 31 characters the K is replaced
    // by three dots. With rows 0, 4 and 6 the question speaks of the selected contacts without
    // names, and Yes removes contacts 1 and 5; row 6 is passed over.
    const Case cases[] = {
        {"30 characters, No", {0}, QDialogButtonBox::No, one.arg(thirty), {}},
        {"31 characters, closed", {1}, QDialogButtonBox::NoButton, one.arg(thirty + "..."), {}},
        {"markup stays text", {2}, QDialogButtonBox::Yes, one.arg("<b>Bo</b>"), {"removeContact 3"}},
        {"right-to-left name", {3}, QDialogButtonBox::Yes, one.arg(QString::fromUtf8("\u05D3\u05E0\u05D9 Dan")),
         {"removeContact 4"}},
        {"several, and a row that is no contact", {0, 4, 6}, QDialogButtonBox::Yes,
         "Are you sure you want to remove the selected contacts from your contact list?",
         {"removeContact 1", "removeContact 5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Utils::ContactSelectionHandler* handler = window.contactSelectionHandler();
        handler->clearSelection();
        for (int row : c.rows)
            handler->select(row, Qt::ControlModifier);
        const int before = w.removals().size();
        Asked asked;
        answerNextBox(c.answer, &asked);
        window.removeContactsTriggered();
        ASSERT_TRUE(asked.shown);
        EXPECT_EQ(asked.title, QStringLiteral("Confirm Deletion"));
        EXPECT_EQ(asked.text, c.text);
        EXPECT_TRUE(asked.noIsDefault);
        EXPECT_EQ(w.removals().mid(before), c.removed);
        // Boxes of this case are destroyed here, so openBox() finds none of them in the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Nothing removable selected, and keys other than Delete: no question.
    window.contactSelectionHandler()->clearSelection();
    // The right key with nothing selected, then a selected row with the wrong key: both have to
    // return without asking.
    window.triggerDeleteAction(Qt::Key_Delete);
    window.contactSelectionHandler()->select(5, 0);
    window.triggerDeleteAction(Qt::Key_Backspace);
    // Gives a box that was merely queued the chance to appear before openBox() looks.
    QCoreApplication::processEvents();
    EXPECT_EQ(openBox(), nullptr);
    // Delete removes the selection after the question.
    Asked asked;
    answerNextBox(QDialogButtonBox::Yes, &asked);
    const int before = w.removals().size();
    window.triggerDeleteAction(Qt::Key_Delete);
    EXPECT_TRUE(asked.shown);
    EXPECT_EQ(w.removals().mid(before), QStringList{"removeContact 6"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A long name is cut after 30 characters; a character written as two code units stays whole.
TEST_F(MainWindowContacts, RemovalQuestionCutsLongNames)
{
    // Outside the basic plane, so QString holds it as two code units, a surrogate pair.
    const QString emoji = QString::fromUtf8("\U0001F600");
    struct Case {
        QString name;
        QString shown;
    };
    // The limit counts code units. 29 letters, the emoji and b are 32 units, and a cut after 30
    // would split the pair, so 29 stay. 28 letters and the emoji fill the 30 exactly and are kept
    // whole. A name of 30 units gets no dots.
    const Case cases[] = {
        {QString(29, 'a') + "b", QString(29, 'a') + "b"},
        {QString(30, 'a') + "b", QString(30, 'a') + "..."},
        {QString(29, 'a') + emoji + "b", QString(29, 'a') + "..."},
        {QString(28, 'a') + emoji + "b", QString(28, 'a') + emoji + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Contact person(QStringLiteral("1"));
        person.setNames(QString(), QString(), QString(), c.name);
        EXPECT_EQ(QML::MainWindow::removalQuestion({&person}),
                  QStringLiteral("Are you sure you want to remove %1 from your contact list?").arg(c.shown));
    }
}

// While a contact search page is in front, its selection is the one removed.
TEST_F(MainWindowContacts, RemovalFollowsTheSearchPage)
{
    ContactsWindow w([](Ulm::Sessions::SessionManagerBase* session) {
        QSharedPointer<Ulm::Contacts::Contacts> store = session->contactsManager();
        store->putContact("1", "Ann", "sip:a@x");
        store->putContact("2", "Bo", "sip:b@x");
    });
    QML::MainWindow& window = *w.window;
    QSharedPointer<Ulm::Contacts::Contacts> store = w.store();
    // Ann is selected in the main list, Bo in the search page; the question must be about Bo.
    setRows(window.contactSelectionHandler(),
            rowsOf({store->getContact(QStringLiteral("1")).data()}, SelectionHandlerBase::ContactRole, 1, &window));
    window.contactSelectionHandler()->select(0, 0);

    Utils::Search::SearchManager* search = window.searchManager();
    Utils::Search::SearchPage* contactsPage = search->getPage(Utils::Search::SearchPagesModel::Page::Contacts);
    ASSERT_NE(contactsPage, nullptr);
    // The page is found by its kind and then turned into an index, because the pages are switched
    // by position.
    const int index = search->searchPagesModel()->pages().indexOf(contactsPage);
    ASSERT_GE(index, 0);
    window.selectFirst(); // no page in front yet: nothing happens
    search->setActive(true);
    search->setPageIndex(index);
    // Attached before the text is set: the results may show at once or after a delay, and the
    // check below takes either.
    QSignalSpy showing(search, &Utils::Search::SearchManager::showingResultsChanged);
    search->setSearchText(QStringLiteral("Bo"));
    ASSERT_TRUE(showing.count() > 0 || showing.wait(kWaitMs));
    auto* page = qobject_cast<Utils::ContactSelectionHandler*>(search->getSelectionHandler());
    ASSERT_NE(page, nullptr);
    // Replaces the search's own result rows, so the test does not depend on how the search finds
    // or orders contacts.
    setRows(page, rowsOf({store->getContact(QStringLiteral("2")).data()}, SelectionHandlerBase::ContactRole, 1,
                         &window));
    // The first row of the page in front is selected on request.
    window.selectFirst();
    ASSERT_EQ(page->selection().size(), 1);
    // The main list's selection went with the search switch; select it again.
    window.contactSelectionHandler()->select(0, 0);

    // Selecting in the main list must not have put the search page out of front, or the removal
    // would concern Ann.
    ASSERT_EQ(search->getSelectionHandler(), page);
    ASSERT_EQ(page->getRemovableSelectedContacts().size(), 1);
    Asked asked;
    answerNextBox(QDialogButtonBox::Yes, &asked);
    window.removeContactsTriggered();
    EXPECT_EQ(asked.text, QStringLiteral("Are you sure you want to remove Bo from your contact list?"));
    EXPECT_EQ(w.removals(), QStringList{"removeContact 2"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- Contact cards

TEST_F(MainWindowContacts, NewContactCards)
{
    ContactsWindow w;
    QML::MainWindow& window = *w.window;
    struct Case {
        QString text;
        bool card;
        QStringList numbers;
        QString name;
    };
    // Text that reads as a number goes into the numbers and leaves the name empty; other text
    // becomes the name. Empty text and three blanks alike open no card.
    const Case cases[] = {
        {"5551234567", true, {"5551234567"}, QString()},
        {"Ann Smith", true, {}, "Ann Smith"},
        {"", false, {}, QString()},
        {"   ", false, {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const int before = w.cards().size();
        window.addNewContact(c.text);
        const QList<Ulm::Contacts::ContactPtr> shown = w.session->commsSessionController()->cardContacts();
        ASSERT_EQ(w.cards().size() - before, c.card ? 1 : 0);
        if (!c.card)
            continue;
        // The new contact's id isn't known beforehand, so just the end of the entry is compared.
        // The 1 as second flag sets it apart from a viewed card, which ends in 0 0 -1.
        EXPECT_TRUE(w.cards().last().endsWith(QStringLiteral(" 0 1 -1"))) << w.cards().last().toStdString();
        auto* made = qobject_cast<Contact*>(shown.last().data());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->phoneNumberList(), c.numbers);
        EXPECT_EQ(made->getName(), c.name);
    }
    EXPECT_TRUE(w.store()->calls().contains(QStringLiteral("createContact -1")));
}

TEST_F(MainWindowContacts, CardsForExistingContacts)
{
    ContactsWindow w([](Ulm::Sessions::SessionManagerBase* session) {
        session->contactsManager()->putContact("7", "Ann", "sip:a@x");
    });
    QML::MainWindow& window = *w.window;
    Ulm::Contacts::IContact* ann = w.store()->getContact(QStringLiteral("7")).data();
    QObject notAContact;

    window.showOwnContactCard();
    window.krwShowContactCard(ann, true);
    // An object that is no contact and a text that is no number must leave no trace in the log, so
    // five calls give three entries.
    window.krwShowContactCard(&notAContact, true);
    window.krwShowContactCardForAddExistingContact(ann, QStringLiteral("not a number"));
    window.krwShowContactCardForAddExistingContact(ann, QStringLiteral("5551234567"));
    EXPECT_EQ(w.cards(), (QStringList{"showContactCard own 0 0 -1", "showContactCard 7 1 0 -1",
                                      "showContactCard 7 1 0 -1"}));
    EXPECT_EQ(ann->getPropertyValue(107).toString(), QStringLiteral("5551234567"));
}

// Two directory contacts, one like a stored contact: one duplicate dialog, then one card, in the
// selection's order; nothing that qualifies: an empty card.
TEST_F(MainWindowContacts, AddDirectoryContacts)
{
    ContactsWindow w([](Ulm::Sessions::SessionManagerBase* session) {
        // The name differs from the directory's Ann; what the two share is the address, sip:ann@x,
        // and that makes d1 a duplicate.
        session->contactsManager()->putContact("7", "Ann Stored", "sip:ann@x");
    });
    QML::MainWindow& window = *w.window;
    QSharedPointer<Ulm::Contacts::Contacts> store = w.store();
    const QSharedPointer<Contact> annFound = store->putDirectoryContact("d1", "Ann", "sip:ann@x");
    const QSharedPointer<Contact> cyFound = store->putDirectoryContact("d2", "Cy", "sip:cy@x");
    Ulm::Contacts::IContact* own = store->getContact(QStringLiteral("7")).data();
    setRows(window.contactSelectionHandler(),
            rowsOf({annFound.data(), cyFound.data(), own}, SelectionHandlerBase::ContactRole, 1, &window));

    window.contactSelectionHandler()->select(0, 0);
    window.contactSelectionHandler()->select(1, Qt::ShiftModifier);
    window.addContactTriggered();
    ASSERT_EQ(w.dialogs().size(), 1);
    EXPECT_TRUE(w.dialogs().first().startsWith(QStringLiteral("18|"))) << w.dialogs().first().toStdString();
    EXPECT_TRUE(w.dialogs().first().endsWith(QStringLiteral("|22|20")));
    EXPECT_TRUE(w.dialogs().first().contains(QStringLiteral("Ann Stored")));
    // Ann's duplicate gets the dialog and no card; Cy, who has no match, gets the card.
    EXPECT_EQ(w.cards(), QStringList{"showContactCard d2 0 0 0"});

    // Row 2 is already in the user's store and can't be added again, so the card comes up without
    // a contact, logged as none, and no further dialog appears.
    window.contactSelectionHandler()->select(2, 0);
    window.addContactTriggered();
    EXPECT_EQ(w.cards().last(), QStringLiteral("showContactCard none 0 0 0"));
    EXPECT_EQ(w.dialogs().size(), 1);
}

TEST_F(MainWindowContacts, MergeCallLogAndNumbers)
{
    ContactsWindow w([](Ulm::Sessions::SessionManagerBase* session) {
        session->contactsManager()->putContact("7", "Ann", "sip:a@x");
    });
    QML::MainWindow& window = *w.window;
    QSharedPointer<Ulm::Contacts::Contacts> store = w.store();
    Ulm::Contacts::IContact* ann = store->getContact(QStringLiteral("7")).data();
    // createContact(-1) makes a fresh contact; giving it the stored contact's name is what makes
    // it a duplicate.
    Ulm::Contacts::ContactPtr likeAnn = store->createContact(-1);
    likeAnn->setDisplayName(QStringLiteral("Ann"));
    Ulm::Contacts::ContactPtr other = store->createContact(-1);
    other->setDisplayName(QStringLiteral("Zed"));

    // A duplicate stops the merge: one dialog, no card, and property 108 of Ann stays unset. For
    // Zed the property takes his id and the card opens.
    window.mergeContact(ann, likeAnn.data());
    EXPECT_EQ(w.dialogs().size(), 1);
    EXPECT_TRUE(w.cards().isEmpty());
    EXPECT_FALSE(ann->getPropertyValue(108).isValid());
    window.mergeContact(ann, other.data());
    EXPECT_EQ(ann->getPropertyValue(108).toInt(), other->getIntId());
    EXPECT_EQ(w.cards(), QStringList{"showContactCard 7 1 0 -1"});

    QSignalSpy cleared(&window, &QML::MainWindow::clearChatThreadSelection);
    QSignalSpy numbers(&window, &QML::MainWindow::addNumberToExistingContact);
    QObject notAContact;
    // Both calls clear the chat selection, even the one without a contact, but one contact alone
    // is added. The blank in the filter keeps longer call names out of the count.
    window.addCallLogEntryToContact(&notAContact);
    window.addCallLogEntryToContact(other.data());
    EXPECT_EQ(cleared.count(), 2);
    EXPECT_EQ(store->calls().filter(QStringLiteral("addContact ")).size(), 1);

    auto* withEntries = qobject_cast<Contact*>(other.data());
    ASSERT_NE(withEntries, nullptr);
    // The middle entry has an empty number and must be skipped: three entries give two signals, in
    // the entries' order.
    withEntries->setCallableEntries({QVariantMap{{"callablePhoneNumber", "5551234567"}},
                                     QVariantMap{{"callablePhoneNumber", ""}},
                                     QVariantMap{{"callablePhoneNumber", "5557654321"}}});
    cleared.clear();
    window.onAddToExistingContact(&notAContact);
    window.onAddToExistingContact(withEntries);
    ASSERT_EQ(numbers.count(), 2);
    EXPECT_EQ(numbers.at(0).at(0).toString(), QStringLiteral("5551234567"));
    EXPECT_EQ(numbers.at(1).at(0).toString(), QStringLiteral("5557654321"));
    EXPECT_EQ(cleared.count(), 2);
}

// ---- vCard attachments

TEST_F(MainWindowContacts, VcardTable)
{
    ContactsWindow w;
    QML::MainWindow& window = *w.window;
    Ulm::Communications::KrMessageHandler* messages = w.session->krwChatController()->getChatMessageHandler();
    ASSERT_NE(messages, nullptr);
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Smith;Ann;;;\r\nFN:Ann Smith\r\n"
                            "TEL;TYPE=CELL:5551234567\r\nEND:VCARD\r\n";
    // An empty name marks content that must not become a contact.
    struct Case {
        const char* id;
        QByteArray content;
        QString name;
    };
    // The huge card has its BEGIN and END lines, unlike malformed, and a name of 10 * 1024 * 1024
    // = 10,485,760 letters; it is refused all the same.
    const Case cases[] = {
        {"good", card, "Ann Smith"},
        {"empty", QByteArray(), QString()},
        {"malformed", "BEGIN:VCARD\r\nFN:Half\r\n", QString()},
        {"not a card", "hello, world", QString()},
        {"huge", "BEGIN:VCARD\r\nFN:" + QByteArray(10 * 1024 * 1024, 'a') + "\r\nEND:VCARD\r\n", QString()},
    };
    for (const Case& c : cases) {
        // The content is handed to the message handler together with the attachment, so the field
        // for a stored path stays empty.
        messages->addAttachment(KorvelMessaging::Data::KrAttachment(c.id, "", std::string(c.id) + ".vcf",
                                                                   "text/vcard", uint32_t(c.content.size()), "m1"),
                                c.content);
    }
    QSignalSpy cleared(&window, &QML::MainWindow::clearChatThreadSelection);
    QSignalSpy toExisting(&window, &QML::MainWindow::addContactToExistingContact);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const bool converts = !c.name.isEmpty();
        Ulm::Contacts::IContact* made = window.vcfConvertToTempContact(c.id);
        EXPECT_EQ(made != nullptr, converts);
        if (made) {
            EXPECT_EQ(made->getDisplayName(), c.name);
            EXPECT_EQ(made->getTypedPhoneNumbers(), QStringList{"5551234567"});
        }
        const int cards = w.cards().size();
        cleared.clear();
        toExisting.clear();
        window.vcfViewAsContactCard(c.id);
        window.vcfSaveAsNewContact(c.id);
        window.vcfAddToExistingContact(c.id);
        // All three operations clear the chat selection, also for content that can't be converted.
        EXPECT_EQ(cleared.count(), 3);
        EXPECT_EQ(toExisting.count(), converts ? 1 : 0);
        const QStringList shown = w.cards().mid(cards);
        // Viewing and saving open a card each; adding to an existing contact opens none and sends
        // its signal instead.
        ASSERT_EQ(shown.size(), converts ? 2 : 0);
        if (converts) {
            EXPECT_TRUE(shown.at(0).endsWith(QStringLiteral(" 0 0 -1"))) << shown.at(0).toStdString();
            EXPECT_TRUE(shown.at(1).endsWith(QStringLiteral(" 0 1 -1"))) << shown.at(1).toStdString();
            const Ulm::Contacts::ContactPtr saved = w.session->commsSessionController()->cardContacts().last();
            EXPECT_EQ(saved->getPropertyValue(109), QVariant(false));
        }
    }
}

// Without a message handler the vCard operations do nothing at all.
TEST_F(MainWindowContacts, VcardWithoutMessageHandler)
{
    // The test puts the session's parts together itself, because it has to leave the message
    // handler out.
    Ulm::Sessions::SessionParts parts;
    parts.messageHandler = false;
    // The later objects take pointers to the earlier ones. Declared in this order they are
    // destroyed the other way round, the window first and the client last.
    std::unique_ptr<Ulm::Client> client(new Ulm::Client(nullptr, nullptr));
    client->setConfig(std::make_unique<Ulm::Configuration::Config>());
    Ulm::Sessions::SessionManagerBase* session = client->openSession(parts);
    // Either no chat controller or one without a handler will do; both give null.
    ASSERT_EQ(session->krwChatController() ? session->krwChatController()->getChatMessageHandler() : nullptr, nullptr);
    Utils::CommunicationsWindowManager windows(session);
    Providers::Factory factory(session, session->contactsManager(), &windows, session->ftController());
    QML::MainWindow window(client.get(), &factory, nullptr, &windows, nullptr, false);
    QSignalSpy cleared(&window, &QML::MainWindow::clearChatThreadSelection);
    EXPECT_EQ(window.vcfConvertToTempContact(QStringLiteral("a")), nullptr);
    window.vcfViewAsContactCard(QStringLiteral("a"));
    window.vcfSaveAsNewContact(QStringLiteral("a"));
    window.vcfAddToExistingContact(QStringLiteral("a"));
    window.saveAsVcfFile(QStringLiteral("a"));
    window.krwshareContact(QStringLiteral("c1"), false, session->contactsManager()->getOwnContact());
    // Not even the clear signal goes out, whereas an unreadable card in VcardTable still sends it.
    EXPECT_EQ(cleared.count(), 0);
}

// A saved vCard lands in the download folder under its own file name, never outside it.
TEST_F(MainWindowContacts, SavedVcardStaysInTheDownloadFolder)
{
    ContactsWindow w;
    QML::MainWindow& window = *w.window;
    const QString downloads = w.folder() + QStringLiteral("/downloads");
    ASSERT_TRUE(QDir().mkpath(downloads));
    // The download folder is a setting in the user's own data, so it is written there before the
    // save reads it.
    Ulm::Setting::Settings::saveKrwAttachmentDownloadLocation(downloads, w.session->getUserLocalDataDb());
    const QString stored = w.folder() + QStringLiteral("/stored.bin");
    QFile file(stored);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCARD\r\nFN:Ann\r\nEND:VCARD\r\n");
    file.close();
    Ulm::Communications::KrMessageHandler* messages = w.session->krwChatController()->getChatMessageHandler();
    // The stored file keeps the bytes, 13 + 8 + 11 = 32 as declared, and the content argument
    // stays empty. The name starts with ../ to lead out of the folder: joined as it is,
    // downloads/../x.vcf would be x.vcf in the folder above, which the last check looks for.
    messages->addAttachment(KorvelMessaging::Data::KrAttachment("a1", stored.toStdString(), "../x.vcf", "text/vcard",
                                                                32, "m1"),
                            QByteArray());
    window.saveAsVcfFile(QStringLiteral("a1"));
    EXPECT_TRUE(QFile::exists(downloads + QStringLiteral("/x.vcf")));
    EXPECT_FALSE(QFile::exists(w.folder() + QStringLiteral("/x.vcf")));
}

// ---- Sharing, groups, the picture, the offline filter

TEST_F(MainWindowContacts, ShareGroupsPictureAndFilter)
{
    ContactsWindow w([](Ulm::Sessions::SessionManagerBase* session) {
        QSharedPointer<Ulm::Contacts::Contacts> store = session->contactsManager();
        store->putContact("7", "Ann", "sip:a@x");
        store->putContact("8", "Bo", "sip:b@x");
    });
    QML::MainWindow& window = *w.window;
    QSharedPointer<Ulm::Contacts::Contacts> store = w.store();
    Ulm::Contacts::IContact* ann = store->getContact(QStringLiteral("7")).data();
    Ulm::Contacts::IContact* bo = store->getContact(QStringLiteral("8")).data();

    Ulm::Controllers::KrwChatController* chats = w.session->krwChatController();
    Ulm::Controllers::KrwChat* single = chats->addChat(QStringLiteral("c1"), false);
    Ulm::Controllers::KrwChat* group = chats->addChat(QStringLiteral("g1"), true);
    // An empty chat id in the first call stands for the active chat, so c1 has to be made active
    // first.
    chats->setCurrentActiveChatId(QStringLiteral("c1"));
    window.krwshareContact(QString(), false, ann);
    window.krwshareContact(QStringLiteral("g1"), true, bo);
    // g1 is a group, so a call that says otherwise shares nothing and Bo stays listed once.
    window.krwshareContact(QStringLiteral("g1"), false, bo);
    QObject notAContact;
    window.krwshareContact(QStringLiteral("c1"), false, &notAContact);
    EXPECT_EQ(single->sharedContacts(), QStringList{"7"});
    EXPECT_EQ(group->sharedContacts(), QStringList{"8"});

    // The middle row is no contact. Shift selects rows 0 to 2, and the group calls have to pass
    // over it and reach both contacts.
    setRows(window.contactSelectionHandler(),
            rowsOf({ann, &notAContact, bo}, SelectionHandlerBase::ContactRole, 1, &window));
    window.contactSelectionHandler()->select(0, 0);
    window.contactSelectionHandler()->select(2, Qt::ShiftModifier);
    window.addContactsToGroupTriggered(4);
    EXPECT_EQ(ann->groupIds(), QList<int>{4});
    EXPECT_EQ(bo->groupIds(), QList<int>{4});
    window.removeContactsFromGroupTriggered(4);
    EXPECT_TRUE(ann->groupIds().isEmpty());
    EXPECT_TRUE(bo->groupIds().isEmpty());

    // Putting contacts into group 4 made no group in the store; hasGroups() goes by the store's
    // groups.
    EXPECT_FALSE(window.hasGroups());
    store->putGroup(3, QStringLiteral("Team"));
    EXPECT_TRUE(window.hasGroups());

    Ulm::Presence::PresenceData* picture = store->getContact(0)->getPresence();
    ASSERT_NE(picture, nullptr);
    window.clearAvatar();
    EXPECT_EQ(picture->clearAvatarCount(), 1);

    auto* groups = qobject_cast<Ulm::Models::ContactListModel*>(store->getGroupsModel());
    ASSERT_NE(groups, nullptr);
    QSignalSpy changed(&window, &QML::MainWindow::showOfflineContactsChanged);
    window.contactSelectionHandler()->select(0, 0);
    window.showOfflineContactsTriggered(false);
    EXPECT_EQ(groups->filter(), 16);
    EXPECT_FALSE(window.showOfflineContacts());
    // The default handed in is true, so false can come from the stored value alone.
    EXPECT_EQ(Ulm::Setting::UserSettings(w.session->getUserLocalDataDb()).value(0, true), QVariant(false));
    EXPECT_TRUE(window.contactSelectionHandler()->selection().isEmpty());
    window.showOfflineContactsTriggered(true);
    EXPECT_EQ(groups->filter(), 0);
    EXPECT_EQ(changed.count(), 2);
}

// ---- Menu triggers

TEST_F(MainWindowContacts, CreationTabsAndLinks)
{
    ContactsWindow w;
    QML::MainWindow& window = *w.window;
    QAbstractItemModel* tabs = window.tabbedCommunicationsModel();
    ASSERT_NE(tabs, nullptr);
    QSignalSpy opened(tabs, &QAbstractItemModel::rowsInserted);
    // Schemes other than http and https, and an empty link, must open nothing.
    for (const char* link : {"file:///etc/passwd", "javascript:alert(1)", "ftp://host/x", ""})
        window.onOpenLinkInTab(QString::fromLatin1(link));
    EXPECT_EQ(opened.count(), 0);
    window.onOpenLinkInTab(QStringLiteral("https://example.com/a"));
    window.onOpenLinkInTab(QStringLiteral("http://example.com/b"));
    EXPECT_EQ(opened.count(), 2);

    window.onNewChatTriggered();
    window.onNewSpaceTriggered();
    window.onNewContactTriggered();
    window.onNewGroupTriggered();
    window.onNewVorraInvitationTriggered();
    window.createNewConferoConversationWithParticipants({}, QStringLiteral("Plans"));
    // Each request opens its creation tab first; the tab strip holds them newest first.
    QStringList creationTabs;
    Models::TabbedCommunicationsModel* strip = w.windows->tabbedCommunicationsModel();
    // Read from the last row to the first, because the newest tab sits at the front; the list then
    // follows the order of the calls. The cast passes over the two link tabs, which are no
    // creation tabs.
    for (int row = strip->rowCount() - 1; row >= 0; --row)
        if (auto* tab = qobject_cast<Utils::CreationUiData*>(strip->tabAt(row)))
            creationTabs << QStringLiteral("%1 %2").arg(int(tab->mode())).arg(tab->spaceName());
    // Each entry is the tab's mode and its space name, which is empty for the first five, hence
    // the blank at the end. The conversation request reuses mode 1, the mode of a new space, and
    // brings the name Plans.
    EXPECT_EQ(creationTabs, (QStringList{"0 ", "1 ", "2 ", "3 ", "4 ", "1 Plans"}));
}

// ---- Across processes and on a real display

class MainWindowContactsProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        // threadsafe makes googletest start the program anew for the child instead of running on
        // in a forked copy, which matters because a fork does not carry over the other threads of
        // a process.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ::setenv("TESSEL_UI_TEST_HOME", home.str().c_str(), 1);
    }
    void TearDown() override { ::unsetenv("TESSEL_UI_TEST_HOME"); }

    // Held by the fixture, so the folder outlasts both child processes: what the first start
    // stores, the second can read.
    TestSupport::TempDir home{"tessel-contacts-process"};
};

// Signs in within a child process and returns the main window. finish() ends the process, so a
// failed session never comes back to the caller as a null window.
QML::MainWindow* signedInWindow(QStringList& failures)
{
    auto* app = qobject_cast<TesselApplication*>(QCoreApplication::instance());
    Ulm::Client::setInitializeResult(true);
    UiTest::check(failures, app && app->initialize(), "initialize");
    Ulm::Setting::Settings::setLoginUsername(QStringLiteral("2145550177"));
    if (!app || !app->client()->openSession(Ulm::Sessions::SessionParts()) || !app->qmlMainWindow())
        UiTest::finish(failures << "session", "");
    return app->qmlMainWindow();
}

// The filter of the signed-in session's contact groups.
int groupsFilter()
{
    auto* app = qobject_cast<TesselApplication*>(QCoreApplication::instance());
    auto* groups = qobject_cast<Ulm::Models::ContactListModel*>(
        app->client()->currentSession()->contactsManager()->getGroupsModel());
    // -1 is neither 0 nor 16, so a missing model fails both checks.
    return groups ? groups->filter() : -1;
}

// Hiding offline contacts is the user's choice for the next start too.
TEST_F(MainWindowContactsProcess, OfflineFilterSurvivesARestart)
{
    // The block runs in a child process: it passes if that exits with 0 and its error output
    // matches the text. Nothing in memory reaches the second child, so what that one finds has to
    // come from storage.
    EXPECT_EXIT(
        {
            QStringList failures;
            QML::MainWindow* main = signedInWindow(failures);
            UiTest::check(failures, main->showOfflineContacts(), "shown by default");
            UiTest::check(failures, groupsFilter() == 0, "no filter by default");
            main->showOfflineContactsTriggered(false);
            UiTest::finish(failures, "offline contacts hidden", false);
        },
        ::testing::ExitedWithCode(0), "offline contacts hidden");
    EXPECT_EXIT(
        {
            QStringList failures;
            QML::MainWindow* main = signedInWindow(failures);
            UiTest::check(failures, !main->showOfflineContacts(), "hidden after the restart");
            UiTest::check(failures, groupsFilter() == 16, "the groups filter hides them");
            UiTest::finish(failures, "read back");
        },
        ::testing::ExitedWithCode(0), "read back");
}

// An X server of one screen, for the checks that need a real cursor.
class OneScreenServer {
public:
    OneScreenServer()
    {
        // The display name stays empty if the server doesn't start, which the test checks. The
        // screen is 1280 wide, enough for the hover card, whose right edge is at 900 + 240 = 1140.
        m_Display = UiTest::startXvfb(m_Server, {QStringLiteral("-screen"), QStringLiteral("0"),
                                                 QStringLiteral("1280x1024x24")});
    }
    ~OneScreenServer() { UiTest::stopProcess(m_Server); }
    QString display() const { return m_Display; }

private:
    QProcess m_Server;
    QString m_Display;
};

// The hover card opens only over the window the user works in, and stays while the cursor moves
// onto it.
TEST(MainWindowContactsOnScreen, HoverCardStaysUnderTheCursor)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The checks run in a new process of this program on the server's display; that process
    // starts no server of its own (it would outlive the process and hold its output open).
    std::unique_ptr<OneScreenServer> server;
    const QByteArray oldPlatform = qgetenv("QT_QPA_PLATFORM");
    // qgetenv gives an empty value for a variable that is not set; this flag keeps the two cases
    // apart for the restore at the end.
    const bool hadDisplay = qEnvironmentVariableIsSet("DISPLAY");
    const QByteArray oldDisplay = qgetenv("DISPLAY");
    // Already on an X display, as in the child process, nothing is started and the existing
    // display is used.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        server = std::make_unique<OneScreenServer>();
        ASSERT_FALSE(server->display().isEmpty()) << "Xvfb did not start";
        // Set in this process because a child takes over its environment; the platform already
        // loaded here does not change.
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", server->display().toLatin1());
    }
    // The geometry matters: the window covers x 100 to 800, the card 900 to 1140, so they don't
    // overlap. The cursor goes to the middle of the card, where hiding must have no effect, then
    // to 300, 300, on the window, where it must. Focus, exposure and cursor moves pass through the
    // X server and arrive later, so each is waited for.
    EXPECT_EXIT(
        {
            QStringList failures;
            Ulm::Setting::Settings::reset();
            ContactsWindow w([](Ulm::Sessions::SessionManagerBase* session) {
                session->contactsManager()->putContact("7", "Ann", "sip:a@x");
            });
            QML::MainWindow& window = *w.window;
            QObject* ann = w.store()->getContact(QStringLiteral("7")).data();
            QML::ContactMouseOver* card = window.contactMouseOver();
            UiTest::check(failures, card != nullptr, "hover window");
            if (!card)
                UiTest::finish(failures, "");

            // Not the focus window: nothing changes.
            window.showContactMouseOver(QVariant::fromValue(ann));
            UiTest::check(failures, card->property("contact").value<QObject*>() == nullptr, "no card unfocused");

            window.setGeometry(100, 100, 700, 600);
            window.show();
            window.requestActivate();
            UiTest::check(failures, UiTest::waitFor([&] { return QGuiApplication::focusWindow() == &window; }, kWaitMs),
                          "main window focused");
            window.showContactMouseOver(QVariant::fromValue(ann));
            UiTest::check(failures, card->property("contact").value<QObject*>() == ann, "card of the contact");
            window.showContactMouseOver(QVariant());
            UiTest::check(failures, card->property("contact").value<QObject*>() == ann, "an empty variant: kept");

            card->setGeometry(900, 200, 240, 160);
            card->show();
            UiTest::check(failures, UiTest::waitFor([&] { return card->isExposed(); }, kWaitMs), "card shown");
            const QPoint inside = card->frameGeometry().center();
            QCursor::setPos(inside);
            UiTest::check(failures, UiTest::waitFor([&] { return QCursor::pos() == inside; }, kWaitMs), "cursor on the card");
            window.hideContactMouseOver();
            UiTest::check(failures, card->isVisible(), "stays under the cursor");

            const QPoint away(300, 300);
            QCursor::setPos(away);
            UiTest::check(failures, UiTest::waitFor([&] { return QCursor::pos() == away; }, kWaitMs), "cursor away");
            window.hideContactMouseOver();
            UiTest::check(failures, !card->isVisible(), "hidden once the cursor left");
            UiTest::finish(failures, "hover card done", false);
        },
        ::testing::ExitedWithCode(0), "hover card done");
    // The variables point to a server that stops at the end of this test, so they are put back
    // before that.
    if (server) {
        qputenv("QT_QPA_PLATFORM", oldPlatform);
        if (hadDisplay)
            qputenv("DISPLAY", oldDisplay);
        else
            qunsetenv("DISPLAY");
    }
}

} // namespace
