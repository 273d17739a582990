// The menu machinery: votes on enabled and visible state, menu items and models, the native
// adapters in both directions, the menu-bar identifiers and their texts, and the QML face.
#include "outside/ulm/Utils/PropertyNotifier.h"
#include "outside/ulm/Utils/SystemInfo.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"
#include "ui/pc/Providers/MenuActionId.h"
#include "ui/pc/Providers/ProviderFactory.h"
#include "ui/pc/Utils/AggregationEnabler.h"
#include "ui/pc/Utils/EnumToString.h"
#include "ui/pc/Utils/Menu/MenuAdapter.h"
#include "ui/pc/Utils/Menu/MenuItem.h"
#include "ui/pc/Utils/Menu/MenuModel.h"
#include "ui/pc/Utils/MenuBar/ActionGroupId.h"
#include "ui/pc/Utils/MenuBar/Context.h"
#include "ui/pc/Utils/MenuBar/MenuBarTexts.h"
#include "ui/pc/Utils/MenuBar/TextId.h"
#include "ui/pc/Utils/SharedQmlEngineHelper.h"
#include "ui/pc/libqml/QmlTypes.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>

namespace {

using Utils::AggregationEnabler;
using Utils::AggregationVoter;
using Utils::VoteInstructions;
using Utils::Menu::Appearance;
using Utils::Menu::ItemType;
using Utils::Menu::MenuAdapter;
using Utils::Menu::MenuItem;
using Utils::Menu::MenuItemAdapter;
using Utils::Menu::MenuModel;
namespace MenuBar = Utils::MenuBar;

// An object that votes through a signal, as owners do when they connect their signals to the
// enabler's slots; it also records the data of whatever sent it a signal.
class SignalVoter : public QObject {
    Q_OBJECT
public:
    // Each call of record() overwrites this, so an invalid QVariant here can mean that record()
    // has not run yet or that its last call had no sender. A check must follow the call it is
    // about.
    QVariant senderData;
signals:
    // Emitting this while it is connected to one of the enabler's slots makes this object the
    // sender() seen inside the slot. That is how a plain connection gives the vote an owner.
    void vote(bool value);
public slots:
    // sender() gives an object only while a signal is being delivered. A direct call passes null
    // to the factory, and the result is stored just the same, which replaces what an earlier
    // signal left.
    void record() { senderData = Providers::Factory::getSenderData(sender()); }
};

// The four signals of an enabler, in the order they came.
struct EnablerSignals {
    // Build this before the votes under test are cast, because nothing emitted earlier is
    // recorded. The lambdas below hold this pointer and have no context object to end their
    // connections, so the recorder must be alive whenever the enabler emits.
    explicit EnablerSignals(AggregationEnabler* ae)
        : enabled(ae, &AggregationEnabler::enabled)
        , disabled(ae, &AggregationEnabler::disabled)
        , visible(ae, &AggregationEnabler::visible)
        , hidden(ae, &AggregationEnabler::hidden)
    {
        for (auto signal : {&AggregationEnabler::enabled, &AggregationEnabler::disabled, &AggregationEnabler::visible,
                            &AggregationEnabler::hidden}) {
            // The four signals share one signature, so the loop can hold them as the same member
            // pointer type and recover the name by comparing pointers. A fifth signal added to the
            // list without a branch here would be recorded as "hidden".
            const QString name = signal == &AggregationEnabler::enabled    ? "enabled"
                                 : signal == &AggregationEnabler::disabled ? "disabled"
                                 : signal == &AggregationEnabler::visible  ? "visible"
                                                                           : "hidden";
            // The name is captured by value because the loop variable is gone when the signal
            // comes. A veto on a fresh enabler is written down as "enabled=0" and then
            // "disabled=1".
            QObject::connect(ae, signal, [this, name](bool value) {
                order << name + (value ? QStringLiteral("=1") : QStringLiteral("=0"));
            });
        }
    }
    void clear()
    {
        // The spies and the order list are emptied together. Clearing one without the other would
        // leave the pair counts and the recorded sequence describing different stretches of the
        // run.
        enabled.clear();
        disabled.clear();
        visible.clear();
        hidden.clear();
        order.clear();
    }
    QSignalSpy enabled, disabled, visible, hidden;
    // Four separate spies tell how often a signal came but not which came first, so the sequence
    // across them is kept here.
    QStringList order;
};

// Returns false if the model has no timer child, and true at once if the timer is not running, so
// call it after a change that starts the timer. The wait handles events, which lets the timer
// fire; 60000 ms is just the limit for a slow machine.
bool waitForSeparatorPass(MenuModel* model)
{
    QTimer* timer = model->findChild<QTimer*>();
    return timer && QTest::qWaitFor([timer] { return !timer->isActive(); }, 60000);
}

// --- Votes ---

TEST(Votes, CasesOfOneEnabler)
{
    struct Case {
        const char* name;
        // Gets a fresh enabler and its recorder. A case that needs a set-up calls clear() on the
        // recorder halfway, so that the expected list holds what the last step emits.
        std::function<void(AggregationEnabler&, EnablerSignals&)> run;
        bool enabled;
        bool visible;
        QStringList order; // signals after the set-up the case's run makes
    };
    const Case cases[] = {
        {"no votes: enabled and visible", [](AggregationEnabler&, EnablerSignals&) {}, true, true, {}},
        {"true, true, false: one veto disables",
         [](AggregationEnabler& ae, EnablerSignals&) {
             // The voters are static because the state is checked after this lambda returns, and a
             // voter's vote ends when it is destroyed. With locals, the end of c would lift the
             // veto, leaving the enabler enabled and two more signals in the list.
             static QObject a, b, c;
             ae.setEnabledBySender(true, &a);
             ae.setEnabledBySender(true, &b);
             // The two votes before this one leave the result at true and so emit nothing. The
             // list therefore starts with this veto, as "enabled=0" and "disabled=1".
             ae.setEnabledBySender(false, &c);
         },
         false, true, {"enabled=0", "disabled=1"}},
        {"the vetoing voter is destroyed: enabled again",
         [](AggregationEnabler& ae, EnablerSignals& spies) {
             static QObject a;
             // On the heap so that it can be destroyed inside the case, while the other voter
             // lives on.
             auto* c = new QObject;
             ae.setEnabledBySender(true, &a);
             ae.setEnabledBySender(false, c);
             // Drops the pair that the veto itself emitted, so what remains to compare is the pair
             // from the destruction.
             spies.clear();
             delete c;
         },
         true, true, {"enabled=1", "disabled=0"}},
        {"the same voter says false twice: one pair of signals",
         [](AggregationEnabler& ae, EnablerSignals&) {
             static QObject a;
             ae.setEnabledBySender(false, &a);
             // The voter's stored vote and the result both stay false, so this call adds no
             // signals to the pair from the line before.
             ae.setEnabledBySender(false, &a);
         },
         false, true, {"enabled=0", "disabled=1"}},
        {"a voter of both kinds goes: one evaluation, enabled pair first",
         [](AggregationEnabler& ae, EnablerSignals& spies) {
             auto* both = new QObject;
             // Visibility is voted on first on purpose. After the voter's destruction the enabled
             // pair must still come first, which shows that the order comes from the evaluation
             // and not from the order of the votes.
             ae.setVisibleBySender(false, both);
             ae.setEnabledBySender(false, both);
             spies.clear();
             delete both;
         },
         true, true, {"enabled=1", "disabled=0", "visible=1", "hidden=0"}},
        {"setHidden then setVisible from the same signal source: vote replaced",
         [](AggregationEnabler& ae, EnablerSignals&) {
             static SignalVoter x;
             QObject::connect(&x, &SignalVoter::vote, &ae, &AggregationEnabler::setHidden);
             emit x.vote(true);
             // Without this the second emit would also reach setHidden and cast the hiding vote
             // again, so the case could not show a replacement.
             QObject::disconnect(&x, nullptr, &ae, nullptr);
             QObject::connect(&x, &SignalVoter::vote, &ae, &AggregationEnabler::setVisible);
             // The hiding vote was stored for x as visible = false, and this one stores true for
             // the same x. Were the two slots to keep votes apart, the old one would still win and
             // the enabler would stay hidden.
             emit x.vote(true);
             QObject::disconnect(&x, nullptr, &ae, nullptr);
         },
         true, true, {"visible=0", "hidden=1", "visible=1", "hidden=0"}},
        {"setDisabled through a signal casts the negation",
         [](AggregationEnabler& ae, EnablerSignals&) {
             static SignalVoter x;
             QObject::connect(&x, &SignalVoter::vote, &ae, &AggregationEnabler::setDisabled);
             emit x.vote(true);
             QObject::disconnect(&x, nullptr, &ae, nullptr);
         },
         false, true, {"enabled=0", "disabled=1"}},
        {"a slot called directly has no voter: nothing changes",
         [](AggregationEnabler& ae, EnablerSignals&) {
             // There is no signal behind these calls, so no object exists whose destruction could
             // end the vote later. The enabler refuses such votes and keeps its state.
             ae.setEnabled(false);
             ae.setHidden(true);
         },
         true, true, {}},
        {"a voter with enabled-only instructions never touches visibility",
         [](AggregationEnabler& ae, EnablerSignals&) {
             // Static so that its vote still stands when the loop reads the state after this
             // lambda.
             static AggregationVoter voter;
             voter.setVisible(true);
             voter.setEnabled(true);
             // The first flag of the instructions covers the enabled vote and the second the
             // visible vote. With {true, false} the later setVisible(false) stays inside the
             // voter, while setEnabled(false) goes through and gives the single pair expected.
             voter.addAggregator(&ae, VoteInstructions{true, false});
             voter.setVisible(false);
             voter.setEnabled(false);
         },
         false, true, {"enabled=0", "disabled=1"}},
        {"removeAggregator of an enabler added twice withdraws the votes",
         [](AggregationEnabler& ae, EnablerSignals&) {
             AggregationVoter voter;
             // Set before the enabler is added: adding a voter casts the vote it already holds,
             // which gives the first pair of the expected list.
             voter.setEnabled(false);
             voter.addAggregator(&ae, VoteInstructions{true, true});
             // The narrower second registration must neither emit nor count as a second entry. One
             // removal then withdraws everything, giving "enabled=1" and "disabled=0", and the two
             // votes after it reach nobody.
             voter.addAggregator(&ae, VoteInstructions{true, false});
             voter.removeAggregator(&ae);
             voter.setEnabled(true);
             voter.setEnabled(false); // no longer cast anywhere
             AggregationEnabler other;
             voter.removeAggregator(&other); // never added: nothing happens
         },
         true, true, {"enabled=0", "disabled=1", "enabled=1", "disabled=0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiTest::LogCapture log;
        // A new enabler for each case, because the static voters outlive their case and their
        // votes would otherwise carry over into the next one.
        AggregationEnabler ae;
        EnablerSignals spies(&ae);
        c.run(ae, spies);
        EXPECT_EQ(ae.isEnabled(), c.enabled);
        EXPECT_EQ(ae.isVisible(), c.visible);
        EXPECT_EQ(spies.order, c.order);
        EXPECT_EQ(spies.enabled.count(), spies.disabled.count()) << "the signals come in pairs";
        EXPECT_EQ(spies.visible.count(), spies.hidden.count());
    }
}

// Misuse is answered with a logged check and an early return. The enabler's state is read at the
// end to show that none of the refused calls left a vote behind.
TEST(Votes, RefusalsAreLoggedAndChangeNothing)
{
    UiTest::LogCapture log;
    AggregationEnabler ae;
    AggregationVoter voter;
    ae.setEnabled(false);
    ae.setVisibleBySender(false, nullptr);
    ae.aggregate(static_cast<QAction*>(nullptr));
    ae.aggregate(static_cast<QMenu*>(nullptr));
    // An enabler that followed itself would be its own voter, so it is refused by the same check
    // that refuses null in the next line.
    ae.aggregate(&ae);
    ae.aggregate(static_cast<AggregationEnabler*>(nullptr));
    voter.addAggregator(nullptr, VoteInstructions{true, true});
    voter.removeAggregator(nullptr);
    EXPECT_TRUE(ae.isEnabled());
    EXPECT_TRUE(ae.isVisible());
    // One comes from the slot called without a signal, the other from the null voter. The visible
    // vote given with null was false, so a vote that slipped through would show in isVisible().
    EXPECT_EQ(log.countStart(QtCriticalMsg, "sender failed. Returning from failed assertion"), 2);
    for (const char* check : {"action", "menu", "ae"})
        EXPECT_GE(log.countStart(QtCriticalMsg, QString::fromLatin1(check) + " failed. Returning from failed assertion"),
                  1)
            << check;
    // Counted apart from the "ae" check above because the text is matched from its start: the
    // voter's null enabler logs "ae failed", the enabler's own refusal begins with "this != ae".
    EXPECT_EQ(log.countStart(QtCriticalMsg, "this != ae && ae failed. Returning from failed assertion"), 2);
}

TEST(Votes, ActionsMenusAndChainedEnablersFollow)
{
    // An action given as parent is made enabled and visible at once.
    QAction action;
    // Both states are switched off first, so that finding them on after the constructor proves it
    // wrote them.
    action.setEnabled(false);
    action.setVisible(false);
    auto* own = new AggregationEnabler(&action);
    EXPECT_TRUE(action.isEnabled());
    EXPECT_TRUE(action.isVisible());
    QObject veto;
    own->setVisibleBySender(false, &veto);
    EXPECT_FALSE(action.isVisible());

    // A QMenu is driven through its menuAction(), which is what a parent menu or a bar shows, so
    // the check reads the action and not the widget.
    QMenu menu;
    AggregationEnabler forMenu(&menu);
    forMenu.setEnabledBySender(false, &veto);
    EXPECT_FALSE(menu.menuAction()->isEnabled());

    // A chained: B is disabled while A is disabled or another voter of B says no.
    AggregationEnabler a, b;
    // From here on a casts its own summary as one vote on b. The vote is renewed when the state of
    // a changes, and it counts no more than the vote of another object.
    a.aggregate(&b);
    QObject other;
    EXPECT_TRUE(b.isEnabled());
    a.setEnabledBySender(false, &other);
    EXPECT_FALSE(b.isEnabled());
    a.setEnabledBySender(true, &other);
    EXPECT_TRUE(b.isEnabled());
    // At this point a says yes and the object says no directly on b, so b is disabled. A chained
    // enabler that simply copied its state onto b would have left it enabled.
    b.setEnabledBySender(false, &other);
    EXPECT_FALSE(b.isEnabled());
    b.setEnabledBySender(true, &other);
    {
        // Lives for this block alone. When the brace closes, its false vote on b must go with it,
        // leaving the yes of a and of the other object.
        AggregationEnabler gone;
        gone.aggregate(&b);
        gone.setEnabledBySender(false, &other);
        EXPECT_FALSE(b.isEnabled());
    }
    EXPECT_TRUE(b.isEnabled()) << "a destroyed enabler's vote ends";
}

// --- Menu item ---

TEST(MenuItems, NewItemTriggersAndCheckedState)
{
    MenuItem item(QStringLiteral("Entry"), nullptr);
    EXPECT_TRUE(item.isEnabled());
    EXPECT_TRUE(item.isVisible());
    EXPECT_FALSE(item.isCheckable());
    EXPECT_EQ(item.itemType(), ItemType::EPlain);
    EXPECT_EQ(item.shortcutText(), QString());
    // Until setLayoutItem() is called the item belongs to no menu-bar layout: its type is EInvalid
    // and its id the value in the next line.
    EXPECT_EQ(item.getLayoutItemType(), MenuBar::ItemType::EInvalid);
    EXPECT_EQ(item.itemId(), 0x80000000u);
    // A new item belongs to every window context: this is the unsigned form of -1, the value of
    // WindowContext::EAllContexts.
    EXPECT_EQ(item.visibilityContext(), 0xFFFFFFFFu);

    QSignalSpy triggered(&item, &MenuItem::triggered);
    // An item that is not checkable has no state to toggle, so the signal carries false.
    item.trigger();
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_FALSE(triggered.at(0).at(0).toBool()) << "never checked";

    // From here trigger() toggles first and reports afterwards. Receivers of triggered can thus
    // read the new state: the first call gives checked=1 then triggered=1, the second checked=0
    // then triggered=0.
    item.setIsCheckable(true);
    QStringList order;
    QObject::connect(&item, &MenuItem::isCheckedChanged, [&](bool v) { order << QStringLiteral("checked=%1").arg(v); });
    QObject::connect(&item, &MenuItem::triggered, [&](bool v) { order << QStringLiteral("triggered=%1").arg(v); });
    item.trigger();
    item.trigger();
    EXPECT_EQ(order, (QStringList{"checked=1", "triggered=1", "checked=0", "triggered=0"}));

    // The deferred trigger runs on a later turn of the event loop.
    triggered.clear();
    // This signal is connected to the trigger with a delay, so right after the emit the count is
    // still 0. It lets a caller return, for example from a click handler, before the action runs.
    emit item.deferredTrigger();
    EXPECT_EQ(triggered.count(), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return triggered.count() == 1; }, 60000));

    // The factory reads the payload of the item that sent a signal.
    SignalVoter receiver;
    // Any QVariant can be the payload. The factory finds it through sender(), so a slot with no
    // argument for it can still learn which entry was chosen.
    item.setData(42);
    QObject::connect(&item, &MenuItem::triggered, &receiver, &SignalVoter::record);
    item.trigger();
    EXPECT_EQ(receiver.senderData, QVariant(42));
    receiver.record();
    EXPECT_FALSE(receiver.senderData.isValid()) << "called without a sender";
}

TEST(MenuItems, ShortcutGoesWhileTheItemOpensASubMenu)
{
    MenuItem item(QStringLiteral("Quit"), nullptr);
    QSignalSpy shortcut(&item, &MenuItem::shortcutChanged);
    QSignalSpy text(&item, &MenuItem::shortcutTextChanged);
    QSignalSpy type(&item, &MenuItem::itemTypeChanged);
    item.setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    EXPECT_EQ(item.shortcutText(), QStringLiteral("Ctrl+Q"));
    ASSERT_EQ(text.count(), 1);

    // Creating the sub-menu turns the item into a menu entry, and a menu entry has no shortcut to
    // offer. The listeners are told of an empty shortcut although the item still stores Ctrl+Q.
    MenuModel* sub = item.getCreateMenuModel();
    EXPECT_EQ(item.getCreateMenuModel(), sub) << "made once";
    EXPECT_EQ(item.itemType(), ItemType::EMenu);
    EXPECT_TRUE(item.getShortcut().isEmpty());
    // Passing true reads the stored value past the sub-menu rule. Use it where the configured
    // shortcut matters and not the one in force.
    EXPECT_EQ(item.getShortcut(true), QKeySequence(QStringLiteral("Ctrl+Q")));
    ASSERT_EQ(type.count(), 1);
    EXPECT_EQ(type.at(0).at(0).toInt(), ItemType::EMenu);
    EXPECT_EQ(text.last().at(0).toString(), QString());
    EXPECT_TRUE(shortcut.last().at(0).value<QKeySequence>().isEmpty());

    // Follows the model through its deletion; the plain pointer could not tell whether the object
    // still exists.
    QPointer<MenuModel> owned(sub);
    // Taking the sub-menu away makes the item plain again and brings the stored shortcut back,
    // announced through the same signals.
    item.setMenuModel(nullptr);
    EXPECT_EQ(type.last().at(0).toInt(), ItemType::EPlain);
    EXPECT_EQ(text.last().at(0).toString(), QStringLiteral("Ctrl+Q"));
    // deleteLater() only posts an event, and this test has no running event loop to deliver it.
    // Sending the DeferredDelete events by hand makes the deletion happen here, before the pointer
    // is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(owned.isNull()) << "an owned sub-menu is deleted later";

    // Separators keep a shortcut silently.
    MenuItem separator(QString(), nullptr);
    // Made a separator before the spy exists, so that a signal from this step could not be taken
    // for one from setShortcut().
    separator.setIsSeparator(true);
    QSignalSpy silent(&separator, &MenuItem::shortcutChanged);
    separator.setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(silent.count(), 0);
    EXPECT_EQ(separator.itemType(), ItemType::ESeparator);

    MenuItem label(QString(), nullptr);
    // The item becomes a label from its layout type alone; no separate call sets the label type.
    label.setLayoutItem(MenuBar::ItemType::EText, MenuBar::TextId::EParticipants);
    EXPECT_EQ(label.itemType(), ItemType::ELabel);
}

// Appearance decides how much of the sub-menu's summary reaches the item that opens it: nothing
// for EUntouched, the enabled vote for EEnabled, both votes for EVisible. An empty sub-menu says
// no to both, which makes the three cases differ right away.
TEST(MenuItems, SubMenuVotesOnItsEntryByAppearance)
{
    struct Case {
        Appearance::Value appearance;
        bool enabled;
        bool visible;
    };
    for (const Case& c : {Case{Appearance::EUntouched, true, true}, Case{Appearance::EEnabled, false, true},
                          Case{Appearance::EVisible, false, false}}) {
        SCOPED_TRACE(c.appearance);
        MenuItem item(QStringLiteral("Sub"), nullptr);
        item.setAppearance(c.appearance);
        MenuModel* sub = item.getCreateMenuModel();
        EXPECT_EQ(item.isEnabled(), c.enabled) << "empty sub-menu";
        EXPECT_EQ(item.isVisible(), c.visible);
        // createMenuItem() makes an item that belongs to the model but stands in no row;
        // addMenuItem() puts it in one and returns it. With this first entry the summary turns to
        // yes on both counts.
        MenuItem* entry = sub->addMenuItem(sub->createMenuItem(QStringLiteral("Entry")));
        EXPECT_TRUE(item.isEnabled());
        EXPECT_TRUE(item.isVisible());
        QObject veto;
        // The entry is disabled but still visible, so the summary is "visible, not enabled".
        // EEnabled and EVisible then disable the item without hiding it, and EUntouched leaves it
        // alone.
        entry->getAggregator()->setEnabledBySender(false, &veto);
        EXPECT_EQ(item.isEnabled(), c.appearance == Appearance::EUntouched);
        EXPECT_TRUE(item.isVisible());

        // A replaced sub-menu no longer votes on the item.
        MenuModel other(nullptr);
        other.addMenuItem(other.createMenuItem(QStringLiteral("Fine")));
        // The old sub-menu still says no to enabled because its entry is vetoed. The item can be
        // enabled here only if that vote was withdrawn with the swap.
        item.setMenuModel(&other);
        EXPECT_TRUE(item.isEnabled());
        // The model on the stack is destroyed before the item, so it is detached while both exist.
        item.setMenuModel(nullptr);
    }
}

TEST(MenuItems, VotersPerContextAndItemsThatDieBeforeTheirSubMenu)
{
    MenuItem item(QStringLiteral("Entry"), nullptr);
    QObject page, otherPage;
    UiTest::LogCapture log;
    // The context is the key under which a voter is kept, so without one there is nothing to find
    // or create. The call logs and returns null.
    EXPECT_EQ(item.getCreateVoter(nullptr), nullptr);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "context failed. Returning from failed assertion with return value"));
    AggregationVoter* voter = item.getCreateVoter(&page);
    // Asking again with the same context gives the same voter, so a page can fetch it wherever it
    // needs it and replace its own vote instead of adding a second.
    EXPECT_EQ(item.getCreateVoter(&page), voter);
    AggregationVoter* second = item.getCreateVoter(&otherPage);
    EXPECT_NE(second, voter);
    voter->setVisible(false);
    EXPECT_FALSE(item.isVisible()) << "one page hides it, whatever the other says";
    // A yes does not outvote a no: the item shows when none of its voters hides it. That is why
    // the state changes only when the first voter takes its own vote back.
    second->setVisible(true);
    EXPECT_FALSE(item.isVisible());
    voter->setVisible(true);
    EXPECT_TRUE(item.isVisible());

    // A sub-menu owned elsewhere outlives the item that opened it: its summary goes on changing
    // without reaching the dead item.
    MenuModel shared(nullptr);
    auto* opener = new MenuItem(QStringLiteral("Opener"), nullptr);
    // The model has no parent and is not the item's, so deleting the item must leave it alone; it
    // is on the stack and could not survive a delete.
    opener->setMenuModel(&shared);
    delete opener;
    MenuItem* entry = shared.addMenuItem(shared.createMenuItem(QStringLiteral("Entry")));
    QObject veto;
    // The change runs through the summary that used to drive the opener. A connection left behind
    // would reach a destroyed item here.
    entry->getAggregator()->setEnabledBySender(false, &veto);
    EXPECT_FALSE(shared.getVoter()->isEnabled());
}

// --- Menu model ---

TEST(MenuModels, RowsUnderTheModelTester)
{
    MenuModel model(nullptr);
    // Checks the model's signals and indexes after each change and aborts on the first mismatch,
    // so the row operations below are tested even where no line asserts on them.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // 257 is Qt::UserRole + 1. QML delegates reach the item by the role name "menuItem", so both
    // parts are fixed for users of the model.
    EXPECT_EQ(model.roleNames(), (QHash<int, QByteArray>{{257, "menuItem"}}));
    QSignalSpy count(&model, &MenuModel::countChanged);
    QSignalSpy moved(&model, &MenuModel::rowsMoved);
    QSignalSpy removed(&model, &MenuModel::rowsAboutToBeRemoved);

    MenuItem* a = model.addMenuItem(model.createMenuItem("A"));
    // Row -1 means append, as the default does, and so does a row past the end, as in the next
    // line. The rows become A, B, C.
    MenuItem* b = model.addMenuItem(model.createMenuItem("B"), -1);
    MenuItem* c = model.addMenuItem(model.createMenuItem("C"), 10);
    EXPECT_EQ(model.count(), 3);
    EXPECT_EQ(model.getItemAt(2), c) << "a row past the end appends";
    EXPECT_EQ(model.data(model.index(1), 257).value<MenuItem*>(), b);
    // The item itself is the model's whole data, so the standard roles stay empty and a plain list
    // view would show nothing.
    EXPECT_FALSE(model.data(model.index(1), Qt::DisplayRole).isValid());
    EXPECT_EQ(model.getItemAt(-1), nullptr);
    EXPECT_EQ(model.getItemAt(3), nullptr);

    // A, B, C becomes B, C, A: the arguments are the row now and the row it shall have afterwards.
    // Qt's signal instead names the row before which the item goes, counted before the move, so
    // moving down to 2 reports 3 while moving up to 0 reports 0.
    model.moveItem(0, 2);
    ASSERT_EQ(moved.count(), 1);
    EXPECT_EQ(moved.at(0).at(4).toInt(), 3) << "destination row as views expect it";
    EXPECT_EQ(model.getItemAt(0), b);
    EXPECT_EQ(model.getItemAt(2), a);
    model.moveItem(2, 0);
    EXPECT_EQ(moved.at(1).at(4).toInt(), 0);
    EXPECT_EQ(model.getItemAt(0), a);

    // Bad rows are refused and logged.
    {
        UiTest::LogCapture log;
        const int before = count.count();
        model.removeMenuItem(5);
        model.removeMenuItem(-1);
        model.moveItem(-1, 0);
        // The target is an existing row, from 0 to rowCount() - 1. With three rows 3 is refused,
        // although the signal above reports 3 for a valid move.
        model.moveItem(0, 3);
        // A refused item is answered with null, so a caller that uses the returned pointer at once
        // has to check it.
        EXPECT_EQ(model.addMenuItem(nullptr), nullptr);
        EXPECT_EQ(model.count(), 3);
        EXPECT_EQ(count.count(), before);
        EXPECT_EQ(log.countStart(QtCriticalMsg, "index >= 0 && index < rowCount() failed"), 2);
        EXPECT_TRUE(log.containsStart(QtCriticalMsg, "fromIndex >= 0 && fromIndex < rowCount() failed"));
        EXPECT_TRUE(log.containsStart(QtCriticalMsg, "toIndex >= 0 && toIndex < rowCount() failed"));
        EXPECT_TRUE(log.containsStart(QtCriticalMsg, "item failed"));
    }

    // An item that stands in rows 1 and 3 and is destroyed: row 3 goes, then row 1.
    auto* twice = new MenuItem(QStringLiteral("Twice"), nullptr);
    // The rows become A, Twice, B, C and then, with the next line, A, Twice, B, C, Twice: the
    // zero-based rows 1 and 4. indexOf() gives the first of them.
    model.addMenuItem(twice, 1);
    model.addMenuItem(twice);
    ASSERT_EQ(model.indexOf(twice), 1);
    count.clear();
    removed.clear();
    // The model drops its rows when an item is destroyed by others. Going from the last row to the
    // first keeps the lower row number right, since removing row 4 does not move row 1. Each row
    // gives its own countChanged.
    delete twice;
    EXPECT_EQ(model.count(), 3);
    ASSERT_EQ(removed.count(), 2);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 4);
    EXPECT_EQ(removed.at(1).at(1).toInt(), 1);
    EXPECT_EQ(count.count(), 2);

    // Removing an owned item deletes it later; clearing does too.
    QPointer<MenuItem> guardA(a);
    // The row is gone when this returns but the object is not. Code further up the call stack,
    // such as a handler of the item's own signal, can still use it until events are handled.
    model.removeMenuItem(0);
    EXPECT_FALSE(guardA.isNull());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guardA.isNull());
    // Without the model as its parent it is not the model's to delete. It lives on the stack, so a
    // deletion by clear() would be fatal, and reading its text afterwards shows that it is still
    // there.
    MenuItem foreign(QStringLiteral("Foreign"), nullptr);
    model.addMenuItem(&foreign);
    model.clear();
    EXPECT_EQ(model.count(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(foreign.text(), QStringLiteral("Foreign")) << "an item owned elsewhere is only let go";
}

TEST(MenuModels, SummaryVoterAndItemsState)
{
    MenuModel model(nullptr);
    // The summary starts as no, not as the "no votes means yes" of a bare enabler. A sub-menu can
    // therefore disable or hide its opener before its first entry arrives.
    EXPECT_FALSE(model.getVoter()->isEnabled()) << "a new empty model votes no";
    EXPECT_FALSE(model.getVoter()->isVisible());
    model.addSeparator();
    MenuItem* label = model.createMenuItem("Label");
    // The layout type turns the item into a label before it goes into a row, so the summary does
    // not take it for an entry.
    label->setLayoutItem(MenuBar::ItemType::EText, MenuBar::TextId::EParticipants);
    model.addMenuItem(label);
    MenuModel::ItemsState state = model.getItemsState(true);
    EXPECT_TRUE(state.isEmpty) << "labels and separators are no entries";
    EXPECT_TRUE(state.hasSeparatorOrLabel);
    EXPECT_FALSE(model.getVoter()->isVisible());

    MenuItem* entry = model.addMenuItem(model.createMenuItem("Entry"));
    EXPECT_TRUE(model.getVoter()->isEnabled());
    EXPECT_TRUE(model.getVoter()->isVisible());
    QObject veto;
    // The model has one real entry, so its state decides the summary. Disabled but shown means the
    // menu opens on something to see though nothing to choose.
    entry->getAggregator()->setEnabledBySender(false, &veto);
    EXPECT_FALSE(model.getVoter()->isEnabled());
    EXPECT_TRUE(model.getVoter()->isVisible());
    entry->getAggregator()->setVisibleBySender(false, &veto);
    EXPECT_FALSE(model.getVoter()->isVisible());
    state = model.getItemsState(false);
    // A hidden entry still counts as an entry: isEmpty tells whether the menu has content,
    // hasVisibleItem whether there is something to show.
    EXPECT_FALSE(state.isEmpty);
    EXPECT_FALSE(state.hasVisibleItem);
}

// The pass keeps a separator when a visible entry stands before it and another after it, and keeps
// the first of a run. In "SASSBS" the leading and trailing ones go and the first of the middle
// pair stays, so the result is false, true, false, false.
TEST(MenuModels, SeparatorsAtEdgesOrTogetherAreHiddenAfterTheDelay)
{
    struct Case {
        const char* rows; // S separator, lower case: a hidden entry
        // One value for each S of the row string, in the same order; the other rows are not
        // listed.
        QList<bool> separatorsShown;
    };
    // "ASb" and "AbSB" differ in where the hidden entry stands. In the first the separator has
    // nothing visible after it and goes; in the second the hidden entry is skipped, and A and B
    // still lie on either side.
    const Case cases[] = {
        {"SASSBS", {false, true, false, false}},
        {"ASb", {false}},
        {"ASB", {true}},
        {"SSA", {false, false}},
        {"AbSB", {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        MenuModel model(nullptr);
        QObject hider;
        QList<MenuItem*> separators;
        for (const char* r = c.rows; *r; ++r) {
            if (*r == 'S') {
                separators << model.addSeparator();
                continue;
            }
            MenuItem* item = model.addMenuItem(model.createMenuItem(QString(QLatin1Char(*r))));
            if (QChar(QLatin1Char(*r)).isLower())
                item->getAggregator()->setVisibleBySender(false, &hider);
        }
        // Adding rows merely starts the timer. Until it fires, a menu can show separators that the
        // pass will hide.
        EXPECT_TRUE(separators.first()->isVisible()) << "nothing happens before the timer";
        ASSERT_TRUE(waitForSeparatorPass(&model));
        QList<bool> shown;
        for (MenuItem* s : separators)
            shown << s->isVisible();
        EXPECT_EQ(shown, c.separatorsShown);
    }

    // Showing the hidden entry shows the separator again, after the timer.
    MenuModel model(nullptr);
    QObject hider;
    model.addMenuItem(model.createMenuItem("A"));
    MenuItem* separator = model.addSeparator();
    MenuItem* b = model.addMenuItem(model.createMenuItem("B"));
    // Hiding the last entry leaves the separator at the end of what is visible, so the pass hides
    // it though its row has not moved.
    b->getAggregator()->setVisibleBySender(false, &hider);
    ASSERT_TRUE(waitForSeparatorPass(&model));
    EXPECT_FALSE(separator->isVisible());
    // The same voter's new vote replaces its no, which shows the entry. The change of visibility
    // has to start the timer again, or the separator would stay hidden.
    b->getAggregator()->setVisibleBySender(true, &hider);
    ASSERT_TRUE(waitForSeparatorPass(&model));
    EXPECT_TRUE(separator->isVisible());

    // A burst of changes gives one pass.
    QSignalSpy passes(model.findChild<QTimer*>(), &QTimer::timeout);
    // Twenty additions, one move and one removal make 22 changes, which have to end in a single
    // timeout.
    for (int i = 0; i < 20; ++i)
        model.addMenuItem(model.createMenuItem(QStringLiteral("Burst %1").arg(i)));
    model.moveItem(0, 5);
    model.removeMenuItem(3);
    ASSERT_TRUE(waitForSeparatorPass(&model));
    // Gives a pass that had been scheduled twice the time to show up before the count is read.
    QTest::qWait(20);
    EXPECT_EQ(passes.count(), 1);
}

// A trigger climbs from the sub-model to the model above it, and both report the entry that was
// chosen, not the entry that opens the sub-menu. A listener on the top model is therefore enough
// for a whole tree.
TEST(MenuModels, TriggersReachTheTopModelAsTheLeaf)
{
    MenuModel top(nullptr);
    MenuItem* opener = top.createMenuItem(QStringLiteral("Sub"));
    MenuModel* sub = opener->getCreateMenuModel();
    MenuItem* leaf = sub->addMenuItem(sub->createMenuItem(QStringLiteral("Leaf")));
    QStringList order;
    QObject::connect(sub, &MenuModel::triggered, [&](MenuItem* i) { order << "sub:" + i->text(); });
    QObject::connect(&top, &MenuModel::triggered, [&](MenuItem* i) { order << "top:" + i->text(); });
    // The sub-menu exists before its opener gets a row, so adding the item has to link a sub-model
    // that is already there.
    top.addMenuItem(opener);
    leaf->trigger();
    EXPECT_EQ(order, (QStringList{"sub:Leaf", "top:Leaf"}));
    top.addMenuItem(opener); // a second row: no second forwarding
    order.clear();
    leaf->trigger();
    // Still one line from the sub-model and one from the top. A second connection for the second
    // row would make three, and the chosen action would run twice.
    EXPECT_EQ(order.size(), 2);
}

// --- Native adapters ---

QStringList texts(const QMenu* menu)
{
    // Lists the actions in the order the menu shows them. A separator would come out as an empty
    // text, and the menu must not be null.
    QStringList result;
    for (QAction* a : menu->actions())
        result << a->text();
    return result;
}

TEST(NativeMenus, PopupFollowsRowsVotesShortcutsAndIcons)
{
    // On the heap because the test ends by deleting it while the native menu still exists. The
    // adapter is its child and goes with it, which is why it is not deleted here.
    auto* model = new MenuModel(nullptr);
    QMenu menu;
    for (const char* t : {"A", "B", "C"})
        model->addMenuItem(model->createMenuItem(QString::fromLatin1(t)));
    auto* adapter = new MenuAdapter(model, &menu);
    EXPECT_EQ(adapter->parent(), model);
    EXPECT_EQ(texts(&menu), (QStringList{"A", "B", "C"}));

    // The new action has to go in before the action now in row 1, not at the end, or rows and
    // actions would no longer match and later moves would hit the wrong entry.
    MenuItem* added = model->addMenuItem(model->createMenuItem("New"), 1);
    EXPECT_EQ(texts(&menu), (QStringList{"A", "New", "B", "C"}));
    QPointer<QAction> addedAction = adapter->actionOf(added);
    model->removeMenuItem(1);
    EXPECT_EQ(texts(&menu), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(addedAction.isNull()) << "deleted later";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(addedAction.isNull());

    // Both directions are tried because the row in the model's signal means different things:
    // moving down reports 3 as the destination, moving up reports 0. The action list has to end
    // like the model in both cases.
    model->moveItem(0, 2);
    EXPECT_EQ(texts(&menu), (QStringList{"B", "C", "A"}));
    model->moveItem(2, 0);
    EXPECT_EQ(texts(&menu), (QStringList{"A", "B", "C"}));

    // Text, votes and the check mark follow the item.
    MenuItem* a = model->getItemAt(0);
    QAction* action = adapter->actionOf(a);
    a->setText(QStringLiteral("Renamed"));
    EXPECT_EQ(action->text(), QStringLiteral("Renamed"));
    QObject veto;
    a->getAggregator()->setEnabledBySender(false, &veto);
    EXPECT_FALSE(action->isEnabled());
    a->getAggregator()->setVisibleBySender(false, &veto);
    EXPECT_FALSE(action->isVisible());
    action->setEnabled(true); // only the item decides: showing it again sets it back
    a->getAggregator()->setVisibleBySender(true, &veto);
    EXPECT_TRUE(action->isVisible());
    EXPECT_FALSE(action->isEnabled());

    // Triggering the action triggers the item.
    MenuItem* b = model->getItemAt(1);
    b->setIsCheckable(true);
    QSignalSpy triggered(b, &MenuItem::triggered);
    QAction* bAction = adapter->actionOf(b);
    // Item and action are both checkable, so each holds a state of its own. One trigger has to
    // toggle each of them once; a change coming back from the item as a second toggle would leave
    // the action unchecked and the two out of step.
    bAction->setCheckable(true);
    bAction->trigger();
    ASSERT_EQ(triggered.count(), 1);
    EXPECT_TRUE(b->isChecked());
    EXPECT_TRUE(bAction->isChecked());

    // The shortcut goes when the item gets a sub-menu; the icon is taken from the resources.
    MenuItem* c = model->getItemAt(2);
    QAction* cAction = adapter->actionOf(c);
    c->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(cAction->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    // A path inside the resources, as ":x/y.png" is, without the colon.
    c->setIconSource(QStringLiteral("presence/avatar_callonly_mini.png"));
    EXPECT_FALSE(cAction->icon().isNull());
    // The cache key stands for the content of an icon, so an equal key later means that the same
    // picture is still set.
    const qint64 icon = cAction->icon().cacheKey();
    c->setIconSource(QString());
    EXPECT_EQ(cAction->icon().cacheKey(), icon) << "an emptied icon source keeps the icon";
    // The sub-menu makes the item drop its shortcut, and the action follows. The action gets a
    // native menu at the same moment, while the sub-model is still empty, and entries added
    // afterwards appear in it.
    MenuModel* sub = c->getCreateMenuModel();
    EXPECT_TRUE(cAction->shortcut().isEmpty());
    ASSERT_NE(cAction->menu(), nullptr);
    QPointer<QMenu> firstSubMenu = cAction->menu();
    sub->addMenuItem(sub->createMenuItem("Inside"));
    EXPECT_EQ(texts(firstSubMenu), QStringList{"Inside"});

    // Replacing the sub-menu model replaces the native sub-menu.
    auto* replacement = new MenuModel(c);
    replacement->addMenuItem(replacement->createMenuItem("Other"));
    c->setMenuModel(replacement);
    ASSERT_NE(cAction->menu(), nullptr);
    // Compared while the old menu still exists, since it is deleted later. After the deletion the
    // guarded pointer would be null and the comparison would say nothing.
    EXPECT_NE(cAction->menu(), firstSubMenu.data());
    EXPECT_EQ(texts(cAction->menu()), QStringList{"Other"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstSubMenu.isNull());

    // Mirroring the same model again and again leaves nothing behind on its items.
    MenuItem* kept = model->getItemAt(1);
    for (int i = 0; i < 3; ++i) {
        // Destroyed at the end of each round, which makes its adapter let go and delete itself
        // later. Three rounds on one model would show up as three sets of leftovers.
        QMenu again;
        new MenuAdapter(model, &again);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The notifiers that link an item to its action are searched for among the item's children, so
    // one left by a finished adapter is found here. The one adapter that remains under the model
    // is the first, whose menu is still in use.
    EXPECT_TRUE(kept->findChildren<Ulm::Utils::PropertyNotifier*>().isEmpty());
    EXPECT_EQ(model->findChildren<MenuAdapter*>().size(), 1);

    // A reset takes every action away; rows added later are shown again.
    model->clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(menu.actions().isEmpty());
    // The adapter survives the reset and goes on listening; clearing a model ends its rows, not
    // its link to the menu.
    model->addMenuItem(model->createMenuItem("After"));
    EXPECT_EQ(texts(&menu), QStringList{"After"});

    delete model;
}

TEST(NativeMenus, SubMenuDeletedWhileItsMenuIsOpen)
{
    auto* model = new MenuModel(nullptr);
    MenuItem* opener = model->addMenuItem(model->createMenuItem("Open"));
    MenuModel* sub = opener->getCreateMenuModel();
    sub->addMenuItem(sub->createMenuItem("Inside"));
    QMenu menu;
    auto* adapter = new MenuAdapter(model, &menu);
    QAction* openerAction = adapter->actionOf(opener);
    QPointer<QMenu> subMenu = openerAction->menu();
    ASSERT_FALSE(subMenu.isNull());
    // Both menus are on screen when the sub-model is deleted, which is the hard moment: the native
    // menu may still have events on their way, so its deletion has to wait for the event loop.
    menu.popup(QPoint(10, 10));
    subMenu->popup(QPoint(40, 10));

    // Deleted directly and not through setMenuModel(nullptr). The item has to notice by itself
    // that its sub-menu is gone and become plain, with no pointer left behind.
    delete sub;
    EXPECT_EQ(opener->itemType(), ItemType::EPlain);
    EXPECT_EQ(opener->menuModel(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(subMenu.isNull());
    EXPECT_EQ(openerAction->menu(), nullptr);
    // The loss of the sub-menu must not end the links between item and action for text and votes.
    opener->setText(QStringLiteral("Still linked"));
    EXPECT_EQ(openerAction->text(), QStringLiteral("Still linked"));
    menu.hide();

    // The widget goes first: the adapter lets go and deletes itself.
    QPointer<MenuAdapter> guard(adapter);
    {
        // The second adapter loses its widget at the brace and is freed by the next deferred
        // deletion. The row added after that would reach a destroyed menu if it were still
        // connected.
        QMenu shortLived;
        new MenuAdapter(model, &shortLived);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    model->addMenuItem(model->createMenuItem("Later"));
    // The first adapter still had its menu, so it goes here as a child of the model.
    delete model;
    EXPECT_TRUE(guard.isNull());
}

TEST(NativeMenus, MenuBarAndTheItemConstructor)
{
    MenuModel bar(nullptr);
    MenuItem* file = bar.addMenuItem(bar.createMenuItem("&File"));
    file->setLayoutItem(MenuBar::ItemType::EMenu, MenuBar::MenuId::EFileOrAppName);
    MenuModel* fileMenu = file->getCreateMenuModel();
    MenuItem* quit = fileMenu->addMenuItem(fileMenu->createMenuItem("Quit"));
    quit->setLayoutItem(MenuBar::ItemType::EMenuBarAction, MenuBar::ActionId::EQuit);
    // Not a menu: still shown as one (an empty one), and the check is logged.
    bar.addMenuItem(bar.createMenuItem("Plain"))->setLayoutItem(MenuBar::ItemType::EMenuBarAction, MenuBar::ActionId::ESearch);

    // Set up before the adapter, because the check on the plain entry is logged while the bar is
    // being built.
    UiTest::LogCapture log;
    QMenuBar menuBar;
    auto* adapter = new MenuAdapter(&bar, &menuBar);
    ASSERT_EQ(menuBar.actions().size(), 2);
    EXPECT_EQ(menuBar.actions().at(0)->text(), QStringLiteral("&File"));
    ASSERT_NE(menuBar.actions().at(1)->menu(), nullptr) << "an entry without a sub-menu still gets a menu";
    EXPECT_TRUE(menuBar.actions().at(1)->menu()->actions().isEmpty());
    // Of the two entries "Plain" is the one whose layout type is not a menu, so the count is
    // exactly one.
    EXPECT_EQ(log.count(QtCriticalMsg, "item->getLayoutItemType() == MenuBar::ItemType::EMenu failed"), 1);
    // The quit entry stands in the File sub-menu and not in the bar's own rows, so actionOf() on
    // the bar's adapter also finds the actions of its sub-menus.
    QPointer<QAction> quitAction = adapter->actionOf(quit);
    ASSERT_FALSE(quitAction.isNull());
    EXPECT_EQ(quitAction->menuRole(), QAction::QuitRole);
    {
        // Its model deleted: the entry stays, with an empty menu.
        auto* doomed = new MenuModel(nullptr);
        doomed->addMenuItem(doomed->createMenuItem("Doomed"));
        MenuItem* help = bar.addMenuItem(bar.createMenuItem("&Help"));
        help->setMenuModel(doomed);
        QMenuBar otherBar;
        auto* second = new MenuAdapter(&bar, &otherBar);
        QPointer<QAction> helpAction = second->actionOf(help);
        ASSERT_FALSE(helpAction.isNull());
        EXPECT_EQ(texts(helpAction->menu()), QStringList{"Doomed"});
        delete doomed;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // In a bar the entry is the place the user clicks, so it stays and gets an empty menu in
        // exchange. In a popup, as the test before this one shows, the action is left without a
        // menu.
        ASSERT_FALSE(helpAction.isNull());
        ASSERT_NE(helpAction->menu(), nullptr);
        EXPECT_TRUE(helpAction->menu()->actions().isEmpty());
        EXPECT_EQ(help->itemType(), ItemType::EPlain);
        // Destroying the item takes its row out of the bar, which brings it back to File and
        // Plain. The count of two further down relies on this.
        delete bar.getItemAt(2);
    }
    EXPECT_EQ(quitAction->shortcutContext(), Qt::WidgetShortcut);
    // Sub-menus of the bar follow their models.
    fileMenu->addMenuItem(fileMenu->createMenuItem("Sign Out"), 0);
    EXPECT_EQ(texts(menuBar.actions().at(0)->menu()), (QStringList{"Sign Out", "Quit"}));
    // A bar entry whose sub-menu model is replaced keeps its place and shows the new entries.
    QPointer<QAction> fileAction = menuBar.actions().at(0);
    auto* otherFileMenu = new MenuModel(file);
    otherFileMenu->addMenuItem(otherFileMenu->createMenuItem("Exit"));
    file->setMenuModel(otherFileMenu);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(fileAction.isNull());
    ASSERT_EQ(menuBar.actions().size(), 2);
    EXPECT_EQ(texts(fileAction->menu()), QStringList{"Exit"});
    EXPECT_TRUE(quitAction.isNull()) << "the old entries went";
    // The entry goes into the model after the swap, which shows that the bar now follows the new
    // model's changes and did not just copy its rows once.
    otherFileMenu->addMenuItem(otherFileMenu->createMenuItem("Close"), 0);
    EXPECT_EQ(texts(fileAction->menu()), (QStringList{"Close", "Exit"}));
    MenuItem* newQuit = otherFileMenu->createMenuItem("Quit");
    // The layout item is set before the entry gets its row, so that the action made for it has its
    // role from the start.
    newQuit->setLayoutItem(MenuBar::ItemType::EMenuBarAction, MenuBar::ActionId::EQuit);
    otherFileMenu->addMenuItem(newQuit);
    quitAction = adapter->actionOf(newQuit);
    ASSERT_FALSE(quitAction.isNull());
    EXPECT_EQ(quitAction->menuRole(), QAction::QuitRole);
    {
        // Its model deleted: the entry stays, with an empty menu.
        auto* doomed = new MenuModel(nullptr);
        doomed->addMenuItem(doomed->createMenuItem("Doomed"));
        MenuItem* help = bar.addMenuItem(bar.createMenuItem("&Help"));
        help->setMenuModel(doomed);
        QMenuBar otherBar;
        auto* second = new MenuAdapter(&bar, &otherBar);
        QPointer<QAction> helpAction = second->actionOf(help);
        ASSERT_FALSE(helpAction.isNull());
        EXPECT_EQ(texts(helpAction->menu()), QStringList{"Doomed"});
        // The same loss of a model as above, this time after the File menu was exchanged, so that
        // the replacement of an empty menu is also seen on a bar that has been through a swap.
        delete doomed;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(helpAction.isNull());
        ASSERT_NE(helpAction->menu(), nullptr);
        EXPECT_TRUE(helpAction->menu()->actions().isEmpty());
        EXPECT_EQ(help->itemType(), ItemType::EPlain);
        // Again leaves two entries in the bar, this time before the adapter is deleted.
        delete bar.getItemAt(2);
    }

    // Gone with the adapter: actions with a menu role.
    delete adapter;
    EXPECT_TRUE(quitAction.isNull());

    // From an item and a menu: the item gets a sub-menu, the menu's own action follows the item.
    MenuItem item(QStringLiteral("Own"), nullptr);
    QMenu menu;
    new MenuAdapter(&item, &menu);
    // The item had no sub-menu, so this constructor makes one for the native menu to show. An
    // entry added to it afterwards appears there like in other mirrored menus.
    ASSERT_NE(item.menuModel(), nullptr);
    item.menuModel()->addMenuItem(item.menuModel()->createMenuItem("Child"));
    EXPECT_EQ(texts(&menu), QStringList{"Child"});
    EXPECT_EQ(menu.menuAction()->text(), QStringLiteral("Own"));

    // A widget that is neither a menu nor a bar.
    QWidget widget;
    MenuModel unused(nullptr);
    // The constructor takes a QWidget, so a wrong kind of widget is noticed at run time, by a
    // logged check.
    new MenuAdapter(&unused, &widget);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "qobject_cast<QMenuBar*>(menuOrMenuBar) failed"));
}

TEST(NativeMenus, ActionDetailsByLayoutTypeAndId)
{
    using Providers::MenuActionId;
    struct Case {
        MenuBar::ItemType::Value type;
        uint id;
        QAction::MenuRole role;
        Qt::ShortcutContext context;
        QKeySequence shortcut;
        bool checkable;
        // The start of what the adapter must log, or null if it must not complain about the layout
        // type.
        const char* logged;
    };
    const QKeySequence none;
    // The same purpose can have another result under another layout type: quitting gives no role
    // as a provider action but QuitRole as a menu-bar action. Type and id therefore have to be
    // looked up together, and the type decides how the id is read.
    const Case cases[] = {
        {MenuBar::ItemType::EProviderAction, MenuActionId::ActionAbout, QAction::AboutRole, Qt::WindowShortcut, none,
         false, nullptr},
        {MenuBar::ItemType::EProviderAction, MenuActionId::ActionPreferences, QAction::PreferencesRole,
         Qt::ApplicationShortcut, QKeySequence(QKeySequence::Preferences), false, nullptr},
        {MenuBar::ItemType::EProviderAction, MenuActionId::ActionContactShowProfilePhotos, QAction::NoRole,
         Qt::WindowShortcut, none, true, nullptr},
        {MenuBar::ItemType::EProviderAction, MenuActionId::ActionHelp, QAction::NoRole, Qt::WidgetShortcut,
         QKeySequence(QKeySequence::HelpContents), false, nullptr},
        {MenuBar::ItemType::EProviderAction, MenuActionId::ActionUpdateEmergencyAddress,
         QAction::ApplicationSpecificRole, Qt::WindowShortcut, none, false, nullptr},
        {MenuBar::ItemType::EProviderAction, MenuActionId::ActionQuit, QAction::NoRole, Qt::WindowShortcut, none,
         false, nullptr},
        {MenuBar::ItemType::EMenuBarAction, MenuBar::ActionId::EQuit, QAction::QuitRole, Qt::WidgetShortcut, none,
         false, nullptr},
        {MenuBar::ItemType::EMenuBarAction, MenuBar::ActionId::ESignOut, QAction::ApplicationSpecificRole,
         Qt::WidgetShortcut, none, false, nullptr},
        {MenuBar::ItemType::EMenuBarAction, MenuBar::ActionId::ECheckForUpdates, QAction::ApplicationSpecificRole,
         Qt::WindowShortcut, none, false, nullptr},
        {MenuBar::ItemType::EMenuBarAction, MenuBar::ActionId::EPaste, QAction::TextHeuristicRole, Qt::WindowShortcut,
         none, false, nullptr},
        {MenuBar::ItemType::EUlmAction, 4, QAction::NoRole, Qt::WindowShortcut, none, false, nullptr},
        {MenuBar::ItemType::EText, MenuBar::TextId::ECallAs, QAction::NoRole, Qt::WindowShortcut, none, false, nullptr},
        {MenuBar::ItemType::EActionGroup, MenuBar::ActionGroupId::EGroups, QAction::NoRole, Qt::WindowShortcut, none,
         false, "invalid type: Value::EActionGroup"},
        {MenuBar::ItemType::ELayout, MenuBar::Context::ECommsActions, QAction::NoRole, Qt::WindowShortcut, none, false,
         "invalid type: Value::ELayout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Utils::enumToString(c.type).toStdString() + " " + std::to_string(c.id));
        MenuModel model(nullptr);
        MenuItem* item = model.addMenuItem(model.createMenuItem("Entry"));
        // Set before the adapter exists, since the role, shortcut and context are worked out when
        // the action is made.
        item->setLayoutItem(c.type, c.id);
        QMenu menu;
        UiTest::LogCapture log;
        auto* adapter = new MenuAdapter(&model, &menu);
        QAction* action = adapter->actionOf(item);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->menuRole(), c.role);
        EXPECT_EQ(action->shortcutContext(), c.context);
        EXPECT_EQ(action->shortcut(), c.shortcut);
        EXPECT_EQ(action->isCheckable(), c.checkable);
        // Layout types that do not describe a single entry are reported in two lines, the type and
        // the failed check. The action is still made, with no role and the default window context,
        // as the checks above require.
        if (c.logged) {
            EXPECT_TRUE(log.contains(QtCriticalMsg, QString::fromLatin1(c.logged)));
            EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("false failed")));
        } else {
            EXPECT_FALSE(log.containsStart(QtCriticalMsg, QStringLiteral("invalid type")));
        }
    }
    UiTest::LogCapture log;
    MenuModel model(nullptr);
    QMenu menu;
    // Declared after the model and the menu, so it is destroyed before both and has left its
    // parent by then.
    MenuAdapter adapter(&model, &menu);
    adapter.setActionDetails(model.createMenuItem("x"), nullptr);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "act failed"));
}

TEST(NativeMenus, ItemsFollowExistingActions)
{
    QAction action(QStringLiteral("Action"), nullptr);
    action.setEnabled(false);
    action.setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    MenuItem item(QString(), nullptr);
    // Here the action leads and the item follows. Text, state and shortcut are taken over at once,
    // so an item without a text gets the action's.
    new MenuItemAdapter(&item, &action);
    EXPECT_EQ(item.text(), QStringLiteral("Action"));
    EXPECT_FALSE(item.isEnabled());
    EXPECT_EQ(item.getShortcut(), QKeySequence(QStringLiteral("Ctrl+A")));

    QObject veto;
    action.setEnabled(true);
    EXPECT_TRUE(item.isEnabled());
    // The action's state is one vote among others in the item's enabler. Switching the action off
    // and on again renews its yes, but this no from another voter still stands.
    item.getAggregator()->setEnabledBySender(false, &veto);
    action.setEnabled(false);
    action.setEnabled(true);
    EXPECT_FALSE(item.isEnabled()) << "another voter still says no";
    item.getAggregator()->setEnabledBySender(true, &veto);
    action.setVisible(false);
    EXPECT_FALSE(item.isVisible());
    action.setVisible(true);
    // An action without a text would leave a blank entry, so the item keeps what it had.
    action.setText(QString());
    EXPECT_EQ(item.text(), QStringLiteral("Action")) << "an empty text is not taken";

    // Triggering the item makes the action emit triggered without toggling it.
    action.setCheckable(true);
    EXPECT_TRUE(item.isCheckable());
    QSignalSpy actionTriggered(&action, &QAction::triggered);
    // The item toggles itself and passes its new state, true, on as the argument of the action's
    // signal. The action's own isChecked() stays false, so handlers have to use the argument and
    // not ask the action.
    item.trigger();
    ASSERT_EQ(actionTriggered.count(), 1);
    EXPECT_TRUE(actionTriggered.at(0).at(0).toBool());
    EXPECT_FALSE(action.isChecked());

    // An item with a shortcut of its own keeps it.
    MenuItem own(QStringLiteral("Own"), nullptr);
    // Given before the adapter is made, which marks it as the item's own. Of the two items on the
    // same action, the one that took its shortcut from the action follows the change to Ctrl+B and
    // this one keeps Ctrl+O.
    own.setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    new MenuItemAdapter(&own, &action);
    action.setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    EXPECT_EQ(own.getShortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(item.getShortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
}

TEST(NativeMenus, ModelsCopiedFromQMenus)
{
    QMenu menu;
    int firstRuns = 0;
    QAction* first = menu.addAction(QStringLiteral("First"));
    QObject::connect(first, &QAction::triggered, [&] { ++firstRuns; });
    menu.addSeparator();
    QMenu* sub = menu.addMenu(QStringLiteral("More"));
    QAction* deep = sub->addAction(QStringLiteral("Deep"));
    deep->setEnabled(false);
    // Now the menu contains itself: menu, then "More", then menu again. A copy that followed this
    // without a check would not end.
    sub->addMenu(&menu); // a menu that holds itself further down

    // Created without a parent, so the caller owns the result, here through the unique_ptr.
    std::unique_ptr<MenuModel> model(MenuModel::createModelFromQMenu(&menu, nullptr));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->count(), 3);
    EXPECT_EQ(model->windowContext(), MenuBar::WindowContext::EAllContexts);
    EXPECT_EQ(model->getItemAt(0)->text(), QStringLiteral("First"));
    EXPECT_EQ(model->getItemAt(1)->itemType(), ItemType::ESeparator);
    MenuItem* more = model->getItemAt(2);
    EXPECT_EQ(more->itemType(), ItemType::EMenu);
    // The two rows are "Deep" and the entry that leads back to the top menu. That entry is kept
    // but gets no sub-menu, which is where the cycle is cut.
    ASSERT_EQ(more->menuModel()->count(), 2);
    EXPECT_FALSE(more->menuModel()->getItemAt(0)->isEnabled());
    EXPECT_EQ(more->menuModel()->getItemAt(1)->menuModel(), nullptr) << "the cycle ends";
    model->getItemAt(0)->trigger();
    EXPECT_EQ(firstRuns, 1);
    // The copied items stay linked to their actions, so a change made after the copy still reaches
    // them.
    deep->setEnabled(true);
    EXPECT_TRUE(more->menuModel()->getItemAt(0)->isEnabled());
    // Takes the cycle out again before the menus are destroyed.
    sub->removeAction(menu.menuAction());

    UiTest::LogCapture log;
    EXPECT_EQ(MenuModel::createModelFromQMenu(nullptr, nullptr), nullptr);
    EXPECT_TRUE(log.containsStart(QtCriticalMsg, "menu failed. Returning from failed assertion with return value"));
}

TEST(NativeMenus, CoreNotifierComputesAndSetterWrites)
{
    // Watched: an action's text and checked state; computed: "<text>:<checked>".
    QAction watched(QStringLiteral("A"), nullptr);
    watched.setCheckable(true);
    // Recomputes its value when one of the two named properties changes, using the function given
    // last. The function reads the watched action directly, so the notifier must not outlive it.
    Ulm::Utils::PropertyNotifier computed(&watched, QList<QByteArray>{"text", "checked"}, QMetaType::QString, nullptr,
                                          [&] {
                                              return QVariant(watched.text() + QLatin1Char(':')
                                                              + QString::number(watched.isChecked()));
                                          });
    QObject target;
    // Creates the dynamic property first, as an empty string, so that the setter finds a property
    // of that name with the right type.
    target.setProperty("shown", QString());
    new Ulm::Utils::PropertySetter(&target, "shown", &computed);
    EXPECT_EQ(target.property("shown").toString(), QStringLiteral("A:0")) << "written at once";
    // One change to one watched property gives one new text: "A:0" becomes "A:1", and the new
    // action text below then makes it "B:1".
    watched.setChecked(true);
    EXPECT_EQ(target.property("shown").toString(), QStringLiteral("A:1"));
    watched.setText(QStringLiteral("B"));
    EXPECT_EQ(target.property("shown").toString(), QStringLiteral("B:1"));

    // A setter with a notifier writes when it is made and on each change, one with a fixed value
    // writes when setProperty() is called. It can thus be prepared early and connected to a signal
    // that decides when.
    auto* fixed = new Ulm::Utils::PropertySetter(&target, "shown", QVariant(QStringLiteral("fixed")));
    EXPECT_EQ(target.property("shown").toString(), QStringLiteral("B:1")) << "a fixed value waits for its slot";
    fixed->setProperty();
    EXPECT_EQ(target.property("shown").toString(), QStringLiteral("fixed"));
}

// --- Identifiers and texts ---

TEST(MenuBarIds, TextFormsRangesAndTexts)
{
    // A number that is not a declared value still gives a text, with the number in place of the
    // name, so log lines stay readable for bad input.
    EXPECT_EQ(Utils::enumToString(static_cast<MenuBar::WindowContext::Value>(64)), QStringLiteral("Value::64"));
    EXPECT_EQ(Utils::enumToString(MenuBar::ItemType::ESeparator), QStringLiteral("Value::ESeparator"));
    // The text form uses another spelling than the name in the code, so comparisons with logged or
    // stored texts must expect this one.
    EXPECT_EQ(Utils::enumToString(MenuBar::WindowContext::ELMCommsWindow), QStringLiteral("Value::ECVCommsWindow"));
    EXPECT_EQ(static_cast<int>(MenuBar::WindowContext::EAllContexts), -1);
    // First and invalid value of six enums, listed in the order of their numbers. The invalid
    // value ends each range, and the next enum starts right after it.
    const struct {
        int first, invalid;
    } ranges[] = {{MenuBar::Context::EMainWindow, MenuBar::Context::EInvalid},
                  {MenuBar::ItemType::EUlmAction, MenuBar::ItemType::EInvalid},
                  {MenuBar::MenuId::EFileOrAppName, MenuBar::MenuId::EInvalid},
                  {MenuBar::ActionId::EQuit, MenuBar::ActionId::EInvalid},
                  {MenuBar::ActionGroupId::EGroups, MenuBar::ActionGroupId::EInvalid},
                  {MenuBar::TextId::ESelectedContactName, MenuBar::TextId::EInvalid}};
    // Starts at 1 because each range is compared with the one before it. As the ranges do not
    // overlap, a number from 49 to 218 belongs to one enum, and a value added in one of them moves
    // the ones after it.
    for (size_t i = 1; i < std::size(ranges); ++i)
        EXPECT_EQ(ranges[i].first, ranges[i - 1].invalid + 1) << "ranges follow each other";
    EXPECT_EQ(ranges[0].first, 49);
    EXPECT_EQ(MenuBar::TextId::EInvalid, 218);

    const QString app = QCoreApplication::applicationName();
    EXPECT_EQ(MenuBar::getText(MenuBar::MenuId::EConversations), MenuBar::getText(MenuBar::MenuId::ECommunication));
    EXPECT_EQ(MenuBar::getText(MenuBar::MenuId::ECalls), QStringLiteral("C&alls"));
    EXPECT_EQ(MenuBar::getText(MenuBar::ActionId::EMarkCallAsViewed), QStringLiteral("&Mark as Viewed"));
    EXPECT_EQ(MenuBar::getText(MenuBar::ActionId::EMarkVoiceMailAsViewed), QStringLiteral("&Mark as Viewed"));
    // In a menu text a single & marks the mnemonic letter and && shows as one ampersand, so both
    // are part of the expected string.
    EXPECT_EQ(MenuBar::getText(MenuBar::ActionId::EMarkAllHistoryAsViewed), QStringLiteral("Mark All as Viewed && &Read"));
    EXPECT_EQ(MenuBar::getText(MenuBar::ActionId::EShowHub), QStringLiteral("getHubTranslationWithMnemonic"));
    EXPECT_EQ(MenuBar::getText(MenuBar::ActionId::EShowAppWhenSharing), QStringLiteral("Sh&ow %1 When Sharing").arg(app));
    EXPECT_EQ(MenuBar::getText(MenuBar::ActionId::EQuit), QStringLiteral("&Exit %1").arg(app));
    // Makes the texts take their macOS form whatever the machine. The setting is static and would
    // last beyond this test, so it is reset right after the check.
    Ulm::Utils::SystemInfo::setMacOs(true);
    EXPECT_EQ(MenuBar::getText(MenuBar::ActionId::EQuit), QStringLiteral("Quit %1").arg(app));
    Ulm::Utils::SystemInfo::reset();
    // Goes through the action ids from the first up to but not including EInvalid. Three of them
    // are meant to have no text, and a new id without a text fails here with its number.
    for (int id = MenuBar::ActionId::EQuit; id < MenuBar::ActionId::EInvalid; ++id) {
        const auto value = static_cast<MenuBar::ActionId::Value>(id);
        const bool empty = value == MenuBar::ActionId::EShowCVCommsWindow
                           || value == MenuBar::ActionId::EStopParticipantShare
                           || value == MenuBar::ActionId::ETransferToExecutive;
        EXPECT_EQ(MenuBar::getText(value).isEmpty(), empty) << id;
    }

    UiTest::LogCapture log;
    EXPECT_EQ(MenuBar::getText(MenuBar::MenuId::EDefaultCallType), QString());
    EXPECT_EQ(MenuBar::getText(MenuBar::MenuId::EAvailability), QString());
    EXPECT_EQ(MenuBar::getText(MenuBar::ActionId::ETransferToExecutive), QString());
    // Has to stand before the two calls that follow, since those do log. An id that is known to
    // have no text gives an empty string quietly, while an id the function does not handle gives
    // an empty string and an error.
    EXPECT_TRUE(log.lines(QtCriticalMsg).isEmpty()) << "empty texts come silently";
    EXPECT_EQ(MenuBar::getText(MenuBar::MenuId::ECommsParticipant), QString());
    EXPECT_EQ(MenuBar::getText(MenuBar::ActionId::EInvalid), QString());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("invalid id: Value::ECommsParticipant")));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("invalid id: Value::EInvalid")));
    EXPECT_EQ(log.count(QtCriticalMsg, QStringLiteral("false failed")), 2);
}

// --- QML ---

TEST(MenuQml, ModelRenderedByRoleVotedFromABindingAndIdsUncreatable)
{
    // Comes before the component is compiled, because the import of Quillon 2.0 below needs the
    // types to be registered.
    registerQmlTypes();
    QQmlEngine* engine = Utils::SharedQmlEngineHelper::getSharedQmlEngine();
    MenuModel model(nullptr);
    model.addMenuItem(model.createMenuItem("First"));
    MenuItem* second = model.addMenuItem(model.createMenuItem("Second"));
    second->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    QObject page;
    AggregationVoter* voter = second->getCreateVoter(&page);

    // A context of its own under the root, so that the two names are visible to this component and
    // do not stay behind in the shared engine.
    QQmlContext context(engine->rootContext());
    context.setContextProperty(QStringLiteral("entries"), &model);
    context.setContextProperty(QStringLiteral("pageVoter"), voter);
    QQmlComponent component(engine);
    // The binding writes to the voter, not to the item, so the page takes part in the decision
    // like other voters. The delegates read the item through the "menuItem" role and give an empty
    // line for a hidden one, which render() leaves out when it joins the rest with commas.
    component.setData(R"(
import QtQuick 2.15
import Quillon 2.0
Item {
    property bool hideSecond: false
    property string shown: ""
    property int separatorType: ItemType.ESeparator
    property int startShare: MenuBarActionId.EStartShare
    property int mainWindow: WindowContext.EMainWindow
    Binding { target: pageVoter; property: "visible"; value: !hideSecond }
    Repeater {
        id: rows
        model: entries
        delegate: Item {
            property string line: menuItem.visible ? menuItem.text + "[" + menuItem.shortcutText + "]" : ""
        }
    }
    function render() {
        var parts = []
        for (var i = 0; i < rows.count; ++i)
            if (rows.itemAt(i).line !== "")
                parts.push(rows.itemAt(i).line)
        return parts.join(",")
    }
}
)",
                      QUrl(QStringLiteral("qrc:/menu-machinery-test.qml")));
    // Declared after the context, the model and the page, so the QML objects are destroyed first,
    // while the things their bindings refer to still exist.
    std::unique_ptr<QObject> root(component.create(&context));
    ASSERT_NE(root, nullptr) << component.errorString().toStdString();
    QVariant rendered;
    QMetaObject::invokeMethod(root.get(), "render", Q_RETURN_ARG(QVariant, rendered));
    // The first entry has no shortcut, so its brackets are empty.
    EXPECT_EQ(rendered.toString(), QStringLiteral("First[],Second[Ctrl+E]"));
    EXPECT_EQ(root->property("separatorType").toInt(), ItemType::ESeparator);
    EXPECT_EQ(root->property("startShare").toInt(), MenuBar::ActionId::EStartShare);
    EXPECT_EQ(root->property("mainWindow").toInt(), MenuBar::WindowContext::EMainWindow);

    // The property runs through the binding to the voter, from there to the item and back to the
    // delegate's line. Both rows stay in the model; the second one just yields an empty line.
    root->setProperty("hideSecond", true);
    EXPECT_FALSE(second->isVisible());
    QMetaObject::invokeMethod(root.get(), "render", Q_RETURN_ARG(QVariant, rendered));
    EXPECT_EQ(rendered.toString(), QStringLiteral("First[]"));
    root->setProperty("hideSecond", false);
    EXPECT_TRUE(second->isVisible());

    // These types exist in QML for their enum values, used above as MenuBarActionId.EStartShare
    // for example. Writing one as an element has to fail with a message that names the type.
    for (const char* name : {"MenuBarMenuId", "MenuBarActionId", "MenuBarTextId", "WindowContext"}) {
        QQmlComponent bad(engine);
        bad.setData(QByteArray("import Quillon 2.0\n") + name + " {}", QUrl(QStringLiteral("qrc:/bad.qml")));
        std::unique_ptr<QObject> object(bad.create());
        // value(0) gives an empty error if the list is empty, so a type that could be created
        // makes the comparison fail instead of reading past the end.
        EXPECT_EQ(bad.errors().value(0).description(), QString::fromLatin1(name) + " cannot be created from QML");
    }
}

} // namespace

#include "MenuMachineryTest.moc"
