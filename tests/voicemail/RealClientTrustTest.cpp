// What the real client's CA configuration means for the IMAP connections the engine makes: the
// location it hands the engine, used by the voicemail IMAP account against a real dovecot. A
// configured CA that is refused trusts no server; no CA at all means the system's authorities
// (which do not know the test CA), never no check.
#include "tests/support/Dovecot.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextFile.h"
#include "voicemail/api/KrVisualVoicemailClient.h"
#include "voicemail/api/KrVisualVoicemailClientFactory.h"
#include "voicemail/imap/ImapTask.h"
#include "voicemail/imap/VVMCtCoreAccount.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace KorvelVisualVoicemail;
using Enums::ConfigKey;
using TestSupport::Dovecot;

namespace {

constexpr int kStartTls = 1;
constexpr int kAuth = 7;

class RealClientTrust : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_Server = new Dovecot(); }
    static void TearDownTestSuite()
    {
        delete s_Server;
        s_Server = nullptr;
    }
    static Dovecot& server() { return *s_Server; }

    static Dovecot* s_Server;
    TestSupport::TempDir dir{"tessel-vvm-trust"};
};

Dovecot* RealClientTrust::s_Server = nullptr;

TEST_F(RealClientTrust, TheEngineTrustsExactlyTheConfiguredAuthority)
{
    const std::string caPem = TestSupport::readTextFile(server().caFile());
    struct Case {
        const char* name;
        std::function<std::string()> caLocation; // nullptr: no CertAuthLocation in the map
        bool connects;
    };
    const std::vector<Case> cases = {
        {"CA file", [&] { return server().caFile(); }, true},
        {"CA as inline PEM", [&] { return caPem; }, true},
        {"another CA", [&] { return server().certificates().otherCaFile(); }, false},
        {"missing CA file", [&] { return (dir / "missing.pem").string(); }, false},
        {"CA location naming a folder", [&] { return dir.str(); }, false},
        {"inline PEM that holds no certificate",
         [] { return std::string("-----BEGIN CERTIFICATE-----\nbm9wZQ==\n-----END CERTIFICATE-----\n"); }, false},
        {"no CA configured", nullptr, false},
    };
    KrVisualVoicemailClientFactory factory;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KrVisualVoicemailClientFactory::ConfigMap map{{ConfigKey::DbDirectory, dir.str()},
                                                      {ConfigKey::CryptoKey, "k"}};
        if (c.caLocation)
            map[ConfigKey::CertAuthLocation] = c.caLocation();
        IKrVisualVoicemailClient* client = factory.createKrVisualVoicemailClient(Enums::ClientType::Real, map);
        const std::string engineCa = Imap::ImapTask::getCertAuthLocation();
        factory.deleteKrVisualVoicemailClient(Enums::ClientType::Real, client);

        KorvelVisualVoicemail::Ct::VVMCtCoreAccount account(Enums::MailboxType::Inbox, engineCa, false);
        account.setTimeout(30);
        const bool connected = account.connectToServer(server().host(), server().imapPort(), engineCa, kStartTls,
                                                       kAuth, server().user(), server().password());
        EXPECT_EQ(connected, c.connects) << account.getLastError().text << " / " << account.getLastSSLError();
        if (!c.connects) {
            EXPECT_FALSE(account.getLastSSLError().empty());
        }
        if (connected)
            account.disconnect();
    }
}

} // namespace
