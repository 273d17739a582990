// A child process (this test program, running the disabled child test) makes the client's first
// full sync from a whole mailbox and is killed with SIGKILL at random moments; the store is then
// opened again and the sync completed: every server message exactly once, every picture reading
// back as the bytes served. A moment is a random number of the child's requests into its run plus
// a random few milliseconds, so the kills land inside the sync however fast the machine is.
#include "tests/messaging/internal/ImapTestSupport.h"

#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "tests/support/ImapMailbox.h"
#include "tests/support/RunTool.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ImapTest {
namespace {

using KorvelMessaging::KrMessagingClient;
using KorvelMessaging::MessagingUtils;
using TestSupport::ImapMailbox;
using Clock = std::chrono::steady_clock;

const int Conversations = 3;
const int PerConversation = 40;
const std::string Key = "store-key";

std::string partner(int c) { return "555888000" + std::to_string(c); }

// Messages of three conversations, every 8th with two pictures; the served pictures by UID.
std::map<uint32_t, std::vector<std::string>> fill(ImapMailbox& mailbox)
{
    std::map<uint32_t, std::vector<std::string>> served;
    uint32_t uid = 500;
    for (int k = 0; k < PerConversation; ++k)
        for (int c = 0; c < Conversations; ++c) {
            ImapMailbox::Message m;
            m.uid = ++uid;
            m.conversation = MessagingUtils::NormalizeRecipientList(Own + ";" + partner(c));
            const bool own = k % 4 == 0;
            m.from = own ? Own : partner(c);
            m.to = own ? partner(c) : Own;
            m.text = "crash message " + std::to_string(uid);
            if (uid % 8 == 0) {
                const std::string first(1500 + uid, char(uid * 7)), second = "GIF89a)\r\n* " + std::to_string(uid);
                m.media = {{"image/jpeg", first}, {"image/gif", second}};
                served[uid] = {first, second};
            }
            mailbox.add(m);
        }
    return served;
}

size_t mediaFiles(const std::map<uint32_t, std::vector<std::string>>& served)
{
    size_t files = 0;
    for (const auto& [uid, parts] : served)
        files += parts.size();
    return files;
}

// A picture as a failure shows it: the served part it is, or its size and first byte.
std::string describe(const std::multiset<std::string>& pictures,
                     const std::map<uint32_t, std::vector<std::string>>& served)
{
    std::string text = "{";
    for (const std::string& picture : pictures) {
        std::string name = std::to_string(picture.size()) + " bytes";
        if (!picture.empty()) {
            char first[8];
            std::snprintf(first, sizeof first, "%02x", unsigned(static_cast<unsigned char>(picture[0])));
            name += " from 0x" + std::string(first);
        }
        for (const auto& [uid, parts] : served)
            for (size_t i = 0; i < parts.size(); ++i)
                if (parts[i] == picture)
                    name = "part " + std::to_string(i) + " of uid " + std::to_string(uid);
        text += " " + name + ";";
    }
    return text + " }";
}

std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

size_t filesIn(const std::string& dir)
{
    std::error_code error;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(dir, error); !error && it != std::filesystem::directory_iterator();
         it.increment(error))
        ++n;
    return n;
}

// The child: opens the client on the store (the account set up on the first run), points the IMAP
// agents at the parent's server and syncs until the walk's marks are stored and every picture is
// on disk under its row. A file is written just before its row is stored, so a full count of files
// alone is not the end: a child leaving then would leave that row without its file, and the next
// child, finding every file, would leave before the download asked for at its start.
// Exit 0 when done, 3 when the store did not open, 4 on time-out.
TEST(DISABLED_ImapCrashChild, SyncsUntilDone)
{
    const std::string dir = env("TESSEL_IMAP_CHILD_DIR");
    ASSERT_FALSE(dir.empty());
    const std::string attachDir = dir + "/attach";
    std::filesystem::create_directories(attachDir);
    KorvelMessaging::Db::DbManager* db = KorvelMessaging::Db::DbManager::getInstance();
    if (!db->init(dir, Key))
        std::_Exit(3);
    if (db->getQroConfig().getMdn().empty()) {
        db->updateQroConfigMdnLoginToken(Own, Token);
        db->updateQroConfigStorage("MSA", -1, "");
    }
    KorvelMessaging::Db::DbManager::deleteInstance();
    KrMessagingClient* client = KrMessagingClient::getInstance(
        {{KorvelMessaging::Enums::ConfigKey::DbDirectory, dir},
         {KorvelMessaging::Enums::ConfigKey::AttachmentDirectory, attachDir},
         {KorvelMessaging::Enums::ConfigKey::CryptoKey, Key}});
    if (client->getClientState() != KorvelMessaging::Enums::ClientState::Ok)
        std::_Exit(3);
    ServerSettings settings("127.0.0.1", std::stoi(env("TESSEL_IMAP_CHILD_PORT")), env("TESSEL_IMAP_CHILD_CA"));
    client->notifyProvisioningEvent(KorvelMessaging::Enums::ProvisioningState::Provisioned,
                                    KorvelMessaging::Enums::ProvisioningCode::Ok, "", "");
    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    manager->init(Own, Token);
    manager->startAllConnections();
    const size_t files = std::stoul(env("TESSEL_IMAP_CHILD_FILES"));
    db = KorvelMessaging::Db::DbManager::getInstance();
    // Generous: a sanitizer build on a loaded machine is many times slower.
    for (const auto end = Clock::now() + std::chrono::seconds(300); Clock::now() < end;) {
        if (db->getImapConfig().getMaxPrimaryXmcr() != 0 && filesIn(attachDir) == files &&
            db->getUidsOfUnfetchedAttach().empty())
            std::_Exit(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::_Exit(4);
}

class ImapCrash : public ::testing::Test {
protected:
    pid_t startChild(size_t files)
    {
        std::vector<std::string> envs;
        for (char** e = environ; *e; ++e)
            envs.emplace_back(*e);
        envs.push_back("TESSEL_IMAP_CHILD_DIR=" + childDir.str());
        envs.push_back("TESSEL_IMAP_CHILD_PORT=" + std::to_string(server.port()));
        envs.push_back("TESSEL_IMAP_CHILD_CA=" + server.caFile());
        envs.push_back("TESSEL_IMAP_CHILD_FILES=" + std::to_string(files));
        std::vector<char*> envp;
        for (std::string& e : envs)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string exe = "/proc/self/exe", filter = "--gtest_filter=DISABLED_ImapCrashChild.SyncsUntilDone",
                    disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {exe.data(), filter.data(), disabled.data(), nullptr};
        const std::string output = childDir.str() + "/child.out";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        pid_t pid = -1;
        const int error = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        return error == 0 ? pid : -1;
    }
    static int wait(pid_t pid)
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
    std::string childQuery(const std::string& sql)
    {
        return TestSupport::runTool("sqlcipher '" + childDir.str() + "/krm.db' \"PRAGMA key = '" + Key + "';\" '" +
                                    sql + "' | grep -v '^ok$'");
    }

    Server server{Server::Security::ImplicitTls};
    TestSupport::TempDir childDir{"tessel-imap-child"};
};

TEST_F(ImapCrash, KilledFirstSyncsResumeWithEveryMessageAndPictureExactlyOnce)
{
    ImapMailbox mailbox(Own, Token, "70 12");
    const auto served = fill(mailbox);
    const size_t files = mediaFiles(served);

    // The child's sync requests (listings and fetches, not logins) are counted as they are answered.
    std::atomic<int> answered{0};
    server.setResponder([&](const std::string& line) {
        TestSupport::ScriptedImapServer::Answer answer = mailbox.answer(line);
        if (line.find(" XCONV ") != std::string::npos || line.find(" UID FETCH ") != std::string::npos)
            ++answered;
        return answer;
    });

    // TESSEL_CRASH_SEED replays a run.
    const std::string fixed = env("TESSEL_CRASH_SEED");
    const unsigned seed = fixed.empty() ? std::random_device{}() : unsigned(std::stoul(fixed));
    std::cout << "crash test seed = " << seed << " (TESSEL_CRASH_SEED replays it)" << std::endl;
    std::mt19937 random(seed);
    // A whole sync of this mailbox takes 25 such requests (a listing, three conversations, six
    // text fetches, fifteen picture downloads): each run is cut somewhere in its first 10, a few
    // milliseconds after that answer has gone out, so the rounds move through the whole sync.
    std::uniform_int_distribution<int> requests(1, 10), settle(0, 15);
    for (int round = 0; round < 5; ++round) {
        const int before = answered.load();
        const int cut = requests(random), after = settle(random);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed " + std::to_string(after) + " ms after request " +
                     std::to_string(cut));
        const pid_t pid = startChild(files);
        ASSERT_GT(pid, 0);
        int status = 0;
        bool exited = false;
        for (const auto deadline = Clock::now() + std::chrono::seconds(300);
             answered.load() - before < cut && Clock::now() < deadline && !exited;)
            if (::waitpid(pid, &status, WNOHANG) == pid)
                exited = true;
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!exited) {
            std::this_thread::sleep_for(std::chrono::milliseconds(after));
            ::kill(pid, SIGKILL);
            status = wait(pid);
        }
        // A child may finish before its cut (a late round has little left to do).
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << status;
        const std::string rows = childQuery("SELECT count(*), count(*) = count(DISTINCT Uid) FROM KrMail;");
        std::cout << "round " << round << ": killed " << after << " ms after request " << cut << " of the run ("
                  << answered.load() - before << " answered), " << filesIn(childDir.str() + "/attach")
                  << " pictures, rows|unique = " << rows;
        ASSERT_NE(rows.find('|'), std::string::npos) << rows;
        EXPECT_EQ(rows.substr(rows.find('|')), "|1\n");
    }
    const int beforeLast = answered.load();
    const pid_t pid = startChild(files);
    const int status = wait(pid);
    std::cout << "last run: " << answered.load() - beforeLast << " requests" << std::endl;
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << childQuery("SELECT * FROM ImapConfig;") << filesIn(childDir.str() + "/attach")
                                      << " files of " << files << "\n"
                                      << childQuery("SELECT count(*), sum(Size > 0) FROM KrAttach;")
                                      << childQuery("SELECT Uid, Aid, Filename FROM KrAttach ORDER BY Uid;")
                                      << childQuery("SELECT Uid, Attachments FROM KrMail WHERE length(Attachments) > 0;");

    const int total = Conversations * PerConversation;
    EXPECT_EQ(childQuery("SELECT count(*), count(DISTINCT Uid) FROM KrMail;"),
              std::to_string(total) + "|" + std::to_string(total) + "\n");
    EXPECT_EQ(childQuery("SELECT MaxPrimaryXmcr, MaxSecondaryXmcr FROM ImapConfig;"), "70|12\n");

    // Every picture decrypts to the bytes its message was served with, each part once, and each
    // file on disk belongs to a row.
    KorvelMessaging::Db::DbManager* db = KorvelMessaging::Db::DbManager::getInstance();
    ASSERT_TRUE(db->init(childDir.str(), Key));
    std::map<uint32_t, std::multiset<std::string>> stored;
    std::string rowsWithoutFile;
    // A missing path or name reads "-" (char 45): the splitting below drops empty fields.
    const std::string attachRows =
        childQuery("SELECT Uid, Aid, CASE WHEN length(Path) > 0 THEN Path ELSE char(45) END, "
                   "CASE WHEN length(Filename) > 0 THEN Filename ELSE char(45) END FROM KrAttach;");
    for (const std::string& line : MessagingUtils::Split(attachRows, "\n")) {
        const auto fields = MessagingUtils::Split(line, "|");
        ASSERT_EQ(fields.size(), 4u) << line;
        if (fields[3] == "-") {
            rowsWithoutFile += " " + line;
            continue;
        }
        const std::vector<uint8_t> data = db->readAttachFile(fields[2], fields[3]);
        stored[uint32_t(std::stoul(fields[0]))].insert(std::string(data.begin(), data.end()));
    }
    KorvelMessaging::Db::DbManager::deleteInstance();
    EXPECT_EQ(rowsWithoutFile, "");
    for (const auto& [uid, parts] : served) {
        const std::multiset<std::string> expected(parts.begin(), parts.end());
        EXPECT_TRUE(stored[uid] == expected) << "uid " << uid << ": stored " << describe(stored[uid], served)
                                             << ", served " << describe(expected, served);
    }
    EXPECT_EQ(filesIn(childDir.str() + "/attach"), files);

    // Each message's list names its attachment rows, each once: a picture left out of it is never
    // shown.
    std::map<std::string, std::multiset<std::string>> listed, rowIds;
    for (const std::string& line : MessagingUtils::Split(childQuery("SELECT Uid, Attachments FROM KrMail;"), "\n")) {
        const auto fields = MessagingUtils::Split(line, "|");
        ASSERT_FALSE(fields.empty()) << line;
        if (fields.size() > 1)
            for (const std::string& aid : MessagingUtils::Split(fields[1], ","))
                listed[fields[0]].insert(aid);
    }
    for (const std::string& line : MessagingUtils::Split(childQuery("SELECT Uid, Aid FROM KrAttach;"), "\n")) {
        const auto fields = MessagingUtils::Split(line, "|");
        ASSERT_EQ(fields.size(), 2u) << line;
        rowIds[fields[0]].insert(fields[1]);
    }
    EXPECT_EQ(listed, rowIds);

    // The child leaves without running exit handlers, so a sanitizer's report would not show in its
    // exit status: its output is read instead.
    std::ifstream in(childDir.str() + "/child.out");
    const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* report : {"WARNING: ThreadSanitizer", "ERROR: AddressSanitizer", "runtime error:"})
        EXPECT_EQ(output.find(report), std::string::npos) << output;
}

} // namespace
} // namespace ImapTest
