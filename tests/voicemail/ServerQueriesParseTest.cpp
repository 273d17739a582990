// Reading the server's METADATA and QUOTA answers: the value forms RFC 5464 allows, odd quota
// lines, and the device type's redirection of the STORAGE resource.
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using KorvelVisualVoicemail::Ct::VVMCtCoreAccount;
namespace Enums = KorvelVisualVoicemail::Enums;
using Enums::ServerQuotaItem;

TEST(ServerQueriesParse, MetadataValueInEveryForm)
{
    const std::string head = "* METADATA \"\" (/private/VVM/GreetingTypesAllowed ";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {head + "normal-greeting)", "normal-greeting"},
        {head + "NIL)", "NIL"},
        {head + "\"voice-signature,normal-greeting\")", "voice-signature,normal-greeting"},
        {head + "\"a \\\"b\\\" \\\\c\")", "a \"b\" \\c"},
        {head + "{15}\r\nnormal-greeting)", "normal-greeting"},
        {head + "{15}\r\nnormal-greeting", "normal-greeting"}, // the literal's end as a response piece ends
        {head + "{5}\r\na)b)c)", "a)b)c"},                     // a literal may hold ")"
        {head + "{99}\r\nshort)", "short)"},                   // announced more than came
        {head + "{}\r\nx)", ""},
        {head + "{99999999999}\r\nx)", ""},
        {head + "atom-without-end", ""},
        {"* METADATA \"\" /private/VVM/GreetingTypesAllowed x", ""},
        {"", ""},
        {"(", ""},
    };
    for (const auto& [response, value] : cases)
        EXPECT_EQ(VVMCtCoreAccount::parseGetMetaDataResponse(response), value) << response;
}

TEST(ServerQueriesParse, QuotaLinesAndTheStorageRedirection)
{
    using Map = std::map<ServerQuotaItem, std::string>;
    struct Case {
        const char* line;
        Enums::MessageDeviceType device;
        Map expected;
    };
    const auto other = Enums::MessageDeviceType::PrimaryAndroidPremium;
    const auto ios = Enums::MessageDeviceType::PrimaryIos;
    const std::vector<Case> cases = {
        {"* QUOTA \"\" (STORAGE 120 1024 voice 3 40)", other,
         {{ServerQuotaItem::storageOccupied, "120"}, {ServerQuotaItem::storageTotal, "1024"},
          {ServerQuotaItem::voiceOccupied, "3"}, {ServerQuotaItem::voiceTotal, "40"}}},
        // STORAGE counts messages here; the voice triple's keys are then taken.
        {"* QUOTA \"\" (STORAGE 120 1024 voice 3 40)", ios,
         {{ServerQuotaItem::voiceOccupied, "120"}, {ServerQuotaItem::voiceTotal, "1024"}}},
        // The standard MESSAGE resource counts messages where no voice resource does.
        {"* QUOTA root (x-voice-greeting 1 5 MESSAGE 7 9 storage 2 8)", other,
         {{ServerQuotaItem::greetingOccupied, "1"}, {ServerQuotaItem::greetingTotal, "5"},
          {ServerQuotaItem::storageOccupied, "2"}, {ServerQuotaItem::storageTotal, "8"},
          {ServerQuotaItem::voiceOccupied, "7"}, {ServerQuotaItem::voiceTotal, "9"}}},
        {"* QUOTA root (MESSAGE 7 9 voice 3 40)", other,
         {{ServerQuotaItem::voiceOccupied, "3"}, {ServerQuotaItem::voiceTotal, "40"}}},
        // Seven pieces: two triples, the seventh ignored; a repeated resource keeps its first values.
        {"* QUOTA r (voice 1 2 VOICE 3 4 STORAGE)", other,
         {{ServerQuotaItem::voiceOccupied, "1"}, {ServerQuotaItem::voiceTotal, "2"}}},
        {"* QUOTA r (STORAGE x y)", other, {{ServerQuotaItem::storageOccupied, "x"}, {ServerQuotaItem::storageTotal, "y"}}},
        {"* QUOTA r ()", other, {}},
        {"* QUOTA r (STORAGE 1 2", other, {}},
        {"* QUOTA r STORAGE 1 2)", other, {}},
        {"", other, {}},
    };
    VVMCtCoreAccount account(Enums::MailboxType::Inbox, "", false);
    for (const Case& c : cases) {
        account.setMessageDeviceType(c.device);
        EXPECT_EQ(account.parseGetQuotaResponse(c.line), c.expected) << c.line;
    }
}

// The greetings mailbox as LIST names it: under whatever prefix and separator, quoted, as a literal
// or an atom; never a mailbox that cannot be selected, nor one whose last level only ends alike.
TEST(ServerQueriesParse, TheGreetingsMailboxIsPickedFromTheServersList)
{
    using Listed = VVMCtCoreAccount::ListedMailbox;
    const auto pick = [](const std::vector<std::string>& lines) {
        std::vector<Listed> listed;
        for (const std::string& line : lines) {
            Listed mailbox;
            if (VVMCtCoreAccount::parseListResponse(line, mailbox))
                listed.push_back(mailbox);
        }
        return VVMCtCoreAccount::pickMailbox(listed, "GREETINGS");
    };
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"plain", {"* LIST (\\HasNoChildren) \"/\" GREETINGS"}, "GREETINGS"},
        {"below INBOX", {"* LIST (\\HasNoChildren) \"/\" \"INBOX/GREETINGS\""}, "INBOX/GREETINGS"},
        {"dot separator, literal", {"* LIST () \".\" {15}\r\nINBOX.GREETINGS"}, "INBOX.GREETINGS"},
        {"the plain name wins", {"* LIST () \"/\" INBOX/GREETINGS", "* LIST () \"/\" Greetings"}, "Greetings"},
        {"the shorter path wins", {"* LIST () \"/\" INBOX/old/GREETINGS", "* LIST () \"/\" INBOX/GREETINGS"},
         "INBOX/GREETINGS"},
        {"not selectable", {"* LIST (\\Noselect) \"/\" INBOX/GREETINGS"}, ""},
        {"only ends alike", {"* LIST () \"/\" INBOX/OLDGREETINGS"}, ""},
        {"no hierarchy", {"* LIST () NIL INBOX/GREETINGS"}, ""},
        {"broken lines", {"* LIST (", "* LIST () \"/\"", "* LIST () \"/\" {99}\r\nshort", "* LIST () \"ab\" X"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pick(c.lines), c.expected) << c.name;

    EXPECT_EQ(VVMCtCoreAccount::parseCapabilityResponse("* CAPABILITY IMAP4rev1 uidplus QUOTA"),
              (std::vector<std::string>{"IMAP4REV1", "UIDPLUS", "QUOTA"}));
    EXPECT_TRUE(VVMCtCoreAccount::parseCapabilityResponse("* OK ready").empty());
}
