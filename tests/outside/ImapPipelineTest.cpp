// How the answers of commands sent ahead are sorted to their commands: completion lines by tag,
// FETCH responses by the UID of their top-level list, everything else to the command being read.
#include "outside/KorvelCommon/Ct/ImapPipeline.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using KorvelCommon::Ct::ImapPipeline;

TEST(ImapPipelineTest, AFetchResponseNamesItsUidOnlyInItsTopLevelList)
{
    struct Case {
        std::string response;
        std::optional<std::uint32_t> uid;
    };
    for (const Case& c : std::vector<Case>{
             {"* 1 FETCH (UID 12 FLAGS () BODY[] {3}\r\nabc)\r\n", 12},
             {"* 1 FETCH (FLAGS (\\Seen) UID 7 BODY[] {3}\r\n", 7},
             {"* 3 fetch (uid 9)\r\n", 9},
             {"* 1 FETCH (BODY[] {9}\r\nUID 5 xyz UID 6)\r\n", 6}, // the literal's bytes are no item
             {"* 1 FETCH (BODY[] {9}\r\nUID 5", std::nullopt},       // its data is not here yet
             {"* 1 FETCH (X-ITEM (UID 5) FLAGS ())\r\n", std::nullopt},
             {"* 1 FETCH (BODY[HEADER.FIELDS (UID 5)] NIL)\r\n", std::nullopt},
             {"* 1 FETCH (X-NOTE \"UID 5\" FLAGS ())\r\n", std::nullopt},
             {"* 1 FETCH (XUID 5)\r\n", std::nullopt},
             {"* 1 FETCH (UID 99999999999)\r\n", std::nullopt},
             {"* 1 FETCH (UID 4294967295)\r\n", 4294967295u},
             {"* 1 FETCH (UID x)\r\n", std::nullopt},
             {"* 1 FETCH (FLAGS (\\Seen))\r\n", std::nullopt},
             {"* 4 EXISTS\r\n", std::nullopt},
             {"12 OK UID 5 done\r\n", std::nullopt},
             {"* 1 FETCH (UID 3", std::nullopt},
         }) {
        EXPECT_EQ(ImapPipeline::fetchUid(c.response), c.uid) << c.response;
    }
}

TEST(ImapPipelineTest, ResponsesGoToTheCommandTheyBelongToAndTheRestToTheOneBeingRead)
{
    const std::vector<std::uint32_t> four{4};
    const std::vector<std::uint32_t> fiveSix{5, 6};
    const std::vector<std::uint32_t> none;
    const std::vector<ImapPipeline::Route> commands{
        {"7", &four, false}, {"8", &fiveSix, false}, {"9", &none, false}, {"10", &four, true}};
    struct Case {
        std::string firstLine;
        std::size_t owner;
    };
    for (const Case& c : std::vector<Case>{
             {"8 OK done\r\n", 1},
             {"9 NO refused\r\n", 2},
             {"7\r\n", 0},
             {"10 OK done\r\n", 0},  // completed already: a second completion is the read one's
             {"77 OK done\r\n", 0},  // an unknown tag
             {"* 2 FETCH (UID 6 FLAGS () BODY[] {40}\r\n", 1},
             {"* 1 FETCH (UID 4 FLAGS ())\r\n", 0},
             {"* 9 FETCH (UID 44 FLAGS ())\r\n", 0}, // news of another message
             {"* 3 EXISTS\r\n", 0},
             {"+ go ahead\r\n", 0},
         }) {
        EXPECT_EQ(ImapPipeline::owner(c.firstLine, commands, 0), c.owner) << c.firstLine;
    }
    EXPECT_EQ(ImapPipeline::owner("* 3 EXPUNGE\r\n", commands, 2), 2u);

    // A command whose FETCH response for a UID came has what it asked for: a second one for that
    // UID is not its own.
    const std::vector<std::uint32_t> answeredSix{6};
    const std::vector<ImapPipeline::Route> later{{"7", &four, false}, {"8", &fiveSix, false, &answeredSix}};
    EXPECT_EQ(ImapPipeline::owner("* 2 FETCH (UID 6 FLAGS () BODY[] {40}\r\n", later, 0), 0u);
    EXPECT_EQ(ImapPipeline::owner("* 1 FETCH (UID 5 FLAGS () BODY[] {40}\r\n", later, 0), 1u);
}
