// How raw IMAP answers are cut into responses: by the sizes their literals announce, never by the
// bytes inside them.
#include "outside/KorvelCommon/Ct/ImapFraming.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Framing = KorvelCommon::Ct::ImapFraming;

// The announcement counts with or without the line end after it, but any other text behind the
// brace cancels it.
TEST(ImapFramingTest, FindsLiteralAnnouncementsOnlyAtTheEndOfALine)
{
    struct Case {
        std::string line;
        std::optional<std::size_t> size;
    };
    // "{7+}" is the form whose sender does not wait for a go-ahead, and "~{0}" announces binary
    // data. A size of 0 is still an announcement, distinct from none. The long row of nines does
    // not fit a size_t and must give none, not a wrapped number.
    for (const Case& c : std::vector<Case>{{"* 1 FETCH (BODY[] {12}\r\n", 12},
                                           {"* 1 FETCH (BODY[] {12}", 12},
                                           {"A1 APPEND INBOX {7+}\r\n", 7},
                                           {"* 1 FETCH (BINARY[1] ~{0}\r\n", 0},
                                           {"* 1 FETCH (BODY[] {12} x\r\n", std::nullopt},
                                           {"* 1 FETCH (BODY[] {}\r\n", std::nullopt},
                                           {"* 1 FETCH (BODY[] {1a}\r\n", std::nullopt},
                                           {"* X {99999999999999999999999}\r\n", std::nullopt},
                                           {"A1 OK done\r\n", std::nullopt}}) {
        EXPECT_EQ(Framing::literalSizeAtLineEnd(c.line), c.size) << c.line;
    }
}

TEST(ImapFramingTest, SplitsByLiteralSizes)
{
    // These 33 bytes hold line ends, closing brackets and a false completion of A5; a splitter
    // that went by lines would cut here.
    const std::string literal = "a)\r\n)\r\n\r\nA5 OK fake\r\n* 9 EXISTS\r\n";
    const std::string raw = "* 3 EXISTS\r\n"
                            "* 1 FETCH (UID 4 BODY[] {" + std::to_string(literal.size()) + "}\r\n" + literal
                            + " FLAGS (\\Seen))\r\n"
                            "* 2 FETCH (UID 5 BODY[1] {2}\r\nxy BODY[2] {1}\r\nz)\r\n"
                            "A5 OK done\r\n";
    const auto responses = Framing::splitResponses(raw);
    ASSERT_EQ(responses.size(), 4u);
    EXPECT_EQ(responses[0], "* 3 EXISTS\r\n");
    // The tail is 17 characters long. It follows the literal, so finding it here shows that the
    // response went on to its real line end.
    EXPECT_EQ(responses[1].substr(responses[1].size() - 17), " FLAGS (\\Seen))\r\n");
    // One response may hold several literals, each skipped by its own size.
    EXPECT_EQ(responses[2], "* 2 FETCH (UID 5 BODY[1] {2}\r\nxy BODY[2] {1}\r\nz)\r\n");
    EXPECT_EQ(responses[3], "A5 OK done\r\n");
    EXPECT_EQ(Framing::withoutLineEnd(responses[3]), "A5 OK done");

    // A cut literal or a missing line end is left over as it is.
    const auto cut = Framing::splitResponses("* 1 EXISTS\r\n* 1 FETCH (BODY[] {50}\r\nshort");
    // 50 bytes are announced and 5 are there.
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1], "* 1 FETCH (BODY[] {50}\r\nshort");
    EXPECT_EQ(Framing::splitResponses("A1 OK no line end").size(), 1u);
    EXPECT_TRUE(Framing::splitResponses("").empty());
}
