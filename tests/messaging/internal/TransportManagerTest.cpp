// The HTTPS transport against the in-process HTTPS server: where bodies land by content type, what
// a request always carries, progress reports, bounds on what is accepted, and the CA data forms.

#include "messaging/api/Transport/TransportManager.h"
#include "messaging/api/Utils/MessagingUtils.h"

#include "tests/messaging/internal/StoreTestSupport.h"
#include "tests/support/HttpsServer.h"
#include "tests/support/TempDir.h"

#include <Poco/Exception.h>
#include <Poco/Timer.h>

#include <openssl/x509.h>

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>

namespace {

using KorvelMessaging::Transport::ByteCounter;
using KorvelMessaging::Transport::TransportManager;
using KorvelMessaging::Transport::TransportProgressHandler;
using KorvelMessaging::Transport::TransportResponse;
using KorvelMessaging::MessagingUtils;
using TestSupport::HttpsResponse;
using TestSupport::HttpsServer;

// A path that cannot be opened gives an empty string rather than an error, so a wrong CA path
// shows up only in the assertions that use the text.
std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Progress reports of one transfer, in order.
struct Progress {
    // Held only while the callback appends. The tests read both vectors without it, so they may do
    // so only once the transfer call has returned.
    std::mutex mutex;
    std::vector<int> percents;
    std::vector<std::string> data;
    // The returned callback keeps a pointer to this object, which must therefore outlive the
    // transfer. Both vectors grow together, so the same index in each belongs to one report.
    KorvelMessaging::Transport::ProgressCallback callback()
    {
        return [this](const char* progressData, int percent) {
            std::lock_guard<std::mutex> lock(mutex);
            percents.push_back(percent);
            // Copied into a std::string, so the pointer need only be valid during the call, but it
            // must not be null.
            data.push_back(progressData);
        };
    }
};

// Gives each test its own server. The transport is one shared instance, so whatever authorities an
// earlier test left in it must be replaced before the first request.
class Transport : public ::testing::Test {
protected:
    void SetUp() override { TransportManager::getInstance()->init(server.caFile()); }

    // Sends no extra headers and lets the transport's exceptions through, which the size bound
    // test relies on.
    TransportResponse get(const std::string& path)
    {
        return TransportManager::getInstance()->get(server.baseUrl(), path, "ua/1", {});
    }

    HttpsServer server;
};

// Text types fill the response string and other types the response stream, leaving the other one
// empty. The status plays no part: the 404 body is stored like the others and raises no exception.
TEST_F(Transport, BodyLandsByContentType)
{
    // Upper case letters and a charset parameter must not keep the type from being recognised as
    // JSON, while the value handed back stays exactly as it was sent.
    server.on("GET", "/json", HttpsResponse{200, {{"Content-Type", "Application/JSON; charset=utf-8"}}, R"({"a":1})"});
    server.on("GET", "/xml", HttpsResponse{200, {{"Content-Type", "application/xml"}}, "<a/>"});
    // The length is given because the body holds a zero byte: built from the bare literal, the
    // string would end after two bytes.
    server.on("GET", "/jpeg", HttpsResponse{200, {{"Content-Type", "image/jpeg"}}, std::string("\xff\xd8\x00\x01", 4)});
    server.on("GET", "/missing", HttpsResponse{404, {{"Content-Type", "application/json"}}, R"({"error":"none"})"});

    TransportResponse json = get("/json");
    EXPECT_EQ(json.getStatusCode(), 200);
    EXPECT_EQ(json.getResponse(), R"({"a":1})");
    EXPECT_TRUE(json.getResponseStream().empty());
    EXPECT_EQ(json.getResponseContentType(), "Application/JSON; charset=utf-8");

    EXPECT_EQ(get("/xml").getResponse(), "<a/>");

    TransportResponse jpeg = get("/jpeg");
    EXPECT_TRUE(jpeg.getResponse().empty());
    EXPECT_EQ(jpeg.getResponseStream(), std::string("\xff\xd8\x00\x01", 4));

    TransportResponse missing = get("/missing");
    EXPECT_EQ(missing.getStatusCode(), 404);
    EXPECT_EQ(missing.getResponse(), R"({"error":"none"})");
    EXPECT_NE(missing.toString().find("[response=<Set>]"), std::string::npos);
    EXPECT_EQ(missing.toString().find("none"), std::string::npos); // bodies never printed
}

TEST_F(Transport, HeadersOfTheSameNameKeepEveryValueInOrder)
{
    server.on("GET", "/twice",
              HttpsResponse{200, {{"Content-Type", "text/plain"}, {"X-Tag", "one"}, {"X-Tag", "two"}}, "x"});
    const auto headers = get("/twice").getHeaders();
    // Stops here if the name is absent, as at() below would throw. Both values sit under the one
    // key.
    ASSERT_EQ(headers.count("X-Tag"), 1u);
    EXPECT_EQ(headers.at("X-Tag"), (std::vector<std::string>{"one", "two"}));
}

TEST_F(Transport, EveryBodyGoesOutWithItsOwnLength)
{
    server.on("PUT", "/upload", HttpsResponse{200, {}, ""});
    server.on("POST", "/form", HttpsResponse{200, {}, ""});
    server.on("POST", "/empty", HttpsResponse{200, {}, ""});

    // A stream body without a length property, and a text body whose property lies about it.
    std::istringstream stream(std::string(5000, 'z'));
    TransportManager::getInstance()->putStream(server.baseUrl() + "/upload", "ua/1", stream, {}, 0, 0, nullptr, "");
    // The body is 7 bytes and the property says 3. If the property went out, the server would take
    // only "a=1" as the body, so the length must be counted from the text itself.
    TransportManager::getInstance()->post(server.baseUrl(), "/form", "ua/1", "a=1&b=2", {{"Content-Length", "3"}});
    // With headers and no body, the request must still state a length of 0.
    TransportManager::getInstance()->postData(server.baseUrl(), "/empty", "ua/1", {{"X-Only", "headers"}});

    const auto requests = server.requests();
    // The checks below index the requests in the order of the three calls, so a missing one has to
    // end the test here.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].header("Content-Length"), "5000");
    EXPECT_EQ(requests[0].body, std::string(5000, 'z'));
    EXPECT_EQ(requests[1].header("Content-Length"), "7");
    EXPECT_EQ(requests[1].body, "a=1&b=2");
    EXPECT_EQ(requests[1].header("User-Agent"), "ua/1");
    EXPECT_EQ(requests[2].header("Content-Length"), "0");
    EXPECT_EQ(requests[2].header("X-Only"), "headers");
}

TEST_F(Transport, UploadProgressStartsAtZeroAndEndsAtHundred)
{
    server.on("PUT", "/upload", HttpsResponse{200, {}, ""});
    // The small body may be sent before a single tick falls, leaving just the two ends. The 4 MiB
    // one gives ticks in between a chance.
    for (std::size_t size : {std::size_t(1000), std::size_t(4 * 1024 * 1024)}) {
        Progress progress;
        std::istringstream body(std::string(size, 'u'));
        TransportManager::getInstance()->putStream(server.baseUrl() + "/upload", "ua/1", body,
                                                   {{"Content-Length", std::to_string(size)}}, 10, 1,
                                                   progress.callback(), "upload-1");
        ASSERT_GE(progress.percents.size(), 2u);
        EXPECT_EQ(progress.percents.front(), 0);
        EXPECT_EQ(progress.percents.back(), 100);
        // Covers only the reports between the first and the last, so with exactly two reports it
        // checks nothing. Those in between must rise strictly, without repeats, and leave 0 and
        // 100 to the ends.
        for (std::size_t i = 1; i + 1 < progress.percents.size(); ++i) {
            EXPECT_GT(progress.percents[i], 0);
            EXPECT_LT(progress.percents[i], 100);
            EXPECT_GT(progress.percents[i], progress.percents[i - 1]);
        }
        EXPECT_EQ(progress.data.front(), "upload-1");
    }

    // Without a length property the body goes out without progress calls.
    Progress none;
    std::istringstream body(std::string(1000, 'u'));
    TransportManager::getInstance()->putStream(server.baseUrl() + "/upload", "ua/1", body, {}, 10, 1, none.callback(),
                                               "upload-2");
    EXPECT_TRUE(none.percents.empty());
}

TEST_F(Transport, DownloadProgressRisesFromZero)
{
    const std::string image(3 * 1024 * 1024, 'i');
    server.on("GET", "/image", HttpsResponse{200, {{"Content-Type", "image/png"}}, image});
    Progress progress;
    TransportResponse r =
        TransportManager::getInstance()->getToStream(server.baseUrl() + "/image", "ua/1", 5, 1, progress.callback(), "d");
    EXPECT_EQ(r.getResponseStream().size(), image.size());
    // Guards front() and back(), which are undefined on an empty vector.
    ASSERT_FALSE(progress.percents.empty());
    EXPECT_EQ(progress.percents.front(), 0);
    for (std::size_t i = 1; i < progress.percents.size(); ++i)
        EXPECT_GT(progress.percents[i], progress.percents[i - 1]);
    // Unlike an upload, a download is not required to finish on 100 here, only never to pass it.
    EXPECT_LE(progress.percents.back(), 100);
}

// The bound is inclusive: a body of exactly MaxResponseBodyBytes arrives whole, and one byte more
// throws. JSON and video are both tried because they land in different places.
TEST_F(Transport, BodiesAboveTheBoundAreRefused)
{
    const std::string huge(TransportManager::MaxResponseBodyBytes + 1, 'h');
    server.on("GET", "/huge-json", HttpsResponse{200, {{"Content-Type", "application/json"}}, huge});
    server.on("GET", "/huge-raw", HttpsResponse{200, {{"Content-Type", "video/mp4"}}, huge});
    EXPECT_THROW(get("/huge-json"), Poco::Exception);
    EXPECT_THROW(get("/huge-raw"), Poco::Exception);

    const std::string atBound(TransportManager::MaxResponseBodyBytes, 'b');
    server.on("GET", "/bound", HttpsResponse{200, {{"Content-Type", "video/mp4"}}, atBound});
    EXPECT_EQ(get("/bound").getResponseStream().size(), atBound.size());
}

// A later init replaces the earlier trust instead of adding to it. The two servers have different
// authorities, so each step can be checked by which of them still answers.
TEST_F(Transport, EachInitTrustsExactlyTheAuthoritiesItNames)
{
    HttpsServer other;
    other.on("GET", "/x", HttpsResponse{200, {{"Content-Type", "application/json"}}, "{}"});
    server.on("GET", "/x", HttpsResponse{200, {{"Content-Type", "application/json"}}, "{}"});
    TestSupport::TempDir dir("tessel-ca");
    const std::string noCertificate = (dir / "empty.pem").string();
    // The temporary stream is destroyed at the end of this statement, which writes the text out
    // and closes the file before init reads it.
    std::ofstream(noCertificate) << "not a certificate\n";

    // A refused certificate and any other Poco error both count as not reached. The steps that
    // expect true show that the servers do answer, so a false can be put down to trust.
    auto reaches = [](const HttpsServer& target) {
        try {
            return TransportManager::getInstance()->get(target.baseUrl(), "/x", "", {}).getStatusCode() == 200;
        } catch (const Poco::Exception&) {
            return false;
        }
    };
    struct Step {
        std::string caLocation;
        bool server;
        bool other;
    };
    // The order matters: the second step names only the other authority and must lose the first
    // server. The third passes the certificates as inline text rather than a path. The last shows
    // that trust can be set again after steps that left none.
    for (const Step& step : {Step{server.caFile(), true, false}, Step{other.caFile(), false, true},
                             Step{readFile(other.caFile()) + readFile(server.caFile()), true, true},
                             // A file without a certificate: no exception, and nothing trusted.
                             Step{noCertificate, false, false}, Step{(dir / "missing.pem").string(), false, false},
                             Step{"", false, false}, Step{server.caFile(), true, false}}) {
        ASSERT_NO_THROW(TransportManager::getInstance()->init(step.caLocation)) << step.caLocation;
        EXPECT_EQ(reaches(server), step.server) << step.caLocation;
        EXPECT_EQ(reaches(other), step.other) << step.caLocation;
    }
}

TEST_F(Transport, ResponseHeaderValuesReachNoLogLine)
{
    // Must exist before the request, as it receives only what is logged during its lifetime.
    StoreTest::LogCapture log;
    server.on("GET", "/cookie",
              HttpsResponse{200,
                            {{"Content-Type", "application/json"},
                             {"Set-Cookie", "s=SECRET-7f3a; Path=/"},
                             {"Location", "https://media.example/x?sig=SIGNED-91b2"}},
                            "{}"});
    const TransportResponse answer = get("/cookie");
    ASSERT_EQ(answer.getStatusCode(), 200);
    EXPECT_EQ(answer.getHeaders().at("Set-Cookie").front(), "s=SECRET-7f3a; Path=/") << "the caller still gets them";
    // Waits for outstanding lines first, so a late one cannot escape the search below.
    const std::vector<std::string> lines = log.lines();
    bool named = false;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("SECRET-7f3a"), std::string::npos) << line;
        EXPECT_EQ(line.find("SIGNED-91b2"), std::string::npos) << line;
        // Needs both texts in the same line. Without this check the searches above would also pass
        // if nothing had been logged at all.
        named |= line.find("TransportManager::makeRequest: ret = ") != std::string::npos &&
                 line.find("Set-Cookie") != std::string::npos;
    }
    EXPECT_TRUE(named) << "the header names are logged";
}

TEST(TransportResponseText, DefaultResponsePrintsItsMarkers)
{
    EXPECT_EQ(TransportResponse().toString(),
              "[statusCode=999][headers=[]][response=<NotSet>][responseContentType=][responseStream=<NotSet>]");
}

// Calls onTimer directly, so no timer thread runs and the result does not depend on timing.
TEST(TransportProgress, TicksReportOnlyStepsWorthReportingAndNeverTheEnds)
{
    auto counter = std::make_shared<ByteCounter>();
    std::vector<int> reported;
    TransportProgressHandler handler(counter, 1000, 10, [&](const char*, int p) { reported.push_back(p); }, "t");
    Poco::Timer timer;
    // These are total byte counts out of 1000. The 0 is an end and stays unreported, and the
    // repeated 200 gives 20% again, which is no step forward.
    for (int bytes : {0, 50, 100, 200, 200, 250, 1000}) {
        // The counter takes increments, so the difference is added: going from 50 to 100 adds 50,
        // and the second 200 adds 0.
        counter->add(bytes - counter->count());
        handler.onTimer(timer);
    }
    // 5% (first report), 10% (step 5: too small), 20% (step 10), 25% (too small), 100% (the end).
    EXPECT_EQ(reported, (std::vector<int>{5, 20}));
    // The processed length follows the counter to the end even though the 100% tick was not
    // reported.
    EXPECT_EQ(handler.getProcessedLength(), 1000);
}

// The CA data forms: one certificate, bundles, damaged and foreign texts.
class CaData : public ::testing::Test {
protected:
    // Must stay declared before the two texts: members are initialised in declaration order, and
    // both read files named by this server.
    HttpsServer server;
    std::string ca = readFile(server.caFile());
    std::string other = readFile(server.certificates().otherCaFile());
};

TEST_F(CaData, SingleCertificateWithoutFinalLineFeedIsItsOwnInternalForm)
{
    std::string single = ca;
    while (!single.empty() && single.back() == '\n')
        single.pop_back();
    EXPECT_TRUE(MessagingUtils::IsPemData(single));
    // An empty result means the data is valid; otherwise the text names the problem.
    EXPECT_EQ(MessagingUtils::ValidateCaData(single), "");
    EXPECT_EQ(MessagingUtils::JoinCaBlocks(single), single);
    auto certs = MessagingUtils::ParseCaData(single);
    // Does not stop the test on a mismatch, so the loop below still frees the certificates, which
    // belong to the caller.
    EXPECT_EQ(certs.size(), 1u);
    for (X509* c : certs)
        X509_free(c);
}

TEST_F(CaData, BundleOfThreeBecomesThreeBlocksAndThreeCertificatesInOrder)
{
    // The lambda turns each line feed into a carriage return and line feed, and the normalising
    // has to undo that before the bundle is validated.
    const std::string bundle = MessagingUtils::NormalizeLineEnds(
        [](std::string t) {
            std::string out;
            for (char c : t) {
                if (c == '\n')
                    out += '\r';
                out += c;
            }
            return out;
        }(ca + other + ca));
    EXPECT_EQ(bundle.find('\r'), std::string::npos);
    EXPECT_EQ(MessagingUtils::ValidateCaData(bundle), "");
    const std::string joined = MessagingUtils::JoinCaBlocks(bundle);
    // Joined blocks are separated by colons. Neither base64 nor the begin and end lines contain
    // one, so the number of pieces equals the number of blocks.
    EXPECT_EQ(MessagingUtils::Split(joined, ":").size(), 3u);
    auto certs = MessagingUtils::ParseCaData(joined);
    ASSERT_EQ(certs.size(), 3u);
    // X509_cmp gives 0 for equal certificates. The first and third being equal and the second
    // different shows that order is kept and a repeated certificate is not dropped.
    EXPECT_NE(X509_cmp(certs[0], certs[1]), 0);
    EXPECT_EQ(X509_cmp(certs[0], certs[2]), 0);
    for (X509* c : certs)
        X509_free(c);
}

TEST_F(CaData, TextsThatAreNotCertificates)
{
    // The second text is a good certificate behind one line feed: even that is refused, as the
    // data has to start with the block itself.
    for (const std::string& text : {std::string(), "\n" + ca, std::string("hello")}) {
        EXPECT_EQ(MessagingUtils::ValidateCaData(text), "CA Data invalid");
        EXPECT_EQ(MessagingUtils::JoinCaBlocks(text), "");
        EXPECT_TRUE(MessagingUtils::ParseCaData(text).empty());
    }
    // A damaged second block: reported, and only the readable certificates come back.
    std::string damaged = other;
    // Skips the begin line and lands on the tenth character of the encoded body. The replacement
    // has the same length and leaves both marker lines whole, so the block is still found but
    // cannot be decoded.
    const auto body = damaged.find('\n') + 10;
    damaged.replace(body, 20, std::string(20, '!'));
    const std::string bundle = ca + damaged + ca;
    // Validation fails for the whole bundle if one block is bad, whereas parsing skips that block
    // and returns the other 2 of 3.
    EXPECT_EQ(MessagingUtils::ValidateCaData(bundle), "CA Data not parsed as x509 cert(s)");
    auto certs = MessagingUtils::ParseCaData(MessagingUtils::JoinCaBlocks(bundle));
    EXPECT_EQ(certs.size(), 2u);
    for (X509* c : certs)
        X509_free(c);
}

TEST_F(CaData, CertificatesAreReadFromEveryAcceptedFormOfInlineData)
{
    auto trimmed = [](std::string pem) {
        while (!pem.empty() && pem.back() == '\n')
            pem.pop_back();
        return pem;
    };
    // Keeps the begin line but loses the end line, so the next block's begin line follows while
    // this one is still open.
    const std::string cutOff = ca.substr(0, ca.size() / 2);
    struct Case {
        const char* name;
        std::string text;
        std::size_t certificates;
    };
    // For the cut-off block, reading must start afresh at the next begin line. Searching from the
    // open one to the nearest end line would swallow the whole block behind it and give 1 instead
    // of 2.
    for (const Case& c : {Case{"plain bundle", ca + other, 2},
                          Case{"joined form", trimmed(ca) + ":" + trimmed(other), 2},
                          Case{"joined with line ends kept", ca + ":" + other, 2},
                          Case{"text between the blocks", ca + "# next\n\n" + other + "trailing", 2},
                          Case{"cut-off block before a whole one", ca + cutOff + other, 2},
                          Case{"begin line without end", ca + "-----BEGIN CERTIFICATE-----\nabc", 1}}) {
        // The text goes in as it stands, without JoinCaBlocks, so the parser itself has to cope
        // with plain and colon-joined data alike.
        auto certs = MessagingUtils::ParseCaData(c.text);
        EXPECT_EQ(certs.size(), c.certificates) << c.name;
        for (X509* cert : certs)
            X509_free(cert);
    }
}

} // namespace
