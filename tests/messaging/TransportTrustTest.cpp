// Which servers the client trusts, seen from the host: certificate authorities given as a file or
// inline (one certificate or a bundle, either line-end form), the wrong authority, none at all, a
// certificate for another host, a server that is not there and one that never answers.

#include "tests/messaging/ClientHost.h"
#include "tests/support/Gate.h"
#include "tests/support/TempDir.h"


#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace MessagingTest {
namespace {

using KorvelMessaging::IKrMessagingClient;
using KorvelMessaging::Enums::ConfigKey;

// Returns the whole content in one string. A path that cannot be opened gives empty text, not an
// error, and as a CertAuthLocation that would turn an inline case into the one without any
// authority.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Puts a carriage return before every line feed, so "a\nb" becomes "a\r\nb". It expects plain line
// feeds: text that already has CRLF would end up with two carriage returns.
std::string withCrLf(const std::string& text)
{
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

enum class Outcome { Trusted, Refused };

// One row of the table. The authority is a function because the parameters are built when the
// suite is registered, before the test body creates the back end whose certificates it reads. A
// row that leaves out the last member is served the certificate for localhost.
struct TrustCase {
    const char* name;
    std::function<std::string(QroBackEnd&)> caLocation;
    Outcome outcome;
    std::string initLine;
    TestSupport::HttpsServer::ServedCertificate served = TestSupport::HttpsServer::ServedCertificate::Localhost;
};

class Trust : public ::testing::TestWithParam<TrustCase> {};

// Each row runs the same PIN request; only the configured authority and the served certificate
// differ. The back end answers OK to everything, so a refusal can only come from the connection
// and not from the reply.
TEST_P(Trust, PinRequestSucceedsOnlyAgainstATrustedServer)
{
    const TrustCase& c = GetParam();
    // Made before the host, which keeps using it: the row's function needs its certificates to
    // fill the configuration, and reverse destruction ends the host first.
    QroBackEnd backEnd(c.served);
    backEnd.answerAllOk("tok-1");
    Host host(&backEnd);
    IKrMessagingClient* client = host.create({{ConfigKey::CertAuthLocation, c.caLocation(backEnd)}});
    // The log line tells which way the authority was read (file, inline data or none), which the
    // outcome alone would not show: CaFile and InlineCertificate both end as trusted.
    EXPECT_TRUE(host.log.waitForContaining(c.initLine)) << c.initLine;

    client->requestPin(Mdn, "Desk phone");
    // Waits for either final state, so a row that ends the wrong way fails in the checks below
    // without first sitting out a wait for a state that never comes.
    host.provisioning.waitFor([](const std::vector<ProvisioningEvent>& events) {
        for (const auto& e : events)
            if (e.state == ProvisioningState::StateSentPin || e.state == ProvisioningState::ProvisionError)
                return true;
        return false;
    });
    if (c.outcome == Outcome::Trusted) {
        EXPECT_TRUE(host.provisioning.has(ProvisioningState::StateSentPin));
        EXPECT_EQ(backEnd.requestsTo(QroBackEnd::PinPath).size(), 1u);
    } else {
        const ProvisioningEvent e = host.provisioning.waitForState(ProvisioningState::ProvisionError);
        EXPECT_EQ(e.errorText, "Exception with QRO service");
        EXPECT_FALSE(e.errorDescription.empty());
        // Refused in the handshake: the server never saw the request.
        EXPECT_TRUE(backEnd.requestsTo(QroBackEnd::PinPath).empty());
    }
}

// CertificateForAnotherHost configures the same authority as CaFile and differs only in what is
// served, so its refusal rests on the host name. The row names become part of the test names,
// where GoogleTest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Transport, Trust,
    ::testing::Values(
        TrustCase{"CaFile", [](QroBackEnd& b) { return b.server().caFile(); }, Outcome::Trusted,
                  "TransportManager::init: using PEM CA certificate file"},
        TrustCase{"InlineCertificate", [](QroBackEnd& b) { return readFile(b.server().caFile()); }, Outcome::Trusted,
                  "TransportManager::init: using PEM CA certificate data"},
        TrustCase{"InlineBundleWithCrLf",
                  [](QroBackEnd& b) {
                      // The authority that matters stands between two copies of the other one, so
                      // a reader that stopped after the first certificate, or kept only the last,
                      // would refuse the server.
                      const auto& certs = b.server().certificates();
                      return withCrLf(readFile(certs.otherCaFile()) + readFile(certs.caFile()) +
                                      readFile(certs.otherCaFile()));
                  },
                  Outcome::Trusted, "TransportManager::init: ca added as trusted"},
        TrustCase{"OtherCa", [](QroBackEnd& b) { return b.server().certificates().otherCaFile(); }, Outcome::Refused,
                  "TransportManager::init: using PEM CA certificate file"},
        TrustCase{"InlineOtherCa", [](QroBackEnd& b) { return readFile(b.server().certificates().otherCaFile()); },
                  Outcome::Refused, "TransportManager::init: using PEM CA certificate data"},
        TrustCase{"NoCa", [](QroBackEnd&) { return std::string(); }, Outcome::Refused,
                  "TransportManager::init: using no PEM CA certificate"},
        TrustCase{"CertificateForAnotherHost", [](QroBackEnd& b) { return b.server().caFile(); }, Outcome::Refused,
                  "TransportManager::init: using PEM CA certificate file",
                  TestSupport::HttpsServer::ServedCertificate::WrongHost}),
    [](const ::testing::TestParamInfo<TrustCase>& info) { return std::string(info.param.name); });

TEST(Transport, ACaFileWithoutACertificateTrustsNothingAndALaterClientTrustsItsOwnCa)
{
    QroBackEnd backEnd;
    backEnd.answerAllOk("tok-1");
    TestSupport::TempDir dir("tessel-ca");
    const std::string noCertificate = (dir / "empty.pem").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // client opens the file.
    std::ofstream(noCertificate) << "# no certificate here\n";

    Host host(&backEnd);
    IKrMessagingClient* client = nullptr;
    // An authority file without a certificate must not stop the client from being made: it reports
    // Ok, and the problem shows only in the log and in the failed request.
    ASSERT_NO_THROW(client = host.create({{ConfigKey::CertAuthLocation, noCertificate}}));
    ASSERT_EQ(client->getClientState(), KorvelMessaging::Enums::ClientState::Ok);
    EXPECT_TRUE(host.log.waitForContaining("TransportManager::init: no certificate in the certificate authority file"));
    client->requestPin(Mdn, "Desk phone");
    EXPECT_EQ(host.provisioning.waitForState(ProvisioningState::ProvisionError).errorText,
              "Exception with QRO service");
    // The back end counts requests across both clients. None may have arrived by now, so the
    // single one expected at the end belongs to the second client.
    EXPECT_TRUE(backEnd.requestsTo(QroBackEnd::PinPath).empty());
    host.destroy();

    // The next client in the same process trusts what its own configuration names.
    client = host.create();
    client->requestPin(Mdn, "Desk phone");
    host.provisioning.waitForState(ProvisioningState::StateSentPin);
    EXPECT_EQ(backEnd.requestsTo(QroBackEnd::PinPath).size(), 1u);
}

TEST(Transport, ServerThatIsNotThereEndsInAnExceptionEvent)
{
    // No back end is given; the address set next must be in the environment before the client is
    // created. Port 1 on the loopback address normally has no listener, so the connection is
    // refused at once.
    Host host(nullptr);
    ::setenv("KORVEL_QRO_BASE_URL", "https://127.0.0.1:1", 1);
    IKrMessagingClient* client = host.create();
    client->requestPin(Mdn, "Desk phone");
    const ProvisioningEvent e = host.provisioning.waitForState(ProvisioningState::ProvisionError);
    EXPECT_EQ(e.errorText, "Exception with QRO service");
    // The first letter is left out so that both "Connection refused" and "connection refused"
    // match.
    EXPECT_NE(e.errorDescription.find("onnection refused"), std::string::npos) << e.errorDescription;
    EXPECT_TRUE(host.log.waitForContaining("KrMessagingClient::requestPin: Exception with QRO service: "));
}

// Waits for the transport's own 10-second time-out (labelled slow).
TEST(Transport, SilentServerTimesOutAfterTenSecondsSlow)
{
    // The back end answers only once the client has given up (a fixed sleep could end first on a
    // loaded machine).
    auto silence = std::make_shared<TestSupport::Gate>();
    QroBackEnd backEnd;
    // The handler holds its own reference to the gate, so the gate lives as long as the handler
    // can still be waiting on it.
    backEnd.answer(QroBackEnd::PinPath, [silence](const TestSupport::HttpsRequest&) {
        silence->wait();
        return QroBackEnd::json(200, R"({"status":"OK"})");
    });
    Host host(&backEnd);
    IKrMessagingClient* client = host.create();
    const auto start = std::chrono::steady_clock::now();
    client->requestPin(Mdn, "Desk phone");
    // The wait must outlast the client's 10 seconds; 30 leaves room for a slow machine.
    const ProvisioningEvent e = host.provisioning.waitForState(ProvisioningState::ProvisionError, 30s);
    // Ended by the client's own time-out, while the answer was still held back.
    EXPECT_FALSE(silence->isOpen());
    // A lower bound one second under the time-out: it rules out a request that failed early for
    // another reason, without depending on exact timing.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 9s);
    // Releases the handler so that its thread can finish. The checks before it are non-fatal, so a
    // failed one does not skip this step.
    silence->open();
    EXPECT_EQ(e.errorText, "Exception with QRO service");
    EXPECT_NE(e.errorDescription.find("imeout"), std::string::npos) << e.errorDescription;
    EXPECT_FALSE(host.provisioning.has(ProvisioningState::StateSentPin));
}

} // namespace
} // namespace MessagingTest
