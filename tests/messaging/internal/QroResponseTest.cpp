// The back end's answer parser: JSON readers that never throw, and what a body of each shape
// leaves in the fields the client reads.

#include "messaging/qro/QroResponse.h"

#include <gtest/gtest.h>

namespace {

using KorvelMessaging::Enums::DeviceKey;
using KorvelMessaging::Qro::QroResponse;

// Runs the back end's answer parser on literal JSON bodies and checks what its getters then
// return. A helper puts status and body into a transport answer, wraps that in a response and
// hands the response its own body to parse, so each body case sees a complete parse. The static
// readers are called directly on parsed objects, including a null one. The last test checks that
// the login token can be read through its getter but stays out of the text form.
QroResponse parsed(int status, const std::string& body)
{
    KorvelMessaging::Transport::TransportResponse raw;
    raw.setStatusCode(status);
    raw.setResponse(body);
    QroResponse r(raw);
    r.parse(r.getResponse());
    return r;
}

TEST(QroResponse, JsonReadersFallBackToDefaults)
{
    auto o = QroResponse::parseJsonObject(R"({"b":"true","n":1500,"s":"12","big":99999999999,"i":42,"z":null})");
    ASSERT_TRUE(o);
    EXPECT_FALSE(QroResponse::getJsonBool(o, "b"));
    EXPECT_FALSE(QroResponse::getJsonBool(o, "missing"));
    EXPECT_EQ(QroResponse::getJsonInt64(o, "n"), 1500);
    EXPECT_EQ(QroResponse::getJsonInt64(o, "s"), -1);
    EXPECT_EQ(QroResponse::getJsonInt64(o, "missing"), -1);
    // 99999999999 is above the 32-bit maximum of 2147483647, so the reader gives its default
    // instead of a cut-off number.
    EXPECT_EQ(QroResponse::getJsonInt(o, "big"), -1);
    EXPECT_EQ(QroResponse::getJsonString(o, "i"), "42");
    EXPECT_EQ(QroResponse::getJsonString(o, "z"), "");
    EXPECT_EQ(QroResponse::getJsonString(nullptr, "i"), "");

    EXPECT_FALSE(QroResponse::parseJsonObject("[1]"));
    EXPECT_FALSE(QroResponse::parseJsonObject(" {}"));
    EXPECT_FALSE(QroResponse::parseJsonObject("{"));
    EXPECT_TRUE(QroResponse::parseJsonArray("[1]"));
}

TEST(QroResponse, BodiesOfEveryShape)
{
    // An array body is read through its object; an empty array leaves the status empty.
    EXPECT_EQ(parsed(200, R"([{"status":"OK"}])").getQroStatus(), "OK");
    EXPECT_EQ(parsed(200, "[]").getQroStatus(), "");

    QroResponse broken = parsed(200, "[");
    EXPECT_FALSE(broken.getQroStatus().empty());
    EXPECT_EQ(broken.getQroStatusInfo(), "[");
    EXPECT_FALSE(broken.isStatusOk());

    EXPECT_TRUE(parsed(200, R"({"status":"OK"})").isStatusOk());
    // Success needs both the code 200 and the exact upper-case text, as this line and the next
    // show.
    EXPECT_FALSE(parsed(201, R"({"status":"OK"})").isStatusOk());
    EXPECT_FALSE(parsed(200, R"({"status":"ok"})").isStatusOk());
    EXPECT_TRUE(parsed(200, R"({"QROUserFlag":"YES"})").isQroUser());
    EXPECT_FALSE(parsed(500, "").isStatusOk());
}

TEST(QroResponse, DeviceListsStopAtTenOrAtTheFirstEntryThatIsNoObject)
{
    std::string twelve = R"({"devices":[)";
    for (int i = 0; i < 12; ++i)
        twelve += std::string(i ? "," : "") + R"({"deviceName":"d)" + std::to_string(i) + R"("})";
    twelve += "]}";
    QroResponse many = parsed(200, twelve);
    ASSERT_EQ(many.getDevices().size(), 10u);
    // The names run from d0 to d11, so the tenth and last kept entry is d9.
    EXPECT_EQ(many.getDevices()[9].at(DeviceKey::DeviceName), "d9");
    // The JSON gave one field, yet the entry has six: absent fields keep their keys.
    EXPECT_EQ(many.getDevices()[0].size(), 6u);

    QroResponse mixed = parsed(200, R"({"devices":[{"deviceId":"a"},{"deviceId":"b"},7,{"deviceId":"c"}]})");
    // The 7 ends the reading, so c is lost although it is a proper object.
    EXPECT_EQ(mixed.getDevices().size(), 2u);

    QroResponse removable = parsed(200, R"({"removableDevices":[{"devId":"x","devName":"Old","createTime":5}]})");
    ASSERT_EQ(removable.getRemovableDevices().size(), 1u);
    EXPECT_EQ(removable.getRemovableDevices()[0].at("DeviceCreateTime"), "5");
}

TEST(QroResponse, TextFormNeverShowsTheLoginToken)
{
    QroResponse r = parsed(200, R"({"status":"OK","loginToken":"secret-token"})");
    EXPECT_EQ(r.getLoginToken(), "secret-token");
    EXPECT_EQ(r.toString().find("secret-token"), std::string::npos);
    // Neither the blank before the colon nor the escaped quote inside the value may keep the
    // masking from finding it.
    EXPECT_EQ(QroResponse::maskLoginToken(R"({"loginToken" : "abc\"def","x":1})").find("abc"), std::string::npos);
    // A broken body lands in the status information; its token is masked there too.
    QroResponse broken = parsed(200, R"({"loginToken":"secret-token")");
    EXPECT_EQ(broken.toString().find("secret-token"), std::string::npos);
}

} // namespace
