// Account mode: the accounts file makes the voicemail library's real client, against a real
// dovecot seeded with voicemails. They appear after the first synchronisation with playable audio
// (kept encrypted in the store), a voicemail deleted in the program is gone from the server, and
// the program itself lists them when the file is in its config folder.
#include "outside/ulm/Communications/KrMessageHandler.h"
#include "outside/ulm/Communications/KrVvmHandler.h"
#include "outside/ulm/Communications/LibraryClients.h"
#include "outside/ulm/Sessions/SessionManagerBase.h"
#include "outside/ulm/Communications/LibrarySetup.h"
#include "outside/ulm/Controllers/ChatInterface.h"
#include "outside/ulm/Setting/Settings.h"
#include "outside/ulm/Models/Timeline.h"
#include "outside/ulm/Simulator.h"
#include "tests/support/Certificates.h"
#include "tests/support/Dovecot.h"
#include "tests/support/HttpsServer.h"
#include "tests/support/ImapMailbox.h"
#include "tests/support/ScriptedImapServer.h"
#include "tests/support/RunTool.h"
#include "tests/support/SecretSearch.h"
#include "tests/support/ServerProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TesselProcess.h"
#include "tests/support/TextFile.h"
#include "tests/support/WaitScale.h"
#include "tests/ui/LogCapture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <map>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Ulm::Communications::KrVvmHandler;
using Ulm::Communications::LibrarySetup;
using Ulm::Communications::VoicemailSummary;

// Environment variables set for the life of the object, restored after.
class EnvironmentOverride {
public:
    explicit EnvironmentOverride(std::vector<std::pair<std::string, std::string>> values)
    {
        for (const auto& [name, value] : values) {
            const char* before = std::getenv(name.c_str());
            m_Before.push_back({name, before ? std::optional<std::string>(before) : std::nullopt});
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~EnvironmentOverride()
    {
        for (const auto& [name, before] : m_Before) {
            if (before)
                ::setenv(name.c_str(), before->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_Before;
};

QByteArray sampleAudio(const char* name)
{
    QFile file(QStringLiteral(TESSEL_SOURCE_DIR "/voicemail/test/sample/media/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// A voicemail as the carrier's server stores it: its audio as a base64 AMR part.
std::string voicemailMessage(const std::string& from, const std::string& date, const QByteArray& amr)
{
    std::string base64;
    const QByteArray encoded = amr.toBase64();
    for (int at = 0; at < encoded.size(); at += 76)
        base64 += encoded.mid(at, 76).toStdString() + "\r\n";
    return "From: +1" + from + "@vm.example\r\nTo: +12125550100@vm.example\r\nDate: " + date +
        "\r\nSubject: voice mail\r\nContent-Duration: 4\r\nMIME-Version: 1.0\r\n"
        "Content-Type: multipart/mixed; boundary=\"part\"\r\n\r\n--part\r\nContent-Type: audio/amr\r\n"
        "Content-Transfer-Encoding: base64\r\n\r\n" + base64 + "--part--\r\n";
}

std::string accountsText(const TestSupport::Dovecot& server)
{
    return "[account]\nnumber=2125550100\ncaFile=" + server.caFile() + "\nstoreKey=store-key-of-the-test\n"
           "[voicemail]\nhost=" + server.host() + "\nport=" + std::to_string(server.imapPort()) +
           "\nuser=" + server.user() + "\npassword=" + server.password() + "\n";
}

// An accounts file of that text in the folder, owner-only as the program asks, read into the
// libraries' set-up as the program reads it.
::testing::AssertionResult readAccountsFile(const std::string& text, const TestSupport::TempDir& data,
                                            LibrarySetup& setup)
{
    const fs::path accounts = data / "accounts.ini";
    TestSupport::writeTextFile(accounts, text);
    fs::permissions(accounts, fs::perms::owner_read | fs::perms::owner_write);
    QString error;
    if (!LibrarySetup::readAccounts(QString::fromStdString(accounts.string()), QString::fromStdString(data.str()),
                                    setup, &error))
        return ::testing::AssertionFailure() << "the accounts file was refused: " << error.toStdString();
    return ::testing::AssertionSuccess();
}

TEST(LibraryAccountMode, VoicemailsOfTheServerAppearPlayAndDeleteOnTheServer)
{
    TestSupport::Dovecot server;
    server.addMessage("INBOX", voicemailMessage("2125550111", "Tue, 15 Dec 2026 10:20:30 +0000", sampleAudio("alice-lunch.amr")));
    server.addMessage("INBOX", voicemailMessage("2125550122", "Wed, 16 Dec 2026 08:00:00 +0000", sampleAudio("bob-package.amr")));
    ASSERT_EQ(server.uids("INBOX").size(), 2u);

    TestSupport::TempDir data("tessel-account-data");
    LibrarySetup setup;
    ASSERT_TRUE(readAccountsFile(accountsText(server), data, setup));

    {
        KrVvmHandler voicemails;
        QSignalSpy loaded(&voicemails, &KrVvmHandler::voicemailsLoaded);
        QSignalSpy failed(&voicemails, &KrVvmHandler::libraryFailed);
        QSignalSpy answered(&voicemails, &KrVvmHandler::voicemailDeleteAnswered);
        ASSERT_TRUE(voicemails.startLibrary(setup));
        // The store is empty at first; the synchronisation brings both.
        QList<VoicemailSummary> list;
        const QDeadlineTimer deadline(120000);
        while (list.size() < 2 && !deadline.hasExpired()) {
            loaded.wait(200);
            if (!loaded.isEmpty())
                list = loaded.last().at(0).value<QList<VoicemailSummary>>();
        }
        ASSERT_EQ(list.size(), 2) << (failed.isEmpty() ? std::string() : failed.first().at(0).toString().toStdString());
        EXPECT_EQ(list.at(0).number.right(10), QStringLiteral("2125550122"));
        for (const VoicemailSummary& voicemail : list) {
            SCOPED_TRACE(voicemail.id.toStdString());
            // Decrypted from the store and made into WAV: seconds of 8 kHz 16-bit audio.
            const QByteArray wav = voicemails.voicemailAudio(voicemail.attachmentId);
            EXPECT_TRUE(wav.startsWith("RIFF"));
            EXPECT_GE(wav.size() - 44, 2 * 16000);
        }
        // The store keeps the audio encrypted: no file in the attachment folder is plain AMR.
        int files = 0;
        for (const auto& entry : fs::recursive_directory_iterator(setup.voicemailFolder.toStdString())) {
            if (!entry.is_regular_file())
                continue;
            ++files;
            EXPECT_NE(TestSupport::readTextFile(entry.path()).rfind("#!AMR", 0), 0u) << entry.path();
        }
        EXPECT_GE(files, 2);
        // And the store itself is SQLCipher's, keyed, even though the engine loads the library (and
        // with it POCO's connector, which names the plain SQLite) only now: no file of the store
        // folder reads as a plain SQLite database.
        int stores = 0;
        for (const auto& entry : fs::recursive_directory_iterator(setup.voicemailStoreFolder.toStdString())) {
            if (!entry.is_regular_file() || entry.file_size() < 16)
                continue;
            ++stores;
            EXPECT_NE(TestSupport::readTextFile(entry.path()).substr(0, 16), std::string("SQLite format 3\0", 16))
                << entry.path();
        }
        EXPECT_GE(stores, 1);

        voicemails.deleteVoicemail(list.at(1).id);
        const QDeadlineTimer answer(60000);
        while (answered.isEmpty() && !answer.hasExpired())
            answered.wait(200);
        ASSERT_FALSE(answered.isEmpty());
        EXPECT_TRUE(answered.first().at(1).toBool());
        EXPECT_EQ(server.uids("INBOX").size(), 1u);
        voicemails.stopLibrary();
    }

    // The program with the same file in its config folder lists what the server holds now.
    TestSupport::TempDir home("tessel-account-run");
    TestSupport::TesselProcess program(home.path());
    const fs::path file = program.configHome() / "Tessel" / "accounts.ini";
    fs::create_directories(file.parent_path());
    TestSupport::writeTextFile(file, accountsText(server));
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    program.setEnv("ULM_SIMULATOR_DEMO", "1");
    program.start();
    ASSERT_TRUE(program.waitForOutput("timeline: 1 voicemails of the voicemail library: VM", std::chrono::seconds(120)))
        << program.output();
    EXPECT_NE(program.output().find("libraries: accounts of " + file.string()), std::string::npos);
    // The password never reaches the log.
    EXPECT_EQ(program.output().find(server.password()), std::string::npos);
    EXPECT_EQ(program.terminate(), std::optional<int>(0)) << program.output();
}

// scripts/voicemail-server serves its voicemails to the real client through the accounts file it
// writes, and started again on the same folder it keeps its ports, its CA and its mail: a delete
// made before the restart is still on the server after it.
TEST(LibraryAccountMode, TheVoicemailServerScriptServesItsVoicemailsAndKeepsThemAcrossARestart)
{
    TestSupport::TempDir work("tessel-voicemail-script");
    // Under root dovecot's processes run as "nobody" and walk down to the folder.
    fs::permissions(work.path(), fs::perms(0755));
    const fs::path folder = work / "vm";
    const std::string script = TESSEL_SOURCE_DIR "/scripts/voicemail-server";
    const auto startServer = [&](const char* name) {
        auto server = std::make_unique<TestSupport::ServerProcess>(
            std::vector<std::string>{"/bin/bash", script, folder.string()}, work / name, std::chrono::minutes(1));
        server->start();
        const QDeadlineTimer up(120000);
        while (TestSupport::readTextFile(work / name).find("Voicemail server up") == std::string::npos &&
               server->running() && !up.hasExpired())
            QTest::qWait(200);
        EXPECT_NE(TestSupport::readTextFile(work / name).find("Voicemail server up"), std::string::npos)
            << TestSupport::readTextFile(work / name);
        return server;
    };
    const auto listed = [](KrVvmHandler& voicemails, QSignalSpy& loaded, QSignalSpy& failed, int count) {
        QList<VoicemailSummary> list;
        const QDeadlineTimer deadline(120000);
        while (list.size() != count && !deadline.hasExpired()) {
            loaded.wait(200);
            if (!loaded.isEmpty())
                list = loaded.last().at(0).value<QList<VoicemailSummary>>();
        }
        EXPECT_EQ(list.size(), count) << (failed.isEmpty() ? std::string()
                                                            : failed.first().at(0).toString().toStdString());
        return list;
    };

    std::unique_ptr<TestSupport::ServerProcess> server = startServer("first.out");
    const std::string ports = TestSupport::readTextFile(folder / "ports");
    const std::string ca = TestSupport::readTextFile(folder / "certs" / "ca.pem");
    // The [voicemail] section it writes asks for implicit TLS on its IMAPS port, with its own CA.
    const std::string section = TestSupport::readTextFile(folder / "voicemail.ini");
    EXPECT_NE(section.find("tls=implicit\n"), std::string::npos) << section;
    EXPECT_NE(section.find("caFile=" + (folder / "certs" / "ca.pem").string() + "\n"), std::string::npos) << section;
    // dovecot's user list is readable by its processes: it holds a hash, never the password.
    const std::string password = TestSupport::readTextFile(folder / "password").substr(0, 24);
    ASSERT_EQ(password.size(), 24u);
    EXPECT_EQ(TestSupport::readTextFile(folder / "passwd").find(password), std::string::npos);
    fs::create_directories(work / "data");
    LibrarySetup setup;
    QString error;
    ASSERT_TRUE(LibrarySetup::readAccounts(QString::fromStdString((folder / "accounts.ini").string()),
                                           QString::fromStdString((work / "data").string()), setup, &error))
        << error.toStdString();
    {
        KrVvmHandler voicemails;
        QSignalSpy loaded(&voicemails, &KrVvmHandler::voicemailsLoaded);
        QSignalSpy failed(&voicemails, &KrVvmHandler::libraryFailed);
        QSignalSpy answered(&voicemails, &KrVvmHandler::voicemailDeleteAnswered);
        ASSERT_TRUE(voicemails.startLibrary(setup));
        const QList<VoicemailSummary> list = listed(voicemails, loaded, failed, 2);
        ASSERT_EQ(list.size(), 2);
        EXPECT_TRUE(voicemails.voicemailAudio(list.at(0).attachmentId).startsWith("RIFF"));
        voicemails.deleteVoicemail(list.at(1).id);
        const QDeadlineTimer answer(60000);
        while (answered.isEmpty() && !answer.hasExpired())
            answered.wait(200);
        ASSERT_FALSE(answered.isEmpty());
        EXPECT_TRUE(answered.first().at(1).toBool());
        voicemails.stopLibrary();
    }

    server->stop();
    server = startServer("second.out");
    EXPECT_EQ(TestSupport::readTextFile(folder / "ports"), ports);
    EXPECT_EQ(TestSupport::readTextFile(folder / "certs" / "ca.pem"), ca);
    // A client with a store of its own finds the one voicemail the server kept.
    fs::remove_all(work / "data");
    fs::create_directories(work / "data");
    LibrarySetup again;
    ASSERT_TRUE(LibrarySetup::readAccounts(QString::fromStdString((folder / "accounts.ini").string()),
                                           QString::fromStdString((work / "data").string()), again, &error))
        << error.toStdString();
    KrVvmHandler voicemails;
    QSignalSpy loaded(&voicemails, &KrVvmHandler::voicemailsLoaded);
    QSignalSpy failed(&voicemails, &KrVvmHandler::libraryFailed);
    ASSERT_TRUE(voicemails.startLibrary(again));
    listed(voicemails, loaded, failed, 1);
    voicemails.stopLibrary();
    server->stop();
}

// The host asks for a synchronisation on every switch to the voicemail view: five in a row, while
// the first still fetches, leave each voicemail listed once.
TEST(LibraryAccountMode, SynchronisationsInARowListEachVoicemailOnce)
{
    TestSupport::Dovecot server;
    const QByteArray audio = sampleAudio("alice-lunch.amr");
    constexpr int Count = 12;
    for (int i = 0; i < Count; ++i)
        server.addMessage("INBOX", voicemailMessage("21255501" + std::to_string(10 + i),
                                                    "Tue, 15 Dec 2026 10:" + std::to_string(10 + i) + ":30 +0000",
                                                    audio));
    TestSupport::TempDir data("tessel-account-data");
    LibrarySetup setup;
    ASSERT_TRUE(readAccountsFile(accountsText(server), data, setup));

    KrVvmHandler voicemails;
    QSignalSpy loaded(&voicemails, &KrVvmHandler::voicemailsLoaded);
    ASSERT_TRUE(voicemails.startLibrary(setup));
    for (int i = 0; i < 5; ++i)
        voicemails.synchronizeVoicemailItems();
    // Until every list has come: none for two seconds once all voicemails are listed.
    QList<VoicemailSummary> list;
    const QDeadlineTimer deadline(120000);
    QDeadlineTimer quiet(2000);
    while (!deadline.hasExpired() && (list.size() < Count || !quiet.hasExpired())) {
        const int before = loaded.size();
        loaded.wait(200);
        if (loaded.size() != before) {
            list = loaded.last().at(0).value<QList<VoicemailSummary>>();
            quiet.setRemainingTime(2000);
        }
    }
    QSet<QString> ids;
    QSet<QString> numbers;
    for (const VoicemailSummary& voicemail : list) {
        ids.insert(voicemail.id);
        numbers.insert(voicemail.number);
    }
    EXPECT_EQ(list.size(), Count);
    EXPECT_EQ(ids.size(), Count);
    EXPECT_EQ(numbers.size(), Count);
    voicemails.stopLibrary();
}

// A server that is down, and an accounts file that cannot be used: the session opens, an error
// notice says what failed (also when the program listens only later), and nothing is deleted.
TEST(LibraryAccountMode, FailuresToStartAreToldInANoticeAndTheSessionOpens)
{
    TestSupport::TempDir home("tessel-account-failures");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString((home / "config").string()));
    const fs::path file = home / "config" / "Tessel" / "accounts.ini";
    fs::create_directories(file.parent_path());
    const fs::path ca = home / "ca.pem";
    TestSupport::writeTextFile(ca, "not a certificate\n");
    struct Case {
        const char* name;
        std::string text;
        fs::perms perms;
        const char* notice;
    } cases[] = {
        {"server down",
         "[account]\ncaFile=" + ca.string() + "\nstoreKey=k\n[voicemail]\nhost=127.0.0.1\nport=1\nuser=u\npassword=p\n",
         fs::perms::owner_read | fs::perms::owner_write, "Voicemail"},
        {"file readable by others", "[account]\ncaFile=/x\nstoreKey=k\n[voicemail]\nhost=h\nuser=u\npassword=p\n",
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read, "readable by its owner only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        TestSupport::writeTextFile(file, c.text);
        fs::permissions(file, c.perms);
        Ulm::Sessions::SessionManagerBase session(nullptr);
        Ulm::Communications::LibraryClients::start(session, false);
        // The program connects to the notices after the session opened.
        QSignalSpy notices(session.krMessageHandler(), &Ulm::Communications::KrMessageHandler::showFileError);
        const QDeadlineTimer deadline(60000);
        bool told = false;
        while (!told && !deadline.hasExpired()) {
            notices.wait(200);
            for (const QList<QVariant>& notice : notices)
                told = told || notice.at(1).toString().contains(QLatin1String(c.notice));
        }
        EXPECT_TRUE(told) << (notices.isEmpty() ? std::string("no notice")
                                                : notices.last().at(1).toString().toStdString());
        EXPECT_TRUE(fs::exists(file));
        session.krVvmHandler(false)->stopLibrary();
    }
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

// The messaging line of the accounts file is provisioned at the first start; at the next start
// (the same store) the line is only checked with the back end, and not provisioned again.
TEST(LibraryAccountMode, AMessagingLineProvisionedBeforeIsCheckedAtTheNextStartNotProvisionedAgain)
{
    constexpr const char* ProvisionPath = "/services/v6/qroProvisioning";
    constexpr const char* UserQueryPath = "/services/v4/qro_user_query";
    const std::string token = "account-login-Tok3n";
    TestSupport::SecretSearch::remember(token);
    TestSupport::HttpsServer backEnd;
    const TestSupport::HttpsResponse provisioned{200, {{"Content-Type", "application/json"}},
                                                 R"({"status":"OK","statusInfo":""})"};
    const TestSupport::HttpsResponse known{200, {{"Content-Type", "application/json"}},
                                           R"({"status":"OK","QROUserFlag":"YES","QROUserStatus":""})"};
    backEnd.on("POST", ProvisionPath, provisioned);
    backEnd.on("POST", UserQueryPath, known);
    // Every server the client reaches is this one, or a closed port on loopback.
    const EnvironmentOverride environment({{"KORVEL_QRO_BASE_URL", backEnd.baseUrl()},
                                           {"KORVEL_NIM_CONFIG_URL", backEnd.baseUrl() + "/nim/config"},
                                           {"KORVEL_IMAP_HOST", "127.0.0.1"},
                                           {"KORVEL_IMAP_PORT", "1"}});
    const auto requestsTo = [&](const char* path) {
        int count = 0;
        for (const TestSupport::HttpsRequest& request : backEnd.requests())
            count += request.path == path;
        return count;
    };

    TestSupport::TempDir data("tessel-account-messaging");
    LibrarySetup setup;
    ASSERT_TRUE(readAccountsFile("[account]\nnumber=2125550100\ncaFile=" + backEnd.caFile() +
                                             "\nstoreKey=store-key-of-the-test\n[messaging]\ntoken=" + token + "\n", data, setup));

    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start));
        Ulm::Communications::KrMessageHandler messages;
        QSignalSpy failed(&messages, &Ulm::Communications::KrMessageHandler::libraryFailed);
        ASSERT_TRUE(messages.startLibrary(setup));
        // Provisioned or checked, the handler connects next; the connection fails (no messaging
        // servers here), which is where both ways meet.
        const QDeadlineTimer deadline(60000);
        const auto connectionFailed = [&] {
            return messages.lineNotice().startsWith(QLatin1String("Messaging connection failed"));
        };
        while (!connectionFailed() && !deadline.hasExpired())
            failed.wait(200);
        EXPECT_TRUE(connectionFailed()) << (failed.isEmpty() ? std::string("nothing failed")
                                                             : failed.last().at(0).toString().toStdString());
        EXPECT_EQ(requestsTo(ProvisionPath), 1);
        EXPECT_EQ(requestsTo(UserQueryPath), start - 1);
        messages.stopLibrary();
    }
}

// The accounts file of a user with both stores and no reachable server: every server is a closed
// port on loopback.
std::string closedPortAccounts(const std::string& caFile, const std::string& key)
{
    return "[account]\nnumber=2125550100\ncaFile=" + caFile + "\nstoreKey=" + key +
           "\n[voicemail]\nhost=127.0.0.1\nport=1\nuser=2125550100\npassword=pw\n[messaging]\ntoken=tok\n";
}

// Every file below the folder with its content.
std::map<std::string, std::string> filesBelow(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    if (fs::exists(folder))
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                files[entry.path().string()] = TestSupport::readTextFile(entry.path());
    return files;
}

// The stores of both libraries exist below the data folder (a client has made them).
bool bothStoresMade(const fs::path& data)
{
    int stores = 0;
    for (const char* library : {"messaging", "voicemail"}) {
        bool made = false;
        for (const auto& [path, content] : filesBelow(data))
            made = made || (path.find("/accounts/" + std::string(library) + "/") != std::string::npos
                            && path.find("/attachments/") == std::string::npos && content.size() >= 16);
        stores += made;
    }
    return stores == 2;
}

// The stores were made with one key and the file now holds another: neither library can open its
// store. The session opens, one notice names the cause, and the stores are left as they were.
TEST(LibraryAccountMode, AChangedStoreKeyIsToldOnceAndLeavesTheStoresUntouched)
{
    TestSupport::TempDir home("tessel-account-key");
    const TestSupport::Certificates certificates(home / "certificates");
    const fs::path data = home / "data";
    fs::create_directories(data);
    const QString oldData = Ulm::Setting::Settings::path(1);
    Ulm::Setting::Settings::setPath(1, QString::fromStdString(data.string()));
    const EnvironmentOverride environment({{"XDG_CONFIG_HOME", (home / "config").string()},
                                           {"KORVEL_QRO_BASE_URL", "https://127.0.0.1:1"},
                                           {"KORVEL_IMAP_HOST", "127.0.0.1"},
                                           {"KORVEL_IMAP_PORT", "1"}});
    const fs::path file = home / "config" / "Tessel" / "accounts.ini";
    fs::create_directories(file.parent_path());
    const auto writeAccounts = [&](const std::string& key) {
        TestSupport::writeTextFile(file, closedPortAccounts(certificates.caFile(), key));
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    };

    writeAccounts("the-first-key");
    {
        Ulm::Sessions::SessionManagerBase session(nullptr);
        Ulm::Communications::LibraryClients::start(session, false);
        const QDeadlineTimer deadline(120000);
        while (!bothStoresMade(data) && !deadline.hasExpired())
            QTest::qWait(100);
        ASSERT_TRUE(bothStoresMade(data));
        session.krMessageHandler()->stopLibrary();
        session.krVvmHandler(false)->stopLibrary();
    }
    const std::map<std::string, std::string> stores = filesBelow(data / "accounts");
    ASSERT_FALSE(stores.empty());

    writeAccounts("another-key");
    {
        Ulm::Sessions::SessionManagerBase session(nullptr);
        QSignalSpy messagingFailed(session.krMessageHandler(), &Ulm::Communications::KrMessageHandler::libraryFailed);
        QSignalSpy voicemailFailed(session.krVvmHandler(true), &Ulm::Communications::KrVvmHandler::libraryFailed);
        Ulm::Communications::LibraryClients::start(session, false);
        QSignalSpy notices(session.krMessageHandler(), &Ulm::Communications::KrMessageHandler::showFileError);
        const auto refused = [](const QSignalSpy& spy) {
            for (const QList<QVariant>& text : spy)
                if (text.at(0).toString().contains(QLatin1String("the store key does not open the existing store")))
                    return true;
            return false;
        };
        const QDeadlineTimer deadline(120000);
        while (!(refused(messagingFailed) && refused(voicemailFailed) && !notices.isEmpty()) && !deadline.hasExpired())
            QTest::qWait(100);
        EXPECT_TRUE(refused(messagingFailed));
        EXPECT_TRUE(refused(voicemailFailed));
        // Whatever else comes meanwhile is told too; the key only once.
        int told = 0;
        for (const QList<QVariant>& notice : notices)
            told += notice.at(1).toString().contains(QLatin1String("the store key does not open the existing store"));
        EXPECT_EQ(told, 1);
        EXPECT_FALSE(session.krMessageHandler()->usesLibrary());
        EXPECT_FALSE(session.krVvmHandler(false)->usesLibrary());
    }
    EXPECT_TRUE(filesBelow(data / "accounts") == stores) << "a store changed";
    Ulm::Setting::Settings::setPath(1, oldData);
}

// The same as the user meets it: the program started again with another key keeps running.
TEST(LibraryAccountMode, AProgramStartedWithAnotherStoreKeyRunsOn)
{
    TestSupport::TempDir home("tessel-account-key-run");
    const TestSupport::Certificates certificates(home / "certificates");
    const auto start = [&](TestSupport::TesselProcess& program, const std::string& key) {
        const fs::path file = program.configHome() / "Tessel" / "accounts.ini";
        fs::create_directories(file.parent_path());
        TestSupport::writeTextFile(file, closedPortAccounts(certificates.caFile(), key));
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        program.setEnv("ULM_SIMULATOR_DEMO", "1");
        program.setEnv("KORVEL_QRO_BASE_URL", "https://127.0.0.1:1");
        program.setEnv("KORVEL_IMAP_HOST", "127.0.0.1");
        program.setEnv("KORVEL_IMAP_PORT", "1");
        program.start();
    };
    {
        TestSupport::TesselProcess program(home.path(), "first.log");
        start(program, "the-first-key");
        const QDeadlineTimer deadline(120000);
        while (!bothStoresMade(program.dataHome()) && !deadline.hasExpired() && program.running())
            QTest::qWait(100);
        ASSERT_TRUE(bothStoresMade(program.dataHome())) << program.output();
        EXPECT_EQ(program.terminate(), std::optional<int>(0)) << program.output();
    }
    TestSupport::TesselProcess program(home.path(), "second.log");
    start(program, "another-key");
    ASSERT_TRUE(program.waitForOutput("voicemail library: no client: the store key does not open the existing store",
                                      std::chrono::seconds(120)))
        << program.output();
    ASSERT_TRUE(program.waitForOutput("messaging library: no client: the store key does not open the existing store",
                                      std::chrono::seconds(120)))
        << program.output();
    EXPECT_TRUE(program.running()) << program.output();
    EXPECT_EQ(program.terminate(), std::optional<int>(0)) << program.output();
}

// Each failure of the voicemail account is told by its cause, through the session's notice: a
// refused login, a certificate of another CA, a CA file that is not there, a server that is down,
// and a TLS handshake that fails (STARTTLS on a port of implicit TLS, and the other way round).
TEST(LibraryAccountMode, VoicemailFailuresAreToldByTheirCause)
{
    TestSupport::Dovecot server;
    TestSupport::TempDir home("tessel-account-causes");
    const fs::path file = home / "config" / "Tessel" / "accounts.ini";
    fs::create_directories(file.parent_path());
    const EnvironmentOverride environment({{"XDG_CONFIG_HOME", (home / "config").string()}});
    const QString oldData = Ulm::Setting::Settings::path(1);
    const auto account = [&](const std::string& ca, unsigned short port, const std::string& password,
                             const std::string& tls = "starttls") {
        return "[account]\nnumber=2125550100\ncaFile=" + ca + "\nstoreKey=k\n[voicemail]\nhost=" + server.host() +
               "\nport=" + std::to_string(port) + "\ntls=" + tls + "\nuser=" + server.user() +
               "\npassword=" + password + "\n";
    };
    struct Case {
        const char* name;
        std::string text;
        const char* cause;
    } cases[] = {
        {"wrong password", account(server.caFile(), server.imapPort(), "not-the-password"),
         "refused the login"},
        {"another CA", account(server.certificates().otherCaFile(), server.imapPort(), server.password()),
         "is not trusted"},
        {"no CA file", account((home / "missing-ca.pem").string(), server.imapPort(), server.password()),
         "missing or cannot be read"},
        {"server down", account(server.caFile(), 1, server.password()), "is not reachable"},
        {"STARTTLS on an implicit TLS port", account(server.caFile(), server.imapsPort(), server.password()),
         "TLS handshake failed"},
        {"implicit TLS on a STARTTLS port",
         account(server.caFile(), server.imapPort(), server.password(), "implicit"), "TLS handshake failed"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = home / ("data" + std::to_string(++n));
        fs::create_directories(data);
        Ulm::Setting::Settings::setPath(1, QString::fromStdString(data.string()));
        TestSupport::writeTextFile(file, c.text);
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        Ulm::Sessions::SessionManagerBase session(nullptr);
        Ulm::Communications::LibraryClients::start(session, false);
        QSignalSpy notices(session.krMessageHandler(), &Ulm::Communications::KrMessageHandler::showFileError);
        const auto told = [&] {
            for (const QList<QVariant>& notice : notices)
                if (notice.at(1).toString().contains(QLatin1String(c.cause)))
                    return true;
            return false;
        };
        const QDeadlineTimer deadline(180000);
        while (!told() && !deadline.hasExpired())
            notices.wait(200);
        QStringList texts;
        for (const QList<QVariant>& notice : notices)
            texts << notice.at(1).toString();
        EXPECT_TRUE(told()) << texts.join(QLatin1String(" | ")).toStdString();
        for (const QString& text : texts)
            EXPECT_FALSE(text.contains(QLatin1String("Unable to connect"))) << text.toStdString();
        session.krVvmHandler(false)->stopLibrary();
    }
    Ulm::Setting::Settings::setPath(1, oldData);
}

// A voicemail server that keeps failing is asked again and again; its user is told once of the
// outage, not at every try (each try used to add a dialog of its own).
TEST(LibraryAccountMode, AVoicemailServerThatKeepsFailingIsOneNotice)
{
    TestSupport::Dovecot server;
    TestSupport::TempDir home("tessel-account-one-notice");
    const fs::path file = home / "config" / "Tessel" / "accounts.ini";
    fs::create_directories(file.parent_path());
    const EnvironmentOverride environment({{"XDG_CONFIG_HOME", (home / "config").string()}});
    const QString oldData = Ulm::Setting::Settings::path(1);
    struct Case {
        const char* name;
        unsigned short port;
        std::string password;
        const char* cause;
    } cases[] = {
        {"server down", 1, server.password(), "is not reachable"},
        {"wrong password", server.imapPort(), "not-the-password", "refused the login"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path data = home / ("data" + std::to_string(++n));
        fs::create_directories(data);
        Ulm::Setting::Settings::setPath(1, QString::fromStdString(data.string()));
        TestSupport::writeTextFile(file, "[account]\nnumber=2125550100\ncaFile=" + server.caFile() +
                                             "\nstoreKey=k\n[voicemail]\nhost=" + server.host() + "\nport=" +
                                             std::to_string(c.port) + "\ntls=starttls\nuser=" + server.user() +
                                             "\npassword=" + c.password + "\n");
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        UiTest::LogCapture log;
        Ulm::Sessions::SessionManagerBase session(nullptr);
        Ulm::Communications::LibraryClients::start(session, false);
        QSignalSpy notices(session.krMessageHandler(), &Ulm::Communications::KrMessageHandler::showFileError);
        // Three tries have failed once the third wait is set.
        const QDeadlineTimer deadline(180000);
        while (!log.contains(QtInfoMsg, QStringLiteral("voicemail library: the server is asked again in 20 s"))
               && !deadline.hasExpired())
            QTest::qWait(200);
        ASSERT_TRUE(log.contains(QtInfoMsg, QStringLiteral("voicemail library: the server is asked again in 20 s")));
        QStringList told;
        for (const QList<QVariant>& notice : notices)
            if (notice.at(1).toString().contains(QLatin1String(c.cause)))
                told << notice.at(1).toString();
        EXPECT_EQ(told.size(), 1) << told.join(QLatin1String(" | ")).toStdString();
        session.krVvmHandler(false)->stopLibrary();
    }
    Ulm::Setting::Settings::setPath(1, oldData);
}

// A messaging line whose store is down retries by itself: one notice for the outage, worded for
// the user (no internal link numbers), its text replaced in place however many attempts fail, and
// taken away once the store takes the line again.
TEST(LibraryAccountMode, AMessagingOutageIsOneNoticeGoneWhenTheLineIsBack)
{
    const std::string token = "outage-t0ken";
    TestSupport::HttpsServer backEnd;
    backEnd.on("POST", "/services/v6/qroProvisioning",
               {200, {{"Content-Type", "application/json"}}, R"({"status":"OK","statusInfo":""})"});
    // The carrier's IMAP store: it cuts every connection at once while it is down.
    TestSupport::ScriptedImapServer store(TestSupport::ScriptedImapServer::Security::ImplicitTls);
    TestSupport::ImapMailbox mailbox("2125550100", token);
    mailbox.add({100, "2125550100;2125550111", "2125550111", "2125550100", "before the outage", {}});
    auto down = std::make_shared<std::atomic<bool>>(true);
    store.setResponder([&mailbox, down](const std::string& line) -> TestSupport::ScriptedImapServer::Answer {
        if (down->load())
            return {"", true};
        return mailbox.answer(line);
    });
    const EnvironmentOverride environment({{"KORVEL_QRO_BASE_URL", backEnd.baseUrl()},
                                           {"KORVEL_IMAP_HOST", store.host()},
                                           {"KORVEL_IMAP_PORT", std::to_string(store.port())}});
    TestSupport::TempDir data("tessel-account-outage");
    const fs::path ca = data / "ca.pem";
    TestSupport::writeTextFile(ca, TestSupport::readTextFile(backEnd.caFile()) + TestSupport::readTextFile(store.caFile()));
    LibrarySetup setup;
    ASSERT_TRUE(readAccountsFile("[account]\nnumber=2125550100\ncaFile=" + ca.string() +
                                             "\nstoreKey=store-key-of-the-test\n[messaging]\ntoken=" + token + "\n", data, setup));
    Ulm::Communications::KrMessageHandler messages;
    QSignalSpy failed(&messages, &Ulm::Communications::KrMessageHandler::libraryFailed);
    QSignalSpy notice(&messages, &Ulm::Communications::KrMessageHandler::showLineNotice);
    ASSERT_TRUE(messages.startLibrary(setup));
    const QDeadlineTimer deadline(300000);
    while (messages.connectionFailures() < 3 && !deadline.hasExpired())
        notice.wait(200);
    ASSERT_GE(messages.connectionFailures(), 3);
    // One notice: set once and not raised again for the same cause; never a separate notice.
    ASSERT_FALSE(notice.isEmpty());
    for (const QList<QVariant>& told : notice) {
        const QString text = told.at(1).toString();
        EXPECT_TRUE(text.startsWith(QLatin1String("Messaging connection failed: "))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("link"))) << text.toStdString();
    }
    EXPECT_LT(notice.size(), messages.connectionFailures());
    for (const QList<QVariant>& text : failed)
        EXPECT_FALSE(text.at(0).toString().startsWith(QLatin1String("Messaging connection failed")))
            << text.at(0).toString().toStdString();
    EXPECT_FALSE(messages.lineNotice().isEmpty());

    *down = false;
    const QDeadlineTimer back(120000);
    while (!messages.lineNotice().isEmpty() && !back.hasExpired())
        notice.wait(200);
    std::string logins;
    for (const std::string& line : store.receivedLines())
        if (line.find(" LOGIN ") != std::string::npos)
            logins += line.substr(0, 80) + "\n";
    EXPECT_TRUE(messages.lineNotice().isEmpty()) << messages.lineNotice().toStdString() << "\n" << logins;
    ASSERT_FALSE(notice.isEmpty());
    EXPECT_TRUE(notice.last().at(1).toString().isEmpty()) << "the notice was not taken away";
    messages.stopLibrary();
}

// A back end that nothing answers at the start is tried again by itself; its notice is the line's
// one notice, which goes when a later try reaches it (not a dialog left behind on screen).
TEST(LibraryAccountMode, ABackEndOutOfReachAtTheStartIsOneNoticeGoneWhenALaterTryReachesIt)
{
    const std::string token = "late-backend-t0ken";
    TestSupport::HttpsServer backEnd;
    backEnd.on("POST", "/services/v6/qroProvisioning",
               {200, {{"Content-Type", "application/json"}}, R"({"status":"OK","statusInfo":""})"});
    TestSupport::ScriptedImapServer store(TestSupport::ScriptedImapServer::Security::ImplicitTls);
    TestSupport::ImapMailbox mailbox("2125550100", token);
    store.setResponder([&mailbox](const std::string& line) { return mailbox.answer(line); });
    // The back end's address: a port nothing listens on until the relay below opens it.
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    const EnvironmentOverride environment(
        {{"KORVEL_QRO_BASE_URL", "https://localhost:" + std::to_string(port)},
         {"KORVEL_IMAP_HOST", store.host()},
         {"KORVEL_IMAP_PORT", std::to_string(store.port())}});
    TestSupport::TempDir data("tessel-account-late-backend");
    const fs::path ca = data / "ca.pem";
    TestSupport::writeTextFile(ca, TestSupport::readTextFile(backEnd.caFile()) + TestSupport::readTextFile(store.caFile()));
    LibrarySetup setup;
    ASSERT_TRUE(readAccountsFile("[account]\nnumber=2125550100\ncaFile=" + ca.string() +
                                             "\nstoreKey=store-key-of-the-test\n[messaging]\ntoken=" + token + "\n", data, setup));
    Ulm::Communications::KrMessageHandler messages;
    QSignalSpy failed(&messages, &Ulm::Communications::KrMessageHandler::libraryFailed);
    QSignalSpy notice(&messages, &Ulm::Communications::KrMessageHandler::showLineNotice);
    ASSERT_TRUE(messages.startLibrary(setup));
    const QDeadlineTimer deadline(TestSupport::scaledMs(120000));
    while (messages.lineNotice().isEmpty() && failed.isEmpty() && !deadline.hasExpired())
        notice.wait(200);
    EXPECT_TRUE(failed.isEmpty()) << "told in a dialog of its own: " << failed.first().at(0).toString().toStdString();
    ASSERT_TRUE(messages.lineNotice().startsWith(QLatin1String("Messaging account not provisioned: ")))
        << messages.lineNotice().toStdString();
    EXPECT_TRUE(messages.lineNotice().endsWith(QLatin1String("is not reachable"))) << messages.lineNotice().toStdString();

    // The back end comes up on its address: a relay of the connections to the server.
    QTcpServer relay;
    ASSERT_TRUE(relay.listen(QHostAddress::LocalHost, port));
    QObject::connect(&relay, &QTcpServer::newConnection, &relay, [&relay, &backEnd] {
        while (QTcpSocket* in = relay.nextPendingConnection()) {
            auto* out = new QTcpSocket(in);
            QObject::connect(in, &QTcpSocket::readyRead, out, [in, out] { out->write(in->readAll()); });
            QObject::connect(out, &QTcpSocket::readyRead, in, [in, out] { in->write(out->readAll()); });
            QObject::connect(out, &QTcpSocket::connected, in, [in, out] { out->write(in->readAll()); });
            QObject::connect(out, &QTcpSocket::disconnected, in, &QTcpSocket::disconnectFromHost);
            QObject::connect(in, &QTcpSocket::disconnected, in, &QObject::deleteLater);
            out->connectToHost(QHostAddress::LocalHost, backEnd.port());
        }
    });
    const QDeadlineTimer back(TestSupport::scaledMs(300000));
    while (!messages.lineNotice().isEmpty() && !back.hasExpired())
        notice.wait(200);
    EXPECT_TRUE(messages.lineNotice().isEmpty()) << messages.lineNotice().toStdString();
    EXPECT_GE(backEnd.requests().size(), 1u);
    ASSERT_FALSE(notice.isEmpty());
    EXPECT_TRUE(notice.last().at(1).toString().isEmpty()) << "the notice was not taken away";
    EXPECT_TRUE(failed.isEmpty());
    messages.stopLibrary();
}

// With an accounts file the history is the user's own: the demo's chats and voicemails are not
// shown, not even when the file is refused (and the notice says why).
TEST(LibraryAccountMode, ARefusedAccountsFileShowsNoDemoDataAsTheUsers)
{
    Ulm::Scenario scenario;
    scenario.demo = true;
    Ulm::Simulator::setScenario(scenario);
    struct Reset {
        ~Reset() { Ulm::Simulator::setScenario(Ulm::Scenario()); }
    } reset;
    TestSupport::TempDir home("tessel-account-refused");
    const EnvironmentOverride environment({{"XDG_CONFIG_HOME", (home / "config").string()}});
    const QString oldData = Ulm::Setting::Settings::path(1);
    Ulm::Setting::Settings::setPath(1, QString::fromStdString((home / "data").string()));
    const fs::path file = home / "config" / "Tessel" / "accounts.ini";
    fs::create_directories(file.parent_path());
    TestSupport::writeTextFile(file, "[account]\ncaFile=/x\nstoreKey=k\n[voicemail]\nhost=h\nuser=u\npassword=p\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    {
        Ulm::Sessions::SessionManagerBase session(nullptr);
        Ulm::Communications::LibraryClients::start(session, true);
        QSignalSpy notices(session.krMessageHandler(), &Ulm::Communications::KrMessageHandler::showFileError);
        ASSERT_TRUE(notices.wait(60000));
        EXPECT_TRUE(notices.first().at(1).toString().contains(QLatin1String("readable by its owner only")));
        Ulm::Models::Timeline timeline(&session, nullptr, 1);
        EXPECT_TRUE(timeline.getTimelineEntryForType(Ulm::Models::TimelineEntry::Chat).isEmpty());
        EXPECT_TRUE(timeline.getTimelineEntryForType(Ulm::Models::TimelineEntry::VoiceMail).isEmpty());
    }
    // Without the file the demo's history is there (the same session as the demo opens it).
    fs::remove(file);
    {
        Ulm::Sessions::SessionManagerBase session(nullptr);
        Ulm::Models::Timeline timeline(&session, nullptr, 1);
        EXPECT_FALSE(timeline.getTimelineEntryForType(Ulm::Models::TimelineEntry::Chat).isEmpty());
    }
    Ulm::Setting::Settings::setPath(1, oldData);
}

// Mark as Played while the server is down: the mark is kept, and once the server is back the
// client reaches it by itself (no view opened again) and the server has the voicemail seen.
TEST(LibraryAccountMode, AVoicemailMarkedPlayedWhileTheServerIsDownReachesItWhenItIsBack)
{
    TestSupport::Dovecot server;
    const unsigned long uid = server.addMessage(
        "INBOX", voicemailMessage("2125550111", "Tue, 15 Dec 2026 10:20:30 +0000", sampleAudio("alice-lunch.amr")));
    TestSupport::TempDir data("tessel-account-offline");
    LibrarySetup setup;
    ASSERT_TRUE(readAccountsFile(accountsText(server), data, setup));
    KrVvmHandler voicemails;
    QSignalSpy loaded(&voicemails, &KrVvmHandler::voicemailsLoaded);
    QSignalSpy failed(&voicemails, &KrVvmHandler::libraryFailed);
    ASSERT_TRUE(voicemails.startLibrary(setup));
    QList<VoicemailSummary> list;
    const QDeadlineTimer deadline(120000);
    while (list.isEmpty() && !deadline.hasExpired()) {
        loaded.wait(200);
        if (!loaded.isEmpty())
            list = loaded.last().at(0).value<QList<VoicemailSummary>>();
    }
    ASSERT_EQ(list.size(), 1);
    ASSERT_EQ(server.flags("INBOX", uid).find("\\Seen"), std::string::npos);

    server.stop();
    voicemails.markVoicemailSeen(list.first().id);
    const QDeadlineTimer down(120000);
    while (failed.isEmpty() && !down.hasExpired())
        failed.wait(200);
    ASSERT_FALSE(failed.isEmpty()) << "the server being down was not told";
    server.start();
    const QDeadlineTimer back(300000);
    while (server.flags("INBOX", uid).find("\\Seen") == std::string::npos && !back.hasExpired())
        QTest::qWait(500);
    EXPECT_NE(server.flags("INBOX", uid).find("\\Seen"), std::string::npos) << server.flags("INBOX", uid);
    voicemails.stopLibrary();
}

// A voicemail played and then marked new is listed new at the next start, though the server
// keeps it played (its client can only set that mark); heard again, it is listed played.
TEST(LibraryAccountMode, AVoicemailMarkedNewStaysNewAcrossARestartUntilItIsHeardAgain)
{
    TestSupport::Dovecot server;
    const unsigned long uid = server.addMessage(
        "INBOX", voicemailMessage("2125550111", "Tue, 15 Dec 2026 10:20:30 +0000", sampleAudio("alice-lunch.amr")));
    TestSupport::TempDir data("tessel-account-new-mark");
    LibrarySetup setup;
    ASSERT_TRUE(readAccountsFile(accountsText(server), data, setup));
    // A start of the handler on the same store: the first list that holds the voicemail.
    const auto firstListing = [&setup](KrVvmHandler& voicemails) {
        QSignalSpy loaded(&voicemails, &KrVvmHandler::voicemailsLoaded);
        EXPECT_TRUE(voicemails.startLibrary(setup));
        QList<VoicemailSummary> list;
        const QDeadlineTimer deadline(120000);
        while (list.isEmpty() && !deadline.hasExpired()) {
            loaded.wait(200);
            if (!loaded.isEmpty())
                list = loaded.last().at(0).value<QList<VoicemailSummary>>();
        }
        return list;
    };
    {
        KrVvmHandler voicemails;
        const QList<VoicemailSummary> list = firstListing(voicemails);
        ASSERT_EQ(list.size(), 1);
        EXPECT_TRUE(list.first().unseen);
        voicemails.markVoicemailSeen(list.first().id);
        const QDeadlineTimer marked(120000);
        while (server.flags("INBOX", uid).find("\\Seen") == std::string::npos && !marked.hasExpired())
            QTest::qWait(200);
        ASSERT_NE(server.flags("INBOX", uid).find("\\Seen"), std::string::npos);
        voicemails.markVoicemailNew(list.first().id);
        voicemails.stopLibrary();
    }
    {
        KrVvmHandler voicemails;
        const QList<VoicemailSummary> list = firstListing(voicemails);
        ASSERT_EQ(list.size(), 1);
        EXPECT_TRUE(list.first().unseen) << "the new mark was not kept";
        EXPECT_NE(server.flags("INBOX", uid).find("\\Seen"), std::string::npos);
        voicemails.markVoicemailSeen(list.first().id);
        voicemails.stopLibrary();
    }
    {
        KrVvmHandler voicemails;
        const QList<VoicemailSummary> list = firstListing(voicemails);
        ASSERT_EQ(list.size(), 1);
        EXPECT_FALSE(list.first().unseen) << "heard again, it is listed new";
        voicemails.stopLibrary();
    }
}

// A voicemail server of implicit TLS (IMAPS) is reached on its port: by default on 993, and on any
// other port with tls=implicit; tls=starttls or any other port is STARTTLS.
TEST(LibraryAccountMode, AVoicemailServerOfImplicitTlsIsReachedOnItsPort)
{
    TestSupport::TempDir data("tessel-account-tls");
    int files = 0;
    const auto read = [&](const std::string& voicemail, LibrarySetup& setup, QString& error) {
        // A file of its own each time (the settings reader keeps what it read of a path).
        const fs::path accounts = data / ("accounts" + std::to_string(++files) + ".ini");
        TestSupport::writeTextFile(accounts, "[account]\nnumber=2125550100\ncaFile=/ca.pem\nstoreKey=k\n"
                                             "[voicemail]\nhost=127.0.0.1\nuser=u\npassword=p\n" + voicemail);
        fs::permissions(accounts, fs::perms::owner_read | fs::perms::owner_write);
        return LibrarySetup::readAccounts(QString::fromStdString(accounts.string()),
                                          QString::fromStdString(data.str()), setup, &error);
    };
    struct Case {
        const char* lines;
        bool implicit;
    } cases[] = {{"", true},
                 {"port=993\n", true},
                 {"port=143\n", false},
                 {"port=993\ntls=starttls\n", false},
                 {"port=10993\ntls=implicit\n", true},
                 {"port=10993\ntls=Implicit\n", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        LibrarySetup setup;
        QString error;
        ASSERT_TRUE(read(c.lines, setup, error)) << error.toStdString();
        EXPECT_EQ(setup.voicemailImplicitTls, c.implicit);
    }
    {
        LibrarySetup setup;
        QString error;
        EXPECT_FALSE(read("tls=ssl\n", setup, error));
        EXPECT_TRUE(error.contains(QLatin1String("tls is implicit or starttls"))) << error.toStdString();
    }

    TestSupport::Dovecot server;
    server.addMessage("INBOX", voicemailMessage("2125550111", "Tue, 15 Dec 2026 10:20:30 +0000", sampleAudio("alice-lunch.amr")));
    LibrarySetup setup;
    ASSERT_TRUE(readAccountsFile("[account]\nnumber=2125550100\ncaFile=" + server.caFile() +
                                             "\nstoreKey=store-key-of-the-test\n[voicemail]\nhost=" + server.host() +
                                             "\nport=" + std::to_string(server.imapsPort()) + "\ntls=implicit\nuser=" +
                                             server.user() + "\npassword=" + server.password() + "\n", data, setup));
    KrVvmHandler voicemails;
    QSignalSpy loaded(&voicemails, &KrVvmHandler::voicemailsLoaded);
    QSignalSpy failed(&voicemails, &KrVvmHandler::libraryFailed);
    ASSERT_TRUE(voicemails.startLibrary(setup));
    QList<VoicemailSummary> list;
    const QDeadlineTimer deadline(120000);
    while (list.isEmpty() && failed.isEmpty() && !deadline.hasExpired()) {
        loaded.wait(200);
        if (!loaded.isEmpty())
            list = loaded.last().at(0).value<QList<VoicemailSummary>>();
    }
    ASSERT_EQ(list.size(), 1) << (failed.isEmpty() ? std::string() : failed.first().at(0).toString().toStdString());
    EXPECT_EQ(list.first().number.right(10), QStringLiteral("2125550111"));
    voicemails.stopLibrary();
}

// A voicemail deleted while the server is down leaves the list at once and stays out of it, also
// in a handler started afresh (the program started again) while the server is still down; once
// the server is back the delete reaches it, and no synchronisation brings the voicemail back.
TEST(LibraryAccountMode, AVoicemailDeletedWhileTheServerIsDownIsKeptAcrossARestartAndReachesTheServer)
{
    TestSupport::Dovecot server;
    server.addMessage("INBOX", voicemailMessage("2125550111", "Tue, 15 Dec 2026 10:20:30 +0000", sampleAudio("alice-lunch.amr")));
    server.addMessage("INBOX", voicemailMessage("2125550122", "Wed, 16 Dec 2026 08:00:00 +0000", sampleAudio("bob-package.amr")));
    TestSupport::TempDir data("tessel-account-offline-delete");
    LibrarySetup setup;
    ASSERT_TRUE(readAccountsFile(accountsText(server), data, setup));
    const auto idsOf = [](const QSignalSpy& loaded) {
        QStringList ids;
        if (!loaded.isEmpty())
            for (const VoicemailSummary& voicemail : loaded.last().at(0).value<QList<VoicemailSummary>>())
                ids << voicemail.id;
        return ids;
    };
    QString deleted;
    QString other;
    {
        KrVvmHandler voicemails;
        QSignalSpy loaded(&voicemails, &KrVvmHandler::voicemailsLoaded);
        QSignalSpy answered(&voicemails, &KrVvmHandler::voicemailDeleteAnswered);
        ASSERT_TRUE(voicemails.startLibrary(setup));
        const QDeadlineTimer deadline(120000);
        while (idsOf(loaded).size() < 2 && !deadline.hasExpired())
            loaded.wait(200);
        ASSERT_EQ(idsOf(loaded).size(), 2);
        deleted = idsOf(loaded).at(0);
        other = idsOf(loaded).at(1);

        server.stop();
        voicemails.deleteVoicemail(deleted);
        const QDeadlineTimer answer(120000);
        while (answered.isEmpty() && !answer.hasExpired())
            answered.wait(200);
        ASSERT_FALSE(answered.isEmpty());
        EXPECT_EQ(answered.first().at(0).toString(), deleted);
        EXPECT_TRUE(answered.first().at(1).toBool()) << "the delete was not kept";
        // A reload of what the store holds leaves it out.
        loaded.clear();
        voicemails.reloadVoicemails();
        const QDeadlineTimer reload(60000);
        while (loaded.isEmpty() && !reload.hasExpired())
            loaded.wait(200);
        EXPECT_EQ(idsOf(loaded), QStringList{other});
        voicemails.stopLibrary();
    }
    ASSERT_EQ(fs::status(setup.voicemailStoreFolder.toStdString() + "/kept-actions.ini").permissions() &
                  (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);

    KrVvmHandler voicemails;
    QSignalSpy loaded(&voicemails, &KrVvmHandler::voicemailsLoaded);
    ASSERT_TRUE(voicemails.startLibrary(setup));
    const QDeadlineTimer first(60000);
    while (loaded.isEmpty() && !first.hasExpired())
        loaded.wait(200);
    ASSERT_FALSE(loaded.isEmpty());
    EXPECT_EQ(idsOf(loaded), QStringList{other}) << "the kept delete did not survive the restart";
    server.start();
    const QDeadlineTimer back(300000);
    while (server.uids("INBOX").size() != 1 && !back.hasExpired())
        QTest::qWait(500);
    EXPECT_EQ(server.uids("INBOX").size(), 1u);
    // Synchronisations after the delete list only the other one.
    loaded.clear();
    voicemails.synchronizeVoicemailItems();
    const QDeadlineTimer synced(120000);
    while (loaded.isEmpty() && !synced.hasExpired())
        loaded.wait(200);
    for (const QList<QVariant>& list : loaded)
        for (const VoicemailSummary& voicemail : list.at(0).value<QList<VoicemailSummary>>())
            EXPECT_NE(voicemail.id, deleted);
    voicemails.stopLibrary();
}

// scripts/messaging-line-servers as the README tells a user to run it, for a line of the given
// kind ("cloud" or "imap"): the client (the library behind the program's handler) gets a message
// that `deliver` hands the servers, and reconnects by itself when the servers are started again
// on the same folder, with the same ports and the same CA, while the program runs.
void deliversAndReconnectsAcrossARestartOfTheLineServers(const char* kind)
{
    TestSupport::TempDir work(std::string("tessel-line-script-") + kind);
    const fs::path folder = work / "line";
    const std::string script = TESSEL_SOURCE_DIR "/scripts/messaging-line-servers";
    // A cloud line pushes a delivered message at once (and loses it while push is not up); an
    // IMAP line's store keeps it, tells an idling client of it, and a client that connects finds
    // it among the changes.
    const bool cloud = std::string(kind) == "cloud";
    const auto startServers = [&](const char* name) {
        auto servers = std::make_unique<TestSupport::ServerProcess>(
            std::vector<std::string>{"/bin/bash", script, kind, folder.string(), TESSEL_BINARY_DIR},
            // The script's stop waits for its servers and then removes line.env: under the sanitizers
            // on a busy machine that takes a while, and a kill at the end of the grace would leave it.
            work / name, std::chrono::minutes(5));
        servers->start();
        const QDeadlineTimer up(120000);
        while (TestSupport::readTextFile(work / name).find("Servers up.") == std::string::npos && servers->running()
               && !up.hasExpired())
            QTest::qWait(200);
        EXPECT_NE(TestSupport::readTextFile(work / name).find("Servers up."), std::string::npos)
            << TestSupport::readTextFile(work / name);
        return servers;
    };
    // The settings of line.env ("export NAME='value'").
    const auto settings = [&] {
        std::vector<std::pair<std::string, std::string>> values;
        std::istringstream lines(TestSupport::readTextFile(folder / "line.env"));
        std::string line;
        while (std::getline(lines, line)) {
            if (line.rfind("export ", 0) != 0 || line.find("='") == std::string::npos)
                continue;
            const size_t eq = line.find("='");
            values.push_back({line.substr(7, eq - 7), line.substr(eq + 2, line.size() - eq - 3)});
        }
        return values;
    };

    std::unique_ptr<TestSupport::ServerProcess> servers = startServers("first.out");
    ASSERT_TRUE(fs::exists(folder / "line.env"));
    const std::string ports = TestSupport::readTextFile(folder / "ports");
    const std::string ca = TestSupport::readTextFile(folder / "ca-bundle.pem");
    const std::string env = TestSupport::readTextFile(folder / "line.env");
    // Sourced in a shell that still holds a cloud-store line's settings, an IMAP line's settings
    // leave no configuration service behind (the program would make a push client for it).
    const std::string sourced = TestSupport::runTool("KORVEL_NIM_CONFIG_URL=https://old.invalid/cfg; . '" +
                                                     (folder / "line.env").string() +
                                                     "'; echo \"config=${KORVEL_NIM_CONFIG_URL-none}\"");
    EXPECT_NE(sourced.find(cloud ? "config=https://localhost:" : "config=none\n"), std::string::npos) << sourced;
    const EnvironmentOverride environment(settings());
    LibrarySetup setup;
    QString error;
    fs::create_directories(work / "data");
    ASSERT_TRUE(LibrarySetup::readAccounts(QString::fromStdString((folder / "accounts.ini").string()),
                                           QString::fromStdString((work / "data").string()), setup, &error))
        << error.toStdString();
    Ulm::Communications::KrMessageHandler messages;
    QSignalSpy arrived(&messages, &Ulm::Communications::KrMessageHandler::messageArrived);
    QSignalSpy notice(&messages, &Ulm::Communications::KrMessageHandler::showLineNotice);
    QSignalSpy loaded(&messages, &Ulm::Communications::KrMessageHandler::chatsLoaded);
    ASSERT_TRUE(messages.startLibrary(setup));
    const auto arrivedText = [&](const QString& text) {
        for (const QList<QVariant>& message : arrived)
            if (message.at(3).toString() == text)
                return true;
        return false;
    };
    const auto deliver = [&](const std::string& text) {
        return TestSupport::runTool("/bin/bash '" + script + "' deliver '" + folder.string() + "' 5557770001 '" +
                                    text + "'; echo rc=$?");
    };
    // A message pushed while the push channel is not up is not kept by the broker: delivered
    // again until it arrives (each delivery is a message of its own). The IMAP store keeps it.
    const auto deliverUntilArrived = [&](const char* text, const char* output) {
        const QDeadlineTimer until(cloud ? 180000 : 600000);
        while (!until.hasExpired()) {
            const std::string said = deliver(text);
            EXPECT_NE(said.find("rc=0"), std::string::npos) << said;
            const QDeadlineTimer wait(cloud ? 15000 : 600000);
            while (!arrivedText(QLatin1String(text)) && !wait.hasExpired())
                arrived.wait(200);
            if (arrivedText(QLatin1String(text)))
                return true;
        }
        ADD_FAILURE() << text << " did not arrive\n" << TestSupport::readTextFile(work / output);
        return false;
    };
    // The user's chat with the sender, and what the conversation list says of its unread messages.
    Ulm::Controllers::ChatInterface chat;
    const auto idOf = [&](const QString& body) {
        for (const auto& message : chat.getMessageModel()->getMessages())
            if (message.getContent() == body)
                return message.getId();
        for (const auto& entry : chat.history())
            if (entry.text == body)
                return entry.id;
        return QString();
    };
    const auto conversationOf = [&](const char* body) {
        for (const QList<QVariant>& message : arrived)
            if (message.at(3).toString() == QLatin1String(body))
                return message.at(2).toString();
        return QString();
    };
    // The conversation's unread messages as the list reads them (null when it is not listed).
    const auto unreadOf = [&](Ulm::Communications::KrMessageHandler& handler, QSignalSpy& spy,
                              const QString& conversation) {
        spy.clear();
        handler.reloadChats();
        const QDeadlineTimer listed(60000);
        while (spy.isEmpty() && !listed.hasExpired())
            spy.wait(200);
        for (const QList<QVariant>& list : spy)
            for (const Ulm::Communications::ChatSummary& summary :
                 list.at(0).value<QList<Ulm::Communications::ChatSummary>>())
                if (summary.id == conversation)
                    return summary.unreadMessageIds.isEmpty() ? QStringList{QString()} : summary.unreadMessageIds;
        return QStringList();
    };
    const auto waitUnread = [&](Ulm::Communications::KrMessageHandler& handler, QSignalSpy& spy,
                                const QString& conversation, int wanted) {
        const QDeadlineTimer until(180000);
        const auto count = [&] {
            const QStringList unread = unreadOf(handler, spy, conversation);
            return unread.isEmpty() ? -1 : static_cast<int>(unread.size() - unread.count(QString()));
        };
        int unread = count();
        while (unread != wanted && !until.hasExpired()) {
            QTest::qWait(500);
            unread = count();
        }
        return unread;
    };
    deliverUntilArrived("delivered while the program runs", "first.out");
    const QString conversation = conversationOf("delivered while the program runs");
    ASSERT_FALSE(conversation.isEmpty());
    // The chat opens on the conversation the message began, once the list holds it.
    {
        const QDeadlineTimer listed(60000);
        while (!messages.holdsConversation(QStringLiteral("5557770001")) && !listed.hasExpired()) {
            messages.reloadChats();
            loaded.wait(1000);
        }
        ASSERT_TRUE(messages.holdsConversation(QStringLiteral("5557770001")));
    }
    // The chat is open behind another window: what arrives shows in it and stays unread until the
    // user reads it (an active chat window reads each arrival as it shows it).
    chat.setChatWindowActive(false);
    messages.attachChat(&chat, QStringLiteral("5557770001"));
    // Read in the open chat: the mark reaches the line, the conversation has no unread message.
    {
        const QDeadlineTimer shown(60000);
        while (idOf(QStringLiteral("delivered while the program runs")).isEmpty() && !shown.hasExpired())
            QTest::qWait(200);
    }
    messages.markMessageAsRead(idOf(QStringLiteral("delivered while the program runs")));
    EXPECT_EQ(waitUnread(messages, loaded, conversation, 0), 0) << "the read message stays unread";
    // A message sent while the line is up goes at once (the store's answer names its own id).
    const auto sendingStatusOf = [&](const QString& body) {
        for (const auto& message : chat.getMessageModel()->getMessages())
            if (message.getContent() == body)
                return message.getSendingStatus();
        return -1;
    };
    chat.sendMessage(QStringLiteral("sent while the line is up"));
    {
        const QDeadlineTimer sent(120000);
        while (sendingStatusOf(QStringLiteral("sent while the line is up")) != 2 && !sent.hasExpired())
            QTest::qWait(200);
        EXPECT_EQ(sendingStatusOf(QStringLiteral("sent while the line is up")), 2)
            << TestSupport::readTextFile(work / "first.out");
    }
    // One more arrives, to be read while the servers are away.
    deliverUntilArrived("read while the servers are away", "first.out");
    {
        const QDeadlineTimer shown(60000);
        while (idOf(QStringLiteral("read while the servers are away")).isEmpty() && !shown.hasExpired())
            QTest::qWait(200);
    }

    // The servers go and come back on the same folder: same ports, same CA, and the running
    // client takes the line again (its outage notice goes).
    servers->stop();
    EXPECT_FALSE(fs::exists(folder / "line.env"));
    const std::string said = deliver("not delivered");
    EXPECT_EQ(said.find("rc=0"), std::string::npos) << said;
    // The outage is told while the servers are away.
    const QDeadlineTimer told(300000);
    while (messages.lineNotice().isEmpty() && !told.hasExpired())
        QTest::qWait(200);
    EXPECT_FALSE(messages.lineNotice().isEmpty()) << "no notice while the servers are away";
    // A message the user reads meanwhile is read when they are back (the mark is kept, not lost).
    messages.markMessageAsRead(idOf(QStringLiteral("read while the servers are away")));
    // A message the user sends meanwhile is kept and shown pending, and goes once they are back.
    const QString away = QStringLiteral("sent while the servers are away");
    chat.sendMessage(away);
    EXPECT_EQ(sendingStatusOf(away), 1) << "pending, never shown as sent";
    servers = startServers("second.out");
    EXPECT_EQ(TestSupport::readTextFile(folder / "ports"), ports);
    EXPECT_EQ(TestSupport::readTextFile(folder / "ca-bundle.pem"), ca);
    EXPECT_EQ(TestSupport::readTextFile(folder / "line.env"), env);
    deliverUntilArrived("delivered after the restart", "second.out");
    const QDeadlineTimer sent(180000);
    while (sendingStatusOf(away) != 2 && !sent.hasExpired())
        QTest::qWait(200);
    EXPECT_EQ(sendingStatusOf(away), 2) << "the message sent while away did not go\n"
                                        << TestSupport::readTextFile(work / "second.out");
    // The message read while away is read once the line is back.
    const QString readAway = idOf(QStringLiteral("read while the servers are away"));
    QStringList later = unreadOf(messages, loaded, conversation);
    const QDeadlineTimer carried(180000);
    while (later.contains(readAway) && !carried.hasExpired()) {
        QTest::qWait(500);
        later = unreadOf(messages, loaded, conversation);
    }
    EXPECT_FALSE(later.contains(readAway)) << "the read mark taken while the servers were away was lost";
    // Once the line is up again (the IMAP line idles on its store), a new message arrives at once,
    // and stays unread: the mark carried was the user's, not one for whatever comes.
    deliverUntilArrived("delivered while the line is up", "second.out");
    const QString arrivedLater = idOf(QStringLiteral("delivered while the line is up"));
    ASSERT_FALSE(arrivedLater.isEmpty());
    // The list may answer from a reload begun before the store took the message: it is asked
    // again until it lists the message, and once more after that.
    later = unreadOf(messages, loaded, conversation);
    const QDeadlineTimer listedUnread(120000);
    while (!later.contains(arrivedLater) && !listedUnread.hasExpired()) {
        QTest::qWait(500);
        later = unreadOf(messages, loaded, conversation);
    }
    EXPECT_TRUE(later.contains(arrivedLater)) << later.join(',').toStdString();
    later = unreadOf(messages, loaded, conversation);
    EXPECT_TRUE(later.contains(arrivedLater)) << "read without the user: " << later.join(',').toStdString();
    // The servers' absence was told, and the notice went with the line's return.
    EXPECT_FALSE(notice.isEmpty());
    EXPECT_TRUE(messages.lineNotice().isEmpty()) << messages.lineNotice().toStdString();
    messages.stopLibrary();
    // What was read stays read in the next run of the program.
    {
        Ulm::Communications::KrMessageHandler again;
        QSignalSpy chats(&again, &Ulm::Communications::KrMessageHandler::chatsLoaded);
        ASSERT_TRUE(again.startLibrary(setup));
        const QStringList next = unreadOf(again, chats, conversation);
        EXPECT_FALSE(next.isEmpty()) << "the conversation is not listed";
        EXPECT_FALSE(next.contains(readAway));
        EXPECT_FALSE(next.contains(idOf(QStringLiteral("delivered while the program runs"))));
        again.stopLibrary();
    }
    servers->stop();
}

TEST(LibraryAccountMode, TheLineServersScriptDeliversAMessageAndKeepsItsPortsAndCaAcrossARestart)
{
    deliversAndReconnectsAcrossARestartOfTheLineServers("cloud");
}

TEST(LibraryAccountMode, TheImapLineReconnectsWhenItsServersComeBackAndItsNoticeGoes)
{
    deliversAndReconnectsAcrossARestartOfTheLineServers("imap");
}

// The user's messages show their real state: one sent while the carrier's store drops every login
// is stored and shown pending at once, stays pending across a restart of the program, and shows
// sent once the store is back and took it, once.
TEST(LibraryAccountMode, AMessageSentWhileTheStoreIsDownShowsPendingThenSentAndGoesOnce)
{
    const std::string number = "2125550100";
    const std::string token = "line-t0ken-of-the-test";
    const QString partner = QStringLiteral("2125550177");
    const QString text = QStringLiteral("sent while the store is down");
    TestSupport::SecretSearch::remember(token);
    TestSupport::HttpsServer backEnd;
    const auto json = [](const char* body) {
        return TestSupport::HttpsResponse{200, {{"Content-Type", "application/json"}}, body};
    };
    backEnd.on("POST", "/services/v6/qroProvisioning", json(R"({"status":"OK","statusInfo":""})"));
    backEnd.on("POST", "/services/v4/qro_user_query", json(R"({"status":"OK","QROUserFlag":"YES","QROUserStatus":""})"));
    backEnd.on("POST", "/services/getStorageTypeByClient", json(R"({"status":"OK","storageType":"msa","nimStartTime":-1})"));
    TestSupport::ScriptedImapServer store(TestSupport::ScriptedImapServer::Security::ImplicitTls);
    TestSupport::ImapMailbox mailbox(number, token);
    std::atomic<bool> down{true};
    store.setResponder([&](const std::string& line) -> TestSupport::ScriptedImapServer::Answer {
        if (down.load() && line.find(" LOGIN ") != std::string::npos)
            return {"", true};
        return mailbox.answer(line);
    });
    const EnvironmentOverride environment({{"KORVEL_QRO_BASE_URL", backEnd.baseUrl()},
                                           {"KORVEL_IMAP_HOST", store.host()},
                                           {"KORVEL_IMAP_PORT", std::to_string(store.port())}});
    TestSupport::TempDir data("tessel-account-pending");
    const fs::path bundle = data / "ca-bundle.pem";
    TestSupport::writeTextFile(bundle, TestSupport::readTextFile(backEnd.caFile()) + TestSupport::readTextFile(store.caFile()));
    LibrarySetup setup;
    ASSERT_TRUE(readAccountsFile("[account]\nnumber=" + number + "\ncaFile=" + bundle.string() +
                                             "\nstoreKey=store-key-of-the-test\n[messaging]\ntoken=" + token + "\n", data, setup));
    const auto copies = [&] {
        int n = 0;
        for (const std::string& message : mailbox.appended())
            n += message.find(text.toStdString()) != std::string::npos;
        return n;
    };
    const auto waitFor = [](const std::function<bool()>& done, int ms) {
        const QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QTest::qWait(50);
        return done();
    };
    const auto sendingStatusOf = [](Ulm::Controllers::ChatInterface& chat, const QString& body) {
        for (const auto& message : chat.getMessageModel()->getMessages())
            if (message.getContent() == body)
                return message.getSendingStatus();
        for (const auto& entry : chat.history())
            if (entry.text == body)
                return entry.sendingStatus;
        return -1;
    };

    QString mid;
    {
        Ulm::Communications::KrMessageHandler messages;
        ASSERT_TRUE(messages.startLibrary(setup));
        // Provisioned; the store cannot be reached, which the outage notice tells.
        ASSERT_TRUE(waitFor(
            [&] { return messages.lineNotice().startsWith(QLatin1String("Messaging connection failed")); },
            120000))
            << messages.lineNotice().toStdString();
        Ulm::Controllers::ChatInterface chat;
        messages.attachChat(&chat, partner);
        chat.sendMessage(text);
        const auto& shown = chat.getMessageModel()->getMessages();
        ASSERT_FALSE(shown.isEmpty());
        mid = shown.last().getId();
        EXPECT_TRUE(mid.startsWith(QLatin1String("M_"))) << mid.toStdString();
        EXPECT_EQ(shown.last().getSendingStatus(), 1) << "pending, never shown as sent";
        EXPECT_EQ(copies(), 0);
        messages.stopLibrary();
    }
    // The program starts again; the store is still down, then comes back.
    {
        Ulm::Communications::KrMessageHandler messages;
        QSignalSpy chats(&messages, &Ulm::Communications::KrMessageHandler::chatsLoaded);
        ASSERT_TRUE(messages.startLibrary(setup));
        // As the history view asks when it opens.
        messages.reloadChats();
        ASSERT_TRUE(waitFor([&] { return !chats.isEmpty(); }, 120000));
        Ulm::Controllers::ChatInterface chat;
        messages.attachChat(&chat, partner);
        ASSERT_TRUE(waitFor([&] { return sendingStatusOf(chat, text) >= 0; }, 60000)) << "the stored message is shown";
        EXPECT_EQ(sendingStatusOf(chat, text), 1) << "still pending after the restart";
        down = false;
        const auto count = [&](const char* what) {
            const std::string said = store.received();
            int n = 0;
            for (size_t at = said.find(what); at != std::string::npos; at = said.find(what, at + 1))
                ++n;
            return std::to_string(n);
        };
        EXPECT_TRUE(waitFor([&] { return sendingStatusOf(chat, text) == 2; }, 180000))
            << sendingStatusOf(chat, text) << ", logins " << count(" LOGIN ") << ", searches " << count(" SEARCH ")
            << ", appends " << count(" APPEND ") << ", idles " << count(" XIDLE ");
        EXPECT_EQ(copies(), 1);
        messages.stopLibrary();
    }
    // Once more: shown sent, and nothing goes again.
    {
        Ulm::Communications::KrMessageHandler messages;
        QSignalSpy chats(&messages, &Ulm::Communications::KrMessageHandler::chatsLoaded);
        ASSERT_TRUE(messages.startLibrary(setup));
        // As the history view asks when it opens.
        messages.reloadChats();
        ASSERT_TRUE(waitFor([&] { return !chats.isEmpty(); }, 120000));
        Ulm::Controllers::ChatInterface chat;
        messages.attachChat(&chat, partner);
        ASSERT_TRUE(waitFor([&] { return sendingStatusOf(chat, text) >= 0; }, 60000));
        EXPECT_EQ(sendingStatusOf(chat, text), 2);
        messages.stopLibrary();
    }
    EXPECT_EQ(copies(), 1);
}

// A message read while the carrier's store cannot be reached (it drops every login) is not lost:
// the mark is kept, also across a restart of the program, and reaches the store once it takes
// logins again.
TEST(LibraryAccountMode, AMessageReadWhileTheStoreIsDownIsMarkedOnTheStoreWhenItIsBack)
{
    const std::string number = "2125550100";
    const std::string token = "line-t0ken-of-the-read-test";
    const QString partner = QStringLiteral("2125550177");
    TestSupport::SecretSearch::remember(token);
    TestSupport::HttpsServer backEnd;
    const auto json = [](const char* body) {
        return TestSupport::HttpsResponse{200, {{"Content-Type", "application/json"}}, body};
    };
    backEnd.on("POST", "/services/v6/qroProvisioning", json(R"({"status":"OK","statusInfo":""})"));
    backEnd.on("POST", "/services/v4/qro_user_query", json(R"({"status":"OK","QROUserFlag":"YES","QROUserStatus":""})"));
    backEnd.on("POST", "/services/getStorageTypeByClient", json(R"({"status":"OK","storageType":"msa","nimStartTime":-1})"));
    TestSupport::ScriptedImapServer store(TestSupport::ScriptedImapServer::Security::ImplicitTls);
    TestSupport::ImapMailbox mailbox(number, token);
    mailbox.add({41, number + ";" + partner.toStdString(), partner.toStdString(), number, "read while away", {}});
    std::atomic<bool> down{false};
    store.setResponder([&](const std::string& line) -> TestSupport::ScriptedImapServer::Answer {
        if (down.load() && line.find(" LOGIN ") != std::string::npos)
            return {"", true};
        return mailbox.answer(line);
    });
    const EnvironmentOverride environment({{"KORVEL_QRO_BASE_URL", backEnd.baseUrl()},
                                           {"KORVEL_IMAP_HOST", store.host()},
                                           {"KORVEL_IMAP_PORT", std::to_string(store.port())}});
    TestSupport::TempDir data("tessel-account-read-down");
    const fs::path bundle = data / "ca-bundle.pem";
    TestSupport::writeTextFile(bundle, TestSupport::readTextFile(backEnd.caFile()) + TestSupport::readTextFile(store.caFile()));
    LibrarySetup setup;
    ASSERT_TRUE(readAccountsFile("[account]\nnumber=" + number + "\ncaFile=" + bundle.string() +
                                             "\nstoreKey=store-key-of-the-test\n[messaging]\ntoken=" + token + "\n", data, setup));
    const auto waitFor = [](const std::function<bool()>& done, int ms) {
        const QDeadlineTimer deadline(ms);
        while (!done() && !deadline.hasExpired())
            QTest::qWait(50);
        return done();
    };
    const auto marks = [&] {
        const std::string said = store.received();
        int n = 0;
        for (size_t at = said.find("UID STORE 41 +FLAGS (\\Seen)"); at != std::string::npos;
             at = said.find("UID STORE 41 +FLAGS (\\Seen)", at + 1))
            ++n;
        return n;
    };
    const auto idIn = [](Ulm::Controllers::ChatInterface& chat) {
        for (const auto& message : chat.getMessageModel()->getMessages())
            if (message.getContent() == QLatin1String("read while away"))
                return message.getId();
        for (const auto& entry : chat.history())
            if (entry.text == QLatin1String("read while away"))
                return entry.id;
        return QString();
    };

    // A first run takes the store's history while it is up.
    {
        Ulm::Communications::KrMessageHandler messages;
        QSignalSpy chats(&messages, &Ulm::Communications::KrMessageHandler::chatsLoaded);
        ASSERT_TRUE(messages.startLibrary(setup));
        ASSERT_TRUE(waitFor([&] { return !chats.isEmpty(); }, 120000));
        messages.stopLibrary();
    }
    // The store goes down; the user reads the message, and quits before it is back.
    down = true;
    {
        Ulm::Communications::KrMessageHandler messages;
        QSignalSpy chats(&messages, &Ulm::Communications::KrMessageHandler::chatsLoaded);
        ASSERT_TRUE(messages.startLibrary(setup));
        messages.reloadChats();
        ASSERT_TRUE(waitFor([&] { return !chats.isEmpty(); }, 120000));
        Ulm::Controllers::ChatInterface chat;
        messages.attachChat(&chat, partner);
        ASSERT_TRUE(waitFor([&] { return !idIn(chat).isEmpty(); }, 60000));
        messages.markMessageAsRead(idIn(chat));
        ASSERT_TRUE(waitFor(
            [&] { return messages.lineNotice().startsWith(QLatin1String("Messaging connection failed")); }, 120000));
        messages.stopLibrary();
    }
    EXPECT_EQ(marks(), 0);
    ASSERT_EQ(fs::status(setup.messagingStoreFolder.toStdString() + "/held-reads.ini").permissions() &
                  (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
    // The next run, with the store back, carries the mark.
    down = false;
    Ulm::Communications::KrMessageHandler messages;
    ASSERT_TRUE(messages.startLibrary(setup));
    EXPECT_TRUE(waitFor([&] { return marks() >= 1; }, 180000)) << "the read mark never reached the store";
    messages.stopLibrary();
}

} // namespace
