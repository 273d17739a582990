/*
 * Pins the texts that Translate gives for its enumerations, as exact strings in numeric order. A
 * helper turns the numbers from zero upwards into enumeration values and collects what the
 * conversion function returns, so one comparison per enumeration catches a changed, missing or
 * swapped name. A second test passes numbers just outside two of the enumerations and expects
 * empty text. The checks share no state, so their order does not matter.
 */
#include "messaging/api/Utils/Translate.h"

#include <gtest/gtest.h>

using namespace KorvelMessaging;
using KorvelMessaging::Utils::Translate;

namespace {

// Converts 0 up to count - 1, so a text's position in the result is its enumerator's number: with
// count 3, ClientState yields the texts of 0, 1 and 2. The count is written by hand at each call,
// so an enumerator appended later goes unchecked until both the count and the expected list grow.
template <class Enum>
std::vector<std::string> texts(std::string (*toString)(Enum), int count)
{
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i)
        result.push_back(toString(static_cast<Enum>(i)));
    return result;
}

using Names = std::vector<std::string>;

} // namespace

TEST(TranslateTest, EveryValueReadsAsItsName)
{
    EXPECT_EQ(texts(&Translate::ClientStateToString, 3), (Names{"Unknown", "Ok", "DbEncryptionError"}));
    EXPECT_EQ(texts(&Translate::ClientTypeToString, 2), (Names{"Real", "Test"}));
    EXPECT_EQ(texts(&Translate::ConfigKeyToString, 5),
              (Names{"CertAuthLocation", "AttachmentDirectory", "DbDirectory", "LogLevel", "CryptoKey"}));
    EXPECT_EQ(texts(&Translate::DeviceKeyToString, 6),
              (Names{"DeviceName", "CreateTime", "DeviceId", "ClientId", "MessagingFlag", "VoiceFlag"}));
    EXPECT_EQ(texts(&Translate::EndpointEventTypeToString, 2), (Names{"Started", "Stopped"}));
    EXPECT_EQ(texts(&Translate::LogLevelToString, 6), (Names{"Verbose", "Debug", "Info", "Warn", "Error", "Fatal"}));
    EXPECT_EQ(texts(&Translate::MessageDeliveryStatusToString, 5),
              (Names{"Unknown", "Sent", "Delivered", "Read", "Failed"}));
    EXPECT_EQ(texts(&Translate::MessageManagementTypeToString, 4), (Names{"Add", "Update", "Delete", "Progress"}));
    EXPECT_EQ(texts(&Translate::MessageSourceToString, 2), (Names{"MSA", "NIM"}));
    EXPECT_EQ(texts(&Translate::MessagingConnectionCodeToString, 5),
              (Names{"Ok", "ConnectError", "MissingLoginOrToken", "NotSubscriber", "LoginFailed"}));
    EXPECT_EQ(texts(&Translate::MessagingConnectionInterfaceToString, 3), (Names{"IMAP", "HTTP", "MQTT"}));
    EXPECT_EQ(texts(&Translate::MessagingConnectionStateToString, 9),
              (Names{"Disconnected", "Connecting", "Connected", "Synching", "Synched", "Disconnecting",
                     "ConnectError", "DisconnectError", "NotActive"}));
    EXPECT_EQ(texts(&Translate::MessagingConnectionTypeToString, 2), (Names{"MSA", "NIM"}));
    EXPECT_EQ(texts(&Translate::OrderByTypeToString, 2), (Names{"Descending", "Ascending"}));
    EXPECT_EQ(texts(&Translate::ProvisioningCodeToString, 4), (Names{"NotSet", "Ok", "Error", "UpgradeRequired"}));
    EXPECT_EQ(texts(&Translate::ProvisioningStateToString, 11),
              (Names{"Unprovisioned", "StateRequestingPin", "StateSentPin", "StateGettingLoginToken",
                     "StateGotLoginToken", "StateChecking", "Provisioning", "Provisioned", "Unprovisioning",
                     "ProvisionError", "UnprovisionError"}));
    EXPECT_EQ(texts(&Translate::SendMessageStateToString, 4), (Names{"Unknown", "Sending", "Sent", "Failed"}));
    EXPECT_EQ(texts(&Translate::TimestampTypeToString, 2), (Names{"Initial", "Update"}));
}

// Log levels have texts for 0 to 5, so 6 is the first number past the end; -1 lies just below the
// first OrderByType value, 0.
TEST(TranslateTest, ANumberOutsideItsEnumerationHasNoText)
{
    EXPECT_EQ(Translate::LogLevelToString(static_cast<Enums::LogLevel>(6)), "");
    EXPECT_EQ(Translate::OrderByTypeToString(static_cast<Enums::OrderByType>(-1)), "");
}
