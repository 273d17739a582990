/*
 * Checks the enum-to-text functions of Translate against strings written out by hand. The cases
 * cover named enumerators, spellings that break the usual pattern, and numbers that have no name.
 * Other test code builds on these texts: the recorder in EngineFixture.h composes its event lines
 * from them, and the crash test waits for one of those lines by prefix. A changed spelling
 * therefore shows up here directly rather than as a wait that times out.
 */
#include "voicemail/api/Translate.h"

#include <gtest/gtest.h>

using namespace KorvelVisualVoicemail;
using Utils::Translate;

// Samples one or two enumerators per function, so a new enumerator is not covered until a line is
// added for it.
TEST(VoicemailEnumTexts, EachTextIsTheEnumeratorsName)
{
    EXPECT_EQ(Translate::ClientTypeToString(Enums::ClientType::Real), "Real");
    EXPECT_EQ(Translate::ClientTypeToString(Enums::ClientType::Test), "Test");
    EXPECT_EQ(Translate::EnvironmentTypeToString(Enums::EnvironmentType::Production), "Production");
    EXPECT_EQ(Translate::EnvironmentTypeToString(Enums::EnvironmentType::Test), "Test");
    EXPECT_EQ(Translate::ConfigKeyToString(Enums::ConfigKey::EnvironmentType), "EnvironmentType");
    EXPECT_EQ(Translate::ConfigKeyToString(Enums::ConfigKey::CryptoKey), "CryptoKey");
    EXPECT_EQ(Translate::ClientStateToString(Enums::ClientState::DbEncryptionError), "DbEncryptionError");
    EXPECT_EQ(Translate::GreetingKeyToString(Enums::GreetingKey::ContentDuration), "ContentDuration");
    EXPECT_EQ(Translate::GreetingTypeToString(Enums::GreetingType::PhoneNumber), "PhoneNumber");
    EXPECT_EQ(Translate::LogLevelToString(Enums::LogLevel::Fatal), "Fatal");
    EXPECT_EQ(Translate::MessagePayloadTypeToString(Enums::MessagePayloadType::Synch), "Synch");
    EXPECT_EQ(Translate::OrderByTypeToString(Enums::OrderByType::Ascending), "Ascending");
    EXPECT_EQ(Translate::ProvisioningStateToString(Enums::ProvisioningState::SubscriberNew), "SubscriberNew");
    EXPECT_EQ(Translate::ProvisioningStateToString(Enums::ProvisioningState::Error), "Error");
    EXPECT_EQ(Translate::ServerConfigKeyToString(Enums::ServerConfigKey::MaxGreetingsMessageTotalNum),
              "MaxGreetingsMessageTotalNum");
    EXPECT_EQ(Translate::ServerUsageKeyToString(Enums::ServerUsageKey::GreetingsMessageUsedNum),
              "GreetingsMessageUsedNum");
    EXPECT_EQ(Translate::StatusQueryKeyToString(Enums::StatusQueryKey::FqdnSite2), "FqdnSite2");
    EXPECT_EQ(Translate::SynchTypeToString(Enums::SynchType::All), "All");
    EXPECT_EQ(Translate::TimestampTypeToString(Enums::TimestampType::Update), "Update");
    EXPECT_EQ(Translate::TranscriptionStateToString(Enums::TranscriptionState::InProcess), "InProcess");
    EXPECT_EQ(Translate::VoicemailMessageManagementTypeToString(Enums::VoicemailMessageManagementType::Progress),
              "Progress");
    EXPECT_EQ(Translate::VoicemailPriorityToString(Enums::VoicemailPriority::High), "High");
    EXPECT_EQ(Translate::VoicemailSensitivityToString(Enums::VoicemailSensitivity::Personal), "Personal");
}

TEST(VoicemailEnumTexts, KeepsTheInterfacesOwnSpellings)
{
    // The cast from a plain number ties the number to its text. With the enumerator's name
    // instead, reordering the enum could go unnoticed. The neighbouring values 1 and 2 differ in
    // spelling, Synch against Sync, and both forms have to stay.
    EXPECT_EQ(Translate::VoicemailServerConnectionEventTypeToString(
                  static_cast<Enums::VoicemailServerConnectionEventType>(1)),
              "SynchBegin");
    EXPECT_EQ(Translate::VoicemailServerConnectionEventTypeToString(
                  static_cast<Enums::VoicemailServerConnectionEventType>(2)),
              "SyncEnd");
    EXPECT_EQ(Translate::TranscriptionResultToString(Enums::TranscriptionResult::ErrorIntranscriptable),
              "ErrorIntranscriptable");
    // Fixes the number 14 as well as the text; the next test uses 15, the number right after it.
    EXPECT_EQ(Translate::ServerTaskToString(static_cast<Enums::ServerTask>(14)), "GetServerMessageGreetingsSince");
    EXPECT_EQ(Translate::ServerTaskToString(Enums::ServerTask::SyncServerMessageVoicemails),
              "SyncServerMessageVoicemails");
}

TEST(VoicemailEnumTexts, ANumberOutsideTheTableGivesItsDecimalForm)
{
    // A number without a name gives its digits, not an empty text or an exception.
    EXPECT_EQ(Translate::ServerTaskToString(static_cast<Enums::ServerTask>(15)), "15");
    // The negative case needs a check of the lower bound too, and the sign must survive: -1 gives
    // "-1".
    EXPECT_EQ(Translate::ClientTypeToString(static_cast<Enums::ClientType>(-1)), "-1");
}
