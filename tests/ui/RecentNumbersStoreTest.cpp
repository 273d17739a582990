// The recent transfer numbers: kept in user setting 79 after every change (a killed program loses
// none), and labelled from the directory without touching contacts the core owns.

#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Data/UserLocalDataDb.h"
#include "outside/ulm/Search/SearchController.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/UserSettings.h"
#include "tests/ui/ChildProcess.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Models/RecentNumbersModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Sole owner of the session, from which the accessors hand out pointers. Declare a Store before a
// model built on them, as the first test does, so that the model is destroyed first.
struct Store {
    Store() : session(new Ulm::Sessions::SessionManagerBase(nullptr)) {}
    Ulm::Data::UserLocalDataDb* user() { return session->getUserLocalDataDb(); }
    Ulm::Contacts::Contacts& contacts() { return *session->contactsManager(); }
    Ulm::Controllers::Search::SearchController* search() { return session->searchController(); }
    std::unique_ptr<Ulm::Sessions::SessionManagerBase> session;
};

TEST(RecentNumbersStore, EveryChangeIsWrittenAtOnce)
{
    Store s;
    Models::RecentNumbersModel model(s.user(), s.session->getCountryCodeDataRetriever(), nullptr);
    model.addNumber(QStringLiteral("Ann"), QStringLiteral("2145550100"), 27);
    // Read through a second UserSettings while the model is still alive, so the entry cannot come
    // from a write made on destruction.
    const QByteArray stored = Ulm::Setting::UserSettings(s.user()).value(79).toString().toUtf8();
    int version = 0;
    const auto read = Models::RecentNumbersModel::parseStoredText(stored, &version, nullptr);
    EXPECT_EQ(version, 1);
    // Fatal, because the next checks index read[0].
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].name, "Ann");
    // The stored form uses its own type codes: the 27 given to addNumber reads back as 1.
    EXPECT_EQ(read[0].type, 1);
    // A number written with the country code and separators is the same number: moved, not added.
    model.addNumber(QString(), QStringLiteral("+1 214-555-0100"), 0);
    EXPECT_EQ(Models::RecentNumbersModel::parseStoredText(
                  Ulm::Setting::UserSettings(s.user()).value(79).toString().toUtf8(), nullptr, nullptr)
                  .size(),
              1);

    // Unreadable stored data loads nothing and says why.
    for (const char* text : {"[1,2]", "{\"numbers\":{}}", "not json"}) {
        Ulm::Setting::UserSettings(s.user()).setValue(79, QString::fromLatin1(text));
        // Must exist before the model is built, since the warning is raised while the constructor
        // loads the setting.
        UiTest::LogCapture log;
        Models::RecentNumbersModel bad(s.user(), nullptr, nullptr);
        // Two rows are the count with no numbers. Each number adds one and the latest sits at row
        // 1, so one number gives 3 rows and two give 4.
        EXPECT_EQ(bad.rowCount(), 2) << text;
        EXPECT_TRUE(log.containsStart(QtWarningMsg, "Recent numbers data unreadable, none loaded: ")) << text;
    }
}

// A program that added a number and was killed lists it at its next start.
TEST(RecentNumbersStore, ANumberSurvivesAKill)
{
    // This body plays three parts. Without the variable it is the parent, which starts the same
    // executable twice: "add" stores a number and waits, and another value, here "list", checks
    // what was stored.
    const QByteArray step = qgetenv("TESSEL_RECENT_NUMBERS_STEP");
    if (!step.isEmpty()) {
        Ulm::Data::UserLocalDataDb user;
        // Both child runs open this same path, which is what carries the number from one to the
        // other.
        user.setFile(QDir::home().filePath(QStringLiteral("user_setting.ini")));
        Models::RecentNumbersModel model(&user, nullptr, nullptr);
        QStringList failures;
        if (step == "add") {
            model.addNumber(QStringLiteral("Ann Lee"), QStringLiteral("2145550123"), 28);
            // The parent kills on seeing this text, so it has to come after addNumber has
            // returned.
            std::fprintf(stderr, "number added\n");
            std::fflush(stderr);
            // Waits to be killed; the model is never destroyed.
            std::getchar();
            // Reached only if input arrives or stdin ends before the kill, so a failure text is
            // reported.
            UiTest::finish({QStringLiteral("not killed")}, "", false);
        }
        UiTest::check(failures, model.getNumberFromIndex(1) == QStringLiteral("2145550123"),
                      QStringLiteral("listed: ") + model.getNumberFromIndex(1));
        // The label is built as name, type, number; the type 28 stored by the first run must
        // survive too, as it gives "Mobile".
        UiTest::check(failures, model.index(1, 0).data().toString() == QStringLiteral("Ann Lee, Mobile: 2145550123"),
                      model.index(1, 0).data().toString());
        UiTest::finish(failures, "RECENT NUMBERS LISTED", false);
    }
    // Declared before both processes, so the directory is removed after their destructors have
    // run.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const auto start = [&](QProcess& child, const char* which) {
        // The step goes into a copy of the environment. Setting it in this process would turn the
        // parent itself into a child run.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TESSEL_UI_TEST_HOME"), home.path());
        env.insert(QStringLiteral("TESSEL_RECENT_NUMBERS_STEP"), QLatin1String(which));
        child.setProcessEnvironment(env);
        // The marker goes to stderr while readAll reads standard output, so the channels have to
        // be merged.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // Without the filter the child would run every test in the executable.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=RecentNumbersStore.ANumberSurvivesAKill")});
    };
    QProcess adder;
    start(adder, "add");
    QByteArray output;
    // Output is accumulated because the marker may arrive in pieces. A child that ends early also
    // stops the wait, which is why the marker is checked again afterwards.
    ASSERT_TRUE(UiTest::waitFor([&] {
        output += adder.readAll();
        return output.contains("number added") || adder.state() == QProcess::NotRunning;
    })) << output.toStdString();
    ASSERT_TRUE(output.contains("number added")) << output.toStdString();
    adder.kill(); // SIGKILL
    ASSERT_TRUE(adder.waitForFinished(60000));
    // Shows that the kill ended the program, not a normal exit that could have run destructors.
    EXPECT_EQ(adder.exitStatus(), QProcess::CrashExit);

    QProcess lister;
    start(lister, "list");
    ASSERT_TRUE(lister.waitForFinished(300000));
    const QString listed = QString::fromUtf8(lister.readAll());
    // The exit code is not enough: gtest also returns 0 when a filter matches no test, so the
    // marker must appear as well.
    EXPECT_EQ(lister.exitCode(), 0) << listed.toStdString();
    EXPECT_TRUE(listed.contains("RECENT NUMBERS LISTED")) << listed.toStdString();
}

// The own transfer number of a contact the core made for the number alone is looked up in the
// directory; the answer labels the entry.
struct SyncFixture : Store {
    SyncFixture()
    {
        number = QStringLiteral("2145550177");
        // The core's contact of the number: known by the number only, looked up by it.
        lookup = contacts().putContact(number, QString(), QString());
        lookup->setLookupContact(true);
        // A non-owning watch: it turns null once the contact is deleted, even while the test has
        // no strong reference left.
        guard = lookup.data();
        ann = contacts().putContact(QStringLiteral("ann"), QStringLiteral("Ann Lee"), QStringLiteral("ann@example.com"));
        // Ann holds the same number as the lookup contact, as type 28, so a label taken from her
        // reads "Mobile".
        qSharedPointerCast<Ulm::Contacts::Contact>(ann)->setTypedEntries({{28, number}});
        model.reset(new Models::RecentNumbersModel(user(), session->getCountryCodeDataRetriever(),
                                                   session->contactsManager(), search()));
    }
    QString number;
    Ulm::Contacts::ContactPtr lookup;
    QPointer<Ulm::Contacts::IContact> guard;
    Ulm::Contacts::ContactPtr ann;
    // Declared last, so it is destroyed before the contacts above and before the session in the
    // base.
    std::unique_ptr<Models::RecentNumbersModel> model;
};

TEST(RecentNumbersSync, TheDirectoryAnswerLabelsTheNumberAndTheCoresContactLives)
{
    SyncFixture f;
    f.model->addOwnPresenceTransferNumber(f.number);
    EXPECT_EQ(f.model->index(1, 0).data().toString(), f.number) << "unlabelled while the lookup runs";
    EXPECT_EQ(f.model->pendingNumber(), f.number);
    EXPECT_EQ(f.lookup->getPropertyValue(27).toString(), f.number) << "the number is the contact's work number";
    // Exactly one lookup is started, and nothing has answered it yet, so the entry is still
    // pending.
    EXPECT_EQ(f.search()->syncCalls(), QStringList{"synchronizeContact 1 27"}) << "a call-only contact";
    Ulm::Controllers::Search::ContactSyncResult* result = f.search()->lastResult();
    ASSERT_NE(result, nullptr);

    // The directory says whose chat address the number has: that stored contact labels it.
    result->finish({{43, QStringLiteral("ANN@example.com")}}, false);
    EXPECT_EQ(f.model->index(1, 0).data().toString(), "Ann Lee, Mobile: " + f.number);
    EXPECT_EQ(f.model->rowCount(), 3);
    EXPECT_TRUE(f.model->pendingNumber().isEmpty());
    EXPECT_TRUE(f.guard) << "the core's contact of the number is not deleted";
    EXPECT_EQ(f.contacts().getContact(f.number), f.lookup);
    // Drops the test's own strong reference; if the model had removed the contact from the store,
    // the guard would now be null.
    f.lookup.reset();
    EXPECT_TRUE(f.guard) << "the store still holds it";
    // A later answer of the same result changes nothing.
    result->finish({}, false);
    EXPECT_EQ(f.model->rowCount(), 3);
}

TEST(RecentNumbersSync, FailuresKeepTheNumberUnlabelled)
{
    // A null logStart marks the case where a result object exists and the test makes it fail by
    // hand. In the other cases no lookup gets going and an error starting with logStart is
    // expected.
    struct Case {
        const char* what;
        bool controller;
        bool answers;
        bool noSync;
        const char* logStart;
    };
    const Case cases[] = {
        {"the directory fails", true, true, false, nullptr},
        {"no answer object", true, false, false, "Failed to sync contact: 0x"},
        {"no search controller", false, true, false, "Preconditions to sync contact failed: 0x"},
        {"kept out of synchronisation", true, true, true, "Preconditions to sync contact failed: 0x"},
    };
    for (const Case& c : cases) {
        // A new fixture per case keeps settings, contacts and pending state from leaking into the
        // next one.
        SyncFixture f;
        f.search()->setAnswers(c.answers);
        f.lookup->setNoSyncContact(c.noSync);
        // The replacement model has no search controller, and has to be in place before any number
        // is added.
        if (!c.controller)
            f.model.reset(new Models::RecentNumbersModel(f.user(), nullptr, f.session->contactsManager(), nullptr));
        // An older entry, to show that a failed lookup neither drops it nor puts the new number
        // behind it: 2 fixed rows and 2 numbers make 4.
        f.model->addNumber(QString(), QStringLiteral("5550001"), 0);
        UiTest::LogCapture log;
        f.model->addOwnPresenceTransferNumber(f.number);
        if (c.logStart)
            EXPECT_TRUE(log.containsStart(QtCriticalMsg, QString::fromLatin1(c.logStart))) << c.what;
        else
            f.search()->lastResult()->fail(1, QStringLiteral("Directory unavailable"));
        // Whichever way the lookup fails, the pending mark is cleared while the number itself
        // stays in the list.
        EXPECT_TRUE(f.model->pendingNumber().isEmpty()) << c.what;
        EXPECT_EQ(f.model->getNumberFromIndex(1), f.number) << c.what;
        EXPECT_EQ(f.model->rowCount(), 4) << c.what;
        EXPECT_TRUE(f.guard) << c.what;
    }
}

} // namespace
