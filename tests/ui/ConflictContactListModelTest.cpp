// The conflicts of a CSV contact import: rows and roles, resolving one row, and resolving all rows
// on a worker thread while the list may change.

#include "tests/support/TempDir.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "tests/ui/QtPrinting.h"

#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/KrwConflictContactsProcessor.h"
#include "outside/ulm/Contacts/KrwImportContactsManager.h"
#include "outside/ulm/Contacts/Properties.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "ui/pc/Models/ConflictContactListModel.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Model = Ulm::Models::ConflictContactListModel;
using Ulm::Contacts::ConflictContact;
using Ulm::Contacts::ConflictContactData;
using Ulm::Contacts::ContactPtr;

// The lower-cased first name is the only constructor argument, so a row's contact and its stored
// entries are built from the same value: "Ann" with last name Smith, Work or Home starts from
// "ann" each time.
ContactPtr contact(const QString& first, const QString& last, const QString& avatar = QString())
{
    auto c = QSharedPointer<Ulm::Contacts::Contact>::create(first.toLower());
    c->setFirstName(first);
    c->setLastName(last);
    if (!avatar.isEmpty())
        c->storeAvatarPath(avatar);
    return c;
}

// An import with conflicts for the given names, each with two stored entries; the import manager
// owns them.
struct Import {
    explicit Import(const QStringList& names)
    {
        for (const QString& name : names) {
            auto* data = new ConflictContactData;
            data->contact = contact(name, QStringLiteral("Smith"));
            // The second entry alone gets the trailing true, which the row test reads back through
            // role 366. Tests that select entry 1 therefore work on the "(home)" one.
            data->conflicts << new ConflictContact(name + " (work)", "+1 555 0100", "work", contact(name, "Work"))
                            << new ConflictContact(name + " (home)", "+1 555 0101", "home", contact(name, "Home"), true);
            conflicts.insert(name, data);
        }
    }
    // The import manager reports the conflicts and owns them from now on.
    void report() { session.getRemoteContactsManager()->reportConflicts(conflicts); }
    Ulm::Sessions::SessionManagerBase session;
    Ulm::Contacts::krwConflictContactList conflicts;
};

// Member order matters. The model is built with the address of the import's session, so import
// must come first, and destruction in reverse order takes down the tester and the model before the
// session. The tester is initialised before the constructor body runs, so it already watches the
// model when the first rows arrive.
struct Fixture {
    explicit Fixture(const QStringList& names) : import(names), model(&import.session)
    {
        // The connection has to exist before report(), because a signal is not kept for receivers
        // that connect later and the model would stay empty.
        QObject::connect(import.session.getRemoteContactsManager(), &Ulm::Contacts::KrwImportContactsManager::sendConflictingData,
                         &model, &Model::setContactList);
        import.report();
    }
    Import import;
    Model model;
    // In Warning mode a broken model rule is logged and does not abort the run or fail the test by
    // itself.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Warning};
};

TEST(ConflictContactListModel, RowsRolesAndTheLocalList)
{
    // The names are given in reverse order, so a model that kept the order of insertion would put
    // Bob in row 0 and fail below.
    Fixture f({"Bob", "Ann"});
    ASSERT_EQ(f.model.rowCount(), 2);
    const QModelIndex ann = f.model.index(0);
    EXPECT_EQ(ann.data(Model::DisplayNameRole).toString(), QStringLiteral("Ann")) << "rows follow the names' order";
    EXPECT_EQ(ann.data(Model::InitialsRole).toString(), QStringLiteral("AS"));
    EXPECT_EQ(ann.data(Model::IsMergedRole), QVariant(false));
    EXPECT_FALSE(ann.data(Qt::DisplayRole).isValid());
    // Row 2 is one past the last row. The model's data() is called directly because data() on an
    // invalid index returns an empty QVariant without asking the model.
    EXPECT_FALSE(f.model.data(ann.sibling(2, 0), Model::DisplayNameRole).isValid());
    EXPECT_EQ(f.model.roleNames().value(332), "currentConflictList");

    auto* local = qobject_cast<Ulm::Models::LocalConflictContactListModel*>(
        ann.data(Model::CurrentConflictListRole).value<QObject*>());
    // qobject_cast yields null for an object of another type, so this stops the test before the
    // pointer is used.
    ASSERT_NE(local, nullptr);
    QAbstractItemModelTester localTester(local, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(local->rowCount(), 2);
    // Role numbers are literals from here on, so renumbering a role in the model breaks these
    // lines. Row 1 is the "(home)" entry built by Import, and its name, number, label and flag
    // come back through roles 272, 281, 298 and 366.
    EXPECT_EQ(local->index(1).data(272).toString(), QStringLiteral("Ann (home)"));
    EXPECT_EQ(local->index(1).data(281).toString(), QStringLiteral("+1 555 0101"));
    EXPECT_EQ(local->index(1).data(298).toString(), QStringLiteral("home"));
    EXPECT_EQ(local->index(1).data(366), QVariant(true));
    EXPECT_FALSE(local->index(1).data(0).isValid());
    EXPECT_FALSE(local->isSelected(0));
    // -1 stands for no stored entry being chosen, and it is the selection a fresh list starts
    // with.
    EXPECT_TRUE(local->isSelected(-1));
}

TEST(ConflictContactListModel, AvatarThumbnails)
{
    // Only a path ending in lower-case ".png" is turned into a thumbnail URL, with "_THUMB" put
    // before that last ending: "/x.png/a.png" gives "/x.png/a_THUMB.png" and leaves the folder
    // name alone. Other paths, ".PNG" included, come back as they are.
    struct Case {
        QString avatar;
        QString expected;
    };
    const Case cases[] = {
        {"/x/a.png", QUrl::fromLocalFile("/x/a_THUMB.png").toString()},
        {"/x.png/a.png", QUrl::fromLocalFile("/x.png/a_THUMB.png").toString()},
        {"/x/a.jpg", "/x/a.jpg"},
        {"/x/a.PNG", "/x/a.PNG"},
        {"", ""},
    };
    for (const Case& c : cases) {
        Fixture f({"Ann"});
        // The contact is swapped after the model was filled. This works because the model's row
        // and the import's list point at the same ConflictContactData, which is read when data()
        // is called.
        f.import.conflicts.value("Ann")->contact = contact("Ann", "", c.avatar);
        EXPECT_EQ(f.model.index(0).data(Model::ContactAvatarPathRole).toString(), c.expected) << c.avatar.toStdString();
        // With an empty last name the initials shrink to one letter.
        EXPECT_EQ(f.model.index(0).data(Model::InitialsRole).toString(), QStringLiteral("A"));
    }
}

TEST(ConflictContactListModel, ResolvingOneRow)
{
    Fixture f({"Ann", "Bob"});
    QSignalSpy add(&f.model, &Model::addOrUpdateContact);
    QSignalSpy merged(&f.model, &Model::mergeStatusChanged);
    QSignalSpy checkChanged(&f.model, &Model::checkValueChanged);
    QSignalSpy createChanged(&f.model, &Model::createNewChanged);
    ConflictContactData* ann = f.import.conflicts.value("Ann");
    ConflictContactData* bob = f.import.conflicts.value("Bob");

    // No current row, or an unknown one: nothing.
    EXPECT_TRUE(f.model.createNew());
    f.model.mergeContact();
    f.model.setCurrentContactName("Zed");
    EXPECT_TRUE(f.model.createNew());
    f.model.setCreateNew(false);
    f.model.mergeContact();
    // Counts cannot be negative, so a sum of zero means that none of the three signals was sent.
    EXPECT_EQ(add.count() + merged.count() + createChanged.count(), 0);

    f.model.setCurrentContactName("Ann");
    // Once the current name is found, the row's own flag, still false, replaces the default of
    // true seen above.
    EXPECT_FALSE(f.model.createNew());
    f.model.setCreateNew(true);
    f.model.setCreateNew(true);
    // The second call with the same value sends nothing, unlike setCheckValue below.
    EXPECT_EQ(createChanged.count(), 1);
    f.model.setCheckValue(-1);
    f.model.setCheckValue(-1);
    EXPECT_EQ(checkChanged.count(), 2) << "told also when unchanged";
    EXPECT_TRUE(f.model.isSelected(-1));
    // With check value -1 the row's own contact is sent out, with false as second argument because
    // no stored entry is updated.
    f.model.mergeContact();
    ASSERT_EQ(add.count(), 1);
    EXPECT_EQ(add.at(0).at(0).value<ContactPtr>(), ann->contact);
    EXPECT_EQ(add.at(0).at(1), QVariant(false));
    EXPECT_TRUE(ann->merged);
    EXPECT_EQ(f.model.index(0).data(Model::IsMergedRole), QVariant(true));
    EXPECT_FALSE(f.model.isAllConflictsMerged());

    f.model.setCurrentContactName("Bob");
    // Check value 1 picks Bob's second stored entry, so his contact ends up in that entry's
    // merged() list and createNew stays false.
    f.model.setCheckValue(1);
    f.model.mergeContact();
    EXPECT_EQ(bob->conflicts.at(1)->merged(), QList<ContactPtr>{bob->contact});
    EXPECT_TRUE(bob->merged);
    EXPECT_FALSE(bob->createNew);
    EXPECT_TRUE(f.model.isAllConflictsMerged());
    // Bob has two entries, at 0 and 1, so 7 matches neither. The count of merge signals stays at
    // two, one for Ann and one for Bob.
    f.model.setCheckValue(7);
    f.model.mergeContact();
    EXPECT_EQ(merged.count(), 2);

    // The main window forwards the contacts to the import manager.
    QObject::connect(&f.model, &Model::addOrUpdateContact, f.import.session.getRemoteContactsManager(),
                     &Ulm::Contacts::KrwImportContactsManager::addOrUpdateContact);
    // The connection above is made only now, so the two earlier merges never reached the manager
    // and its list holds just this contact.
    f.model.onAddOrUpdateContact(ann->contact, true);
    EXPECT_EQ(f.import.session.getRemoteContactsManager()->addedOrUpdated().size(), 1);

    Model empty(nullptr);
    EXPECT_TRUE(empty.isAllConflictsMerged());
    TestSupport::TempDir dir("tessel-conflicts");
    const QString file = QDir(QString::fromStdString(dir.str())).filePath("a.png");
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(file).open(QIODevice::WriteOnly);
    EXPECT_TRUE(f.model.isValidPath(QUrl::fromLocalFile(file).toString()));
    EXPECT_FALSE(f.model.isValidPath(QUrl::fromLocalFile(file + "x").toString()));
    // The path exists but is a directory, which does not count as valid.
    EXPECT_FALSE(f.model.isValidPath(QUrl::fromLocalFile(QString::fromStdString(dir.str())).toString()));
}

TEST(ConflictContactListModel, ASecondImportReplacesTheRowsWithAReset)
{
    Fixture f({"Ann", "Bob"});
    QSignalSpy reset(&f.model, &QAbstractItemModel::modelReset);
    Import second({"Cid"});
    second.report();
    // The second import reports through its own manager, to which this model is not connected, so
    // the list is passed in by hand.
    f.model.setContactList(second.conflicts);
    EXPECT_EQ(f.model.rowCount(), 1);
    EXPECT_EQ(f.model.index(0).data(Model::DisplayNameRole).toString(), QStringLiteral("Cid"));
    EXPECT_GE(reset.count(), 1);
    // Both settings are moved off their defaults first, so that the checks after clearData() can
    // tell a reset from an untouched value.
    f.model.setApplyAll(true);
    f.model.setCheckValue(0);
    f.model.clearData();
    EXPECT_EQ(f.model.rowCount(), 0);
    EXPECT_EQ(f.model.checkValue(), -1);
    EXPECT_FALSE(f.model.applyAll());
}

// Results of a run are handled on the model's thread, so that thread has to process events or the
// run would never be seen to end. The wait gives up after 60 seconds.
void waitForRun(const Model& model)
{
    QElapsedTimer timer;
    timer.start();
    while (model.isRunning() && timer.elapsed() < 60000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents() does not carry out deleteLater() requests when no event loop is running,
        // so they are delivered explicitly.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_FALSE(model.isRunning());
}

TEST(ConflictContactListModel, ApplyAllRunsOnAWorkerThread)
{
    for (int check : {-1, 1}) {
        Fixture f({"Ann", "Bob", "Cid"});
        QSignalSpy done(&f.model, &Model::allConflictsMerged);
        QSignalSpy add(&f.model, &Model::addOrUpdateContact);
        // Starts as null, so the comparison below also fails if mergeStatusChanged is never sent.
        QThread* worker = nullptr;
        QObject::connect(&f.model, &Model::mergeStatusChanged, &f.model, [&] { worker = QThread::currentThread(); });
        f.model.setCheckValue(check);
        f.model.setApplyAll(true);
        f.model.mergeContact();
        // The first signal is sent inside mergeContact(), before any event is processed, and marks
        // the start with false; the second marks the end with true. For check -1 the pairs are
        // (false, true) and (true, true), for check 1 (false, false) and (true, false).
        ASSERT_EQ(done.count(), 1);
        EXPECT_EQ(done.at(0), (QVariantList{false, check == -1}));
        EXPECT_TRUE(f.model.isRunning());
        waitForRun(f.model);
        ASSERT_EQ(done.count(), 2) << check;
        EXPECT_EQ(done.at(1), (QVariantList{true, check == -1}));
        EXPECT_EQ(worker, QThread::currentThread()) << "results are handled on the model's thread";
        ASSERT_EQ(add.count(), 3);
        for (const QList<QVariant>& args : add) {
            EXPECT_EQ(args.at(1), QVariant(check != -1)) << "merges update the stored contact";
        }
        if (check == 1)
            EXPECT_EQ(f.import.conflicts.value("Bob")->conflicts.at(1)->merged().size(), 1);
        // Three contacts lead to one run at the manager, not one per contact.
        EXPECT_EQ(f.import.session.getRemoteContactsManager()->addOrUpdateRuns(), 1);
    }
}

TEST(ConflictContactListModel, ApplyAllWithoutAnImportManagerDoesNothing)
{
    Ulm::Sessions::SessionManagerBase session(nullptr, Ulm::Sessions::SessionParts::none());
    Model model(&session);
    QSignalSpy done(&model, &Model::allConflictsMerged);
    model.setApplyAll(true);
    model.mergeContact();
    Model noSession(nullptr);
    noSession.setApplyAll(true);
    noSession.mergeContact();
    // Not even the starting signal is sent.
    EXPECT_EQ(done.count(), 0);
}

// The list may be cleared or replaced while a run works: the worker reads its own copies, and its
// late results for names no longer listed are dropped.
TEST(ConflictContactListModel, ClearingDuringARunIsSafe)
{
    // The delay is static and outlives the test, so it is set back to 0 at the end. The checks
    // inside the block are EXPECT ones, which let control reach that reset after a failure.
    Ulm::Contacts::KrwConflictContactsProcessor::setDelayPerName(20);
    {
        Fixture f({"Ann", "Bob", "Cid", "Dan"});
        QSignalSpy done(&f.model, &Model::allConflictsMerged);
        QSignalSpy add(&f.model, &Model::addOrUpdateContact);
        f.model.setCheckValue(0);
        f.model.setApplyAll(true);
        f.model.mergeContact();
        UiTest::LogCapture log;
        // No events are processed between mergeContact() and waitForRun(), so the names are gone
        // from the list before a result can be handled.
        f.model.clearData();
        Import next({"Eve"});
        next.report();
        f.model.setContactList(next.conflicts);
        EXPECT_TRUE(log.contains(QtInfoMsg, QStringLiteral("Conflict list cleared while an apply-all run is active")));
        waitForRun(f.model);
        // Start and end are both still announced, although the rows the run began with are gone.
        EXPECT_EQ(done.count(), 2);
        EXPECT_EQ(add.count(), 0) << "no merge for names no longer listed";
        EXPECT_EQ(f.model.rowCount(), 1);
    }
    Ulm::Contacts::KrwConflictContactsProcessor::setDelayPerName(0);
}

// A second import reported by the same manager while a run still works on the first one's
// conflicts: the run reads what it was given to the end.
TEST(ConflictContactListModel, ASecondImportDuringARunLeavesTheRunsConflictsAlive)
{
    Ulm::Contacts::KrwConflictContactsProcessor::setDelayPerName(20);
    {
        Fixture f({"Ann", "Bob", "Cid", "Dan"});
        QSignalSpy done(&f.model, &Model::allConflictsMerged);
        f.model.setCheckValue(-1); // the run reads each conflict's contact
        f.model.setApplyAll(true);
        f.model.mergeContact();
        Import next({"Eve"});
        // Reported through the fixture's own manager, so the rows change through the signal
        // connection while the run is still busy.
        f.import.session.getRemoteContactsManager()->reportConflicts(next.conflicts);
        waitForRun(f.model);
        EXPECT_EQ(done.count(), 2);
        EXPECT_EQ(f.model.rowCount(), 1) << "the second import's rows are listed";
        EXPECT_EQ(f.import.session.getRemoteContactsManager()->addOrUpdateRuns(), 1);
    }
    Ulm::Contacts::KrwConflictContactsProcessor::setDelayPerName(0);
}

TEST(ConflictContactListModel, AFailedRunIsIgnored)
{
    // Also a static setting: -1 is put back after the block so that later tests run normally.
    Ulm::Contacts::KrwConflictContactsProcessor::setFailAfter(1);
    {
        Fixture f({"Ann", "Bob"});
        QSignalSpy done(&f.model, &Model::allConflictsMerged);
        f.model.setApplyAll(true);
        f.model.mergeContact();
        waitForRun(f.model);
        // The one signal is the start of the run; a failed run ends without the closing signal,
        // yet isRunning() must still turn false for the wait to succeed.
        EXPECT_EQ(done.count(), 1) << "the dialog stays for the user; nothing else happens";
        EXPECT_EQ(f.model.rowCount(), 2);
    }
    Ulm::Contacts::KrwConflictContactsProcessor::setFailAfter(-1);
}

} // namespace
