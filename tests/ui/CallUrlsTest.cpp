// Call links as the running program reads them: the links of a second start's message, what a
// link turns into for the session's controller, and the SIP and tel grammar behind the check.
#include "outside/hx2/Sip/Uri.h"
#include "tests/ui/LogCapture.h"
#include "ui/pc/Startup/CallUrls.h"

#include <gtest/gtest.h>

namespace {

using Startup::CallUriCheck;

// A link starts at a "--" argument with a known scheme and runs to the next such argument or the
// end of the message, so a link may hold spaces.
TEST(CallUrls, EachLinkEndsWithItsOwnArgument)
{
    struct Case {
        const char* message;
        QStringList urls;
    };
    const Case cases[] = {
        {"/opt/tessel/Tessel --tel:5551234", {"tel:5551234"}},
        {"Tessel --tel:123 --foo", {"tel:123"}},
        {"Tessel --tel:111 --callto:222", {"tel:111", "callto:222"}},
        {"Tessel --callto:sip:a--b@example.com --tel:1", {"callto:sip:a--b@example.com", "tel:1"}},
        {"Tessel --tel:555 123 4567   ", {"tel:555 123 4567"}},
        {"Tessel --NIMBRA:join/1", {"NIMBRA:join/1"}},
        {"Tessel --TEL:1 --Callto:2", {}},
        {"--tel:9", {"tel:9"}},
        {"Tessel -- --tel:", {"tel:"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        QStringList urls;
        for (const Startup::MessageUrl& url : Startup::callUrlsInMessage(QString::fromUtf8(c.message)))
            urls << url.url;
        // List equality also covers the order of the links and any extra one.
        EXPECT_EQ(urls, c.urls);
    }
}

TEST(CallUrls, LinksAreDecodedNormalisedAndChecked)
{
    using O = CallUriCheck::Outcome;
    struct Case {
        const char* uri;
        O outcome;
        // Compared for Valid rows only; the empty strings in the other rows are placeholders.
        const char* address;
    };
    // Percent codes are decoded before the number is tidied: "%2B1%20214%20555%200102" becomes "+1
    // 214 555 0102", then "+12145550102". A tel link must be a number, whereas callto also takes a
    // SIP address, with or without its scheme, or a bare name.
    const Case cases[] = {
        {"tel:+1 (214) 555-0101", O::Valid, "+12145550101"},
        {"tel:%2B1%20214%20555%200102", O::Valid, "+12145550102"},
        {"tel://214/555/0103", O::Valid, "2145550103"},
        {"tel:*86#", O::Valid, "*86#"},
        {"callto:2145550104", O::Valid, "2145550104"},
        {"callto:sip:bob@example.com", O::Valid, "sip:bob@example.com"},
        {"callto:bob@example.com", O::Valid, "bob@example.com"},
        {"callto:bob", O::Valid, "bob"},
        {"tel:555CALLME", O::Invalid, ""},
        {"tel:sip:bob@example.com", O::Invalid, ""},
        {"callto:sip:bob@@example.com", O::Invalid, ""},
        {"callto:%00", O::Invalid, ""},
        {"tel:", O::Invalid, ""},
        {"callto:", O::Invalid, ""},
        {"Not Supported:x", O::NotSupported, ""},
        {"nimbra:join/1", O::Unsupported, ""},
        {"TEL:1", O::Unsupported, ""},
        {"", O::Unsupported, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        const CallUriCheck check = Startup::examineCallUri(QString::fromUtf8(c.uri));
        EXPECT_EQ(check.outcome, c.outcome);
        if (c.outcome == O::Valid) {
            EXPECT_EQ(check.address, QString::fromUtf8(c.address));
        }
    }
}

// A link is outside input: what it decodes to reaches the log with its control characters
// written out, so a %00 cannot cut the log file short and a %0A cannot add a line of its own.
TEST(CallUrls, ControlCharactersOfALinkAreWrittenOutInTheLog)
{
    // Must exist before the two calls below, whose log lines it collects.
    UiTest::LogCapture log;
    Startup::callUrlsInMessage(QStringLiteral("Tessel --tel:1\n2026-12-29T10:00:00.000 ERROR app.ui forged"));
    Startup::examineCallUri(QStringLiteral("callto:%00bob%0A2026-12-29T10:00:00.000 ERROR app.ui forged"));
    const QStringList lines = log.lines(QtDebugMsg);
    // Without any line the loop below would pass having checked nothing.
    ASSERT_FALSE(lines.isEmpty());
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        for (const QChar c : line)
            EXPECT_FALSE(c.unicode() < 0x20 || c.unicode() == 0x7f) << int(c.unicode());
    }
    // The raw newline does not end the token: it is logged as the four characters \x0a, with the
    // rest of the text behind it on the same line.
    EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("Received message token: --tel:1\\x0a2026-12-29T10:00:00.000 ERROR app.ui forged")))
        << lines.join('|').toStdString();
    // Here the control characters appear only once %00 and %0A are decoded, so the escaping has to
    // follow the decoding.
    EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("Utf8 string of Url after encoding: callto:\\x00bob\\x0a2026-12-29T10:00:00.000 ERROR app.ui forged")))
        << lines.join('|').toStdString();
}

TEST(CallUrls, SipAndTelGrammar)
{
    struct Case {
        const char* uri;
        bool valid;
    };
    // Unlike the link check above, the parser takes the scheme in any case. A host ending in a
    // numeric label must be a four-part address, which refuses "1.2.3.4.5" and "example.123". Star
    // and hash fit a local number but not one starting with "+".
    const Case cases[] = {
        {"sip:bob@example.com", true},
        {"sip:bob:secret@example.com:5061;transport=tls?subject=hi", true},
        {"sips:example.com", true},
        {"sip:alice@192.0.2.4", true},
        {"sip:alice@[2001:db8::1]:5060", true},
        {"sip:%61lice@example.com", true},
        {"SIP:bob@example.com", true},
        {"tel:+1-201-555-0123", true},
        {"tel:7042;phone-context=example.com", true},
        {"tel:*86#", true},
        {"sip:", false},
        {"sip:bob@", false},
        {"sip:bob@@example.com", false},
        {"sip:bob@exa mple.com", false},
        {"sip:bob@-example.com", false},
        {"sip:bob@example.com:99999", false},
        {"sip:bob@1.2.3.4.5", false},
        {"sip:bob@example.123", false},
        {"sip:%zz@example.com", false},
        {"tel:", false},
        {"tel:+", false},
        {"tel:555CALLME", false},
        {"tel:+*86", false},
        {"http://example.com", false},
        {"bob@example.com", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(Hx::Sip::parseUri(QString::fromUtf8(c.uri)).has_value(), c.valid);
    }
    // Well formed apart from its 3016 characters, so length alone is the ground for refusal.
    EXPECT_FALSE(Hx::Sip::parseUri(QStringLiteral("sip:") + QString(3000, QLatin1Char('a')) + "@example.com"));
    const auto parsed = Hx::Sip::parseUri(QStringLiteral("sip:bob@example.com:5061"));
    // Stops the test here on failure, since the lines below dereference the optional.
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->user, "bob");
    EXPECT_EQ(parsed->host, "example.com");
    EXPECT_EQ(parsed->port, 5061);
}

} // namespace
