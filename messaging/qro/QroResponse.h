#pragma once

#include "messaging/api/Enums.h"
#include "messaging/api/Transport/TransportResponse.h"

#include <Poco/JSON/Array.h>
#include <Poco/JSON/Object.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace KorvelMessaging {
namespace Qro {

// The messaging back end's answer to a form request, parsed from its JSON body; also the base of
// the cloud-store response parsers. Nothing here throws: a malformed body leaves the fields empty
// apart from qroStatus (the parse error) and qroStatusInfo (the body).
class QroResponse : public Transport::TransportResponse {
public:
    using RemovableDevice = std::map<std::string, std::string>;
    using Device = std::map<Enums::DeviceKey, std::string>;

    // At most this many entries are read from "devices" and "removableDevices".
    static constexpr int MaxDeviceEntries = 10;

    QroResponse() = default;
    explicit QroResponse(const Transport::TransportResponse& response);
    QroResponse(const QroResponse&) = default;
    QroResponse& operator=(const QroResponse&) = default;
    ~QroResponse() override = default;

    static bool getJsonBool(Poco::JSON::Object::Ptr object, const std::string& key);
    static std::int32_t getJsonInt(Poco::JSON::Object::Ptr object, const std::string& key);
    static std::int64_t getJsonInt64(Poco::JSON::Object::Ptr object, const std::string& key);
    static std::string getJsonString(Poco::JSON::Object::Ptr object, const std::string& key);
    static Poco::JSON::Object::Ptr parseJsonObject(const std::string& json);
    static Poco::JSON::Array::Ptr parseJsonArray(const std::string& json);

    void parse(const std::string& body);
    std::string toString() const;

    bool isStatusOk() const;
    bool isQroUser() const;

    const std::string& getQroStatus() const { return qroStatus; }
    const std::string& getQroStatusInfo() const { return qroStatusInfo; }
    const std::string& getQroMdn() const { return qroMdn; }
    const std::string& getLoginToken() const { return loginToken; }
    const std::vector<RemovableDevice>& getRemovableDevices() const { return qroRemovableDevices; }
    const std::vector<Device>& getDevices() const { return qroDevices; }
    const std::string& getQroUserFlag() const { return qroUserFlag; }
    const std::string& getQroUserStatus() const { return qroUserStatus; }

    // The text with the value of every "loginToken" member replaced by a mask.
    static std::string maskLoginToken(const std::string& text);

private:
    std::string qroStatus;
    std::string qroStatusInfo;
    std::string qroMdn;
    std::string loginToken;
    std::vector<RemovableDevice> qroRemovableDevices;
    std::vector<Device> qroDevices;
    std::string qroUserFlag;
    std::string qroUserStatus;
};

} // namespace Qro
} // namespace KorvelMessaging
