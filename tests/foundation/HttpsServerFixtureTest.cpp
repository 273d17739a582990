// The in-process HTTPS server, proved with POCO's HTTPS client (the REST transport's library).
#include "tests/support/HttpsServer.h"

#include <Poco/Net/Context.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/NetException.h>
#include <Poco/StreamCopier.h>

#include <gtest/gtest.h>

using TestSupport::HttpsServer;

namespace {

// Sends real HTTPS requests to the in-process server and checks both ends: what the client got
// back and what the server recorded. One helper makes each request in a new session that trusts
// just the CA file it is given, and turns POCO's exceptions into text, so a refused certificate is
// a result to compare and does not end the test. A status of 0 together with an error means that
// no complete response was read.
struct Reply {
    int status = 0;
    std::string body;
    std::string contentType;
    std::string error; // set when the request could not be made
};

Reply call(const std::string& host, unsigned short port, const std::string& caFile, const std::string& method,
           const std::string& uri, const std::string& body = "")
{
    Poco::Net::Context::Params params;
    params.caLocation = caFile;
    // Only VERIFY_STRICT makes POCO check the host name of a loopback peer ("localhost",
    // 127.0.0.1): in every other mode it skips that check for local hosts.
    params.verificationMode = Poco::Net::Context::VERIFY_STRICT;
    // Without the system's CAs, the given file alone decides whom the client trusts.
    params.loadDefaultCAs = false;
    Reply reply;
    try {
        // The session holds the context by POCO's reference-counted pointer, which frees it;
        // nothing here deletes it.
        Poco::Net::HTTPSClientSession session(
            host, port, new Poco::Net::Context(Poco::Net::Context::TLS_CLIENT_USE, params));
        Poco::Net::HTTPRequest request(method, uri, Poco::Net::HTTPMessage::HTTP_1_1);
        request.set("X-Test", "yes");
        if (!body.empty()) {
            request.setContentType("application/json");
            // Must be set before sendRequest, which writes the headers; the body is streamed after
            // them.
            request.setContentLength(static_cast<std::streamsize>(body.size()));
        }
        session.sendRequest(request) << body;
        Poco::Net::HTTPResponse response;
        std::istream& in = session.receiveResponse(response);
        // The body is read before the status is stored, so an exception while reading leaves the
        // status at 0.
        Poco::StreamCopier::copyToString(in, reply.body);
        reply.status = response.getStatus();
        reply.contentType = response.getContentType();
    } catch (const Poco::Exception& e) {
        reply.error = e.displayText();
    }
    return reply;
}

} // namespace

TEST(HttpsServerFixture, AnswersRegisteredRoutesAndRecordsEveryRequest)
{
    HttpsServer server;
    server.on("GET", "/v1/profile", {200, {{"Content-Type", "application/json"}}, R"({"name":"alice"})"});
    int calls = 0;
    // The handler keeps a reference to the local counter, which is read only after the reply has
    // arrived.
    server.on("POST", "/v1/messages", [&calls](const TestSupport::HttpsRequest& request) {
        ++calls;
        return TestSupport::HttpsResponse{201, {}, "stored " + request.body};
    });

    // The route was registered without a query, so this also shows that matching goes by the path
    // alone.
    const Reply profile = call(server.host(), server.port(), server.caFile(), "GET", "/v1/profile?full=1");
    EXPECT_EQ(profile.error, "");
    EXPECT_EQ(profile.status, 200);
    EXPECT_EQ(profile.contentType, "application/json");
    EXPECT_EQ(profile.body, R"({"name":"alice"})");

    const Reply posted = call(server.host(), server.port(), server.caFile(), "POST", "/v1/messages", "{\"a\":1}");
    EXPECT_EQ(posted.status, 201);
    EXPECT_EQ(posted.body, "stored {\"a\":1}");
    EXPECT_EQ(calls, 1);

    // The path is known but only for GET, so the method is part of the match. The 404 is still
    // recorded, as the third request.
    const Reply unknown = call(server.host(), server.port(), server.caFile(), "DELETE", "/v1/profile");
    EXPECT_EQ(unknown.status, 404);

    // Both this and the size check are ASSERTs because the lines below index up to requests[2].
    ASSERT_TRUE(server.waitForRequests(3));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].uri, "/v1/profile?full=1");
    EXPECT_EQ(requests[0].path, "/v1/profile");
    EXPECT_EQ(requests[0].query, "full=1");
    // Sent as "X-Test": the lookup ignores the case of the name.
    EXPECT_EQ(requests[0].header("x-test"), "yes");
    EXPECT_EQ(requests[1].body, "{\"a\":1}");
    EXPECT_EQ(requests[1].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[2].method, "DELETE");
}

// Changes one thing at a time: the second case has a known CA but a certificate for another host,
// the third the right host but an unrelated CA. Each must fail on its own.
TEST(HttpsServerFixture, ClientRefusesWrongHostNameAndUnknownCa)
{
    HttpsServer right;
    HttpsServer wrongHost(HttpsServer::ServedCertificate::WrongHost);
    right.on("GET", "/", {200, {}, "ok"});
    wrongHost.on("GET", "/", {200, {}, "ok"});
    struct Case {
        const char* name;
        const HttpsServer& server;
        std::string caFile;
        bool accepted;
    };
    const Case cases[] = {
        {"right host, known CA", right, right.caFile(), true},
        {"certificate for another host", wrongHost, wrongHost.caFile(), false},
        {"unknown CA", right, right.certificates().otherCaFile(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reply reply = call(c.server.host(), c.server.port(), c.caFile, "GET", "/");
        if (c.accepted) {
            EXPECT_EQ(reply.error, "");
            EXPECT_EQ(reply.body, "ok");
        } else {
            // "Unacceptable certificate from localhost", "certificate verify failed"
            EXPECT_NE(reply.error.find("ertificate"), std::string::npos) << reply.error;
            EXPECT_EQ(reply.status, 0);
        }
    }
    // A refused handshake never reaches a handler.
    EXPECT_TRUE(wrongHost.requests().empty());
    // Two of the three cases call this server, but the one with the unknown CA is refused before
    // it sends a request.
    EXPECT_EQ(right.requests().size(), 1u);
}
