// The list selection handlers over a real item model: the click rules (plain, Ctrl, Shift,
// Shift+Ctrl), the current row as the view writes it, keyboard moves, what the selection hands
// to QML, and the two main-window handlers' own members.
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Models/TimelineEntry.h"
#include "tests/ui/LogCapture.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "ui/pc/Utils/ActiveSelectionHandler.h"
#include "ui/pc/Utils/ContactSelectionHandler.h"
#include "ui/pc/Utils/TimelineSelectionHandler.h"

#include <QSignalSpy>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using Utils::SelectionHandlerBase;

// Kept as plain int because Click::modifiers is an int, so kShift | kCtrl is an ordinary integer
// OR that fits the case tables directly.
const int kCtrl = Qt::ControlModifier;
const int kShift = Qt::ShiftModifier;

// Six timeline rows of item type 4 (row 2 is type 0, "no item"; row 4 is type 5, not selectable
// by keyboard moves), each with its own entry object.
class TimelineRows : public ::testing::Test {
protected:
    void SetUp() override
    {
        const int types[] = {4, 6, 0, 4, 5, 4};
        for (int row = 0; row < 6; ++row) {
            // Parenting each entry to owner settles who deletes it; the vector and the item data
            // hold only raw pointers.
            auto* entry = new Ulm::Models::TimelineEntry(Ulm::Models::TimelineEntry::Call, &owner);
            entries.push_back(entry);
            auto* item = new QStandardItem(QStringLiteral("row %1").arg(row));
            item->setData(types[row], SelectionHandlerBase::ItemTypeRole);
            item->setData(QVariant::fromValue<QObject*>(entry), SelectionHandlerBase::TimelineEntryRole);
            // The same entry sits under both roles, so a test can look a row up by its entry
            // through ModelItemRole, or swap TimelineEntryRole alone and leave the other as it
            // was.
            item->setData(QVariant::fromValue<QObject*>(entry), SelectionHandlerBase::ModelItemRole);
            model.appendRow(item);
        }
        handler = std::make_unique<Utils::TimelineSelectionHandler>(&model, &selection, nullptr);
    }

    // Returning an ordered set lets tests compare rows without caring in which order they were
    // selected.
    std::set<int> selectedRows() const
    {
        std::set<int> rows;
        for (const QModelIndex& index : selection.selectedIndexes())
            rows.insert(index.row());
        return rows;
    }

    // Member order matters here. Members are destroyed in reverse, so the handler goes first, then
    // the selection model, the item model and lastly owner with the entries; nothing is left
    // pointing at a deleted object. The selection initializer also needs model to be constructed
    // already.
    QObject owner;
    std::vector<Ulm::Models::TimelineEntry*> entries;
    QStandardItemModel model;
    QItemSelectionModel selection{&model};
    std::unique_ptr<Utils::TimelineSelectionHandler> handler;
};

struct Click {
    int row;
    int modifiers;
};

// One scenario: the clicks are replayed in order, and only the state after the last one is
// compared with selected and current, where -1 means no current row.
struct ClickCase {
    const char* name;
    std::vector<Click> clicks;
    std::set<int> selected;
    int current;
};

TEST_F(TimelineRows, ClickRules)
{
    // In the Shift+Ctrl case, the plain click gives {0}, Ctrl on 5 gives {0, 5} with 5 current,
    // and Shift+Ctrl on 3 adds the range 3 to 5 for {0, 3, 4, 5}. A Shift range of several rows
    // does not move the current row, which is why a second Shift still measures from the first
    // anchor.
    const std::vector<ClickCase> cases = {
        {"plain click selects only that row", {{1, 0}, {3, 0}}, {3}, 3},
        {"row -1 clears and drops the current row", {{1, 0}, {-1, 0}}, {}, -1},
        {"a row past the end clears", {{1, 0}, {6, 0}}, {}, -1},
        {"Ctrl past the end keeps the selection, current invalid", {{1, 0}, {9, kCtrl}}, {1}, -1},
        {"Ctrl adds", {{1, 0}, {3, kCtrl}}, {1, 3}, 3},
        {"Ctrl on a selected row deselects it and makes it current", {{1, 0}, {3, kCtrl}, {1, kCtrl}}, {3}, 1},
        {"Shift without a current row ranges from row 0, current unset", {{3, kShift}}, {0, 1, 2, 3}, -1},
        {"Shift on row 0 alone is one row, so it becomes current", {{0, kShift}}, {0}, 0},
        {"Shift replaces, anchored at the current row", {{5, 0}, {2, kShift}}, {2, 3, 4, 5}, 5},
        {"a second Shift extends from the same anchor", {{1, 0}, {4, kShift}, {2, kShift}}, {1, 2}, 1},
        {"Shift+Ctrl adds the range", {{0, 0}, {5, kCtrl}, {3, kShift | kCtrl}}, {0, 3, 4, 5}, 5},
        {"other modifier bits do not count", {{1, 0}, {3, Qt::AltModifier | Qt::MetaModifier}}, {3}, 3},
    };
    for (const ClickCase& c : cases) {
        // The handler is shared by all cases. QItemSelectionModel::clear() drops the current index
        // as well as the selection, so no anchor carries over; the case for Shift without a
        // current row depends on that.
        selection.clear();
        for (const Click& click : c.clicks)
            handler->select(click.row, click.modifiers);
        EXPECT_EQ(selectedRows(), c.selected) << c.name;
        EXPECT_EQ(handler->currentIndex(), c.current) << c.name;
        // The handler reports the last click's modifiers unchanged, including bits the selection
        // rules ignore and clicks on rows out of range.
        EXPECT_EQ(handler->modifiers(), c.clicks.back().modifiers) << c.name;
    }
}

TEST_F(TimelineRows, CurrentIndexWrittenByTheView)
{
    QSignalSpy changed(handler.get(), &SelectionHandlerBase::currentIndexChanged);
    handler->setCurrentIndex(3);
    EXPECT_EQ(handler->currentIndex(), 3);
    EXPECT_EQ(selectedRows(), std::set<int>{3});
    EXPECT_EQ(changed.count(), 1);

    // Refused writes leave everything as it was: out of range, or a row that is not selectable.
    model.item(5)->setFlags(Qt::ItemIsEnabled);
    // With six rows, -1 and 6 lie just outside the valid range 0 to 5, while 5 is in range but has
    // just lost its selectable flag.
    for (int row : {-1, 6, 5}) {
        // Writing by property name goes through the meta-object system, the same route QML uses,
        // rather than calling the setter directly.
        handler->setProperty("currentIndex", row);
        EXPECT_EQ(handler->property("currentIndex").toInt(), 3) << row;
        EXPECT_EQ(selectedRows(), std::set<int>{3}) << row;
    }
    // The count still stands at the one accepted write, so a refused write emits no change signal.
    EXPECT_EQ(changed.count(), 1);
}

struct MoveCase {
    const char* name;
    int start; // -1: no current row
    bool up;
    int current;
};

TEST_F(TimelineRows, KeyboardMoves)
{
    // Going down from row 1, row 2 is passed over for its type 0 and row 3 is taken; from row 3,
    // type 5 at row 4 is passed over and row 5 is taken. When no row is left in that direction,
    // the current row stays.
    const std::vector<MoveCase> cases = {
        {"down without a current row tries row 1 first", -1, false, 1},
        {"up without a current row does nothing", -1, true, -1},
        {"down skips rows that are not selectable", 1, false, 3},
        {"down over a type-5 row", 3, false, 5},
        {"up over the type-0 row", 3, true, 1},
        {"down at the end stays", 5, false, 5},
        {"up at the top stays", 0, true, 0},
    };
    for (const MoveCase& c : cases) {
        selection.clear();
        if (c.start >= 0)
            handler->select(c.start, 0);
        handler->moveSelection(c.up);
        EXPECT_EQ(handler->currentIndex(), c.current) << c.name;
        // With an expected current row of -1 there is no single row to compare the selection with.
        if (c.current >= 0) {
            EXPECT_EQ(selectedRows(), std::set<int>{c.current}) << c.name;
        }
    }

    // The last case ends on row 0, so without this clear the check below would pass even if
    // selectFirst() did nothing.
    selection.clear();
    handler->selectFirst();
    EXPECT_EQ(handler->currentIndex(), 0);
    QStandardItemModel empty;
    QItemSelectionModel emptySelection(&empty);
    Utils::TimelineSelectionHandler onEmpty(&empty, &emptySelection, nullptr);
    onEmpty.moveSelection(false);
    onEmpty.selectFirst();
    EXPECT_EQ(onEmpty.currentIndex(), -1);
}

TEST_F(TimelineRows, SelectionSkipsEmptyRowsAndRepeatsAndRowsGoingClearIt)
{
    // Row 5 hands out row 0's entry too; row 2 is of type 0; row 3 has no object.
    model.item(5)->setData(QVariant::fromValue<QObject*>(entries[0]), SelectionHandlerBase::TimelineEntryRole);
    model.item(3)->setData(QVariant::fromValue<QObject*>(nullptr), SelectionHandlerBase::TimelineEntryRole);
    handler->select(0, 0);
    // A Shift range from current row 0 to row 5 selects all six rows, so what is missing from the
    // list below was filtered out by the handler and not left unselected.
    handler->select(5, kShift);
    const QList<QObject*> objects = handler->property("selection").value<QList<QObject*>>();
    // Six selected rows give three objects: rows 0, 1 and 4 contribute their entries, row 2 has
    // type 0, row 3 holds null, and row 5 repeats entries[0].
    EXPECT_EQ(objects, (QList<QObject*>{entries[0], entries[1], entries[4]}));
    EXPECT_FALSE(handler->selectionHasAnyMissedEntries());
    // Row 4 is part of the selection, so flagging its entry is enough to turn the answer to true.
    entries[4]->setHasNewComms(true);
    EXPECT_TRUE(handler->selectionHasAnyMissedEntries());
    EXPECT_EQ(handler->selectionAsString(), QString());

    QSignalSpy changed(handler.get(), &SelectionHandlerBase::selectionChanged);
    bool clearedFirst = false;
    // Qt runs directly connected slots in connection order, so this lambda, connected after the
    // handler was built, sees what earlier slots have done. The selection model alone would drop
    // just row 5; finding nothing selected shows that rows 0 to 4 were cleared too, before the
    // removal took place.
    QObject::connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, &owner,
                     [&] { clearedFirst = selection.selectedIndexes().isEmpty(); });
    model.removeRow(5);
    EXPECT_TRUE(clearedFirst);
    EXPECT_TRUE(selection.selectedIndexes().isEmpty());
    EXPECT_GE(changed.count(), 1);
}

TEST_F(TimelineRows, SelectByModelItem)
{
    handler->select(1, 0);
    handler->selectByModelItem(QVariant::fromValue<QObject*>(entries[3]));
    EXPECT_EQ(handler->currentIndex(), 3);
    EXPECT_EQ(selectedRows(), std::set<int>{3});

    QObject stranger;
    // Three values that match no row: an object the model does not hold, a null pointer and an
    // invalid variant. Each must leave row 3 selected and current, and null must not match rows
    // that have no contact data.
    for (const QVariant& value : {QVariant::fromValue<QObject*>(&stranger), QVariant::fromValue<QObject*>(nullptr),
                                  QVariant()}) {
        handler->selectByModelItem(value);
        handler->selectByContact(value);
        EXPECT_EQ(handler->currentIndex(), 3);
        EXPECT_EQ(selectedRows(), std::set<int>{3});
    }
}

TEST(SelectionHandlers, MissingSelectionModelIsLoggedAndNothingBreaks)
{
    // The capture has to exist before the handler, because the message is logged during
    // construction.
    UiTest::LogCapture log;
    // Two rows make row 1 a valid target, so the select() below has no effect for want of a
    // selection model and not because of its range.
    QStandardItemModel model(2, 1);
    Utils::TimelineSelectionHandler handler(&model, nullptr, nullptr);
    EXPECT_TRUE(log.contains(QtCriticalMsg,
                             "(selectionModel) failed. \"Signal receiver must not be NULL because it causes a crash.\""))
        << log.lines(QtCriticalMsg).join('\n').toStdString();
    handler.select(1, 0);
    handler.moveSelection(false);
    EXPECT_EQ(handler.currentIndex(), -1);
    EXPECT_TRUE(handler.selection().isEmpty());
}

// Active communications: rows of item type 2 holding a communication session.
TEST(SelectionHandlers, ActiveCommunications)
{
    QObject owner;
    auto first = Ulm::Contacts::ContactPtr(new Ulm::Contacts::Contact(QStringLiteral("17")));
    auto second = Ulm::Contacts::ContactPtr(new Ulm::Contacts::Contact(QStringLiteral("42")));
    auto* sessionA = new Ulm::Controllers::CommunicationSession(first, &owner);
    auto* sessionB = new Ulm::Controllers::CommunicationSession(second, &owner);
    // The first and third sessions share one contact, which sets up the duplicate that the string
    // and the contact list treat differently.
    auto* sessionC = new Ulm::Controllers::CommunicationSession(first, &owner);
    QStandardItemModel model;
    for (QObject* session : {static_cast<QObject*>(sessionA), static_cast<QObject*>(sessionB),
                             static_cast<QObject*>(sessionC)}) {
        auto* item = new QStandardItem;
        item->setData(2, SelectionHandlerBase::ItemTypeRole);
        item->setData(QVariant::fromValue<QObject*>(session), SelectionHandlerBase::CommunicationSessionRole);
        model.appendRow(item);
    }
    QItemSelectionModel selection(&model);
    Utils::ActiveSelectionHandler handler(&model, &selection, nullptr);

    EXPECT_EQ(handler.selectionAsString(), QString());
    handler.select(0, 0);
    handler.select(2, kShift);
    // The string has one number per selected session, so 17 appears twice, while the contact list
    // names each contact once.
    EXPECT_EQ(handler.selectionAsString(), QStringLiteral("17,42,17"));
    EXPECT_EQ(handler.selectionAsContacts(), (QList<QObject*>{first.data(), second.data()}));

    // Row 0 is picked only while its session is in an active call in state 3.
    struct LookupCase {
        bool active;
        int state;
        bool picked;
    };
    for (const LookupCase& c : {LookupCase{false, 3, false}, LookupCase{true, 2, false}, LookupCase{true, 3, true}}) {
        // Starting each case from row 1 means that a lookup which picks nothing leaves row 1
        // selected, so onlyRow0 is false.
        handler.select(1, 0);
        sessionA->setCall(c.active, c.state);
        // A fresh capture per case keeps a message logged by one lookup from counting for the
        // next.
        UiTest::LogCapture log;
        handler.activeSelectionSessionLookup();
        const bool onlyRow0 = selection.selectedRows().size() == 1 && selection.isRowSelected(0, QModelIndex());
        EXPECT_EQ(onlyRow0, c.picked) << c.active << " " << c.state;
        EXPECT_EQ(log.contains(QtInfoMsg, "Found comm session to be selected!"), c.picked);
        EXPECT_EQ(handler.currentIndex(), 1) << "the current row is not moved";
    }

    QStandardItemModel empty;
    QItemSelectionModel emptySelection(&empty);
    Utils::ActiveSelectionHandler onEmpty(&empty, &emptySelection, nullptr);
    onEmpty.activeSelectionSessionLookup();
    EXPECT_TRUE(emptySelection.selectedIndexes().isEmpty());
}

} // namespace

namespace {

// A contact list with a group row between two contacts and a contact the store does not hold.
TEST(SelectionHandlers, ContactSelectionTextAndRemovableContacts)
{
    auto store = QSharedPointer<Ulm::Contacts::Contacts>::create();
    Ulm::Contacts::ContactPtr ann = store->putContact("21", "Ann", "ann@example.com");
    Ulm::Contacts::ContactPtr bo = store->putContact("22", "Bo", "bo@example.com");
    bo->setNoRemoval(true);
    auto stranger = QSharedPointer<Ulm::Contacts::Contact>::create(QStringLiteral("23"));
    // A plain QObject stored under ContactRole stands for a group: it is a valid object but not a
    // contact.
    QObject group;
    QStandardItemModel model;
    QItemSelectionModel selection(&model);
    const QList<QObject*> rows{ann.data(), &group, bo.data(), stranger.data()};
    for (QObject* object : rows) {
        auto* item = new QStandardItem(object->objectName());
        item->setData(1, SelectionHandlerBase::ItemTypeRole);
        item->setData(QVariant::fromValue(object), SelectionHandlerBase::ContactRole);
        model.appendRow(item);
    }
    Utils::ContactSelectionHandler handler(&model, &selection, store, nullptr);
    // Ctrl adds each row without dropping the earlier ones, and as no row is clicked twice, all
    // four end up selected.
    for (int row = 0; row < rows.size(); ++row)
        handler.select(row, kCtrl);
    EXPECT_EQ(handler.selectionAsString(), "21,22") << "the group row and the unknown contact stay out";
    // The two results filter differently. The unknown contact is missing from the text but counts
    // as removable; Bo is in the text but is held back by the no-removal flag; the group row is in
    // neither.
    EXPECT_EQ(handler.getRemovableSelectedContacts(), (QList<QObject*>{ann.data(), stranger.data()}));
}

} // namespace
