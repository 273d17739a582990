// Toast windows on the screen: where the notification manager puts them (a column, or overlapped
// from three toasts on), their order (calls first, chats last), their list model, the meeting-room
// and guest toasts of the chat helper, the popups of room errors, and the toasts of a signed-in
// session from the simulated network (shown, answered, gone at sign-out).
#include "outside/ulm/Client.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Controllers/CommsSessionController.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Sessions/SessionScript.h"
#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/SessionToastsFixture.h"
#include "ui/pc/Dialogs/MessageWindow.h"
#include "ui/pc/Models/NotificationsModel.h"
#include "ui/pc/Models/SortedNotificationsModel.h"
#include "ui/pc/NotificationManager.h"
#include "ui/pc/Providers/MenuActionProviderWin.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/TesselApplication.h"
#include "ui/pc/Utils/CommunicationSessionUiData.h"
#include "ui/pc/Utils/CommunicationsWindowManager.h"
#include "ui/pc/Utils/Sounds/Players.h"
#include "ui/pc/Utils/ToastPlacement.h"
#include "ui/pc/Utils/WindowManager.h"
#include "ui/pc/Utils/WindowManagerCallHelper.h"
#include "ui/pc/Utils/WindowManagerChatHelper.h"
#include "ui/pc/libqml/window/CommunicationNotification.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QQuickItem>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Session = Ulm::Controllers::CommunicationSession;
using Toast = QML::CommunicationNotification;
using Utils::CommunicationSessionUiData;

using Toasts = UiTest::SessionToasts;

// Keeps the order of the list it is given, so a single comparison with a QStringList checks both
// which toasts are open and how they are sorted. Each entry is dereferenced, so the list must hold
// no null pointers.
QStringList titles(const QList<Toast*>& toasts)
{
    QStringList names;
    for (Toast* toast : toasts)
        names << toast->title();
    return names;
}

// The message boxes on the screen, title and text.
QList<QPair<QString, QString>> openPopups()
{
    // Pending events run first, so that a box whose showing or closing still depends on a queued
    // event is in its final state before the widgets are read.
    QCoreApplication::processEvents();
    QList<QPair<QString, QString>> popups;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // A closed box can remain among the top-level widgets until it is deleted, so being listed
        // is not enough: visibility decides whether it counts as open.
        if (auto* box = qobject_cast<Dialogs::MessageWindow*>(w); box && box->isVisible())
            popups << qMakePair(box->windowTitle(), box->ui_message_window_dialog.messageText->text());
    }
    return popups;
}

// The item of that name in the visual tree below the root (repeater delegates included).
QQuickItem* visualItem(QQuickItem* root, const QString& name)
{
    // Breadth-first walk over childItems(). A repeater's delegates are visual children but need
    // not be QObject children of the root, so findChild() could miss them. If a name occurs more
    // than once, the item nearest the root wins.
    QList<QQuickItem*> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem* item = pending.takeFirst();
        // A null root ends up here: it is skipped, the list runs empty and the caller gets
        // nullptr, the same answer as for a name that is not found.
        if (!item)
            continue;
        if (item->objectName() == name)
            return item;
        pending << item->childItems();
    }
    return nullptr;
}

// Closes hidden message boxes as well as visible ones. Tests that count popups depend on this,
// because openPopups() sees the whole application's widgets and not just those opened by the
// current fixture.
void closePopups()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<Dialogs::MessageWindow*>(w))
            box->close();
    }
    QCoreApplication::processEvents();
}

TEST(ToastLayout, StackedOrOverlappedInTheCornerOfTheMainScreen)
{
    // The offscreen platform's one screen: 800 x 600, all of it available. The corner is 5 px in
    // from its last pixel; toasts are 320 x 96, 5 px apart when stacked, shifted by 5 px when
    // overlapped.
    ASSERT_EQ(Utils::WindowManager::getMainScreenAvailableGeometry(), QRect(0, 0, 800, 600));
    using Places = QList<QPoint>;
    // x is 799 - 5 - 320 = 474. One step of the column is 96 + 5 = 101, and the bottom toast
    // already stands a full step above the corner's 594: 594 - 101 = 493, then 392, 291, 190 and
    // 89.
    const Places column{{474, 493}, {474, 392}, {474, 291}, {474, 190}, {474, 89}};
    // Starts at the same bottom place as the column; each further toast then moves 5 px left and 5
    // px up: 474 - 5 = 469 and 493 - 5 = 488.
    const Places overlapped{{474, 493}, {469, 488}, {464, 483}, {459, 478}, {454, 473}};
    struct Row {
        int toasts;
        bool singleClick;
        Places places;
        int visible;
    };
    // The rows sit on both sides of the switch: two toasts still form a column, three overlap.
    // With five overlapped toasts, rows 3 and 4 are given a place but stay hidden; single-click
    // mode keeps the column and shows all five.
    const Row rows[] = {
        {1, false, column.mid(0, 1), 1},     {2, false, column.mid(0, 2), 2},
        {3, false, overlapped.mid(0, 3), 3}, {5, false, overlapped, 3},
        {5, true, column, 5},
    };
    for (const Row& row : rows) {
        // A new fixture for each row, since toasts left from the row before would count towards
        // the three that switch the layout to overlapping.
        Toasts f;
        f.notifications.setSingleClickMode(row.singleClick);
        for (int i = 0; i < row.toasts; ++i)
            ASSERT_NE(f.toast(Toast::CallNotification, QStringLiteral("Caller%1").arg(i)), nullptr);
        // Index 0 is the toast at the bottom of the stack. The list order, the stackIndex() and
        // the place on the screen must agree, which is why all three are checked against the same
        // i.
        const QList<Toast*> stack = f.notifications.notifications();
        ASSERT_EQ(stack.size(), row.toasts);
        EXPECT_EQ(f.notifications.notificationsCount(), row.toasts);
        for (int i = 0; i < stack.size(); ++i) {
            Toast* toast = stack.at(i);
            const QString what = QStringLiteral("%1 toasts, single click %2, row %3")
                                     .arg(row.toasts)
                                     .arg(row.singleClick)
                                     .arg(i);
            EXPECT_EQ(toast->size(), QSize(320, 96)) << qPrintable(what) << ": the window takes its QML's size";
            EXPECT_EQ(toast->position(), row.places.at(i)) << qPrintable(what);
            EXPECT_EQ(toast->stackIndex(), i) << qPrintable(what);
            EXPECT_EQ(toast->isVisible(), i < row.visible) << qPrintable(what);
        }
    }

    // Single-click mode switched on with five toasts open lays them out again, all in a column.
    Toasts f;
    for (int i = 0; i < 5; ++i)
        f.toast(Toast::ChatNotification, QStringLiteral("Chat%1").arg(i));
    f.notifications.setSingleClickMode(true);
    Places places;
    // A hidden toast is recorded as (-1, -1), which is no place of the column, so the one
    // comparison below fails for a toast that is misplaced as well as for one that was left hidden
    // by the overlapped layout.
    for (Toast* toast : f.notifications.notifications())
        places << (toast->isVisible() ? toast->position() : QPoint(-1, -1));
    EXPECT_EQ(places, column);
}

TEST(ToastLayout, ClosingMovesTheOthersDownAndLayoutGivesTheFocusBack)
{
    Toasts f;
    // A plain window that holds the focus before any toast opens. The assertion below makes sure
    // that it really got it; without that, the later check of the focus would prove nothing about
    // the toasts.
    QWindow focused;
    focused.resize(100, 100);
    focused.show();
    focused.requestActivate();
    QCoreApplication::processEvents();
    ASSERT_EQ(QGuiApplication::focusWindow(), &focused);

    Toast* first = f.toast(Toast::CallNotification, "Ann");
    Toast* second = f.toast(Toast::CallNotification, "Bob");
    ASSERT_TRUE(first && second);
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusWindow(), &focused) << "a toast never keeps the focus";

    // The newer call stands at the bottom; closing it moves Ann's toast down to its place.
    EXPECT_EQ(f.notifications.notifications(), (QList<Toast*>{second, first}));
    // Read before the close, because the place is needed after the toast has left the stack and
    // the window itself is about to be deleted.
    const QPoint bottomPlace = second->position();
    QPointer<Toast> closed(second);
    second->close();
    EXPECT_EQ(f.notifications.notifications(), QList<Toast*>{first});
    EXPECT_EQ(first->position(), bottomPlace);
    // The closed toast leaves the manager's list at once but is deleted through a deferred delete.
    // No event loop is running in the test to carry that out, so the event is sent explicitly; the
    // QPointer then shows that the window is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull()) << "a closed toast is deleted";
}

// The manager identifies a toast by session and type. Call and chat toasts of one session can
// stand side by side, a second one of the same type is refused with nullptr, and guest toasts are
// exempt because several guests can wait in one session.
TEST(ToastManager, OneToastPerSessionAndTypeButEveryGuestGetsOne)
{
    Toasts f;
    CommunicationSessionUiData* data = f.make(Session::Call | Session::Chat);
    Toast* call = f.notifications.showNotification(data, Toast::CallNotification);
    ASSERT_NE(call, nullptr);
    EXPECT_EQ(f.notifications.showNotification(data, Toast::CallNotification), nullptr) << "one call toast";
    Toast* chat = f.notifications.showNotification(data, Toast::ChatNotification);
    EXPECT_NE(chat, nullptr) << "a chat toast beside the call toast";
    Toast* guest1 = f.notifications.showNotification(data, Toast::GuestNotification);
    Toast* guest2 = f.notifications.showNotification(data, Toast::GuestNotification);
    EXPECT_TRUE(guest1 && guest2 && guest1 != guest2);
    // One call, one chat and two guest toasts make 4; the refused second call toast adds nothing.
    EXPECT_EQ(f.notifications.notificationsCount(), 4);
    EXPECT_EQ(f.notifications.getNotificationForSession(data->getSession(), Toast::ChatNotification), chat);
    EXPECT_EQ(f.notifications.getNotificationForSession(data->getSession(), Toast::ShareNotification), nullptr);

    // Any answer in a toast closes every toast of that session.
    emit data->callNotificationIgnored();
    EXPECT_EQ(f.notifications.notificationsCount(), 0);

    // Asked while the factory is still set, so the nullptr can come from the missing UI data alone
    // and not from the factory check tested next.
    EXPECT_EQ(f.notifications.showNotification(nullptr, Toast::ChatNotification), nullptr) << "no UI data";

    // No factory (nobody signed in): no toast, and the failed precondition in the log.
    UiTest::LogCapture log;
    // The session's chat toast was closed above, so the rule of one toast per type does not stand
    // in the way here: the nullptr that follows is due to the missing factory.
    f.notifications.m_ProviderFactory = nullptr;
    EXPECT_EQ(f.notifications.showNotification(data, Toast::ChatNotification), nullptr);
    EXPECT_TRUE(
        log.containsStart(QtCriticalMsg, "m_ProviderFactory failed. Returning from failed assertion with return value"));
}

TEST(ToastManager, ToastsGoWithTheirSessionAndAllGoAtOnceOnRemoval)
{
    Toasts f;
    // Ann's toast is held by a plain pointer, which must not be used once her session has ended.
    // Bob's and Cy's are held by QPointer, because the test asks after the removal whether those
    // windows still exist.
    Toast* a = f.toast(Toast::ChatNotification, "Ann");
    QPointer<Toast> b = f.toast(Toast::CallNotification, "Bob");
    QPointer<Toast> c = f.toast(Toast::FiletransferNotification, "Cy");
    ASSERT_TRUE(a && b && c);
    QSignalSpy count(&f.notifications, &NotificationManager::notificationsCountChanged);
    // Ann's session ends.
    f.uiData.erase(f.uiData.begin());
    // The core session goes after its UI data, which hands it out through getSession(); the other
    // order would leave the UI data with a deleted session. Ann's entries are the first ones
    // because her toast was made first.
    f.cores.erase(f.cores.begin());
    EXPECT_EQ(f.notifications.notifications(), (QList<Toast*>{b.data(), c.data()}));
    // The test asks for at least one signal, not for an exact number, so the manager may report
    // the change more than once while it takes the toast out.
    EXPECT_GE(count.count(), 1);

    // Session close, sign-out and quit all end in the removal: the windows are deleted at once.
    f.notifications.removeNotifications();
    // No deferred delete is sent between the removal and this check, unlike after close() in the
    // layout test. The pointers are null here only if removeNotifications() deletes the windows
    // itself before it returns.
    EXPECT_TRUE(b.isNull() && c.isNull());
    EXPECT_EQ(f.notifications.notificationsCount(), 0);
}

// The toasts are opened in a mixed order so that no simple rule, such as newest first for all of
// them, gives the expected list. Three rules have to work together: the kind's group, the order of
// opening, and for chats the time of the chat.
TEST(ToastOrder, CallsNewestFirstThenOtherKindsThenChatsByTheirLatestActivity)
{
    Toasts f;
    auto* oldChat = new Ulm::Controllers::ChatInterface(0);
    // One minute in the past. This chat's toast is opened after the other chat's, so sorting by
    // opening would put it higher; it must land last because its activity is older.
    oldChat->setDateTime(QDateTime::currentDateTime().addSecs(-60));
    auto* newChat = new Ulm::Controllers::ChatInterface(0);
    newChat->setDateTime(QDateTime::currentDateTime());
    auto chatToast = [&f](Ulm::Controllers::ChatInterface* chat, const QString& name) {
        Toast* toast = f.notifications.showNotification(f.make(Session::Chat, nullptr, chat, name),
                                                        Toast::ChatNotification);
        toast->setTitle(name);
        return toast;
    };
    // Replaces the title so that titles() returns names that tell the toasts apart, whatever the
    // fixture made of the name it was given.
    auto named = [](Toast* toast, const QString& name) {
        toast->setTitle(name);
        return toast;
    };
    chatToast(newChat, "new chat");
    named(f.toast(Toast::CallNotification, "A"), "first call");
    named(f.toast(Toast::GuestNotification, "B"), "guest");
    chatToast(oldChat, "old chat");
    named(f.toast(Toast::FiletransferNotification, "C"), "file");
    named(f.toast(Toast::CallNotification, "D"), "second call");
    named(f.toast(Toast::VorraNotification, "E"), "room");
    // The calls were opened as first, second and come out reversed. Guest, file and room follow,
    // also newest first. The chats come last, and there the date decides: "new chat" stands before
    // "old chat" although its toast was opened earlier.
    EXPECT_EQ(titles(f.notifications.notifications()),
              (QStringList{"second call", "first call", "room", "file", "guest", "new chat", "old chat"}));
}

TEST(NotificationsModel, RowsRolesAndTheRemovalOfGoneWindows)
{
    Toasts f;
    CommunicationSessionUiData* data = f.make(Session::Chat);
    Ulm::Models::NotificationsModel model;
    // These toasts are made without the notification manager and the model does not delete them,
    // so the test owns them and each has its own delete further down. The deletes double as the
    // way to get rows whose window is gone.
    auto* one = new Toast(data, Toast::ChatNotification, nullptr, nullptr, {});
    auto* two = new Toast(data, Toast::CallNotification, nullptr, nullptr, {});
    auto* three = new Toast(data, Toast::GuestNotification, nullptr, nullptr, {});
    const QDateTime when = QDateTime::fromString("2026-01-02T03:04:05", Qt::ISODate);
    model.addNotification(one, when);
    model.addNotification(two);
    model.addNotification(three);
    EXPECT_EQ(model.rowCount(), 3);
    // One role has a name and can be reached from QML by it. The date is readable in C++ under
    // role 293, but it is not listed here.
    EXPECT_EQ(model.roleNames(), (QHash<int, QByteArray>{{331, "communicationNotification"}}));
    EXPECT_EQ(model.index(0).data(331).value<Toast*>(), one);
    EXPECT_EQ(model.index(0).data(293).toDateTime(), when);

    UiTest::LogCapture log;
    // A role the model does not know yields an invalid QVariant and also writes a failed assertion
    // to the log, so asking for unknown roles is not silent.
    EXPECT_FALSE(model.index(0).data(0).isValid());
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "false failed. break with failed assertion"));
    // The model has three rows, so sibling(5, 0) gives an invalid index. data() must answer that
    // with an invalid QVariant instead of reaching past the end of its rows.
    EXPECT_FALSE(model.data(model.index(0).sibling(5, 0), 331).isValid());

    // Two windows gone before the call: both rows go, and the count is logged as unexpected.
    delete one;
    delete three;
    // Takes no argument: it looks for rows whose window no longer exists. Deleting the windows
    // left their rows in place, and this call drops both, so the toast that was in row 1 moves to
    // row 0.
    model.removeNotification();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0).data(331).value<Toast*>(), two);
    EXPECT_EQ(log.lines(QtCriticalMsg).filter("Wrong removed notifications count = 2").size(), 1);

    // A sorted view keeps rows without a window after the others, whatever their kind.
    Ulm::Models::SortedNotificationsModel sorted;
    sorted.setSourceModel(&model);
    auto* call = new Toast(data, Toast::CallNotification, nullptr, nullptr, {});
    model.addNotification(call);
    // This time removeNotification() is not called, so the row stays behind without a window. It
    // was added before the call toast, which means that only the sort can bring it to the end.
    delete two;
    // A deleted window changes the rank of its row, so the sort is asked for explicitly to order
    // the rows by their state as it is now.
    sorted.sort(0);
    ASSERT_EQ(sorted.rowCount(), 2);
    EXPECT_EQ(sorted.index(0, 0).data(331).value<Toast*>(), call);
    EXPECT_EQ(sorted.index(1, 0).data(331).value<Toast*>(), nullptr);
    delete call;
}

// The proxy's order must be a strict weak order, or its sort is undefined: for every pair of rows
// at most one is less, and two rows without a window are equal.
TEST(NotificationsModel, TheOrderIsStrictForEveryPairBothWays)
{
    // QSortFilterProxyModel declares lessThan() as protected. The using declaration makes it
    // public here, so the comparison can be tested pair by pair and not just through the result of
    // a sort.
    struct Sorted : Ulm::Models::SortedNotificationsModel {
        using SortedNotificationsModel::lessThan;
    };
    Toasts f;
    CommunicationSessionUiData* data = f.make(Session::Chat);
    Ulm::Models::NotificationsModel model;
    // Rows in insertion order: 0 call, 1 chat, 2 file, 3 gone, 4 guest, 5 call, 6 gone.
    const Toast::NotificationType kinds[] = {Toast::CallNotification, Toast::ChatNotification,
                                             Toast::FiletransferNotification, Toast::CallNotification,
                                             Toast::GuestNotification, Toast::CallNotification,
                                             Toast::ShareNotification};
    // Filled in the same loop as the model, so index i is source row i in both. The rank table and
    // the check of the sorted order rely on that.
    std::vector<Toast*> toasts;
    for (Toast::NotificationType kind : kinds) {
        toasts.push_back(new Toast(data, kind, nullptr, nullptr, {}));
        model.addNotification(toasts.back());
    }
    // Deleted after all rows are in, so that rows 3 and 6 stay in the model without a window. One
    // lies in the middle and one at the end, and they were of different kinds, which must no
    // longer matter.
    delete toasts[3];
    delete toasts[6];
    Sorted sorted;
    sorted.setSourceModel(&model);
    // The expected rank of each row: calls (newest first), other kinds (newest first), chats, gone.
    const int rank[] = {1, 4, 3, 5, 2, 0, 5};
    UiTest::LogCapture log;
    for (int l = 0; l < 7; ++l) {
        for (int r = 0; r < 7; ++r) {
            // Both directions are asked for all 49 pairs, each row with itself included. Rows 5
            // and 0 have ranks 0 and 1, so 5 is less and 0 is not. Rows 3 and 6 share rank 5, so
            // neither is less than the other.
            const bool less = sorted.lessThan(model.index(l), model.index(r));
            const bool greater = sorted.lessThan(model.index(r), model.index(l));
            EXPECT_FALSE(less && greater) << l << " " << r;
            EXPECT_EQ(less, rank[l] < rank[r]) << l << " < " << r;
        }
    }
    // Comparing a row that has no window reports this failed condition and still returns a usable
    // order, so the message is expected here.
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "lhsNotification && rhsNotification"));
    sorted.sort(0);
    QList<int> order;
    for (int row = 0; row < sorted.rowCount(); ++row)
        order << sorted.mapToSource(sorted.index(row, 0)).row();
    // Ranks 0 to 4 belong to source rows 5, 0, 4, 2 and 1. The last two places are left out of the
    // comparison because rows 3 and 6 are equal, and either may come first.
    EXPECT_EQ(order.mid(0, 5), (QList<int>{5, 0, 4, 2, 1}));
    // The vector still holds the addresses of toasts 3 and 6, which were deleted above; the loop
    // has to leave them out or they would be deleted twice.
    for (Toast* toast : toasts)
        if (toast != toasts[3] && toast != toasts[6])
            delete toast;
}

TEST(ToastWindow, TheQmlShowsKindTitleAndEscapedTextAndItsButtonsAnswer)
{
    struct Row {
        Toast::NotificationType type;
        const char* header;
        const char* acceptText;
        const char* ignoreText;
    };
    const Row rows[] = {
        {Toast::CallNotification, "Incoming Call", "Answer", "Decline"},
        {Toast::ChatNotification, "New Message", "Open", "Dismiss"},
        {Toast::FiletransferNotification, "Incoming File", "Open", "Dismiss"},
        {Toast::GuestNotification, "Guest Waiting", "Show", "Dismiss"},
        {Toast::VorraNotification, "Meeting Room", "Join", "Dismiss"},
        {Toast::ShareNotification, "Share Invitation", "Open", "Dismiss"},
    };
    for (const Row& row : rows) {
        Toasts f;
        Toast* toast = f.toast(row.type, "Ann");
        ASSERT_NE(toast, nullptr);
        ASSERT_NE(toast->rootObject(), nullptr) << row.header;
        toast->setTitle("<b>Ann</b>");
        // Title and text take different routes. The title reaches its item unchanged, tags
        // included. The text is escaped first: "<i>" becomes "&lt;i&gt;" and "&" becomes "&amp;",
        // so markup in a message appears as characters and has no effect.
        toast->setPlainText("<i>hi</i> & bye");
        // Looks the item up again on each call and returns "(missing)" when the QML has no item of
        // that name, so the comparison fails with a readable value and not with a crash.
        auto text = [toast](const char* name) {
            QObject* item = visualItem(toast->rootObject(), name);
            return item ? item->property("text").toString() : QStringLiteral("(missing)");
        };
        EXPECT_EQ(text("toastHeader"), row.header);
        EXPECT_EQ(text("toastTitle"), "<b>Ann</b>") << "the title is plain text";
        EXPECT_EQ(text("toastText"), "&lt;i&gt;hi&lt;/i&gt; &amp; bye") << "shown as the characters the peer sent";
        QQuickItem* accept = visualItem(toast->rootObject(), "toastAccept");
        QQuickItem* ignore = visualItem(toast->rootObject(), "toastIgnore");
        ASSERT_TRUE(accept && ignore) << row.header;
        EXPECT_EQ(text("toastAcceptText"), row.acceptText);
        EXPECT_EQ(text("toastIgnoreText"), row.ignoreText);

        // A click on the second button declines or dismisses: the session hears it, the toast goes.
        CommunicationSessionUiData* data = toast->uiData();
        // A call has an ignored signal of its own; the five other kinds, files, guests, rooms and
        // shares included, report through the chat's signal. The spy sits on the UI data because
        // the toast goes away with the click.
        QSignalSpy ignored(data, row.type == Toast::CallNotification ? &CommunicationSessionUiData::callNotificationIgnored
                                                                     : &CommunicationSessionUiData::chatNotificationIgnored);
        // The button's centre is in the item's own coordinates, while mouseClick() on a window
        // expects window coordinates, hence the mapping to the scene.
        const QPoint centre = ignore->mapToScene(QPointF(ignore->width() / 2, ignore->height() / 2)).toPoint();
        QTest::mouseClick(toast, Qt::LeftButton, Qt::NoModifier, centre);
        EXPECT_EQ(ignored.count(), 1) << row.header;
        EXPECT_EQ(f.notifications.notificationsCount(), 0) << row.header;
    }
}

// Answering a call from its toast tells the session that the call is about to be answered, before
// the answer itself; the other kinds' first button says nothing of the sort.
TEST(ToastWindow, TheAnswerButtonTellsOfTheCallAboutToBeAnswered)
{
    for (Toast::NotificationType type : {Toast::CallNotification, Toast::ChatNotification}) {
        Toasts f;
        Toast* toast = f.toast(type, "Ann");
        ASSERT_NE(toast, nullptr);
        ASSERT_NE(toast->rootObject(), nullptr);
        CommunicationSessionUiData* data = toast->uiData();
        // The three signals write into one list, so their order can be checked as well as their
        // number. Separate spies would count them but could not tell which came first.
        QStringList heard;
        QObject::connect(data, &CommunicationSessionUiData::aboutToAnswerCall, [&] { heard << "about to answer"; });
        QObject::connect(data, &CommunicationSessionUiData::callNotificationAccepted, [&] { heard << "accepted"; });
        QObject::connect(data, &CommunicationSessionUiData::chatNotificationAccepted, [&] { heard << "opened"; });
        QQuickItem* accept = visualItem(toast->rootObject(), "toastAccept");
        ASSERT_NE(accept, nullptr);
        const QPoint centre = accept->mapToScene(QPointF(accept->width() / 2, accept->height() / 2)).toPoint();
        QTest::mouseClick(toast, Qt::LeftButton, Qt::NoModifier, centre);
        const QStringList wanted = type == Toast::CallNotification ? QStringList{"about to answer", "accepted"}
                                                                   : QStringList{"opened"};
        // Waits until as many signals as expected have come, two for a call and one for a chat,
        // since they need not all arrive before the click returns. The minute is an upper limit;
        // the wait ends as soon as the list is long enough.
        EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() >= wanted.size(); }, 60000)) << heard.join('|').toStdString();
        EXPECT_EQ(heard, wanted);
    }
}

TEST(ChatToasts, MeetingRoomAndGuestToasts)
{
    struct Row {
        const char* what;
        bool ownRoom;
        QString text;
        bool guest;
        bool guestFlag;
        bool suppress;
        int toastType;  // -1: none
        int sounds;
    };
    // Own rooms go through showChatNotification() and guests through showGuestNotification(). The
    // second row shows that an invitation without text still gets its toast, and the fourth that
    // the guest flag does not change the kind of toast. In the last row the toast is suppressed
    // but the sound is not.
    const Row rows[] = {
        {"meeting-room invitation", true, "join me", false, false, false, Toast::VorraNotification, 1},
        {"meeting room without text", true, "", false, false, false, Toast::VorraNotification, 1},
        {"a guest waits", false, "", true, true, false, Toast::GuestNotification, 1},
        {"a user waits (not a guest)", false, "", true, false, false, Toast::GuestNotification, 1},
        {"suppressed guest: sound only", false, "", true, true, true, -1, 1},
    };
    for (const Row& row : rows) {
        Toasts f;
        auto* chat = new Ulm::Controllers::ChatInterface(2);
        chat->setMultiUserChat(true);
        chat->setOwnVorraRoom(row.ownRoom);
        chat->receive(row.text);
        CommunicationSessionUiData* data = f.make(Session::Chat, nullptr, chat, "Room");
        Ulm::Contacts::ContactPtr guest = f.session->contactsManager()->putContact("gus", "Gus", "gus@example.com");
        if (row.guest)
            f.chatHelper.showGuestNotification(data, guest, row.guestFlag, row.suppress);
        else
            f.chatHelper.showChatNotification(data, false, false);
        const QList<Toast*> open = f.notifications.notifications();
        // Checked before the early continue below, so the suppressed row is covered too: no toast,
        // but still one start of the message sound.
        EXPECT_EQ(Toasts::starts(f.chatHelper.messageSound()), row.sounds) << row.what;
        if (row.toastType < 0) {
            EXPECT_TRUE(open.isEmpty()) << row.what;
            continue;
        }
        ASSERT_EQ(open.size(), 1) << row.what;
        Toast* toast = open.first();
        EXPECT_EQ(toast->type(), row.toastType) << row.what;
        // A guest toast is about the person waiting: it carries the contact and takes the
        // contact's name as its title. A room toast takes the session's name, so the titles are
        // "Gus" and "Room" for the same kind of session.
        if (row.guest) {
            EXPECT_EQ(toast->contact(), guest) << row.what;
            EXPECT_EQ(toast->isGuest(), row.guestFlag) << row.what;
            EXPECT_EQ(toast->title(), "Gus") << row.what;
        } else {
            EXPECT_EQ(toast->title(), "Room") << row.what;
        }
        // The session's UI shown or hidden closes the toast.
        emit data->uiVisibleChanged(true);
        EXPECT_TRUE(f.notifications.notifications().isEmpty()) << row.what;
    }
}

TEST(ChatToasts, AcceptingARoomOrGuestToastShowsTheSession)
{
    Toasts f;
    auto* chat = new Ulm::Controllers::ChatInterface(2);
    chat->setMultiUserChat(true);
    chat->setOwnVorraRoom(true);
    chat->receive("join me");
    CommunicationSessionUiData* data = f.make(Session::Chat, nullptr, chat, "Room");
    // This spy counts across the whole test. The room toast brings it to 1 and the guest toast to
    // 2, so the later check of 2 means one more acceptance, not two.
    QSignalSpy shown(&f.chatHelper, &Utils::WindowManagerChatHelper::chatAccepted);
    f.chatHelper.showChatNotification(data, false, false);
    Toast* room = f.notifications.getNotificationForSession(data->getSession(), Toast::VorraNotification);
    ASSERT_NE(room, nullptr);
    QSignalSpy roomAccepted(room, &Toast::uCaaSVorraNotificationAccepted);
    // Accepting travels from the toast's own signal to the chat helper, which announces
    // chatAccepted. On the way the session is asked once to accept the chat and once to accept the
    // external share invitation.
    room->accept();
    EXPECT_EQ(roomAccepted.count(), 1);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(data->getSession()->calls().filter("acceptChat").size(), 1);
    EXPECT_EQ(data->getSession()->calls().filter("acceptExternalShareInvitation").size(), 1);

    Ulm::Contacts::ContactPtr guest = f.session->contactsManager()->putContact("gus", "Gus", "gus@example.com");
    f.chatHelper.showGuestNotification(data, guest, true, false);
    Toast* waiting = f.notifications.getNotificationForSession(data->getSession(), Toast::GuestNotification);
    ASSERT_NE(waiting, nullptr);
    waiting->accept();
    EXPECT_EQ(shown.count(), 2);
    // Both toasts have to be gone by now. Accepting a toast closes it, so neither the room's nor
    // the guest's is left in the manager.
    EXPECT_EQ(f.notifications.notificationsCount(), 0);
}

TEST(ChatPopups, RoomAndChatErrorsShowTheirTexts)
{
    // Boxes left open by an earlier test would be counted by openPopups() and break the check for
    // exactly one popup in the first row.
    closePopups();
    struct Row {
        std::function<void(Toasts&)> trigger;
        QString title;
        QString text;
    };
    const QList<Row> rows = {
        {[](Toasts& f) { f.chatHelper.roomDestructionFailed(); }, "Error Deleting Room",
         "You are not the owner of this room. Only the owner can delete the room."},
        {[](Toasts& f) { f.chatHelper.roomConfigurationForbidden(); }, "Error Editing Room",
         "You are not the owner of this room. Only the owner can edit the room."},
        {[](Toasts& f) { f.chatHelper.failedToAddContacts({"Ann <b>A</b>", "Bob"}); }, "Error adding people",
         "Unable to add the following people to the session because they have no IM address:\nAnn <b>A</b>\nBob"},
        {[](Toasts& f) { f.chatHelper.onMessageSendingFailed(); }, "Error Sending Message",
         "Your message could not be sent due to a network issue. Because of this some chat messages might not be "
         "visible in the history."},
    };
    // Each row gets its own fixture and closes its popup at the end, so the count of 1 holds for
    // the next row. Names such as "Ann <b>A</b>" must come through in the text unchanged, one to a
    // line.
    for (const Row& row : rows) {
        Toasts f;
        row.trigger(f);
        const auto popups = openPopups();
        ASSERT_EQ(popups.size(), 1) << qPrintable(row.title);
        EXPECT_EQ(popups.first().first, row.title);
        EXPECT_EQ(popups.first().second, row.text);
        closePopups();
    }

    // The critical popups close with the helper; every error opens a popup of its own.
    {
        // The inner scope ends the fixture, and with it the chat helper, before the last check. No
        // closePopups() runs in between, so the two boxes can have disappeared only along with the
        // helper.
        Toasts f;
        f.chatHelper.roomDestructionFailed();
        f.chatHelper.roomDestructionFailed();
        EXPECT_EQ(openPopups().size(), 2);
    }
    EXPECT_TRUE(openPopups().isEmpty());
}

// Gives nullptr if the running application object is of another class. The callers use the result
// unchecked, so the test program has to create a TesselApplication.
TesselApplication* app()
{
    return qobject_cast<TesselApplication*>(QCoreApplication::instance());
}

TEST(SignedInToasts, IncomingChatAndCallShowToastsAcceptingOpensTheTabAndSignOutRemovesThem)
{
    // In this style the death test starts the test program again and runs this test afresh in the
    // child, which does not inherit a half-used Qt application through a bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The whole session lives in the child process, where a failed EXPECT would not reach the
    // parent. Failures are therefore collected as strings and handed to finish(); the parent sees
    // the exit code and the message. A check does not stop the run, so pointers that later steps
    // need are tested separately.
    EXPECT_EXIT(
        {
            using UiTest::check;
            using UiTest::waitFor;
            QStringList failures;
            Ulm::Client::setInitializeResult(true);
            check(failures, app()->initialize(), "initialize");
            Ulm::Sessions::SessionManagerBase* session =
                app()->client()->openSession(Ulm::Sessions::SessionParts(), false);
            if (!session)
                UiTest::finish(failures << "session", "");
            NotificationManager* toasts = app()->notificationManager();
            check(failures, toasts && toasts->m_ProviderFactory, "the manager has the session's factory");
            if (!toasts)
                UiTest::finish(failures, "");

            Session* chat = Ulm::Sessions::SessionScript::startChat(session, "Bob", true);
            check(failures, waitFor([&] { return toasts->getNotificationForSession(chat, Toast::ChatNotification); }),
                  "chat toast");
            Toast* chatToast = toasts->getNotificationForSession(chat, Toast::ChatNotification);
            check(failures, chatToast && chatToast->isVisible() && chatToast->title() == "Bob"
                      && chatToast->text() == "Hello, it is Bob.",
                  "chat toast shown with its sender and text");

            Session* call = Ulm::Sessions::SessionScript::startCall(session, "Ann", true, false);
            check(failures, waitFor([&] { return toasts->getNotificationForSession(call, Toast::CallNotification); }),
                  "call toast");
            check(failures, toasts->notifications().size() == 2 && toasts->notifications().first()->type() == 0,
                  "the call toast stands below the chat toast");

            // Opening the chat from its toast shows the chat as a tab of the main window.
            if (chatToast)
                chatToast->accept();
            Utils::CommunicationsWindowManager* windows = app()->commWindowManager();
            check(failures, waitFor([&] {
                      // Evaluated again on each round of the wait. Without a window manager or UI
                      // data the answer is simply "not yet". Having the data is not enough: the
                      // session must have a show mode and be visible.
                      CommunicationSessionUiData* data = windows ? windows->getUiDataForSession(chat) : nullptr;
                      return data && data->uiShowMode() != Utils::CommsUIDefs::NoUiShown && data->uiVisible();
                  }),
                  "chat session shown");
            check(failures, toasts->notificationsCount() == 1, "only the call toast is left");
            check(failures, chat->calls().contains("acceptChat"), "the chat accepted");

            // A meeting-room invitation, then a guest waiting in that room and another one; the core's
            // word that the first guest is no longer waiting closes that guest's toast only.
            Session* room = Ulm::Sessions::SessionScript::startRoom(session, "Cara");
            check(failures, waitFor([&] { return toasts->getNotificationForSession(room, Toast::VorraNotification); }),
                  "meeting-room toast");
            Ulm::Sessions::SessionScript::guestWaiting(session, room, "Gus");
            Ulm::Sessions::SessionScript::guestWaiting(session, room, "Ola");
            auto guests = [&] {
                // Collects the guests' titles in stack order, so comparing with {"Ola", "Gus"}
                // also proves that the newer guest comes first. It reads the manager afresh on
                // each call and is used again after Gus's toast is closed.
                QStringList names;
                for (Toast* toast : toasts->notifications())
                    if (toast->type() == Toast::GuestNotification)
                        names << toast->title();
                return names;
            };
            check(failures, guests() == QStringList({"Ola", "Gus"}), "two guest toasts, the newer first");
            Ulm::Contacts::ContactPtr gus = session->contactsManager()->getContact("script-gus");
            emit room->hideGuestNotification(room, gus);
            check(failures, guests() == QStringList({"Ola"}), "Gus's toast closed");

            // Answering in the call toast answers the call; the toast goes, the ringer stops.
            QPointer<Toast> callToast = toasts->getNotificationForSession(call, Toast::CallNotification);
            if (callToast)
                callToast->accept();
            check(failures, call->getCall() && call->getCall()->getState() == 3, "call answered");
            check(failures, !toasts->getNotificationForSession(call, Toast::CallNotification), "call toast closed");
            check(failures, windows && !windows->callHelper()->incomingSound()->isPlaying(), "ringer stopped");

            // Signing out removes the toasts that are still open.
            QPointer<Toast> roomToast = toasts->getNotificationForSession(room, Toast::VorraNotification);
            check(failures, roomToast && toasts->notificationsCount() == 2, "room and guest toasts open");
            app()->menuActionProvider()->getAction(Providers::MenuActionId::ActionSignOut)->trigger();
            waitFor([] { return UiTest::visibleMessageBox() != nullptr || app()->currentSession() == nullptr; }, 5000);
            if (Dialogs::MessageWindow* box = UiTest::visibleMessageBox()) {
                // The sign-out may ask for confirmation or go straight through, and the wait above
                // accepts either. If there is a box, its button is found by its text, so the order
                // of the buttons does not matter.
                for (QAbstractButton* b : box->ui_message_window_dialog.buttonBox->buttons())
                    if (b->text() == "Sign Out")
                        b->click();
            }
            check(failures, waitFor([] { return app()->currentSession() == nullptr; }), "signed out");
            check(failures, roomToast.isNull() && toasts->notificationsCount() == 0, "no toast after sign-out");
            UiTest::finish(failures, "toasts of a signed-in session checked");
        },
        ::testing::ExitedWithCode(0), "toasts of a signed-in session checked");
}

} // namespace

namespace {

// A column of chat toasts goes where it covers none of the program's windows: the screen's top
// right when that is clear, else another corner or the side of a window; the least covering
// place when no place is clear.
TEST(ToastPlacement, TheColumnCoversNoWindowOfTheProgramWhereThereIsRoom)
{
    // The results follow from these sizes: the right edge is 1920 - 285 = 1635, the bottom place
    // is 1080 - 200 = 880, and the top places keep 40 px from the screen's upper edge.
    const QRect screen(0, 0, 1920, 1080);
    const QSize stack(285, 200);
    struct Case {
        const char* name;
        QList<QRect> windows;
        QPoint expected;
    };
    // With a window down to 800 at the top right, the bottom right place at 880 is clear; down to
    // 900 it is not, so the column goes to the left. In the last case the gap from 1300 to 1600 is
    // 300 px wide, enough for 285, so the column stands beside the middle window.
    const Case cases[] = {
        {"no window", {}, {1635, 40}},
        {"a main window on the left", {{0, 0, 1400, 900}}, {1635, 40}},
        {"a main window at the top right", {{520, 0, 1400, 800}}, {1635, 880}},
        {"a taller main window at the top right", {{520, 0, 1400, 900}}, {0, 40}},
        {"a main window at the right, the whole height", {{1000, 0, 920, 1080}}, {0, 40}},
        {"the main window in the middle and the calling window at the right",
         {{400, 0, 1100, 1080}, {1500, 0, 420, 1080}}, {0, 40}},
        {"a window beside the main window on each side",
         {{0, 0, 300, 1080}, {300, 0, 1000, 1080}, {1600, 0, 320, 1080}}, {1300, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utils::toastStackOrigin(screen, c.windows, stack), c.expected);
    }
    // A screen covered everywhere: the place that covers least (the window's top is its title bar).
    const QList<QRect> everywhere{{0, 0, 1920, 1080}, {0, 0, 1920, 500}};
    // At the top right both windows lie under the column, 2 x 57000 square pixels; at the bottom
    // right just the first one does, 57000. The bottom left covers the same amount, and the right
    // side wins the tie.
    EXPECT_EQ(Utils::toastStackOrigin(screen, everywhere, stack), QPoint(1635, 880));
}

} // namespace
