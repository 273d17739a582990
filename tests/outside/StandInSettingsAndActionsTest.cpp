// The stand-in core as the program meets it across a restart and in its menus: a user's settings
// live in a small file of the user's folder (read when the session opens, written at each change,
// a damaged or oversized file does no harm), the remembered device's session keeps its settings
// there too, the scenario sets the carrier's session-window mode, and a contact's call actions
// carry one sub-action per number.
#include "outside/ulm/Actions/Provider.h"
#include "outside/ulm/Client.h"
#include "outside/ulm/Configuration/Config.h"
#include "outside/ulm/Contacts/Contact.h"
#include "outside/ulm/Controllers/CommunicationSession.h"
#include "outside/ulm/Models/ChatModel.h"
#include "outside/ulm/Data/CommsSessionParticipant.h"
#include "outside/ulm/Data/UserLocalDataDb.h"
#include "outside/ulm/LoginHandler.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Setting/ApplicationSettings.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Setting/StoredIniFile.h"
#include "outside/ulm/Simulator.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include <sys/stat.h>

namespace {

using Ulm::Actions::Action;
using Ulm::Actions::ActionData;
using Ulm::Data::UserLocalDataDb;

void ensureApplication()
{
    static int argc = 1;
    static char name[] = "outside_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

QString path(const TestSupport::TempDir& dir, const char* name)
{
    return QString::fromStdString((dir / name).string());
}

// A core that starts again reads what the last one wrote.
TEST(StandInUserSettings, AValueWrittenIsReadByTheNextStart)
{
    TestSupport::TempDir dir("tessel-user-settings");
    const QString file = path(dir, "users/2145557878/user_setting.ini");
    {
        UserLocalDataDb first;
        first.setFile(file);
        first.setUserSetting(66, QStringLiteral("/home/u/doorbell.wav"));
        first.setUserSetting(80, QStringList{QStringLiteral("b"), QStringLiteral("a")});
        first.setNamedValue(QStringLiteral("SignatureText"), QStringLiteral("Jo"));
    }
    UserLocalDataDb next;
    next.setFile(file);
    EXPECT_EQ(next.userSetting(66).toString(), QStringLiteral("/home/u/doorbell.wav"));
    EXPECT_EQ(next.userSetting(80).toStringList(), (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(next.namedValue(QStringLiteral("SignatureText")).toString(), QStringLiteral("Jo"));
    EXPECT_FALSE(next.hasUserSetting(67));
    // Only the user may read the file.
    EXPECT_EQ(QFileInfo(file).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

// What a damaged file still says is kept, the rest is dropped, and the next write leaves a file
// that the next start reads.
TEST(StandInUserSettings, ADamagedFileKeepsItsReadableLinesAndIsWrittenAnew)
{
    TestSupport::TempDir dir("tessel-user-settings");
    const QString file = path(dir, "user_setting.ini");
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"binary noise", std::string("\x00\x01\xff[[[UserKey\n\x7f\x80=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\xff)\n", 40)},
        {"an unclosed section", "[UserKey\n66=x\n"},
        {"a broken value blob", "[UserKey]\n66=@Variant(\\0\\0\\0\\n\\xff\\xff\\xff\\xf0)\n67=true\n"},
        {"a truncated line", "[UserKey]\n67=true\n66=/home/u/do"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::writeTextFile(dir / "user_setting.ini", c.text);
        {
            UserLocalDataDb damaged;
            damaged.setFile(file);
            // Whatever is read is a value, never a crash; the user's next choice is written.
            (void)damaged.userSetting(66).toString();
            damaged.setUserSetting(47, QStringLiteral("speaker-2"));
        }
        UserLocalDataDb next;
        next.setFile(file);
        EXPECT_EQ(next.userSetting(47).toString(), QStringLiteral("speaker-2"));
    }
}

// A file far larger than any settings file is moved aside unread; the settings start from their
// defaults and are written to a new file.
TEST(StandInUserSettings, AnOversizedFileIsMovedAsideAndTheSettingsStartAfresh)
{
    TestSupport::TempDir dir("tessel-user-settings");
    const QString file = path(dir, "user_setting.ini");
    std::string big = "[UserKey]\n66=/home/u/old.wav\n";
    big += std::string(Ulm::Setting::StoredIniFile::kMaxBytes, 'x');
    TestSupport::writeTextFile(dir / "user_setting.ini", big);
    {
        UserLocalDataDb settings;
        settings.setFile(file);
        EXPECT_FALSE(settings.hasUserSetting(66));
        EXPECT_TRUE(QFileInfo::exists(file + QStringLiteral(".damaged")));
        EXPECT_FALSE(QFileInfo::exists(file));
        settings.setUserSetting(66, QStringLiteral("/home/u/new.wav"));
    }
    EXPECT_LT(QFileInfo(file).size(), 1024);
    UserLocalDataDb next;
    next.setFile(file);
    EXPECT_EQ(next.userSetting(66).toString(), QStringLiteral("/home/u/new.wav"));

    // The application settings take the same care.
    TestSupport::writeTextFile(dir / "application_setting.ini", big);
    Ulm::Setting::ApplicationSettings application;
    application.setFile(path(dir, "application_setting.ini"));
    EXPECT_FALSE(application.contains(66));
    application.setValue(13, 120);
    Ulm::Setting::ApplicationSettings restarted;
    restarted.setFile(path(dir, "application_setting.ini"));
    EXPECT_EQ(restarted.value(13).toInt(), 120);
}

// The file as it stands on the disk: a new one after each write (a write replaces the file).
std::pair<ino_t, long long> fileIdentity(const QString& file)
{
    struct stat info{};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0)
        return {0, 0};
    return {info.st_ino, info.st_ctim.tv_sec * 1000000000LL + info.st_ctim.tv_nsec};
}

// Each start sets many values that the file holds already: such a value leaves the file alone (no
// write, lock file or sync to the disk), a number or a flag read back as text included. Every
// change still reaches the file, and so does a value set while the data folder did not exist yet.
TEST(StandInApplicationSettings, AValueTheFileHoldsIsNotWrittenAgainAndEveryChangeIs)
{
    TestSupport::TempDir dir("tessel-application-settings");
    const QString file = path(dir, "application_setting.ini");
    {
        Ulm::Setting::ApplicationSettings first;
        first.setFile(file);
        first.setValue(13, 618);
        first.setValue(14, true);
        first.setValue(108, QVariantHash{{QStringLiteral("firstName"), QStringLiteral("Ada")}});
        first.setNamedValue(QStringLiteral("krw/AspToken"), QStringLiteral("t1"));
    }
    Ulm::Setting::ApplicationSettings next;
    next.setFile(file);
    const auto before = fileIdentity(file);
    ASSERT_NE(before.first, ino_t(0));
    next.setValue(13, 618);
    next.setValue(14, true);
    next.setValue(108, QVariantHash{{QStringLiteral("firstName"), QStringLiteral("Ada")}});
    next.setNamedValue(QStringLiteral("krw/AspToken"), QStringLiteral("t1"));
    next.remove(15);
    EXPECT_EQ(fileIdentity(file), before) << "the file was written for values it holds";
    EXPECT_EQ(next.value(13).toInt(), 618);

    next.setValue(13, 620);
    next.setValue(108, QVariantHash{{QStringLiteral("firstName"), QStringLiteral("Bo")}});
    next.remove(14);
    next.setNamedValue(QStringLiteral("krw/AspToken"), QStringLiteral("t2"));
    Ulm::Setting::ApplicationSettings third;
    third.setFile(file);
    EXPECT_EQ(third.value(13).toInt(), 620);
    EXPECT_EQ(third.value(108).toHash().value(QStringLiteral("firstName")).toString(), QStringLiteral("Bo"));
    EXPECT_FALSE(third.contains(14));
    EXPECT_EQ(third.namedValue(QStringLiteral("krw/AspToken")).toString(), QStringLiteral("t2"));
    // Set back to what an earlier start wrote: written again.
    third.setValue(13, 618);
    Ulm::Setting::ApplicationSettings fourth;
    fourth.setFile(file);
    EXPECT_EQ(fourth.value(13).toInt(), 618);

    // Set before the data folder exists: kept in memory, and written once it exists.
    const QString later = path(dir, "later/application_setting.ini");
    Ulm::Setting::ApplicationSettings early;
    early.setFile(later);
    early.setValue(13, 700);
    EXPECT_FALSE(QFileInfo::exists(later));
    ASSERT_TRUE(QDir().mkpath(path(dir, "later")));
    early.setValue(13, 700);
    Ulm::Setting::ApplicationSettings reread;
    reread.setFile(later);
    EXPECT_EQ(reread.value(13).toInt(), 700);

    // The user's settings take the same care.
    const QString user = path(dir, "user_setting.ini");
    {
        UserLocalDataDb settings;
        settings.setFile(user);
        settings.setUserSetting(29, 4);
    }
    UserLocalDataDb settings;
    settings.setFile(user);
    const auto userBefore = fileIdentity(user);
    settings.setUserSetting(29, 4);
    EXPECT_EQ(fileIdentity(user), userBefore);
    settings.setUserSetting(29, 5);
    UserLocalDataDb reopened;
    reopened.setFile(user);
    EXPECT_EQ(reopened.userSetting(29).toInt(), 5);
}

// A folder where the file should be: the settings stay in memory and the folder is left alone.
TEST(StandInUserSettings, AFolderInPlaceOfTheFileKeepsTheSettingsInMemory)
{
    TestSupport::TempDir dir("tessel-user-settings");
    const QString file = path(dir, "user_setting.ini");
    ASSERT_TRUE(QDir().mkpath(file));
    UserLocalDataDb settings;
    settings.setFile(file);
    settings.setUserSetting(66, QStringLiteral("/home/u/a.wav"));
    EXPECT_EQ(settings.userSetting(66).toString(), QStringLiteral("/home/u/a.wav"));
    EXPECT_TRUE(QFileInfo(file).isDir());
}

struct RememberedDevice : ::testing::Test {
    RememberedDevice() { ensureApplication(); }
    ~RememberedDevice() override
    {
        Ulm::Setting::Settings::reset();
        Ulm::Simulator::setScenario(Ulm::Scenario());
    }
};

// The device signs in by itself (as the demo does): its session keeps the user's settings in the
// user's folder, so that the next start of the program finds them.
TEST_F(RememberedDevice, TheSessionKeepsTheUsersSettingsInTheUsersFolder)
{
    TestSupport::TempDir data("tessel-remembered");
    Ulm::Setting::Settings::setPath(1, QString::fromStdString(data.str()));
    Ulm::Scenario scenario;
    scenario.rememberedSignIn = true;
    Ulm::Simulator::setScenario(scenario);
    const QString file = QString::fromStdString((data / "users" / "2145557878" / "user_setting.ini").string());
    {
        Ulm::Client client(nullptr, nullptr);
        client.getLoginHandler()->signInRemembered();
        Ulm::Sessions::SessionManagerBase* session = client.openSession(Ulm::Sessions::SessionParts());
        ASSERT_NE(session, nullptr);
        EXPECT_EQ(session->getUserLocalDataDb()->file(), file);
        session->getUserLocalDataDb()->setUserSetting(66, QStringLiteral("/home/u/doorbell.wav"));
    }
    // The next start: the remembered device signs in again and reads the file.
    Ulm::Setting::Settings::setLoginUsername(QString());
    Ulm::Client client(nullptr, nullptr);
    client.getLoginHandler()->signInRemembered();
    Ulm::Sessions::SessionManagerBase* session = client.openSession(Ulm::Sessions::SessionParts());
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(session->getUserLocalDataDb()->userSetting(66).toString(), QStringLiteral("/home/u/doorbell.wav"));
}

// The scenario's session-window mode becomes the session's configuration value 5.
TEST_F(RememberedDevice, TheScenarioSetsTheSessionWindowMode)
{
    TestSupport::TempDir dir("tessel-scenario");
    for (const std::string value : {"always", "api", ""}) {
        SCOPED_TRACE(value);
        TestSupport::writeTextFile(dir / "scenario.ini", "[scenario]\nsessionWindows=" + value + "\n");
        const Ulm::Scenario read = Ulm::Simulator::readScenario(path(dir, "scenario.ini"));
        EXPECT_EQ(read.sessionWindows.toStdString(), value);
        Ulm::Simulator::setScenario(read);
        Ulm::Client client(nullptr, nullptr);
        Ulm::Sessions::SessionManagerBase* session = client.openSession(Ulm::Sessions::SessionParts());
        ASSERT_NE(session, nullptr);
        const QVariant mode = session->config()->value(5);
        if (value.empty())
            EXPECT_FALSE(mode.isValid());
        else
            EXPECT_EQ(mode.toString().toStdString(), value);
    }
    // The demo's own scenario opens sessions as tabs.
    EXPECT_TRUE(Ulm::Simulator::readScenario(QStringLiteral(TESSEL_SOURCE_DIR "/scripts/demo-scenario.ini"))
                        .sessionWindows.isEmpty());
}

// The scenario's [config] section sets configuration values on each opened session; keys that are
// no value number are ignored.
TEST_F(RememberedDevice, TheScenarioSetsConfigurationValues)
{
    TestSupport::TempDir dir("tessel-scenario-config");
    TestSupport::writeTextFile(dir / "scenario.ini",
                               "[scenario]\n[config]\n120=false\n125=true\n121=api\nx=1\n-3=true\n");
    const Ulm::Scenario read = Ulm::Simulator::readScenario(path(dir, "scenario.ini"));
    EXPECT_EQ(read.config.keys(), (QList<int>{120, 121, 125}));
    Ulm::Simulator::setScenario(read);
    Ulm::Client client(nullptr, nullptr);
    Ulm::Sessions::SessionManagerBase* session = client.openSession(Ulm::Sessions::SessionParts());
    ASSERT_NE(session, nullptr);
    const QVariant answered = session->config()->value(120);
    ASSERT_TRUE(answered.isValid());
    EXPECT_FALSE(answered.toBool());
    EXPECT_TRUE(session->config()->value(125).toBool());
    EXPECT_EQ(session->config()->value(121).toString(), QStringLiteral("api"));
}

// The scenario's Plenar edition is in force from the session on; without the key it stays off.
TEST_F(RememberedDevice, TheScenarioTurnsThePlenarEditionOn)
{
    TestSupport::TempDir dir("tessel-scenario-plenar");
    struct Off {
        ~Off() { Ulm::Setting::Settings::setDesktopPlenarMode(false); }
    } off;
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        Ulm::Setting::Settings::setDesktopPlenarMode(false);
        TestSupport::writeTextFile(dir / "scenario.ini",
                                   std::string("[scenario]\n") + (on ? "plenarMode=true\n" : ""));
        Ulm::Simulator::setScenario(Ulm::Simulator::readScenario(path(dir, "scenario.ini")));
        Ulm::Client client(nullptr, nullptr);
        ASSERT_NE(client.openSession(Ulm::Sessions::SessionParts()), nullptr);
        EXPECT_EQ(Ulm::Setting::Settings::isDesktopPlenarMode(), on);
    }
    EXPECT_FALSE(Ulm::Simulator::readScenario(QStringLiteral(TESSEL_SOURCE_DIR "/scripts/demo-scenario.ini")).plenarMode);
}

// The kinds and positions of an action's sub-actions.
QList<std::pair<int, int>> subActionsOf(Ulm::Actions::Provider& provider, Action::Id id)
{
    QList<std::pair<int, int>> result;
    Action* action = provider.getActionById(id);
    if (!action || !action->getActionData())
        return result;
    for (const ActionData& sub : action->getActionData()->getSubActions())
        result << std::make_pair(sub.getContactPropertyType(), sub.getContactPropertyTypeIndex());
    return result;
}

// A contact with several numbers: its call actions offer each number, in the order of the number
// kinds (a kind that holds two numbers once per number); one number, or a selection of two
// contacts, gives the plain action; a chosen sub-action reaches the core with its number.
// A contact made for a number (the voicemail box's, a stranger's) is offered the number's chat
// and calls, copying it and adding it to the contacts, and a call chosen without a number goes to
// that number; a stored contact, a temporary one without a number and one whose actions a test
// scripted are offered what they were before.
TEST(StandInActions, AContactMadeForANumberIsOfferedItsCalls)
{
    ensureApplication();
    const QList<Action::Id> calls{Action::Chat,          Action::AudioCall,       Action::VideoCall,
                                  Action::OtherDeviceCall, Action::CopyPhoneNumber, Action::AddToContacts};
    Ulm::Contacts::Contact box(QStringLiteral("-3"));
    box.setTemporary(true);
    box.setPropertyValue(27, QStringLiteral("2145550100"));
    box.setPropertyValue(90, QStringList{QStringLiteral("2145550100")});
    Ulm::Actions::Provider provider;
    provider.setActionSource(&box);
    EXPECT_EQ(provider.offeredIds(), calls);
    Action* call = provider.getActionById(Action::AudioCall);
    ASSERT_NE(call, nullptr);
    call->trigger(Ulm::Actions::ActionData(Action::AudioCall));
    ASSERT_EQ(provider.triggers().size(), 1);
    EXPECT_EQ(provider.triggers().first().number, QStringLiteral("2145550100"));
    ASSERT_NE(provider.getActionById(Action::AddToContacts), nullptr);
    EXPECT_TRUE(provider.getActionById(Action::AddToContacts)->isEnabled());

    Ulm::Contacts::Contact stored(QStringLiteral("42"));
    stored.setPropertyValue(27, QStringLiteral("2145550101"));
    provider.setActionSource(&stored);
    EXPECT_TRUE(provider.offeredIds().isEmpty());
    Ulm::Contacts::Contact empty(QStringLiteral("-4"));
    empty.setTemporary(true);
    provider.setActionSource(&empty);
    EXPECT_TRUE(provider.offeredIds().isEmpty());
    box.setAcceptedIds({Action::Chat});
    provider.setActionSource(&box);
    EXPECT_EQ(provider.offeredIds(), QList<Action::Id>{Action::Chat});
}

TEST(StandInActions, ACallOfAContactWithSeveralNumbersOffersEachNumber)
{
    ensureApplication();
    Ulm::Contacts::Contact ana(QStringLiteral("ana"));
    ana.setPropertyValue(28, QStringList{QStringLiteral("2145550111"), QStringLiteral("2145550112")});
    ana.setPropertyValue(27, QStringLiteral("2145550101"));
    Ulm::Contacts::Contact ben(QStringLiteral("ben"));
    ben.setPropertyValue(27, QStringLiteral("2145550102"));
    const QList<std::pair<int, int>> anasNumbers{{27, 0}, {28, 0}, {28, 1}};

    Ulm::Actions::Provider provider;
    provider.setAcceptedActions({Action::AudioCall, Action::VideoCall, Action::Chat}, false);
    provider.setActionSource(&ana);
    EXPECT_EQ(subActionsOf(provider, Action::AudioCall), anasNumbers);
    EXPECT_EQ(subActionsOf(provider, Action::VideoCall), anasNumbers);
    EXPECT_TRUE(subActionsOf(provider, Action::Chat).isEmpty());

    // Another source: the numbers follow it.
    provider.setActionSource(&ben);
    EXPECT_TRUE(subActionsOf(provider, Action::AudioCall).isEmpty());

    // A participant of a session, and a selection of that one contact, stand for the contact.
    Ulm::Data::CommsSessionParticipant participant(&ana);
    provider.setActionSource(&participant);
    EXPECT_EQ(subActionsOf(provider, Action::AudioCall), anasNumbers);
    Ulm::Actions::ContactSourceComposite one;
    one.addSource(&ana);
    provider.setActionSource(&one);
    EXPECT_EQ(subActionsOf(provider, Action::AudioCall), anasNumbers);

    // The second number chosen: the core is asked to call that number.
    provider.clearTriggers();
    Action* call = provider.getActionById(Action::AudioCall);
    call->trigger(call->getActionData()->getSubActions().at(1));
    ASSERT_EQ(provider.triggers().size(), 1);
    EXPECT_EQ(provider.triggers().first().number, QStringLiteral("2145550111"));

    Ulm::Actions::ContactSourceComposite two;
    two.addSource(&ana);
    two.addSource(&ben);
    provider.setActionSource(&two);
    EXPECT_TRUE(subActionsOf(provider, Action::AudioCall).isEmpty());
    provider.setActionSource(nullptr);
}

} // namespace

namespace {

// What the chat view asks of a session: a deleted attachment leaves its message, a message left
// with nothing goes, and a deleted message leaves the chat.
TEST(StandInChat, DeletedMessagesAndAttachmentsLeaveTheChat)
{
    Ulm::Controllers::CommunicationSession session{Ulm::Contacts::ContactPtr()};
    auto* chat = new Ulm::Controllers::ChatInterface(0);
    session.setChatObject(chat);
    Ulm::Models::ChatModel* model = chat->getMessageModel();
    chat->sendMessage(QStringLiteral("hello"));
    chat->sendAttachmentFileUrl(QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")));
    ASSERT_EQ(model->rowCount(), 2);
    const QString text = model->index(0).data(Ulm::Models::ChatModel::MessageIdRole).toString();
    const QVariantList attachments = model->getMessages().at(1).getAttachments();
    ASSERT_EQ(attachments.size(), 1);
    const QString file = attachments.first().toMap().value(QStringLiteral("attachmentId")).toString();

    session.deleteKrwAttachment(QStringLiteral("no-such-file"));
    EXPECT_EQ(model->rowCount(), 2);
    session.deleteKrwAttachment(file);
    ASSERT_EQ(model->rowCount(), 1) << "a message of one attachment goes with it";
    session.deleteKrwMessage(text);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_TRUE(session.calls().contains(QStringLiteral("deleteKrwMessage ") + text));
}

} // namespace
