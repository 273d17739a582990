// The client's first full sync from a whole mailbox served by the scripted server's responder: a
// few hundred messages in several conversations, some with pictures, with every real agent
// running; then the sync runs again and fetches nothing twice.
#include "tests/messaging/internal/ImapTestSupport.h"

#include "messaging/api/Utils/MessagingUtils.h"
#include "messaging/db/DbManager.h"
#include "tests/support/ImapMailbox.h"

#include <chrono>
#include <thread>

namespace ImapTest {
namespace {

using KorvelMessaging::MessagingUtils;
using TestSupport::ImapMailbox;

const int Conversations = 4;
const int PerConversation = 75;

std::string partner(int c) { return "555777000" + std::to_string(c); }

// Every 15th message carries two pictures; returns the bytes served for each UID with media.
std::map<uint32_t, std::vector<std::string>> fill(ImapMailbox& mailbox)
{
    std::map<uint32_t, std::vector<std::string>> served;
    uint32_t uid = 100;
    for (int k = 0; k < PerConversation; ++k)
        for (int c = 0; c < Conversations; ++c) {
            ImapMailbox::Message m;
            m.uid = ++uid;
            m.conversation = MessagingUtils::NormalizeRecipientList(Own + ";" + partner(c));
            const bool own = k % 3 == 0;
            m.from = own ? Own : partner(c);
            m.to = own ? partner(c) : Own;
            m.text = "message " + std::to_string(uid);
            if (uid % 15 == 0) {
                const std::string first(2000 + uid, char(uid)), second = "PNG\x89\r\n)\r\n" + std::to_string(uid);
                m.media = {{"image/jpeg", first}, {"image/png", second}};
                served[uid] = {first, second};
            }
            mailbox.add(m);
        }
    return served;
}

template <class Predicate>
bool eventually(Predicate done, int seconds = 120)
{
    for (int i = 0; i < seconds * 20; ++i) {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return done();
}

class ImapMailboxSync : public ClientMessaging {
protected:
    void SetUp() override
    {
        start("MSA");
        listen();
    }
    void TearDown() override { stop(); }
};

TEST_F(ImapMailboxSync, FirstFullSyncStoresEveryMessageAndMediaOnceAndRunsAgain)
{
    Server server(Server::Security::ImplicitTls);
    ImapMailbox mailbox(Own, Token, "40 9");
    const auto media = fill(mailbox);
    server.setResponder(mailbox.responder());
    ServerSettings settings(server);
    const int total = Conversations * PerConversation;
    size_t files = 0;
    for (const auto& [uid, parts] : media)
        files += parts.size();

    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    manager->init(Own, Token);
    manager->startAllConnections();
    // The store is read by the sqlcipher tool only once the client has gone quiet.
    KorvelMessaging::Db::DbManager* db = KorvelMessaging::Db::DbManager::getInstance();
    EXPECT_TRUE(eventually([&] { return db->getImapConfig().getMaxPrimaryXmcr() == 40 && attachmentFiles() == files; }))
        << attachmentFiles() << " files";
    ASSERT_TRUE(eventually([&] { return server.received().find("XIDLE XMCR (40 9)") != std::string::npos; }));
    EXPECT_EQ(query("SELECT count(*), MaxPrimaryXmcr, MaxSecondaryXmcr FROM KrMail, ImapConfig;"),
              std::to_string(total) + "|40|9\n");
    EXPECT_EQ(query("SELECT count(DISTINCT Uid) FROM KrMail;"), std::to_string(total) + "\n");
    for (const auto& [uid, count] : mailbox.textFetches())
        EXPECT_EQ(count, 1) << "UID " << uid;

    // Every picture reads back as the bytes served.
    std::multiset<std::string> stored, expected;
    for (const std::string& line : MessagingUtils::Split(query("SELECT Path, Filename FROM KrAttach WHERE Size > 0;"), "\n")) {
        const auto fields = MessagingUtils::Split(line, "|");
        ASSERT_EQ(fields.size(), 2u) << line;
        const std::vector<uint8_t> data = db->readAttachFile(fields[0], fields[1]);
        stored.insert(std::string(data.begin(), data.end()));
    }
    for (const auto& [uid, parts] : media)
        expected.insert(parts.begin(), parts.end());
    EXPECT_EQ(stored, expected);

    // Again: the marks are stored, so no walk; nothing is fetched a second time.
    manager->stopAllConnections(false);
    const auto texts = mailbox.textFetches();
    const auto pictures = mailbox.mediaFetches();
    const int connectionsBefore = server.connections();
    manager->startAllConnections();
    EXPECT_TRUE(eventually([&] { return server.connections() > connectionsBefore &&
                                        server.received().find("CHANGEDSINCEMCR (40 9)") != std::string::npos; }));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_EQ(mailbox.textFetches(), texts);
    EXPECT_EQ(mailbox.mediaFetches(), pictures);
    EXPECT_EQ(rowCount("KrMail"), total);
    EXPECT_EQ(attachmentFiles(), files);
    manager->stopAllConnections(false);
}


// A fetch answer cut inside a message, then (on the second attempt) one with a line of garbage:
// each is reported, nothing of either is stored, the walk stays unfinished (no marks), and the
// next start walks again and completes with every message once.
TEST_F(ImapMailboxSync, BrokenFetchAnswersStoreNothingAndTheNextStartCompletesTheWalk)
{
    Server server(Server::Security::ImplicitTls);
    ImapMailbox mailbox(Own, Token, "30 4");
    for (uint32_t uid = 201; uid <= 260; ++uid) {
        const std::string other = partner(uid % 2);
        const bool own = uid % 5 == 0;
        mailbox.add({uid, MessagingUtils::NormalizeRecipientList(Own + ";" + other), own ? Own : other,
                     own ? other : Own, "text " + std::to_string(uid), {}});
    }
    const uint32_t broken = 231;
    mailbox.breakTextFetches(broken, {ImapMailbox::Fault::CutInLiteral, ImapMailbox::Fault::Garbage});
    server.setResponder(mailbox.responder());
    ServerSettings settings(server);

    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    manager->init(Own, Token);
    manager->startAllConnections();
    EXPECT_TRUE(eventually([&] { return log.contains("answer cut short or garbled, nothing stored"); }));
    EXPECT_TRUE(eventually([&] { return log.contains("the walk did not complete"); }));
    // The broken answers' messages (the batch that held UID 231) are not stored, the others are.
    const int stored = rowCount("KrMail");
    EXPECT_GT(stored, 0);
    EXPECT_LT(stored, 60);
    EXPECT_EQ(query("SELECT count(*) FROM KrMail WHERE Uid = " + std::to_string(broken) + ";"), "0\n");
    EXPECT_EQ(query("SELECT MaxPrimaryXmcr FROM ImapConfig;"), "0\n");
    manager->stopAllConnections(false);

    manager->startAllConnections();
    KorvelMessaging::Db::DbManager* db = KorvelMessaging::Db::DbManager::getInstance();
    EXPECT_TRUE(eventually([&] { return db->getImapConfig().getMaxPrimaryXmcr() == 30; }));
    EXPECT_EQ(query("SELECT count(*), count(DISTINCT Uid), sum(length(Body) = length(Uid) + 5 AND instr(Body, Uid) = 6) "
                    "FROM KrMail;"),
              "60|60|60\n");
    manager->stopAllConnections(false);
}

// A fetch the store refuses (NO) is reported and skipped: the walk still ends, its marks are
// stored, and the next start asks for the changes since them instead of walking it all again.
TEST_F(ImapMailboxSync, ARefusedFetchLetsTheWalkEndAndTheNextStartResumesFromTheMarks)
{
    Server server(Server::Security::ImplicitTls);
    ImapMailbox mailbox(Own, Token, "30 4");
    for (uint32_t uid = 201; uid <= 260; ++uid)
        mailbox.add({uid, MessagingUtils::NormalizeRecipientList(Own + ";" + partner(uid % 2)), partner(uid % 2), Own,
                     "text " + std::to_string(uid), {}});
    mailbox.breakTextFetches(231, std::vector<ImapMailbox::Fault>(6, ImapMailbox::Fault::Refused));
    server.setResponder(mailbox.responder());
    ServerSettings settings(server);
    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    manager->init(Own, Token);
    manager->startAllConnections();
    KorvelMessaging::Db::DbManager* db = KorvelMessaging::Db::DbManager::getInstance();
    EXPECT_TRUE(eventually([&] { return db->getImapConfig().getMaxPrimaryXmcr() == 30; }));
    EXPECT_TRUE(log.contains("refused, skipped: UID FETCH"));
    EXPECT_TRUE(log.contains("ImapConnectionManager::reportLineRefusal: the IMAP store refused UID FETCH XRECIPSTATUS: "));
    EXPECT_EQ(events.await(0).count("MSA:IMAP:ConnectError"), 0u) << "the line works on: its state stays";
    EXPECT_EQ(query("SELECT count(*) FROM KrMail WHERE Uid = 231;"), "0\n");
    const int stored = rowCount("KrMail");
    manager->stopAllConnections(false);

    const size_t before = server.received().size();
    manager->startAllConnections();
    EXPECT_TRUE(eventually([&] {
        return server.received().find("CHANGEDSINCEMCR (30 4)", before) != std::string::npos;
    }));
    manager->stopAllConnections(false);
    const std::string received = server.received();
    EXPECT_EQ(received.find("XCONV LIST UID *"), received.rfind("XCONV LIST UID *")) << "walked once";
    EXPECT_EQ(rowCount("KrMail"), stored);
}

// A text sent on the line: the store takes it under its own Message-ID, which the row then
// carries, and the send ends Sent (the store's answer is the one the library reads).
TEST_F(ImapMailboxSync, ASendOnTheStoreEndsSent)
{
    Server server(Server::Security::ImplicitTls);
    ImapMailbox mailbox(Own, Token, "5 2");
    mailbox.add({7, MessagingUtils::NormalizeRecipientList(Own + ";" + Bob), Bob, Own, "before", {}});
    server.setResponder(mailbox.responder());
    ServerSettings settings(server);
    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    manager->init(Own, Token);
    manager->startAllConnections();
    ASSERT_TRUE(eventually([&] { return events.await(0).count("MSA:IMAP:Connected") > 0; }));
    const std::string mid = client->sendMessage("hello carrier store", {Bob}, "");
    ASSERT_TRUE(eventually([&] { return events.await(0).count("send:Sent:" + mid) > 0; }));
    EXPECT_EQ(events.await(0).count("send:Failed:" + mid), 0u);
    ASSERT_EQ(mailbox.appended().size(), 1u);
    EXPECT_NE(mailbox.appended()[0].find("hello carrier store"), std::string::npos);
    EXPECT_EQ(query("SELECT MessageId, SendState FROM KrMail WHERE Mid = \"" + mid + "\";"),
              ImapMailbox::messageId(8) + "|2\n");
    manager->stopAllConnections(false);
}

// The store passes the capability check but refuses a carrier fetch item with BAD (a store
// without that extension): the host hears one connection error naming the refused command and
// the server's words, the line stops until the next start, and the item is asked for once.
struct RefusedItem {
    const char* name;
    const char* item;    // what the store refuses
    const char* command; // as the host hears it
    bool afterTheWalk;   // refused only once the first walk is done (a fetch of the partial sync)
};

class ImapMailboxRefusal : public ImapMailboxSync, public ::testing::WithParamInterface<RefusedItem> {};

TEST_P(ImapMailboxRefusal, ABadToACarrierFetchItemIsOneErrorAndIsNotAskedAgain)
{
    const RefusedItem& c = GetParam();
    Server server(Server::Security::ImplicitTls);
    ImapMailbox mailbox(Own, Token, "20 3");
    for (uint32_t uid = 11; uid <= 14; ++uid) {
        ImapMailbox::Message m{uid, MessagingUtils::NormalizeRecipientList(Own + ";" + partner(uid % 2)),
                               partner(uid % 2), Own, "text " + std::to_string(uid), {}};
        if (uid % 2 == 0)
            m.media = {{"image/png", "picture " + std::to_string(uid)}};
        mailbox.add(m);
    }
    if (!c.afterTheWalk)
        mailbox.refuseFetchItem(c.item);
    server.setResponder(mailbox.responder());
    ServerSettings settings(server);
    ImapConnectionManager* manager = ImapConnectionManager::getInstance();
    manager->init(Own, Token);
    manager->startAllConnections();
    if (c.afterTheWalk) {
        KorvelMessaging::Db::DbManager* db = KorvelMessaging::Db::DbManager::getInstance();
        ASSERT_TRUE(eventually([&] { return db->getImapConfig().getMaxPrimaryXmcr() == 20 && attachmentFiles() == 2; }));
        mailbox.refuseFetchItem(c.item);
        manager->sendFetchMessage("13");
    }
    ASSERT_TRUE(eventually([&] { return events.await(0).count("MSA:IMAP:ConnectError") > 0; }));
    EXPECT_TRUE(log.contains("ImapConnectionManager::reportLineRefusal: the IMAP store refused " +
                             std::string(c.command) + ": "));
    EXPECT_TRUE(log.contains("BAD Error in IMAP command UID FETCH: Invalid fetch item"));
    // Asked again, the line does not send it: it stopped with the refusal.
    const size_t before = server.received().size();
    manager->sendFetchMessage("11");
    manager->sendIncomingMms("12");
    manager->stopAllConnections(false);
    EXPECT_EQ(server.received().find("UID FETCH 11 ", before), std::string::npos);
    EXPECT_EQ(server.received().find("UID FETCH 12 ", before), std::string::npos);
    EXPECT_EQ(events.await(0).count("MSA:IMAP:ConnectError"), 1u);
    EXPECT_EQ(mailbox.refusals(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    CarrierItems, ImapMailboxRefusal,
    ::testing::Values(RefusedItem{"TheWalksTextFetch", "XRECIPSTATUS", "UID FETCH XRECIPSTATUS", false},
                      RefusedItem{"APartialSyncsFetch", "XRECIPSTATUS", "UID FETCH XRECIPSTATUS", true},
                      RefusedItem{"APicturesFetch", "BODY.PEEK[ATTACHMENTS]", "UID FETCH BODY[ATTACHMENTS]", false}),
    [](const ::testing::TestParamInfo<RefusedItem>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ImapTest
