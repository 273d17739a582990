#pragma once

#include "messaging/nim/NimSubscriberProfile.h"
#include "messaging/qro/QroResponse.h"

#include <map>
#include <string>

namespace KorvelMessaging {
namespace Response {

// The cloud store's configuration: name → value, the first value of a repeated name kept.
class NimConfigResponse : public Qro::QroResponse {
public:
    NimConfigResponse() = default;
    explicit NimConfigResponse(const Transport::TransportResponse& response);

    void parse(const std::string& body);
    const std::map<std::string, std::string>& getConfig() const { return config; }
    std::string toString() const;

private:
    std::map<std::string, std::string> config;
};

// Cloud-store subscribers by id; only profiles with both an id and a number are kept.
class NimSubscribersResponse : public Qro::QroResponse {
public:
    NimSubscribersResponse() = default;
    explicit NimSubscribersResponse(const Transport::TransportResponse& response);

    void parse(const std::string& body);
    const std::map<std::string, Nim::NimSubscriberProfile>& getSubscribers() const { return subscribers; }
    std::string toString() const;

private:
    std::map<std::string, Nim::NimSubscriberProfile> subscribers;
};

} // namespace Response
} // namespace KorvelMessaging
