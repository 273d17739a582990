// The demo run: a session of the simulated back end opens with the demo data in the engine, and the
// real program started in demo mode signs in by itself, shows its main window (a picture of it is
// kept for a person to look at) and ends cleanly when asked to.
#include "outside/ulm/Client.h"
#include "outside/ulm/Contacts/Contacts.h"
#include "outside/ulm/Presence/PresenceState.h"
#include "outside/ulm/Simulator.h"
#include "outside/ulm/Simulator/DemoData.h"
#include "tests/support/TempDir.h"
#include "tests/support/TesselProcess.h"
#include "tests/support/TextFile.h"
#include "tests/support/qml/QmlFaultGate.h"

#include <QAbstractItemModel>
#include <QImage>
#include <QSet>
#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

namespace {

using TestSupport::TesselProcess;
namespace fs = std::filesystem;

std::string str(const QString& text)
{
    return text.toStdString();
}

class DemoRun : public ::testing::Test {
protected:
    void TearDown() override { Ulm::Simulator::setScenario(Ulm::Scenario()); }
};

TEST_F(DemoRun, SessionOpensWithTheDemoUserContactsPresenceAndGroupsOnlyInDemoMode)
{
    const Ulm::Demo::DemoData& data = Ulm::Demo::DemoData::instance();
    ASSERT_FALSE(data.contacts.isEmpty());
    int favourites = 0;
    for (const Ulm::Demo::Person& person : data.contacts)
        favourites += person.favourite ? 1 : 0;

    for (const bool demo : {true, false}) {
        SCOPED_TRACE(demo ? "demo" : "no demo");
        Ulm::Scenario scenario;
        scenario.demo = demo;
        Ulm::Simulator::setScenario(scenario);
        Ulm::Client client(nullptr, nullptr);
        Ulm::Sessions::SessionManagerBase* session = client.openSession(Ulm::Sessions::SessionParts());
        ASSERT_NE(session, nullptr);
        const QSharedPointer<Ulm::Contacts::Contacts> store = session->contactsManager();
        ASSERT_TRUE(store);

        if (!demo) {
            EXPECT_EQ(store->getModel(3)->rowCount(), 0);
            EXPECT_TRUE(store->getOwnContact()->getDisplayName().isEmpty());
            EXPECT_EQ(store->getGroup(data.groups.first().id), nullptr);
            continue;
        }
        Ulm::Contacts::OwnContact* own = store->getOwnContact();
        EXPECT_EQ(str(own->getDisplayName()), str(data.own.displayName()));
        ASSERT_NE(own->getPresence(), nullptr);
        EXPECT_EQ(own->getPresence()->state(), data.own.presence);
        // The list of all contacts: the contacts of no group, then each group's header (its name and
        // number of members) followed by its members.
        QStringList expected;
        for (const Ulm::Demo::Person& person : data.contacts)
            if (person.groups.isEmpty())
                expected << person.displayName();
        std::sort(expected.begin(), expected.end());
        for (const Ulm::Demo::Group& group : data.groups) {
            QStringList members;
            for (const Ulm::Demo::Person& person : data.contacts)
                if (person.groups.contains(group.id))
                    members << person.displayName();
            std::sort(members.begin(), members.end());
            expected << QStringLiteral("[%1 (%2)]").arg(group.name).arg(members.size()) << members;
        }
        QAbstractItemModel* all = store->getModel(3);
        const QHash<int, QByteArray> roles = all->roleNames();
        QStringList listed;
        QSet<QObject*> contacts;
        for (int row = 0; row < all->rowCount(); ++row) {
            const QModelIndex at = all->index(row, 0);
            QObject* contact = at.data(roles.key("contact")).value<QObject*>();
            contacts.insert(contact);
            listed << (contact ? at.data().toString()
                               : QStringLiteral("[%1 (%2)]").arg(at.data().toString(), at.data(roles.key("count")).toString()));
        }
        // Within a group the store's order is not the list's; the views sort.
        QStringList sorted;
        QStringList run;
        for (const QString& line : qAsConst(listed)) {
            if (line.startsWith(QLatin1Char('['))) {
                std::sort(run.begin(), run.end());
                sorted << run << line;
                run.clear();
            } else {
                run << line;
            }
        }
        std::sort(run.begin(), run.end());
        sorted << run;
        EXPECT_EQ(str(sorted.join(QStringLiteral(", "))), str(expected.join(QStringLiteral(", "))));
        contacts.remove(nullptr);
        EXPECT_EQ(contacts.size(), data.contacts.size()) << "every contact is listed";
        EXPECT_EQ(store->getModel(0x1003)->rowCount(), favourites);
        for (const Ulm::Demo::Group& group : data.groups) {
            ASSERT_NE(store->getGroup(group.id), nullptr) << group.id;
            EXPECT_EQ(str(store->getGroup(group.id)->getName()), str(group.name));
        }
        for (const Ulm::Demo::Person& person : data.contacts) {
            SCOPED_TRACE(str(person.id));
            const Ulm::Contacts::ContactPtr contact = store->getContact(person.id);
            ASSERT_TRUE(contact);
            EXPECT_EQ(str(contact->getDisplayName()), str(person.displayName()));
            EXPECT_EQ(contact->groupIds(), person.groups);
            EXPECT_EQ(contact->getTypedEntries(), person.numbers);
            ASSERT_NE(contact->getPresence(), nullptr);
            EXPECT_EQ(contact->getPresence()->state(), person.presence);
            EXPECT_EQ(str(contact->getPresence()->note()), str(person.note));
        }
    }
}

// How many colours a picture holds (up to the limit): a blank or failed grab holds one.
int coloursIn(const QImage& image, int limit)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height() && seen.size() < limit; ++y) {
        for (int x = 0; x < image.width() && seen.size() < limit; ++x)
            seen.insert(image.pixel(x, y));
    }
    return seen.size();
}

TEST(DemoRunProcess, ProgramSignsInByItselfShowsTheMainWindowAndQuitsCleanly)
{
    TestSupport::TempDir home("tessel-demo-run");
    // The picture stays in ctest's temporary folder of the build for a person to look at.
    const fs::path pictures = fs::path(TESSEL_BINARY_DIR) / "Testing" / "Temporary";
    fs::create_directories(pictures);
    const fs::path picture = pictures / "demo-main-window.png";
    fs::remove(picture);
    const fs::path scenario = home / "scenario.ini";
    TestSupport::writeTextFile(scenario, "[scenario]\ngrabFile=" + picture.string() + "\n");

    TesselProcess program(home.path());
    program.setEnv("ULM_SIMULATOR_DEMO", "1");
    program.setEnv("ULM_SIMULATOR_SCENARIO", scenario.string());
    program.start();
    // Under a sanitizer on a loaded machine the first frames take long: the waits are generous.
    ASSERT_TRUE(program.waitForOutput("simulator: demo data in the session:", std::chrono::seconds(120)))
        << program.output();
    ASSERT_TRUE(program.waitForOutput("simulator: main window picture saved to " + picture.string(),
                                      std::chrono::seconds(120)))
        << program.output();
    std::printf("The demo run's main window: %s\n", picture.c_str());
    RecordProperty("main_window_picture", picture.string());

    const QImage image(QString::fromStdString(picture.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 300);
    EXPECT_GE(image.height(), 200);
    EXPECT_GE(coloursIn(image, 2), 2) << "the picture is blank";

    // Nobody typed a number or a PIN, and the program ends with 0 when asked to.
    EXPECT_EQ(program.output().find("back end: PIN sent"), std::string::npos);
    EXPECT_NE(program.output().find("back end: remembered device signed in"), std::string::npos);
    EXPECT_EQ(program.terminate(), std::optional<int>(0)) << program.output();
    // The program's QML met no fault on its way.
    for (const QString& fault : TestSupport::QmlFaultGate::faultsIn(QString::fromStdString(program.output())))
        ADD_FAILURE() << "QML fault: " << str(fault);
}

} // namespace
