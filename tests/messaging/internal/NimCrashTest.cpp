// A child process (this test program, running the disabled child test) syncs a client's store from
// the scripted cloud store and is killed with SIGKILL at random moments; the store is then opened
// again and the sync completed: every message exactly once, conversations and unread counts right.
#include "tests/messaging/internal/CloudStoreSyncSupport.h"

#include "messaging/nim/NimConnectionManager.h"

#include <csignal>
#include <cstdlib>
#include <random>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using namespace CloudStoreTest;
using KorvelMessaging::KrMessagingClient;
using KorvelMessaging::MessagingUtils;
using KorvelMessaging::Nim::NimConnectionManager;

const int64_t T0 = 1700000000000;
const int Groups = 4;
const int PerGroup = 60;

std::string partner(int g) { return "555300000" + std::to_string(g); }

// The cloud store's content: messages of four conversations, every third one the user's own, and
// one message listed again later. Returns the last event time.
int64_t fill(CloudStore& cloud)
{
    int64_t time = T0;
    for (int g = 0; g < Groups; ++g)
        for (int k = 0; k < PerGroup; ++k) {
            const std::string id = "C" + std::to_string(g) + "_" + std::to_string(k) + "_z";
            const bool own = k % 3 == 0;
            cloud.putMessage(id, smsEntry(id, own ? Mdn : partner(g), {own ? partner(g) : Mdn},
                                          T0 + (g * PerGroup + k) * 1000, id, "C" + std::to_string(g)));
            cloud.addEvent(++time, R"({"messageId":")" + id + R"(","msgType":"SmsMessage"})");
            if (k == 30)
                cloud.addEvent(++time, R"({"messageId":"C0_1_z","msgType":"SmsMessage"})");
        }
    return time;
}

std::string env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The child: opens the client on the store, sets the account up on the first run, and syncs until
// the stored last event time reaches the one it was given. Exit 0 when done, 3 when the store did
// not open.
TEST(DISABLED_NimCrashChild, SyncsUntilDone)
{
    const std::string dir = env("TESSEL_NIM_CHILD_DIR");
    ASSERT_FALSE(dir.empty());
    const int64_t last = std::stoll(env("TESSEL_NIM_CHILD_LAST"));
    KrMessagingClient* client = KrMessagingClient::getInstance(
        {{KorvelMessaging::Enums::ConfigKey::DbDirectory, dir},
         {KorvelMessaging::Enums::ConfigKey::CertAuthLocation, env("TESSEL_NIM_CHILD_CA")},
         {KorvelMessaging::Enums::ConfigKey::CryptoKey, "store-key"}});
    if (client->getClientState() != KorvelMessaging::Enums::ClientState::Ok)
        std::_Exit(3);
    auto* db = KorvelMessaging::Db::DbManager::getInstance();
    if (db->getQroConfig().getMsgStorageNimId().empty()) {
        const std::string base = env("TESSEL_NIM_CHILD_BASE");
        db->updateQroConfigMdnLoginToken(Mdn, Token);
        db->updateQroConfigConfig(base + NimPath, "ssl://localhost:1", 1);
        db->updateQroConfigStorage("NIM", 1, base + SyncPath);
        db->updateQroConfigId(NimId, DeviceId, "pw", MessagingUtils::GetCurrentTimeMillis() + 86400000LL);
    }
    NimConnectionManager::getInstance()->startAllConnections();
    const auto end = Clock::now() + 120s;
    while (Clock::now() < end) {
        if (db->getQroConfig().getMsgStorageNimLastEventTimeMillis() == last)
            std::_Exit(0);
        std::this_thread::sleep_for(20ms);
    }
    std::_Exit(4);
}

class NimCrash : public CloudStoreFixture {
protected:
    // Starts the child on the store; its output goes to a file in the store's folder.
    pid_t startChild(int64_t last)
    {
        std::vector<std::string> envs;
        for (char** e = environ; *e; ++e)
            envs.emplace_back(*e);
        envs.push_back("TESSEL_NIM_CHILD_DIR=" + childDir.str());
        envs.push_back("TESSEL_NIM_CHILD_LAST=" + std::to_string(last));
        envs.push_back("TESSEL_NIM_CHILD_CA=" + server.caFile());
        envs.push_back("TESSEL_NIM_CHILD_BASE=" + server.baseUrl());
        std::vector<char*> envp;
        for (std::string& e : envs)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string exe = "/proc/self/exe", filter = "--gtest_filter=DISABLED_NimCrashChild.SyncsUntilDone",
                    disabled = "--gtest_also_run_disabled_tests";
        char* argv[] = {exe.data(), filter.data(), disabled.data(), nullptr};
        const std::string output = childDir.str() + "/child.out";
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
            if (fd >= 0) {
                ::dup2(fd, 1);
                ::dup2(fd, 2);
            }
            ::execve("/proc/self/exe", argv, envp.data());
            ::_exit(127);
        }
        return pid;
    }
    int wait(pid_t pid)
    {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return status;
    }
    std::string childQuery(const std::string& sql)
    {
        return TestSupport::runTool("sqlcipher '" + childDir.str() + "/krm.db' \"PRAGMA key = 'store-key';\" '" +
                                    sql + "' | grep -v '^ok$'");
    }

    CloudStore cloud;
    TestSupport::TempDir childDir{"tessel-nim-child"};
};

TEST_F(NimCrash, KilledSyncsResumeWithEveryMessageExactlyOnce)
{
    const int64_t last = fill(cloud);
    cloud.serve(server);
    // Time per answer, so that kills fall in the middle of the sync (about two seconds long).
    server.on("POST", SyncPath + "/getMessages", [&](const TestSupport::HttpsRequest& r) {
        std::this_thread::sleep_for(250ms);
        return cloud.getMessages(r.body);
    });
    server.on("GET", SyncPath + "/changeSince/*", [&](const TestSupport::HttpsRequest& r) {
        std::this_thread::sleep_for(100ms);
        return cloud.changeSince(r.path);
    });
    const unsigned seed = std::random_device{}();
    std::cout << "crash test seed = " << seed << std::endl;
    std::mt19937 random(seed);
    // Kills fall in the first 1.5 s after the child's sync has begun: counted from its first
    // request, not from its start, which a loaded machine may take seconds to get through.
    const auto syncRequests = [&] {
        size_t n = 0;
        for (const auto& r : server.requests())
            n += r.path.rfind(SyncPath + "/changeSince/", 0) == 0;
        return n;
    };
    std::uniform_int_distribution<int> killAfter(0, 1500);
    for (int round = 0; round < 4; ++round) {
        const size_t before = syncRequests();
        const pid_t pid = startChild(last);
        ASSERT_GT(pid, 0);
        for (const auto deadline = Clock::now() + 60s; syncRequests() == before && Clock::now() < deadline;)
            std::this_thread::sleep_for(5ms);
        const int after = killAfter(random);
        std::this_thread::sleep_for(std::chrono::milliseconds(after));
        ::kill(pid, SIGKILL);
        const int status = wait(pid);
        SCOPED_TRACE("round " + std::to_string(round) + ", killed " + std::to_string(after) + " ms into the sync");
        // Killed, or done already (then it exits 0).
        EXPECT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
            << status;
        const std::string rows = childQuery("SELECT count(*), count(*) = count(DISTINCT MessageId) FROM KrMail;");
        std::cout << "round " << round << ": killed " << after << " ms into the sync, rows|unique = " << rows;
        ASSERT_NE(rows.find('|'), std::string::npos) << rows;
        EXPECT_EQ(rows.substr(rows.find('|')), "|1\n");
    }
    const pid_t pid = startChild(last);
    const int status = wait(pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << TestSupport::runTool("tail -20 '" + childDir.str() + "/child.out'");

    const int total = Groups * PerGroup;
    EXPECT_EQ(childQuery("SELECT count(*), count(DISTINCT MessageId) FROM KrMail;"),
              std::to_string(total) + "|" + std::to_string(total) + "\n");
    // Two of every three messages are received and unread.
    EXPECT_EQ(childQuery("SELECT GroupId, UnreadCount FROM KrConv ORDER BY GroupId;"),
              "C0|40\nC1|40\nC2|40\nC3|40\n");
}

} // namespace
