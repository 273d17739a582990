// The messaging and the voicemail library carry the same logger code. Loaded together, each must keep
// its own logger: a host's listener hears only the library it registered with.
#include "messaging/api/Utils/Logger.h"
#include "outside/KorvelCommon/Ct/MailCoreUtilities.h"
#include "tests/support/LogRecorder.h"
#include "voicemail/api/Logger.h"
#include "voicemail/api/VisualVoicemailUtils.h"

#include <gtest/gtest.h>

#include <algorithm>

using MailCore = KorvelCommon::Ct::MailCoreUtilities;
using MessagingLogger = KorvelMessaging::Utils::Logger;
using VoicemailLogger = KorvelVisualVoicemail::Utils::Logger;
using MessagingLevel = KorvelMessaging::Enums::LogLevel;
using VoicemailLevel = KorvelVisualVoicemail::Enums::LogLevel;

namespace {

// Compares whole lines, not parts of them: "voicemail tagged" alone would not match a line that
// carries a version tag in front.
bool has(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Puts both loggers in the same known state for each test: level Debug, one new recorder attached.
// GoogleTest builds a new fixture per test, so recorded texts do not carry over, whereas the
// loggers themselves do, which is why TearDown detaches the recorders and sets the level back to
// Info.
class TwoLibraries : public ::testing::Test {
protected:
    MessagingLogger& messaging = MessagingLogger::getInstance();
    VoicemailLogger& voicemail = VoicemailLogger::getInstance();
    TestSupport::LogRecorder<KorvelMessaging::Library> messagingListener;
    TestSupport::LogRecorder<KorvelVisualVoicemail::Library> voicemailListener;

    void SetUp() override
    {
        messaging.setLogLevel(MessagingLevel::Debug);
        voicemail.setLogLevel(VoicemailLevel::Debug);
        messaging.start(&messagingListener);
        voicemail.start(&voicemailListener);
    }
    void TearDown() override
    {
        messaging.stop(&messagingListener);
        voicemail.stop(&voicemailListener);
        messaging.setLogLevel(MessagingLevel::Info);
        voicemail.setLogLevel(VoicemailLevel::Info);
    }

    // Lines reach a listener in order: once the end marker is there, everything before it is too.
    void flush()
    {
        // Fatal is severe enough to pass at the Debug and Verbose levels these tests set. Each
        // library needs its own marker, since the order of lines at one listener says nothing
        // about the other.
        messaging.fatal("messaging end");
        voicemail.fatal("voicemail end");
        // A failed ASSERT returns from flush only; the calling test still runs its remaining
        // checks.
        ASSERT_TRUE(messagingListener.waitFor("messaging end"));
        ASSERT_TRUE(voicemailListener.waitFor("voicemail end"));
    }
};

} // namespace

TEST_F(TwoLibraries, EachListenerHearsOnlyItsOwnLibrary)
{
    // The two logger classes are unrelated types, so their addresses can be compared only as
    // untyped pointers.
    ASSERT_NE(static_cast<void*>(&messaging), static_cast<void*>(&voicemail));

    messaging.info("messaging line");
    voicemail.info("voicemail line");
    messaging.infoWithVersion("messaging tagged");
    voicemail.infoWithVersion("voicemail tagged");
    // Lines written by code inside each library, not by this program.
    KorvelVisualVoicemail::VisualVoicemailUtils::FileSize("");
    // Error lines from the mail layer get through for both libraries at Debug. Its ordinary log
    // lines need Verbose, as the next test shows.
    EXPECT_TRUE(MailCore::EmitErrorFromForeignThread("Messaging", "mail layer error for messaging"));
    EXPECT_TRUE(MailCore::EmitErrorFromForeignThread("VisualVoicemail", "mail layer error for voicemail"));
    flush();

    // Copied after flush, so both lists hold what was written above and the checks for absent text
    // can be relied on.
    const auto messagingTexts = messagingListener.texts();
    const auto voicemailTexts = voicemailListener.texts();
    EXPECT_TRUE(has(messagingTexts, "messaging line"));
    EXPECT_TRUE(has(messagingTexts, "mail layer error for messaging"));
    EXPECT_TRUE(has(voicemailTexts, "voicemail line"));
    EXPECT_TRUE(has(voicemailTexts, "[v1.1.8-3-g4cc25eb] voicemail tagged"));
    EXPECT_TRUE(has(voicemailTexts, "VisualVoicemailUtils::FileSize: location = "));
    EXPECT_TRUE(has(voicemailTexts, "mail layer error for voicemail"));
    // The lines this test writes itself name their library in lower case, so one that crossed over
    // would be found by that word.
    for (const std::string& text : messagingTexts)
        EXPECT_EQ(text.find("voicemail"), std::string::npos) << text;
    for (const std::string& text : voicemailTexts)
        EXPECT_EQ(text.find("messaging"), std::string::npos) << text;

    for (const auto& line : messagingListener.lines())
        EXPECT_EQ(line.sender, "Messaging");
    for (const auto& line : voicemailListener.lines())
        EXPECT_EQ(line.sender, "VisualVoicemail");
}

// Raises only the voicemail level and follows the effect through both layers. At Verbose,
// voicemail has a mail log hook, so its trace is emitted and recorded; messaging stays at Debug,
// has no hook, gets false from the emit call and drops its verbose line.
TEST_F(TwoLibraries, LevelsAndMailLayerHooksAreKeptApart)
{
    voicemail.setLogLevel(VoicemailLevel::Verbose);
    EXPECT_TRUE(MailCore::HasLogMethod("VisualVoicemail"));
    EXPECT_FALSE(MailCore::HasLogMethod("Messaging"));
    EXPECT_EQ(messaging.getLogLevel(), MessagingLevel::Debug);

    EXPECT_TRUE(MailCore::EmitLogFromForeignThread("VisualVoicemail", "voicemail mail trace"));
    EXPECT_FALSE(MailCore::EmitLogFromForeignThread("Messaging", "messaging mail trace"));
    messaging.verbose("messaging verbose");
    voicemail.verbose("voicemail verbose");
    flush();

    EXPECT_TRUE(has(voicemailListener.texts(), "voicemail mail trace"));
    EXPECT_TRUE(has(voicemailListener.texts(), "voicemail verbose"));
    EXPECT_FALSE(has(messagingListener.texts(), "messaging verbose"));
    EXPECT_FALSE(has(messagingListener.texts(), "voicemail mail trace"));

    // Going back to Debug must also remove the hook, so the hook follows the level in both
    // directions.
    voicemail.setLogLevel(VoicemailLevel::Debug);
    EXPECT_FALSE(MailCore::HasLogMethod("VisualVoicemail"));
}

TEST_F(TwoLibraries, HeldLinesAreReplayedOnlyToTheirOwnLibrary)
{
    // With its listener gone, the voicemail logger has to hold the next line, while messaging
    // still has a listener and can deliver at once.
    voicemail.stop(&voicemailListener);
    VoicemailLogger::logOrDefer(VoicemailLevel::Info, "voicemail held");
    MessagingLogger::logOrDefer(MessagingLevel::Info, "messaging direct");
    voicemail.start(&voicemailListener);
    // Replay comes after start, so that a listener is there to receive the held line, and before
    // flush, so that the line precedes the end marker. Messaging is replayed too, which would
    // bring out a voicemail line held in the wrong place.
    voicemail.replayPending();
    messaging.replayPending();
    flush();

    EXPECT_TRUE(has(voicemailListener.texts(), "voicemail held"));
    EXPECT_FALSE(has(voicemailListener.texts(), "messaging direct"));
    EXPECT_TRUE(has(messagingListener.texts(), "messaging direct"));
    EXPECT_FALSE(has(messagingListener.texts(), "voicemail held"));
}
